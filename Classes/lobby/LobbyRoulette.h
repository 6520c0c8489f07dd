#pragma once
// The small turning copy of the prize wheel on the lobby's wheel button. Its petal values are
// decoration, drawn anew for every mini wheel; they are not the prize wheel's.
#include <vector>

#include "art/Sprite.h"
#include "base/Create.h"
#include "base/Geometry.h"
#include "base/Ref.h"

class LobbyRoulette : public eng::Sprite {
public:
    // The petals' outline colours, the prize wheel's sixteen; filled by the first mini wheel built.
    static std::vector<eng::Color3B> s_label_stroke_color;

    [[nodiscard]] static LobbyRoulette* create();
    using eng::Sprite::init;
    [[nodiscard]] bool init() override;

    // The inner wheel turns by 30 degrees every 2 s, for ever.
    void startSpin();

    eng::Sprite* getInnerWheel() const { return m_wheel.get(); }

private:
    friend class eng::Creation;
    LobbyRoulette() = default;
    void setPetal();

    eng::RefPtr<eng::Sprite> m_wheel;    // a child
    eng::RefPtr<eng::Sprite> m_pointer;  // a child
};
