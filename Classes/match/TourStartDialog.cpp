/*
 * Shows how long a machine's tournament still runs and what its jackpot is. The remaining seconds
 * are worked out once in init, and the countdown then lowers that number by one per tick without
 * reading the clock again. The ticks start when the dialog has appeared and end when the count
 * reaches 0.
 */
#include "match/TourStartDialog.h"

#include "art/FrameCache.h"
#include "art/Sprite.h"
#include "match/MatchMgr.h"
#include "util/Util.h"
#include "widgets/ZQButton.h"

namespace {

constexpr float kTextSize = 40;

}  // namespace

TourStartDialog* TourStartDialog::create(const GameInfo& info) {
    return eng::create<TourStartDialog>(info);
}

bool TourStartDialog::init(const GameInfo& info) {
    if (!Dialog::init()) return false;
    m_gameInfo = info;
    // The atlas has to be loaded before the background and the button are created from its frame
    // names.
    eng::FrameCache::getInstance()->addSpriteFramesWithFile("ui/tournament.plist", "ui/tournament.pvr.ccz");
    eng::Sprite* background = eng::Sprite::createWithSpriteFrameName("tournament_begin_dlg_bg.png");
    if (!background) return false;
    background->setPosition(eng::Vec2(480, 320));
    getContentLayer()->addChild(background);

    // What is left of the tournament now, not when the lobby heard of it.
    const std::int64_t leftMs = MatchMgr::localEndMoment(info.tournament) - Util::getCurrentTime();
    // Whole seconds, with the rest cut off: 90999 ms left give 90. A tournament that is already
    // over gives 0 or less, and the first tick then stops the countdown.
    m_secondsLeft = leftMs / 1000;
    m_countdown = eng::TextLabel::create(Util::formatTimeWithDay(m_secondsLeft), kFont, kTextSize);
    if (!m_countdown) return false;
    m_countdown->setPosition(eng::Vec2(485, 275));
    background->addChild(m_countdown.get());
    eng::TextLabel* prize =
        eng::TextLabel::create("$ " + Util::formatCoins(info.tournament.jackPot), kFont, kTextSize);
    if (!prize) return false;
    prize->setPosition(eng::Vec2(485, 183));
    background->addChild(prize);

    ZQButton* ok = ZQButton::create("tournament_ok_btn.png", true);
    if (!ok) return false;
    ok->setPosition(eng::Vec2(background->getContentSize().width / 2, 35));
    ok->addTargetWithActionForControlEvents(this, &TourStartDialog::onClose,
                                            eng::ControlEvent::TouchUpInside);
    background->addChild(ok);
    return true;
}

// The base class's own handling of the appearance runs first, then the one-second timer starts.
void TourStartDialog::dialogDidAppear() {
    Dialog::dialogDidAppear();
    schedule(&TourStartDialog::timeUpdate, 1.0f);
}

void TourStartDialog::timeUpdate(float) {
    --m_secondsLeft;
    // The check comes before the text is set, so 0 is not drawn: from 2 the first tick shows 1,
    // and the second stops the timer with 1 still on the screen.
    if (m_secondsLeft <= 0) {
        unschedule(&TourStartDialog::timeUpdate);
        return;
    }
    m_countdown->setString(Util::formatTimeWithDay(m_secondsLeft));
}

void TourStartDialog::onClose(eng::Ref*) {
    dismiss();
}
