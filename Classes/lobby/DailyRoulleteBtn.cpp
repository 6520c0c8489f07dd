/*
 * Gives the lobby its way into the prize wheel and keeps the arrow's caption in step with the
 * free-spin flag. init builds the children and hides the button; once the scene's transition has
 * ended a configuration request goes out, and only a decoded, accepted answer shows the button and
 * starts updateFree as a one-second poll. That poll reads the flag from DataCenter and swaps the
 * arrow's animation when it has changed. A kSucceeded notice sends the request again, and failed
 * attempts share one counter that limits the retries.
 */
#include "lobby/DailyRoulleteBtn.h"

#include <vector>

#include "art/Animate.h"
#include "art/Animation.h"
#include "art/FrameCache.h"
#include "base/Create.h"
#include "base/Log.h"
#include "lobby/DailyRouletteDialog.h"
#include "lobby/LobbyRoulette.h"
#include "scene/actions/Actions.h"
#include "services/Notifier.h"
#include "util/DataCenter.h"
#include "util/Singleton.h"
#include "widgets/ZQButton.h"

namespace {

constexpr const char* kImage = "ui/lobby/daily_roullete_btn.png";
constexpr const char* kSucceeded = "DailyRoulleteSuceed";
constexpr float kArrowFrameSeconds = 3.0f;

}  // namespace

DailyRoulleteBtn* DailyRoulleteBtn::create() {
    return eng::create<DailyRoulleteBtn>();
}

DailyRoulleteBtn::~DailyRoulleteBtn() {
    if (m_request) m_request->cancel();
}

bool DailyRoulleteBtn::init() {
    // The glow and the arrow below are looked up by frame name, so the atlas has to be in the
    // frame cache before they are created.
    eng::FrameCache::getInstance()->addSpriteFramesWithFile("ui/daily_roulette.plist",
                                                            "ui/daily_roulette.pvr.ccz");
    if (!initWithFile(kImage)) return false;
    setOpacity(0);  // it only holds the size
    const eng::Size size = getContentSize();
    const float w = size.width, h = size.height;

    ZQButton* button = ZQButton::create(kImage, false);
    if (!button) return false;
    button->setPosition(eng::Vec2(w / 2, h / 2));
    button->addTargetWithActionForControlEvents(this, &DailyRoulleteBtn::onClick,
                                                eng::ControlEvent::TouchUpInside);
    addChild(button);

    LobbyRoulette* wheel = LobbyRoulette::create();
    if (!wheel) return false;
    wheel->setPosition(eng::Vec2(w / 2 - 73, h / 2 - 35));
    wheel->startSpin();
    addChild(wheel);

    m_glow = eng::Sprite::createWithSpriteFrameName("light_bg.png");
    m_glow->setPosition(eng::Vec2(82, 37));
    addChild(m_glow.get(), -1);
    m_glow->runAction(eng::RepeatForever::create(eng::Sequence::create(
        eng::FadeTo::create(1.0f, 100), eng::FadeTo::create(1.0f, 255), eng::DelayTime::create(2.0f))));

    m_arrow = eng::Sprite::createWithSpriteFrameName("roulette_click_arrow.png");
    m_arrow->setPosition(eng::Vec2(200, 75));
    m_arrow->setScale(0.6f);
    addChild(m_arrow.get());
    m_arrow->runAction(eng::RepeatForever::create(eng::Sequence::create(
        eng::MoveBy::create(0.8f, eng::Vec2(-40, -15)), eng::MoveBy::create(0.8f, eng::Vec2(40, 15)))));

    setVisible(false);
    return true;
}

void DailyRoulleteBtn::onEnterTransitionDidFinish() {
    eng::Sprite::onEnterTransitionDidFinish();
    sendGetRouletteReq();
    eng::Notifier::getInstance()->addObserver(
        this, "DailyRoulleteBtn::sendGetRouletteReq", [this](eng::Ref*) { sendGetRouletteReq(); },
        kSucceeded);
}

void DailyRoulleteBtn::onExit() {
    // Besides the one-second poll, this drops a retry that attemptFailed may have left pending, so
    // no request starts after the button has left the scene.
    unschedule(&DailyRoulleteBtn::updateFree);
    unschedule(&DailyRoulleteBtn::sendGetRouletteReq);
    eng::Notifier::getInstance()->removeObserver(this, kSucceeded);
    if (m_request) m_request->cancel();
    m_request = nullptr;
    eng::Sprite::onExit();
}

void DailyRoulleteBtn::onClick(eng::Ref*) {
    DailyRouletteDialog* wheel = DailyRouletteDialog::create(0, -1, -1);
    if (wheel) wheel->show();
}

void DailyRoulleteBtn::sendGetRouletteReq(float) {
    // One request at a time: a newer call replaces the one under way, and the pointer checks in
    // requestFinished and requestFailed ignore an answer from any other request.
    if (m_request) m_request->cancel();
    m_request = GetRouletteAPI::create(this);
    if (!m_request) {
        attemptFailed();
        return;
    }
    m_request->start();
}

void DailyRoulleteBtn::requestFinished(ZQHTTPRequest* request) {
    if (!m_request || request != m_request.get()) return;
    // The local reference keeps the answer alive for the checks below while m_request already
    // reads as "nothing under way".
    eng::RefPtr<GetRouletteAPI> answer = m_request;
    m_request = nullptr;
    if (!answer->isDecoded || !answer->isAccepted()) {
        attemptFailed();
        return;
    }
    setVisible(true);
    updateFree();
    // The flag is polled, so a change in DataCenter shows on the arrow within about a second.
    schedule(&DailyRoulleteBtn::updateFree, 1.0f);
}

void DailyRoulleteBtn::requestFailed(ZQHTTPRequest* request) {
    if (!m_request || request != m_request.get()) return;
    m_request = nullptr;
    attemptFailed();
}

void DailyRoulleteBtn::attemptFailed() {
    ++m_failures;
    eng::log("DailyRoulleteBtn: the wheel's configuration failed (%d)", m_failures);
    // Failures 1 and 2 each book a retry; the third makes m_failures 3, above kMaxRetries, and
    // books none. A success does not reset the count.
    if (m_failures <= kMaxRetries) scheduleOnce(&DailyRoulleteBtn::sendGetRouletteReq, kRetryDelay);
}

void DailyRoulleteBtn::updateFree(float) {
    const bool free = Singleton<DataCenter>::getInstance()->isFreeRoulette;
    // Without this return the poll would restart the animation every second, and its first
    // picture, held for 3 seconds, would never give way to the second.
    if (free == m_free) return;
    m_free = free;
    // Stopping by tag removes only the caption animation; the bobbing movement from init carries
    // no such tag and goes on.
    m_arrow->stopActionByTag(kArrowActionTag);
    eng::FrameCache* frames = eng::FrameCache::getInstance();
    const std::vector<eng::SpriteFrame*> pictures{
        frames->getSpriteFrame("roulette_click_arrow.png"),
        frames->getSpriteFrame(free ? "roulette_free_arrow.png" : "roulette_tryluck_arrow.png")};
    eng::Action* caption = eng::RepeatForever::create(
        eng::Animate::create(eng::Animation::createWithSpriteFrames(pictures, kArrowFrameSeconds)));
    caption->setTag(kArrowActionTag);
    m_arrow->runAction(caption);
}
