/*
 * Logs the player in, by Facebook or as a guest, and then moves on to the machine list. Either way
 * the request goes through startLogin, and its answer is sorted in requestFinished: a refused
 * Facebook token, another error, a version too old to go on, or success, which leads to
 * DownloadIconScene after the minimum stay. Facebook's own outcome comes back as notifications, so
 * the observers are set before a login begins. m_loginRequest holds the single login under way,
 * and answers from any other request are ignored. The static helpers at the top also serve the
 * machine-list screen.
 */
#include "lobby/LobbyLoadingScene.h"

#include <json/json.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <system_error>

#include "art/Sprite.h"
#include "art/TextureCache.h"
#include "base/Create.h"
#include "base/Log.h"
#include "base/Value.h"
#include "dialog/ConnectionErrorDialog.h"
#include "dialog/LoginFacebookErrorDialog.h"
#include "dialog/UpgradeDialog.h"
#include "lobby/DownloadIconScene.h"
#include "lobby_api/LoginAPI.h"
#include "lobby_api/PostLuaErrLogAPI.h"
#include "platform/PlatformAPI.h"
#include "scene/Director.h"
#include "scene/actions/CompositeActions.h"
#include "scene/actions/InstantActions.h"
#include "scene/actions/IntervalActions.h"
#include "services/Audio.h"
#include "services/FileUtils.h"
#include "services/Notifier.h"
#include "text/TextLabel.h"
#include "util/AppConfig.h"
#include "util/BuildConstants.h"
#include "util/DataCenter.h"
#include "util/ServerJson.h"
#include "util/Singleton.h"
#include "util/Util.h"
#include "widgets/SoundManager.h"

namespace {

constexpr const char* kFont = "fonts/Bebas Neue.ttf";
constexpr const char* kFacebookLoginSuccess = "FACEBOOK_LOGIN_SUCCESS";
constexpr const char* kFacebookLoginFailed = "FACEBOOK_LOGIN_FAILED";
// A server's percentages: a draw of 1 to 100 against a rate.
constexpr unsigned kPercent = 100;

DataCenter* dataCenter() {
    return Singleton<DataCenter>::getInstance();
}

unsigned drawPercent() {
    // The remainder runs from 0 to 99, so adding 1 gives 1 to 100 and a rate of 0 can never be
    // met.
    return Util::randNum() % kPercent + 1;
}

}  // namespace

// --- what the login and machine-list screens share

eng::Scene* LobbyLoadingScene::sceneHolding(eng::Layer* layer) {
    eng::Scene* scene = eng::Scene::create();
    eng::Node* container = eng::Node::create();
    if (!scene || !container || !layer) return nullptr;
    scene->setTag(Util::kReloginSceneTag);
    const eng::Size window = eng::Director::getInstance()->getWinSize();
    container->setContentSize(eng::Size(kLayoutWidth, kLayoutHeight));
    // The container sits in the middle of the window and the layer is shifted back by half the
    // layout, so the layout's centre meets the window's centre whatever the window's size.
    container->setPosition(eng::Vec2(window.width / 2, window.height / 2));
    layer->setPosition(eng::Vec2(-kLayoutWidth / 2, -kLayoutHeight / 2));
    container->addChild(layer);
    scene->addChild(container);
    return scene;
}

void LobbyLoadingScene::afterMinimumStay(eng::Node* node, std::int64_t appearedAt, eng::CallFunc* then) {
    if (!node || !then) return;
    // A wall clock set back since the screen appeared counts as no time gone by, so the wait is
    // never longer than the stay itself.
    const std::int64_t elapsed = std::max<std::int64_t>(0, Util::getCurrentTime() - appearedAt);
    // Past the stay, the callback runs before this function returns, so a caller must be ready for
    // the scene to be replaced during the call.
    if (elapsed > kMinimumStayMs) {
        then->execute();
        return;
    }
    // Only the rest of the stay is waited, in seconds: 400 ms already gone shorten the delay by
    // 0.4. The wait is an action of the node, so stopAllActions in the screens' onExit cancels it.
    const float delay = static_cast<float>(kMinimumStayMs - elapsed) / 1000.0f;
    node->runAction(eng::Sequence::create(eng::DelayTime::create(delay), then));
}

