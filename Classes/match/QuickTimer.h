#pragma once
// The quick-match countdown: four split-flap cards showing MM:SS (whole minutes, up to 99:59),
// counting down a second a second once started. Each card that changes drops a leaf showing its old
// digit over its new one. At zero the timer stops and tells its listener. The time it is given,
// whether at building, reset or resync, is held to 0 to 5999 seconds, so a server past its end or a
// far-off count can neither fire the end at once nor show minute digits above 9.
#include <cstdint>
#include <vector>

#include "art/Sprite.h"
#include "base/Create.h"
#include "base/Ref.h"

class QuickTimerDelegate {
public:
    virtual void onTimesUp() = 0;

protected:
    ~QuickTimerDelegate() = default;
};

// Seconds within the minute and whole minutes.
struct FormatTime {
    int seconds = 0;
    int minutes = 0;
};

enum QuickTimePart { QuickTimePartUp = 0, QuickTimePartDown = 1 };

// One half of a digit card: the upper half hangs from the card's origin upwards, the lower half
// downwards, so that they meet there.
class QuickTimeCardPart : public eng::Sprite {
public:
    [[nodiscard]] static QuickTimeCardPart* create(int digit, QuickTimePart part);
    using eng::Sprite::init;
    [[nodiscard]] virtual bool init(int digit, QuickTimePart part);

    int getDigit() const { return m_digit; }
    QuickTimePart getPart() const { return m_part; }

private:
    friend class eng::Creation;
    QuickTimeCardPart() = default;

    int m_digit = 0;
    QuickTimePart m_part = QuickTimePartUp;
};

class QuickTimeCard : public eng::Sprite {
public:
    static constexpr float kHalfTurn = 0.3f;

    [[nodiscard]] static QuickTimeCard* create(int digit);
    using eng::Sprite::init;
    [[nodiscard]] virtual bool init(int digit);

    // Turns the card to `digit` (0 to 9): the old upper half falls as a leaf onto the lower half.
    void setTCNumber(int digit);
    // The leaf has landed: the lower half shows the card's digit.
    void flipDownEnd();

    int getNumber() const { return m_number; }
    QuickTimeCardPart* getUpper() const { return m_up.get(); }
    QuickTimeCardPart* getLower() const { return m_down.get(); }

private:
    friend class eng::Creation;
    QuickTimeCard() = default;
    void rebuild(eng::RefPtr<QuickTimeCardPart>& half, QuickTimePart part, int z);

    int m_number = 0;
    eng::RefPtr<QuickTimeCardPart> m_up;
    eng::RefPtr<QuickTimeCardPart> m_down;
};

class QuickTimer : public eng::Sprite {
public:
    static constexpr std::int64_t kMaxSeconds = 5999;

    [[nodiscard]] static QuickTimer* create(std::int64_t seconds, QuickTimerDelegate* delegate);
    using eng::Sprite::init;
    [[nodiscard]] virtual bool init(std::int64_t seconds, QuickTimerDelegate* delegate);
    void onExit() override;

    // Ticks every second from now on.
    void start();
    void updateTimer(float dt = 0);
    // The new count, one tick at once, and ticking again from now.
    void resetTimer(std::int64_t seconds);
    // resetTimer, unless the count is at most 4 s away from `seconds`.
    void fixTimer(std::int64_t seconds);
    FormatTime formatTime() const;
    void setTimeCard(const FormatTime& time);

    int getSeconds() const { return m_seconds; }
    bool isTicking() const;
    // Seconds ones, seconds tens, minutes ones, minutes tens.
    const std::vector<eng::RefPtr<QuickTimeCard>>& getCards() const { return m_cards; }

private:
    friend class eng::Creation;
    QuickTimer() = default;

    std::vector<eng::RefPtr<QuickTimeCard>> m_cards;
    QuickTimerDelegate* m_delegate = nullptr;
    int m_seconds = 0;
};
