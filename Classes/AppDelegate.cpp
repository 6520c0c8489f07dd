#include "AppDelegate.h"

#include <lua.hpp>

#include <memory>
#include <optional>

#include "art/TextureCache.h"
#include "base/Geometry.h"
#include "base/Log.h"
#include "classic_slots/machine_table/MachineTable.h"
#include "lobby/LobbyLoadingScene.h"
#include "lua/LuaEngine.h"
#include "network/CurlSession.h"
#include "network/HttpClient.h"
#include "network/HttpSettings.h"
#include "network/ZQHTTPRequest.h"
#include "platform/PlatformAPI.h"
#include "scene/Director.h"
#include "scene/Scene.h"
#include "scene/actions/Actions.h"
#include "scripting/TbxLuaModule.h"
#include "services/Audio.h"
#include "services/FileUtils.h"
#include "services/Notifier.h"
#include "util/AppConfig.h"
#include "util/DataCenter.h"
#include "util/Singleton.h"
#include "util/Util.h"

namespace {

// The platform's GL view: there is one from the first surface on. The engine is headless, so the
// view is only its frame size, which the director takes as its window.
std::optional<eng::Size>& glView() {
    static std::optional<eng::Size> view;
    return view;
}

std::unique_ptr<AppDelegate>& application() {
    static std::unique_ptr<AppDelegate> app;
    return app;
}

// The tag of the delayed re-login on the running scene.
constexpr int kReloginActionTag = 0x7e10;

const char* const kDashes = "------------------------------------------------";

DataCenter* dataCenter() {
    return Singleton<DataCenter>::getInstance();
}

// The running scene, when it takes part in the re-login rule.
eng::Scene* reloginScene() {
    eng::Scene* scene = eng::Director::getInstance()->getRunningScene();
    return scene && scene->getTag() == Util::kReloginSceneTag ? scene : nullptr;
}

}  // namespace

// --- entries of the platform

void AppDelegate::surfaceCreated(int width, int height) {
    if (!glView()) {
        glView() = eng::Size(static_cast<float>(width), static_cast<float>(height));
        application() = std::make_unique<AppDelegate>();
        application()->applicationDidFinishLaunching();
        return;
    }
    // The GL context was made again. A headless engine keeps no GL state, shaders or primitives, and
    // its textures are records that outlive any context, so nothing needs rebuilding; what the
    // scenes must redo on a new context they do on this notification.
    eng::Notifier::getInstance()->postNotification(kContextRestoredEvent);
}

AppDelegate* AppDelegate::getInstance() {
    return application().get();
}

void AppDelegate::shutdown() {
    // The screens leave first: a transition cut short tells its incoming screen that it has
    // appeared, and one that asks the network then (the machine list) must do so before the wait.
    eng::Director::getInstance()->reset();
    // A transfer still out would keep its request (and its worker) past the engine; a stalled
    // server must not hold the exit up for long either.
    ZQHTTPRequest::cancelAllForExit(kExitWaitMs);
    HttpClient::getInstance()->cancelAllForExit(kExitWaitMs);
    application().reset();
    glView().reset();
}

AppDelegate::AppDelegate() {
    // The lower layers reach the higher ones only through what is registered here.
    PlatformAPI::registerRoutes();
    LobbyLoadingScene::registerRoutes();
    MachineTable::registerRoutes();
}

AppDelegate::~AppDelegate() {
    eng::Audio* audio = eng::Audio::getInstance();
    audio->stopAllEffects();
    audio->stopBackgroundMusic(true);
}

// --- launch

bool AppDelegate::applicationDidFinishLaunching() {
    AppConfig* config = Singleton<AppConfig>::getInstance();
    // What is missing has been logged; the game still starts, the lobby requests then fail as such.
    static_cast<void>(config->load(AppConfig::pathFromEnvironment()));
    HttpSettings::setCaBundlePath(config->caBundlePath());
    HttpSettings::setMaxAnswerBytes(config->maxAnswerBytes());  // none set: the default
    // Before anything can start a transfer: the start-up script may.
    CurlSession::initGlobal();

    eng::Director* director = eng::Director::getInstance();
    if (glView()) director->setWinSize(*glView());
    director->setAnimationInterval(kFrameInterval);

    handOverTextureKey(config->textureKey());

    eng::LuaEngine* engine = eng::LuaEngine::getInstance();
    tbx::openModule(*engine);
    // A missing or damaged archive has been logged; the start-up script reports what it lacks.
    static_cast<void>(engine->loadChunksFromZip(kFrameworkArchive));

    runStartupScript();

    PlatformAPI::initAppLovin();
    return true;
}