eng::TextLabel* LobbyLoadingScene::addShadowedLabel(eng::Node* parent, const std::string& text, float size,
                                                    const eng::Vec2& at) {
    eng::TextLabel* label = eng::TextLabel::create(text, kFont, size);
    if (!label) return nullptr;
    label->enableShadow(eng::Size(2, -2), 1, 1);
    label->setPosition(at);
    parent->addChild(label);
    return label;
}

// --- the login screen

eng::Scene* LobbyLoadingScene::scene() {
    return sceneHolding(create());
}

LobbyLoadingScene* LobbyLoadingScene::create() {
    return eng::create<LobbyLoadingScene>();
}

void LobbyLoadingScene::registerRoutes() {
    // DataCenter receives the two scene builders as plain static functions; no screen has to exist
    // for this call.
    DataCenter::setLoginSceneFactory(&LobbyLoadingScene::scene);
    DataCenter::setGameListSceneFactory(&DownloadIconScene::scene);
}

LobbyLoadingScene::~LobbyLoadingScene() = default;

bool LobbyLoadingScene::init() {
    if (!eng::Layer::init()) return false;
    DataCenter* dc = dataCenter();
    dc->isPaying = false;

    // The player's switches only ever lower the volumes here; the settings dialog raises them.
    Singleton<SoundManager>::getInstance();
    eng::Audio* audio = eng::Audio::getInstance();
    if (!dc->isSound()) audio->setEffectsVolume(0);
    if (!dc->isMusic()) audio->setBackgroundMusicVolume(0);

    // Start-up handed the key over already; a re-login gets here without start-up, and the packed
    // textures this screen's successors load need it either way.
    std::array<std::uint32_t, 4> key{};
    // The key is handed on only when it parses; otherwise the texture cache keeps whatever key it
    // had.
    if (AppConfig::parseTextureKey(Singleton<AppConfig>::getInstance()->textureKey(), key)) {
        eng::TextureCache::getInstance()->setPvrEncryptionKey(key[0], key[1], key[2], key[3]);
    }
    eng::TextureCache::getInstance()->setPvrTexturesHavePremultipliedAlpha(true);

    layOut();
    // The key is taken so that it goes nowhere: this screen has no way back.
    setKeypadEnabled(true);
    return true;
}

void LobbyLoadingScene::layOut() {
    if (eng::Sprite* background = eng::Sprite::create("ui/loadingScene/loading_bg_2.png")) {
        background->setPosition(eng::Vec2(480, 320));
        addChild(background);
    }
    addShadowedLabel(this, "Connecting...", 50, eng::Vec2(480, 150));
    addShadowedLabel(this, kFooterText, 28, eng::Vec2(480, 31));
    if (eng::Sprite* spinner = eng::Sprite::create("ui/loading.png")) {
        spinner->setPosition(eng::Vec2(480, 99));
        addChild(spinner);
        spinner->runAction(eng::RepeatForever::create(eng::RotateBy::create(1.0f, 360)));
    }
}

void LobbyLoadingScene::onEnterTransitionDidFinish() {
    eng::Layer::onEnterTransitionDidFinish();
    // Start of the minimum stay: the time the login itself takes is counted in, so a slow login
    // adds no further wait.
    m_appearedAt = Util::getCurrentTime();
    eng::Notifier* notifier = eng::Notifier::getInstance();
    notifier->addObserver(this, &LobbyLoadingScene::onFacebookLoginSuccess, kFacebookLoginSuccess);
    notifier->addObserver(this, &LobbyLoadingScene::onFacebookLoginFailed, kFacebookLoginFailed);

    uploadErrorLog();

    // A Facebook player's login request has to wait for the token that onFacebookLoginSuccess
    // brings; a guest's can go out at once.
    if (dataCenter()->isFacebookUser()) {
        runAction(eng::Sequence::create(eng::DelayTime::create(kFacebookLoginDelaySeconds),
                                        eng::CallFunc::create(this, &LobbyLoadingScene::loginFacebook)));
    } else {
        sendQuestLoginReq();
    }
}

