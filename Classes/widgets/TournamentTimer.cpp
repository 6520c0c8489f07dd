#include "widgets/TournamentTimer.h"

#include "base/Create.h"
#include "base/Log.h"
#include "util/Util.h"

TournamentTimer* TournamentTimer::create(std::int64_t seconds, TimerDelegate* delegate) {
    return eng::create<TournamentTimer>(seconds, delegate);
}

bool TournamentTimer::init(std::int64_t seconds, TimerDelegate* delegate) {
    if (!eng::TextLabel::init()) return false;
    m_delegate = delegate;
    if (seconds > kMaxSeconds) {
        seconds = kMaxSeconds;
        eng::log("server time error > max");
    } else if (seconds < 0) {
        seconds = 0;
        eng::log("server time error < min");
    }
    m_remaining = seconds;
    m_seconds = static_cast<int>(seconds % 60);
    m_minutes = static_cast<int>(seconds / 60 % 60);
    m_hours = static_cast<int>(seconds / 3600 % 24);
    m_days = static_cast<int>(seconds / 86400);
    setFontSize(25);
    setFontName("fonts/Bebas Neue.ttf");
    showTime();
    return true;
}

void TournamentTimer::showTime() {
    const int values[] = {m_days, m_hours, m_minutes, m_seconds};
    for (int i = 0; i < 4; ++i) {
        m_digits[2 * i] = Util::formatNumber(values[i] / 10);
        m_digits[2 * i + 1] = Util::formatNumber(values[i] % 10);
    }
    setString(m_digits[0] + m_digits[1] + ":" + m_digits[2] + m_digits[3] + ":" + m_digits[4] + m_digits[5] +
              ":" + m_digits[6] + m_digits[7]);
}

void TournamentTimer::start() {
    schedule(&TournamentTimer::step, 1.0f);
}

void TournamentTimer::step(float) {
    if (m_remaining == 0) {
        unschedule(&TournamentTimer::step);
        if (m_delegate) m_delegate->onTimeOver();
        return;
    }
    --m_remaining;
    if (--m_seconds < 0) {
        m_seconds = 59;
        --m_minutes;
    }
    if (m_minutes < 0) {
        m_minutes = 59;
        --m_hours;
    }
    if (m_hours < 0) {
        m_hours = 23;
        --m_days;
    }
    showTime();
}

void TournamentTimer::onExit() {
    unschedule(&TournamentTimer::step);
    eng::TextLabel::onExit();
}
