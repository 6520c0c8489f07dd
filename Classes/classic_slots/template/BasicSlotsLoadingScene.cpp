/*
 * Shows a loading picture while the player's data is fetched, and opens the way to the machine
 * only on a usable answer. The request starts once the entrance transition is over; its answer
 * comes back through requestFinished or requestFailed, which lead to onGetPlayerInfoFinished or to
 * an error dialog that returns to the game list. m_request marks the answer being waited for, so
 * it is dropped as soon as that answer arrives or the scene leaves. Image loading is counted
 * separately in m_pendingImages.
 */
#include "classic_slots/template/BasicSlotsLoadingScene.h"

#include "art/FrameCache.h"
#include "art/Sprite.h"
#include "art/TextureCache.h"
#include "base/Log.h"
#include "classic_slots/records/GetPlayerInfoAPI.h"
#include "classic_slots/dialogs/ResUtil.h"
#include "dialog/ConnectionErrorDialog.h"
#include "scene/Director.h"
#include "scene/actions/InstantActions.h"
#include "text/TextLabel.h"
#include "util/DataCenter.h"
#include "util/Util.h"
#include "widgets/SoundManager.h"

bool BasicSlotsLoadingScene::init(const GameInfo& info) {
    if (!eng::Layer::init()) return false;
    SoundManager::getInstance()->stopMusic();
    m_pendingImages = 0;
    m_gameInfo = info;

    const eng::Size win = eng::Director::getInstance()->getWinSize();
    const eng::Vec2 centre(win.width / 2, win.height / 2);
    eng::Sprite* background = eng::Sprite::create("ui/loading_bg.png");
    background->setPosition(centre);
    addChild(background);

    eng::FrameCache::getInstance()->addSpriteFramesWithFile("ui/icons.plist", "ui/icons.pvr.ccz");
    eng::Sprite* icon = eng::Sprite::createWithSpriteFrameName("icon_slots_" + info.name + ".png");
    icon->setPosition(centre);
    addChild(icon);

    m_loadingLabel = eng::TextLabel::create("LOADING...", "fonts/Bebas Neue.ttf", 50);
    m_loadingLabel->setPosition(eng::Vec2(centre.x, centre.y - 150));
    m_loadingLabel->enableShadow(eng::Size(2, -2), 1.0f, 1.0f);
    addChild(m_loadingLabel.get());
    return true;
}

// Covers a scene destroyed with a request still open; after onExit there is nothing left to
// cancel.
BasicSlotsLoadingScene::~BasicSlotsLoadingScene() {
    cancelRequest();
}

void BasicSlotsLoadingScene::onEnterTransitionDidFinish() {
    eng::Layer::onEnterTransitionDidFinish();
    eng::TextureCache::getInstance()->removeUnusedTextures();
    if (m_request) return;  // asked once; a second entrance does not ask again
    m_request = GetPlayerInfoAPI::create(this, m_gameInfo);
    // Failing to create the request is handled like a lost connection, so the player is not left
    // on the loading picture.
    if (!m_request) {
        showConnectErrorDlg();
        return;
    }
    m_request->start();
}

void BasicSlotsLoadingScene::onExit() {
    eng::Layer::onExit();
    // A screen that has gone takes no answer: the request's worker still ends, but tells nobody.
    cancelRequest();
    eng::TextureCache::getInstance()->removeUnusedTextures();
}

void BasicSlotsLoadingScene::cancelRequest() {
    if (!m_request) return;
    m_request->cancel();
    m_request.reset();
}

void BasicSlotsLoadingScene::requestFinished(ZQHTTPRequest* request) {
    // Answers to requests other than the player data one go to the general hook and leave
    // m_request alone.
    if (!m_request || request != m_request.get()) {
        onRequestFinished(request);
        return;
    }
    // Read before the reset, which may release the last reference to the request.
    const bool usable = m_request->isDecoded;
    m_request.reset();
    if (!usable) {
        // Not JSON (a proxy's error page, a cut body): nothing was refreshed, so the machine must
        // not open on stale balances.
        eng::log("GetPlayerInfoAPI: the answer is not JSON");
        showConnectErrorDlg();
        return;
    }
    onGetPlayerInfoFinished();
}

void BasicSlotsLoadingScene::requestFailed(ZQHTTPRequest* request) {
    if (m_request && request == m_request.get()) {
        m_request.reset();
    } else {
        onRequestFailed(request);
    }
    showConnectErrorDlg();
}

void BasicSlotsLoadingScene::showConnectErrorDlg() {
    ConnectionErrorDialog* dialog =
        ConnectionErrorDialog::create(eng::CallFunc::create(this, &BasicSlotsLoadingScene::onConnectError));
    if (dialog) dialog->show();
}

void BasicSlotsLoadingScene::onConnectError() {
    Util::replaceSceneGameList2Lobby(DataCenter::gameListScene());
}

void BasicSlotsLoadingScene::btnTitleHomeCallback() {
    Util::replaceSceneGameList2Lobby(DataCenter::gameListScene());
}

std::string BasicSlotsLoadingScene::getResPath(const std::string& name) const {
    return ResUtil::getResPath(m_gameInfo.name + "/" + name);
}

// This does not raise m_pendingImages: the counter has to hold the number of images before the
// first of them arrives.
void BasicSlotsLoadingScene::addImageAsync(const std::string& path) {
    // The scene stays alive until its image has arrived, even when it has left the stage.
    eng::RefPtr<BasicSlotsLoadingScene> self(this);
    eng::TextureCache::getInstance()->addImageAsync(path,
                                                    [self](eng::Texture*) { self->onLoadImageAsync(); });
}

// With the counter at 3, the third arrival brings it to 0 and finishes the loading. The test
// includes negative values, so an arrival with the counter already at 0 finishes too.
void BasicSlotsLoadingScene::onLoadImageAsync() {
    --m_pendingImages;
    if (m_pendingImages <= 0) onLoadImageAsyncFinished();
}
