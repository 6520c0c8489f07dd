/*
 * Runs a countdown shown on four flip cards. QuickTimer holds the remaining seconds, splits them
 * into digits with formatTime and hands these to the cards, and a card turns only if its digit
 * changed. Building does not start the ticking; start or resetTimer does. The listener is a plain
 * pointer, so it must stay alive for as long as the timer may tick.
 */
#include "match/QuickTimer.h"

#include <algorithm>
#include <cstdio>

#include "art/FrameCache.h"
#include "base/Log.h"
#include "scene/actions/Actions.h"
#include "scene/actions/OrbitCamera.h"

namespace {

constexpr const char* kAtlas = "ui/quickmatch/quick_timer.plist";
constexpr const char* kAtlasTexture = "ui/quickmatch/quick_timer.pvr.ccz";
// The leaf above the halves and the staple.
constexpr int kLeafZ = 1;
constexpr int kStapleZ = 0;
constexpr float kTickSeconds = 1.0f;

// Digit 7 gives "quick_time_7_up.png" or "quick_time_7_down.png".
std::string halfFrame(int digit, QuickTimePart part) {
    char name[40];
    std::snprintf(name, sizeof name, "quick_time_%d%s.png", digit, part == QuickTimePartUp ? "_up" : "_down");
    return name;
}

// The count a timer may hold.
int held(std::int64_t seconds) {
    // Both limits are tested in 64 bits, before the cast, so a huge value cannot wrap: 7200
    // becomes 5999 and -5 becomes 0.
    if (seconds > QuickTimer::kMaxSeconds) {
        eng::log("server time error > max");
        return static_cast<int>(QuickTimer::kMaxSeconds);
    }
    if (seconds < 0) {
        eng::log("server time error < min");
        return 0;
    }
    return static_cast<int>(seconds);
}

}  // namespace

QuickTimeCardPart* QuickTimeCardPart::create(int digit, QuickTimePart part) {
    return eng::create<QuickTimeCardPart>(digit, part);
}

bool QuickTimeCardPart::init(int digit, QuickTimePart part) {
    if (!eng::Sprite::initWithSpriteFrameName(halfFrame(digit, part))) return false;
    m_digit = digit;
    m_part = part;
    setAnchorPoint(part == QuickTimePartUp ? eng::Vec2(0.5f, 0) : eng::Vec2(0.5f, 1));
    return true;
}

QuickTimeCard* QuickTimeCard::create(int digit) {
    return eng::create<QuickTimeCard>(digit);
}

bool QuickTimeCard::init(int digit) {
    if (!eng::Sprite::init()) return false;
    m_number = digit;
    // Depth -1 puts both halves beneath the staple at 0 and a falling leaf at 1.
    rebuild(m_up, QuickTimePartUp, -1);
    rebuild(m_down, QuickTimePartDown, -1);
    if (!m_up || !m_down) return false;
    eng::Sprite* staple = eng::Sprite::createWithSpriteFrameName("quick_time_staple.png");
    addChild(staple, kStapleZ);
    return true;
}

// Draws m_number, so that must be set first. If the new half cannot be made the field ends up null
// with the old half already gone, which is why setTCNumber tests m_up.
void QuickTimeCard::rebuild(eng::RefPtr<QuickTimeCardPart>& half, QuickTimePart part, int z) {
    if (half) half->removeFromParent();
    half = QuickTimeCardPart::create(m_number, part);
    if (half) addChild(half.get(), z);
}

void QuickTimeCard::setTCNumber(int digit) {
    if (digit < 0 || digit > 9) {
        eng::log("TCNumber=%d is illegal", digit);
        return;
    }
    if (digit == m_number) return;
    // Made before m_number changes, because the leaf carries the old digit; if it fails the card
    // stays as it was.
    QuickTimeCardPart* leaf = QuickTimeCardPart::create(m_number, QuickTimePartUp);
    if (!leaf) return;
    leaf->setPosition(m_up ? m_up->getPosition() : eng::Vec2());
    addChild(leaf, kLeafZ);
    m_number = digit;
    // The new upper half waits under the leaf, while the lower half keeps the old digit until
    // flipDownEnd.
    rebuild(m_up, QuickTimePartUp, -1);
    const std::string lower = halfFrame(digit, QuickTimePartDown);
    // The leaf turns from 0 to 90 degrees, then from 270 to 360. At 0.3 s each the flip takes 0.6
    // s and ends before the next one-second tick.
    leaf->runAction(eng::Sequence::create(
        eng::OrbitCamera::create(kHalfTurn, 1, 0, 0, 90, 90, 0), eng::CallFunc::create([leaf, lower] {
            // At 90 degrees the leaf is edge-on, so the change to the new digit's lower half goes
            // unseen. The anchor moves to the top edge so that it now hangs from the hinge.
            leaf->setSpriteFrame(lower);
            leaf->setAnchorPoint(eng::Vec2(0.5f, 1));
        }),
        eng::OrbitCamera::create(kHalfTurn, 1, 0, 270, 90, 90, 0), eng::CallFunc::create(this, &QuickTimeCard::flipDownEnd),
        eng::RemoveSelf::create()));
}

