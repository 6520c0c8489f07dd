/*
 * Polls for win notices and slides the strip down for each decoded answer. A one-shot timer calls
 * updateInfo, which starts a request, and the answer or failure arms the timer again. m_pending
 * holds the one request that counts; callbacks from another are ignored. The id of the last notice
 * shown goes out with the next request.
 */
#include "match/PromptBox.h"

#include <cinttypes>
#include <cstdio>

#include "base/Log.h"
#include "scene/Director.h"
#include "scene/actions/Actions.h"
#include "util/DataCenter.h"
#include "util/Singleton.h"

namespace {

const eng::Color3B kWhite(255, 255, 255);
const eng::Color3B kName(255, 200, 0);
const eng::Color3B kAmount(255, 0, 0);

bool notificationsOn() {
    return Singleton<DataCenter>::getInstance()->supportNotification;
}

}  // namespace

PromptBox* PromptBox::create(int gameId) {
    return eng::create<PromptBox>(gameId);
}

bool PromptBox::init(int gameId) {
    setPlaceholderSize(eng::Size(kWidth, kHeight));
    if (!eng::Sprite::initWithFile(kPicture)) return false;
    // With the top middle as anchor, a y equal to the window's height hangs the whole strip just
    // inside the top edge, which showPrompt relies on.
    setAnchorPoint(eng::Vec2(0.5f, 1));
    m_gameId = gameId;
    m_avatar = AvatarView::create(eng::Size(70, 75));
    m_text = ColorTTFLabel::create(kFont, 35);
    if (!m_avatar || !m_text) return false;
    m_avatar->setPosition(eng::Vec2(90, 78));
    addChild(m_avatar.get());
    m_text->setPosition(eng::Vec2(460, 96));
    addChild(m_text.get());
    return true;
}

void PromptBox::onEnter() {
    eng::Sprite::onEnter();
    eng::log("PromptBox onEnter");
    // m_interval outlives a stay on the stage: if it was last set to 10, entering again starts no
    // polling, as 10 is below 20.
    if (notificationsOn() && m_interval >= kMinStartInterval) pollAfterInterval();
}

void PromptBox::onExit() {
    if (m_pending) {
        // The request has this strip as its delegate, so it is cancelled before the strip leaves
        // the stage.
        m_pending->cancel();
        m_pending.reset();
    }
    eng::Sprite::onExit();
}

void PromptBox::pollAfterInterval() {
    scheduleOnce(&PromptBox::updateInfo, static_cast<float>(m_interval));
}

void PromptBox::updateInfo(float) {
    eng::log("updateInfo");
    // Switched off during the wait, the cycle ends here, because nothing arms the timer again.
    if (!notificationsOn()) return;
    if (m_pending) m_pending->cancel();
    m_pending = GetNotificationAPI::create(this, m_gameId, m_lastId);
    if (m_pending) m_pending->start();
}

void PromptBox::resetUpdate() {
    if (!notificationsOn() || m_interval < kMinStartInterval) return;
    unschedule(&PromptBox::updateInfo);
    pollAfterInterval();
}

void PromptBox::requestFinished(ZQHTTPRequest* request) {
    if (!m_pending || request != m_pending.get()) return;
    // Keeps the request alive to the end of this callback, past the reset of m_pending below.
    const eng::RefPtr<GetNotificationAPI> answer = m_pending;
    if (answer->isDecoded) {
        showMessage(answer->getInfo());
        m_interval = answer->getNextTime();
        resetUpdate();
    }
    m_pending.reset();
    // Needed for an undecoded answer, which keeps the previous interval, and for an interval below
    // 20, which resetUpdate does not arm.
    pollAfterInterval();
}

void PromptBox::requestFailed(ZQHTTPRequest* request) {
    if (!m_pending || request != m_pending.get()) return;
    eng::log("m_pNotifyApi failed");
    m_pending.reset();
    pollAfterInterval();
}

void PromptBox::showMessage(const WinInfoNotification& info) {
    m_lastId = info.notificationId;
    m_text->resetString();
    char amount[48];
    // The longest 64-bit number takes 20 characters, so with "$ " and the terminator 23 of the 48
    // bytes are the most used.
    std::snprintf(amount, sizeof amount, "$ %" PRId64, info.winning);
    m_text->appendString("Awesome!  ", kWhite);
    m_text->appendString(info.playerName, kName);
    m_text->appendString("  win  ", kWhite);
    m_text->appendString(amount, kAmount);
    m_text->appendString("  coins!", kWhite);
    m_avatar->setAvatarUrl(info.userId, info.avatarId);
    showPrompt();
}

void PromptBox::showPrompt() {
    const eng::Size win = eng::Director::getInstance()->getWinSize();
    // A notice that comes while the strip is moving starts a new slide from where it is, since
    // MoveTo aims at a fixed point. A full showing takes 1 + 5 + 1 = 7 s.
    stopAllActions();
    runAction(eng::Sequence::create(
        eng::MoveTo::create(kSlide, eng::Vec2(win.width / 2, win.height)), eng::DelayTime::create(kShown),
        eng::MoveTo::create(kSlide, eng::Vec2(win.width / 2, win.height + getContentSize().height + 50))));
}
