#pragma once
// A label counting down days, hours, minutes and seconds ("dd:hh:mm:ss") once a second after
// start(); the step that finds no time left stops and tells the delegate (not owned). Values are
// kept within 0 and 99 days 23:59:59. Leaving the stage stops the count.
#include <cstdint>
#include <string>

#include "base/Create.h"
#include "text/TextLabel.h"
#include "widgets/TimerDelegate.h"

class TournamentTimer : public eng::TextLabel {
public:
    using eng::TextLabel::init;
    static constexpr std::int64_t kMaxSeconds = 8639999;

    [[nodiscard]] static TournamentTimer* create(std::int64_t seconds, TimerDelegate* delegate);
    [[nodiscard]] virtual bool init(std::int64_t seconds, TimerDelegate* delegate);

    void start();
    void onExit() override;
    std::int64_t getRemaining() const { return m_remaining; }

private:
    friend class eng::Creation;
    TournamentTimer() = default;
    void step(float dt);
    void showTime();

    std::string m_digits[8];
    std::int64_t m_remaining = 0;
    int m_seconds = 0;
    int m_minutes = 0;
    int m_hours = 0;
    int m_days = 0;
    TimerDelegate* m_delegate = nullptr;
};
