/*
 * Counts a pool prize up in float steps, several a frame, on the board that PoolWinLayer builds.
 * show3MWin joins the running scene, sets the title and step, and schedules updateAnim. Once the
 * running value passes the amount, stop writes the exact figure, and stopAnim follows a second
 * later. A collect press cuts the count short, fades the board and reaches finish after one more
 * second.
 */
#include "classic_slots/celebrations/Collection3MWinLayer.h"

#include "base/Assert.h"
#include "base/Create.h"
#include "base/Log.h"
#include "scene/Director.h"
#include "scene/actions/Actions.h"
#include "util/Util.h"
#include "widgets/ZQButton.h"

namespace {

// The range test comes before the lookup, so a kind outside 0 to 2 gives null instead of reading
// past the array.
const char* titleFrame(int kind) {
    static const char* const kFrames[] = {"jackpot_mini.png", "jackpot_major.png", "jackpot_mega.png"};
    return kind >= WinMini && kind <= WinMega ? kFrames[kind] : nullptr;
}

}  // namespace

Collection3MWinLayer* Collection3MWinLayer::create() {
    return eng::create<Collection3MWinLayer>();
}

Collection3MWinLayer::~Collection3MWinLayer() {
    eng::log("~Collection3MWinLayer");
}

bool Collection3MWinLayer::init() {
    return initBoard(127);
}

void Collection3MWinLayer::setTitle(int kind) {
    const char* frame = titleFrame(kind);
    if (!frame) {
        eng::log("rank=%d", kind);
        ENG_ASSERT(false, "出现了非法的type");
    }
    showTitle(frame);
}

void Collection3MWinLayer::show3MWin(int kind, int amount, float seconds, eng::CallFunc* callback) {
    if (getParent()) return;
    eng::Scene* scene = eng::Director::getInstance()->getRunningScene();
    if (!scene) return;
    scene->addChild(this);
    playSounds();
    m_startTime = Util::getCurrentTime();
    m_collect->setEnabled(true);
    keepCallback(callback);
    m_kind = kind;
    setTitle(kind);
    const eng::Size win = eng::Director::getInstance()->getWinSize();
    CelebrationCoins::addParticles(this, eng::Vec2(win.width / 2, win.height), seconds);
    m_amount = amount;
    // Without time to count in, the first coin reaches the amount.
    m_step = CelebrationCoins::timed(seconds) ? static_cast<float>(amount) / 60 / (seconds - 1)
                                              : static_cast<float>(amount);
    schedule(&Collection3MWinLayer::updateAnim);
}

void Collection3MWinLayer::updateAnim(float) {
    // A kind without a title rains as the smallest pool does.
    const int coins = titleFrame(m_kind) ? 5 * (m_kind + 1) : 5;
    for (int i = 0; i < coins; ++i) {
        rainCoin();
        showAmount(CelebrationCoins::whole(m_shown));
        m_shown += m_step;
    }
    if (m_shown > static_cast<float>(m_amount)) stop();
}

void Collection3MWinLayer::stop() {
    showAmount(m_amount);
    unschedule(&Collection3MWinLayer::updateAnim);
    runAction(eng::Sequence::create(eng::DelayTime::create(1.0f),
                                    eng::CallFunc::create(this, &Collection3MWinLayer::stopAnim)));
}

void Collection3MWinLayer::stopAnim() {
    showAmount(m_amount);
    unschedule(&Collection3MWinLayer::updateAnim);
    stopAllActions();
}

void Collection3MWinLayer::onCollect(eng::Ref*) {
    // An early press is dropped with the button still enabled, so a later one can collect.
    if (Util::getCurrentTime() - m_startTime < kCollectAfterMs) return;
    eng::log("hello");
    m_collect->setEnabled(false);
    stopAnim();
    fadeBoard();
    // Queued after stopAnim, whose stopAllActions would cancel this wait and with it the callback.
    runAction(
        eng::Sequence::create(eng::DelayTime::create(1.0f), eng::CallFunc::create([this] { finish(); })));
}
