#pragma once
// The tournament start notice of a machine: the time the tournament has left and its jackpot on the
// notice's picture, and an OK button. Once it has appeared the time counts down a second a second and
// stays at its last text when it runs out.
#include <cstdint>

#include "base/Create.h"
#include "base/Ref.h"
#include "dialog/Dialog.h"
#include "text/TextLabel.h"
#include "util/GameInfo.h"

class TourStartDialog : public Dialog {
public:
    static constexpr const char* kFont = "fonts/Bebas Neue.ttf";

    [[nodiscard]] static TourStartDialog* create(const GameInfo& info);
    using Dialog::init;
    [[nodiscard]] virtual bool init(const GameInfo& info);

    void dialogDidAppear() override;
    void timeUpdate(float dt = 0);
    void onClose(eng::Ref* sender);

    const GameInfo& getGameInfo() const { return m_gameInfo; }
    std::int64_t getSecondsLeft() const { return m_secondsLeft; }

private:
    friend class eng::Creation;
    TourStartDialog() = default;

    GameInfo m_gameInfo;
    eng::RefPtr<eng::TextLabel> m_countdown;
    std::int64_t m_secondsLeft = 0;
};
