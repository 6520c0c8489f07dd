/*
 * Fetches the machine list and then replaces itself with the lobby scene. The request starts when
 * the transition has ended; a good answer fills the progress bar and passes through changeScene,
 * which waits out the minimum stay before toMainScene runs. A failed or unusable answer ends in
 * the connection-error dialog, whose callback sends the request again, so the two form a loop
 * until an answer is good. m_request marks the fetch under way and is emptied before an answer is
 * acted on.
 */
#include "lobby/DownloadIconScene.h"

#include "art/Sprite.h"
#include "base/Create.h"
#include "base/Log.h"
#include "dialog/ConnectionErrorDialog.h"
#include "lobby/LobbyLoadingScene.h"
#include "lobby/LobbyScene.h"
#include "lobby_api/GetClassicSlotsListAPI.h"
#include "platform/PlatformAPI.h"
#include "scene/Director.h"
#include "scene/actions/InstantActions.h"
#include "services/Notifier.h"
#include "ui/ProgressBar.h"
#include "util/Util.h"
#include "widgets/ZQButton.h"

namespace {

constexpr long kHttpOk = 200;

}  // namespace

eng::Scene* DownloadIconScene::scene() {
    return LobbyLoadingScene::sceneHolding(create());
}

DownloadIconScene* DownloadIconScene::create() {
    return eng::create<DownloadIconScene>();
}

DownloadIconScene::~DownloadIconScene() = default;

bool DownloadIconScene::init() {
    if (!eng::Layer::init()) return false;
    layOut();
    return true;
}

void DownloadIconScene::layOut() {
    if (eng::Sprite* background = eng::Sprite::create("ui/loadingScene/loading_bg_2.png")) {
        background->setPosition(eng::Vec2(480, 320));
        addChild(background);
    }
    eng::Sprite* frame = eng::Sprite::create("ui/loadingScene/loading_progress_frame.png");
    if (frame) {
        frame->setPosition(eng::Vec2(480, 150));
        addChild(frame);
        eng::ProgressBar* bar =
            eng::ProgressBar::create(eng::Sprite::create("ui/loadingScene/loading_progress.png"));
        if (bar) {
            bar->setType(eng::ProgressBar::Type::Bar);
            // Midpoint (0, 0) with a change rate of (1, 0) makes the bar grow from its left edge
            // in width only, its height staying full.
            bar->setMidpoint(eng::Vec2(0, 0));
            bar->setBarChangeRate(eng::Vec2(1, 0));
            bar->setPercentage(0);
            const eng::Size size = frame->getContentSize();
            // The bar is a child of the frame, so its position counts from the frame's own corner:
            // half the frame's size centres it there.
            bar->setPosition(eng::Vec2(size.width / 2, size.height / 2));
            frame->addChild(bar);
            m_progress = bar;
        }
    }
    LobbyLoadingScene::addShadowedLabel(this, LobbyLoadingScene::kFooterText, 28, eng::Vec2(480, 31));

    if (ZQButton* contact = ZQButton::create("ui/contact_us.png", false)) {
        const eng::Size window = eng::Director::getInstance()->getWinSize();
        contact->setPosition(eng::Vec2(window.width - 200, window.height - 50));
        contact->addTargetWithActionForControlEvents(this, &DownloadIconScene::contactUs,
                                                     eng::ControlEvent::TouchUpInside);
        addChild(contact);
    }
}

void DownloadIconScene::onEnterTransitionDidFinish() {
    eng::Layer::onEnterTransitionDidFinish();
    // Taken before the request goes out, because changeScene measures the minimum stay from this
    // moment; time spent fetching counts towards it.
    m_appearedAt = Util::getCurrentTime();
    eng::Notifier* notifier = eng::Notifier::getInstance();
    notifier->addObserver(this, &DownloadIconScene::onFacebookLoginSuccess, "FACEBOOK_LOGIN_SUCCESS");
    notifier->addObserver(this, &DownloadIconScene::onFacebookLoginFailed, "FACEBOOK_LOGIN_FAILED");
    sendListRequest();
}

void DownloadIconScene::onExit() {
    // Cancelled and dropped first, so that no answer reaches a layer that has left the scene.
    if (m_request) m_request->cancel();
    m_request.reset();
    eng::Notifier::getInstance()->removeAllObservers(this);
    // Also removes the delayed scene change that changeScene may have left running on this layer.
    stopAllActions();
    eng::Layer::onExit();
}

void DownloadIconScene::keyBackClicked() {
    eng::log("keyback Clicked");
    Util::gameExit();
}

void DownloadIconScene::sendListRequest() {
    if (m_request) m_request->cancel();
    m_request = RLM_API::GetClassicSlotsListAPI::create(this);
    if (m_request) m_request->start();
}

void DownloadIconScene::changeScene() {
    // If the minimum stay is already over, toMainScene runs inside this call; otherwise it runs
    // later as an action of this layer.
    LobbyLoadingScene::afterMinimumStay(this, m_appearedAt,
                                        eng::CallFunc::create(this, &DownloadIconScene::toMainScene));
}

void DownloadIconScene::toMainScene() {
    Util::replaceScene(LobbyScene::scene());
}

void DownloadIconScene::contactUs(eng::Ref*) {
    PlatformAPI::feedback();
}

void DownloadIconScene::showConnectError() {
    ConnectionErrorDialog* dialog =
        ConnectionErrorDialog::create(eng::CallFunc::create(this, &DownloadIconScene::connectErrorCallback));
    if (dialog) dialog->show();
}

void DownloadIconScene::connectErrorCallback() {
    eng::log("connectErrorCallback");
    eng::log("enabled keypad");
    // The keypad is switched on here and not in init, so the back key reaches keyBackClicked only
    // after an error has been answered.
    setKeypadEnabled(true);
    sendListRequest();
}

void DownloadIconScene::onFacebookLoginSuccess(eng::Ref*) {
    eng::log("DownloadIconScene::onFacebookLoginSuccess");
}

void DownloadIconScene::onFacebookLoginFailed(eng::Ref*) {
    eng::log("DownloadIconScene::onFacebookLoginFailed");
}

void DownloadIconScene::requestFinished(ZQHTTPRequest* request) {
    if (!m_request || request != m_request.get()) {
        eng::log("m_pGetSlotsListAPI != request");
        return;
    }
    // The local reference keeps the request alive while its status and body are judged, and the
    // empty member leaves room for the next fetch.
    eng::RefPtr<RLM_API::GetClassicSlotsListAPI> list = m_request;
    m_request.reset();
    // Only a whole answer counts: an error page with a usable body is still an error.
    if (list->getResponseStatusCode() == kHttpOk && list->isDecoded) {
        // checkNeedDownloadIcon returns false, so a good answer goes straight on to the lobby.
        if (!checkNeedDownloadIcon()) {
            if (m_progress) m_progress->setPercentage(100);
            changeScene();
        }
        return;
    }
    showConnectError();
}

void DownloadIconScene::requestFailed(ZQHTTPRequest* request) {
    // A request that has been replaced or dropped no longer matches m_request, so its failure
    // raises no dialog.
    if (!m_request || request != m_request.get()) return;
    m_request.reset();
    showConnectError();
}