void AppDelegate::handOverTextureKey(const std::string& setting) {
    std::array<std::uint32_t, 4> words{};
    if (setting.empty()) {
        eng::log(
            "AppDelegate: no texture key is set (QH_TEXTURE_KEY or \"texture_key\"); packed textures "
            "cannot be read");
        return;
    }
    if (!parseTextureKey(setting, words)) {
        eng::log("AppDelegate: the texture key is not 32 hexadecimal digits; it is ignored");
        return;
    }
    eng::TextureCache::getInstance()->setPvrEncryptionKey(words[0], words[1], words[2], words[3]);
}

void AppDelegate::runStartupScript() {
    eng::LuaEngine* engine = eng::LuaEngine::getInstance();
    std::string path = eng::FileUtils::getInstance()->fullPathForFilename(kStartupScript);
    eng::log("path -> %s", path.c_str());
    for (std::size_t at = path.find('\\'); at != std::string::npos; at = path.find('\\', at + 1)) {
        path[at] = '/';
    }
    for (const std::string& folder : scriptSearchFolders(path)) engine->addSearchPath(folder);

    // A value, not Lua text: whatever the path holds (quotes, backslashes) it stays the path.
    if (lua_State* L = engine->getLuaState()) {
        int top = lua_gettop(L);
        lua_pushvalue(L, LUA_GLOBALSINDEX);
        lua_pushstring(L, kStartupFileGlobal);
        lua_pushlstring(L, path.data(), path.size());
        lua_rawset(L, -3);
        lua_settop(L, top);
    }

    eng::log("%s", kDashes);
    eng::log("LOAD LUA FILE: %s", path.c_str());
    eng::log("%s", kDashes);
    engine->executeScriptFile(path);
}

bool AppDelegate::parseTextureKey(const std::string& text, std::array<std::uint32_t, 4>& words) {
    return AppConfig::parseTextureKey(text, words);
}

std::vector<std::string> AppDelegate::scriptSearchFolders(const std::string& path) {
    std::vector<std::string> folders;
    std::size_t slash = path.find_last_of("/\\");
    if (slash == std::string::npos) return folders;
    std::string folder = path.substr(0, slash);
    if (!folder.empty()) folders.push_back(folder);
    slash = folder.find_last_of("/\\");
    if (slash == std::string::npos) return folders;
    std::string parent = folder.substr(0, slash);
    if (!parent.empty()) folders.push_back(parent);
    return folders;
}

// --- life cycle

void AppDelegate::applicationDidEnterBackground() {
    eng::Director* director = eng::Director::getInstance();
    director->stopAnimation();
    director->pause();
    eng::Audio* audio = eng::Audio::getInstance();
    audio->pauseBackgroundMusic();
    audio->pauseAllEffects();
    eng::Notifier::getInstance()->postNotification(kBackgroundEvent);

    if (!reloginScene()) return;
    DataCenter* dc = dataCenter();
    if (!dc->isPaying && !dc->needKeepAppAlive) dc->enterBackgroundTime = Util::getCurrentTime();
    dc->needKeepAppAlive = false;
}

void AppDelegate::applicationWillEnterForeground() {
    eng::Director* director = eng::Director::getInstance();
    director->startAnimation();
    director->resume();
    eng::Audio* audio = eng::Audio::getInstance();
    audio->resumeBackgroundMusic();
    audio->resumeAllEffects();
    eng::Notifier::getInstance()->postNotification(kForegroundEvent);

    eng::Scene* scene = reloginScene();
    if (!scene) return;
    DataCenter* dc = dataCenter();
    if (dc->enterBackgroundTime < 1) {
        dc->isPaying = false;
        return;
    }
    const std::int64_t now = Util::getCurrentTime();
    if (now - dc->enterBackgroundTime <= kReloginAfterMs) {
        dc->isPaying = false;
        return;
    }
    if (dc->isPaying) {
        dc->isPaying = false;
        return;
    }
    dc->enterBackgroundTime = now;
    if (dc->isChangingFacebookLogin) {
        dc->isChangingFacebookLogin = false;
        return;
    }
    // A return decided while an earlier re-login still waits out its delay (the app went away and
    // came back again within it) is the same re-login: one login scene, one login.
    if (scene->getActionByTag(kReloginActionTag)) return;
    eng::Action* relogin = eng::Sequence::create(eng::DelayTime::create(kReloginDelaySeconds),
                                                 eng::CallFunc::create([] { dataCenter()->jump2Loading(); }));
    relogin->setTag(kReloginActionTag);
    scene->runAction(relogin);
}