void LobbyLoadingScene::onExit() {
    if (m_loginRequest) m_loginRequest->cancel();
    m_loginRequest.reset();
    eng::Notifier::getInstance()->removeAllObservers(this);
    // Drops the delayed Facebook login and the delayed move to the machine list, either of which
    // may still be waiting on this layer.
    stopAllActions();
    eng::Layer::onExit();
}

void LobbyLoadingScene::uploadErrorLog() {
    // The two parts are joined without a separator, so the path from PlatformAPI has to end with
    // one.
    const std::string path = PlatformAPI::getExtpath() + kErrorLogName;
    if (!eng::FileUtils::getInstance()->isFileExist(path)) {
        eng::log("errLogFile not exit:)");
        return;
    }
    // The upload removes the file itself once the server has taken it, so a failed upload is tried
    // again at the next launch.
    PostLuaErrLogAPI* upload = PostLuaErrLogAPI::createFromFile(nullptr, path);
    if (!upload) return;
    std::error_code error;
    const std::uintmax_t length = std::filesystem::file_size(path, error);
    eng::log("count the file content len = %d", error ? 0 : static_cast<int>(length));
    // The upload has no delegate, so this screen learns nothing of its result; the member holds a
    // reference to it, and onExit does not cancel it.
    m_errorLogUpload = upload;
    upload->start();
}

void LobbyLoadingScene::loginFacebook() {
    PlatformAPI::loginFacebook();
}

void LobbyLoadingScene::startLogin(LoginAPI* request) {
    // The old login is cancelled before the new one takes its place, so two logins never compete
    // for the screen.
    if (m_loginRequest) m_loginRequest->cancel();
    m_loginRequest = request;
    if (request) request->start();
}

void LobbyLoadingScene::clearLoginRequest() {
    m_loginRequest.reset();
}

void LobbyLoadingScene::sendQuestLoginReq() {
    startLogin(LoginAPI::createGuest(this));
}

void LobbyLoadingScene::onFacebookLoginSuccess(eng::Ref* token) {
    // A payload that is missing or not an eng::String yields a null pointer here, and the login is
    // then built with an empty token.
    auto* text = dynamic_cast<eng::String*>(token);
    startLogin(LoginAPI::createFacebook(this, text ? text->value() : std::string()));
}

void LobbyLoadingScene::onFacebookLoginFailed(eng::Ref*) {
    // For a guest a failed Facebook login changes nothing. A Facebook player chooses between
    // another try and going on as a guest.
    if (!dataCenter()->isFacebookUser()) return;
    LoginFacebookErrorDialog* dialog =
        LoginFacebookErrorDialog::create(eng::CallFunc::create(this, &LobbyLoadingScene::loginFacebook),
                                         eng::CallFunc::create(this, &LobbyLoadingScene::loginAsGuest));
    if (dialog) dialog->show();
}

void LobbyLoadingScene::loginAsGuest() {
    // With the flag cleared, a Facebook failure that still arrives is ignored by
    // onFacebookLoginFailed and cannot put its dialog over the guest login.
    dataCenter()->setFacebookUser(false);
    PlatformAPI::logoutFacebook();
    sendQuestLoginReq();
}

void LobbyLoadingScene::showConnectError() {
    ConnectionErrorDialog* dialog =
        ConnectionErrorDialog::create(eng::CallFunc::create(this, &LobbyLoadingScene::btnOkCallback));
    m_errorDialog = dialog;
    if (dialog) dialog->show();
}

void LobbyLoadingScene::btnOkCallback() {
    // Unlike the machine-list screen, which fetches again, a connection error here ends the game
    // once it is answered.
    m_errorDialog.reset();
    Util::gameExit();
}

