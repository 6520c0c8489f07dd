#pragma once
// The strip that announces other players' big wins on a machine with a tournament. The scene puts
// it above the top edge; until the announcements are built it only takes its place.
#include "art/Sprite.h"
#include "base/Create.h"

class PromptBox : public eng::Sprite {
public:
    static constexpr float kWidth = 600;
    static constexpr float kHeight = 60;

    [[nodiscard]] static PromptBox* create(int gameId);
    using eng::Sprite::init;
    [[nodiscard]] virtual bool init(int gameId);

    int getGameId() const { return m_gameId; }

private:
    friend class eng::Creation;
    PromptBox() = default;

    int m_gameId = 0;
};