void QuickTimeCard::flipDownEnd() {
    rebuild(m_down, QuickTimePartDown, -1);
}

QuickTimer* QuickTimer::create(std::int64_t seconds, QuickTimerDelegate* delegate) {
    return eng::create<QuickTimer>(seconds, delegate);
}

bool QuickTimer::init(std::int64_t seconds, QuickTimerDelegate* delegate) {
    if (!eng::Sprite::init()) return false;
    m_delegate = delegate;
    m_seconds = held(seconds);
    // The background and the cards are made from frame names, so the atlas has to be loaded first.
    eng::FrameCache::getInstance()->addSpriteFramesWithFile(kAtlas, kAtlasTexture);
    eng::Sprite* background = eng::Sprite::createWithSpriteFrameName("quick_time_bg.png");
    addChild(background);
    const FormatTime time = formatTime();
    const float y = static_cast<float>(static_cast<int>(background->getContentSize().height / 2));
    // Ones of seconds first, so the cards run from right to left: 754 s is 12:34 and gives 4, 3,
    // 2, 1 at x 140, 106, 60, 26. setTimeCard relies on this order.
    const int digits[] = {time.seconds % 10, time.seconds / 10, time.minutes % 10, time.minutes / 10};
    const float xs[] = {140, 106, 60, 26};
    for (int i = 0; i < 4; ++i) {
        QuickTimeCard* card = QuickTimeCard::create(digits[i]);
        if (!card) return false;
        card->setPosition(eng::Vec2(xs[i], y));
        background->addChild(card);
        m_cards.emplace_back(card);
    }
    return true;
}

void QuickTimer::onExit() {
    // Entering the stage again does not resume the count; start must be called.
    unschedule(&QuickTimer::updateTimer);
    eng::Sprite::onExit();
}

void QuickTimer::start() {
    schedule(&QuickTimer::updateTimer, kTickSeconds);
}

bool QuickTimer::isTicking() const {
    return isScheduled(&QuickTimer::updateTimer);
}

void QuickTimer::updateTimer(float) {
    // Zero stays on show for one tick: started at 2, the timer shows 1, then 0, and calls the
    // listener on the third tick.
    if (m_seconds > 0) {
        --m_seconds;
        setTimeCard(formatTime());
        return;
    }
    // Stopped before the listener is told, so a restart made inside onTimesUp is not undone.
    unschedule(&QuickTimer::updateTimer);
    if (m_delegate) m_delegate->onTimesUp();
}

void QuickTimer::resetTimer(std::int64_t seconds) {
    m_seconds = held(seconds);
    // The tick at once means that resetTimer(90) shows 89 straight away and 88 a second later.
    updateTimer();
    start();
}

void QuickTimer::fixTimer(std::int64_t seconds) {
    // Compared as it would be held, so that a server past its end does not reset a stopped count
    // to zero, and poll, on every answer.
    const std::int64_t off = std::clamp<std::int64_t>(seconds, 0, kMaxSeconds) - m_seconds;
    // With 100 left, a server value of 104 changes nothing, while 105 resets the count.
    if (off >= -4 && off <= 4) return;
    resetTimer(seconds);
}

FormatTime QuickTimer::formatTime() const {
    FormatTime time;
    // Minutes do not roll over into hours: 3725 s gives 62 and 5, and the largest count, 5999,
    // gives 99 and 59.
    time.seconds = m_seconds % 60;
    time.minutes = m_seconds / 60;
    return time;
}

void QuickTimer::setTimeCard(const FormatTime& time) {
    if (m_cards.size() < 4) return;
    m_cards[0]->setTCNumber(time.seconds % 10);
    m_cards[1]->setTCNumber(time.seconds / 10);
    m_cards[2]->setTCNumber(time.minutes % 10);
    m_cards[3]->setTCNumber(time.minutes / 10);
}