void LobbyLoadingScene::toDownloadIconScene() {
    Util::replaceScene(DownloadIconScene::scene());
}

void LobbyLoadingScene::onFacebookTokenRefused() {
    // The first refusal raises the count to 1 and signs in afresh for a new token; the second
    // makes it 2, resets it and leaves the choice to the player. Without the limit, a token
    // refused each time would loop for ever.
    if (++m_facebookRefusals < 2) {
        PlatformAPI::logoutFacebook();
        loginFacebook();
        return;
    }
    m_facebookRefusals = 0;
    // A guest cannot choose between Facebook and a guest login; without the dialog the screen
    // would wait for ever, so a guest sees the connection error instead.
    if (dataCenter()->isFacebookUser()) {
        onFacebookLoginFailed(nullptr);
    } else {
        showConnectError();
    }
}

void LobbyLoadingScene::requestFinished(ZQHTTPRequest* request) {
    if (!m_loginRequest || request != m_loginRequest.get()) return;
    eng::RefPtr<LoginAPI> login = m_loginRequest;
    // Emptied before the answer is handled, while the local reference keeps the request alive for
    // its body and type.
    clearLoginRequest();

    int code = 0;
    const std::string body = login->getResponseString();
    // The refusal code counts only for a Facebook login; the same code on a guest login is an
    // ordinary error. Any outcome but a refusal sets the count back to 0, so only refusals in a
    // row add up.
    if (!LoginAPI::readSceneSettings(body, &code)) {
        if (login->getType() == LoginAPI::kTypeFacebook && code == LoginAPI::kFacebookRefusedCode) {
            onFacebookTokenRefused();
        } else {
            m_facebookRefusals = 0;
            showConnectError();
        }
        return;
    }
    m_facebookRefusals = 0;
    applyAnswer(body);

    // Checked after applyAnswer, so the answer's settings are in place even when the player is
    // stopped. A required version equal to this one passes; only a higher one forces the upgrade.
    if (dataCenter()->must_last_ver > build::kAppVersion) {
        // The player cannot go on with this version: the dialog stays, and so does the request.
        m_loginRequest = login;
        if (UpgradeDialog* dialog = UpgradeDialog::createForce()) dialog->show();
        return;
    }
    afterMinimumStay(this, m_appearedAt,
                     eng::CallFunc::create(this, &LobbyLoadingScene::toDownloadIconScene));
}

void LobbyLoadingScene::applyAnswer(const std::string& body) {
    Json::Value answer;
    // A body that does not parse to an object changes nothing here, and requestFinished still goes
    // on to the version check.
    if (!ServerJson::parse(body, answer) || !answer.isObject()) return;
    DataCenter* dc = dataCenter();

    // A rate of 30 is met by draws 1 to 30 and missed by 31 to 100.
    const Json::Value& adRate = ServerJson::member(answer, "applovin_rate");
    // Without a rate the advert always shows; with one, the draw decides.
    if (adRate.isNull() || ServerJson::asInt(adRate) >= static_cast<int>(drawPercent()))
        PlatformAPI::adApplovin();

    const Json::Value& config = ServerJson::member(answer, "config");
    // An answer without a config object leaves the earlier invite bonus as it was.
    if (config.isObject()) dc->invite_bonus = ServerJson::getInt(config, "invite_bonus");

    // The rows just read, or the previous login's when the answer brought none.
    for (const EarnFreeInfo& row : dc->frees) {
        // The identifier is tested first, so a number is drawn only for FYBER rows, and separately
        // for each.
        if (row.freeID == "FYBER" && row.rate > static_cast<int>(drawPercent())) PlatformAPI::initFyber();
    }
}

void LobbyLoadingScene::requestFailed(ZQHTTPRequest* request) {
    // Once onExit or a newer login has dropped a request, its late failure no longer matches and
    // shows no dialog.
    if (!m_loginRequest || request != m_loginRequest.get()) return;
    clearLoginRequest();
    showConnectError();
}
