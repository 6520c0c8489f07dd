// The launch: what the engine is left with, what the start-up script sees when it runs, and the log
// lines in their order; launches without files; paths that would break if they were pasted into Lua
// text; the GL context coming back.
#include <lua.hpp>

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "LoopbackServer.h"
#include "StartupFixture.h"
#include "art/TextureCache.h"
#include "network/HttpSettings.h"
#include "network/ZQHTTPRequest.h"
#include "scene/Transition.h"
#include "services/Audio.h"
#include "util/Util.h"

using namespace startup_test;

namespace {

const std::string kDashes(48, '-');

// The script the launch tests run: it notes what it can see of the launch so far.
const char* const kProbeScript =
    "runs = (runs or 0) + 1\n"
    "seen_module = DataCenter ~= nil and DataCenter.getInstance ~= nil and Util ~= nil\n"
    "seen_preloaded = package.preload['framework.probe'] ~= nil\n"
    "seen_probe = require('framework.probe').value\n"
    "seen_path = package.path\n"
    "seen_file = __LUA_STARTUP_FILE__\n"
    "eng.log('script ran')\n";

void writeFramework(const TempFolder& res) {
    ASSERT_TRUE(lua_test::writeZip(res.file("app/res/framework_precompiled.zip"),
                                   {{"framework/probe.lua", "return { value = 'from the archive' }"}}));
}

// The index of the first line at or after `from` that equals `line`; npos when none does.
size_t findLine(const std::vector<std::string>& lines, const std::string& line, size_t from = 0) {
    for (size_t i = from; i < lines.size(); ++i) {
        if (lines[i] == line) return i;
    }
    return std::string::npos;
}

// Lua's own search path, as a state of our own starts with it.
std::string defaultLuaPath() {
    lua_State* L = luaL_newstate();
    luaL_openlibs(L);
    lua_getglobal(L, "package");
    lua_getfield(L, -1, "path");
    std::string path = lua_tostring(L, -1);
    lua_close(L);
    return path;
}

using LaunchTest = LaunchFixture;

TEST_F(LaunchTest, ConfiguresTheEngineAndRunsTheScriptInOrder) {
    m_env.set("QH_TEXTURE_KEY", "0123456789abcdefFEDCBA9876543210");
    writeFramework(m_res);
    m_res.write("app/scripts/main.lua", kProbeScript);
    eng::Director::getInstance()->setAnimationInterval(0.5);

    launchFrom(m_res.file("app"), 1280, 720);

    eng::Director* director = eng::Director::getInstance();
    EXPECT_DOUBLE_EQ(director->getAnimationInterval(), 1.0 / 60);
    EXPECT_EQ(director->getWinSize().width, 1280);
    EXPECT_EQ(director->getWinSize().height, 720);
    const std::array<std::uint32_t, 4> key{{0x01234567u, 0x89abcdefu, 0xfedcba98u, 0x76543210u}};
    EXPECT_EQ(eng::TextureCache::getInstance()->getPvrEncryptionKey(), key);
    ASSERT_NE(eng::LuaEngine::current(), nullptr);

    // What the script saw: the module open, the framework preloaded, the search path and its path.
    const std::string script = m_res.file("app/scripts/main.lua");
    const std::string scripts = m_res.file("app/scripts");
    EXPECT_EQ(luaGlobal("runs"), "1");
    EXPECT_EQ(luaGlobal("seen_module"), "true");
    EXPECT_EQ(luaGlobal("seen_preloaded"), "true");
    EXPECT_EQ(luaGlobal("seen_probe"), "from the archive");
    EXPECT_EQ(luaGlobal("seen_file"), script);
    EXPECT_EQ(luaGlobal("seen_path").rfind(scripts + "/?.lua;" + m_res.file("app") + "/?.lua;", 0), 0u)
        << luaGlobal("seen_path");

    const std::vector<std::string> lines = m_h.log().lines();
    const size_t path = findLine(lines, "path -> " + script);
    ASSERT_NE(path, std::string::npos);
    EXPECT_EQ(findLine(lines, kDashes, path + 1), path + 1);
    EXPECT_EQ(findLine(lines, "LOAD LUA FILE: " + script, path + 1), path + 2);
    EXPECT_EQ(findLine(lines, kDashes, path + 3), path + 3);
    const size_t ran = findLine(lines, "script ran", path + 4);
    ASSERT_NE(ran, std::string::npos);
    EXPECT_NE(findLine(lines, "jni:initAppLovin", ran + 1), std::string::npos)
        << "the interstitial provider is initialised after the script";
    for (const std::string& line : lines) {
        EXPECT_EQ(line.find("[LUA ERROR]"), std::string::npos) << line;
        EXPECT_EQ(line.find("0123456789"), std::string::npos) << "the texture key reached the log: " << line;
    }
}

TEST_F(LaunchTest, WithoutScriptOrArchiveStillAnswersTrue) {
    AppDelegate app;
    EXPECT_TRUE(app.applicationDidFinishLaunching());

    // The engine's own error lines, and the unresolved name's one folder on the search path.
    EXPECT_TRUE(m_h.log().contains("cannot open the chunk archive res/framework_precompiled.zip"));
    EXPECT_TRUE(m_h.log().contains("path -> scripts/main.lua"));
    EXPECT_TRUE(m_h.log().contains("LOAD LUA FILE: scripts/main.lua"));
    EXPECT_TRUE(m_h.log().contains("[LUA ERROR] cannot read the script file scripts/main.lua"));
    EXPECT_TRUE(m_h.log().contains("jni:initAppLovin"));
    ASSERT_TRUE(eng::LuaEngine::current()->executeString("seen_path = package.path"));
    EXPECT_EQ(luaGlobal("seen_path"), "scripts/?.lua;" + defaultLuaPath());
    EXPECT_EQ(luaGlobal("__LUA_STARTUP_FILE__"), "scripts/main.lua");
    EXPECT_EQ(eng::Director::getInstance()->getRunningScene(), nullptr);
}

TEST_F(LaunchTest, APathWithADoubleQuoteReachesTheScriptUnchanged) {
    const std::string root = m_res.file("it's a \"quoted\" folder");
    m_res.write("it's a \"quoted\" folder/scripts/main.lua",
                "runs = (runs or 0) + 1\nseen_file = __LUA_STARTUP_FILE__\n");

    launchFrom(root);

    EXPECT_EQ(luaGlobal("runs"), "1");
    EXPECT_EQ(luaGlobal("seen_file"), root + "/scripts/main.lua");
    EXPECT_FALSE(m_h.log().contains("[LUA ERROR] [string"));
}

TEST_F(LaunchTest, BackslashesAreLoggedAsResolvedAndRunWithSlashes) {
    // Two folders whose names differ only in the separator: the script that runs is the one the
    // path names once its backslashes are slashes.
    m_res.write("back\\slash/scripts/main.lua", "ran = 'the backslash folder'\n");
    m_res.write("back/slash/scripts/main.lua", "ran = 'the slash folder'\n");

    launchFrom(m_res.file("back\\slash"));

    const std::string resolved = m_res.file("back\\slash/scripts/main.lua");
    const std::string slashed = m_res.file("back/slash/scripts/main.lua");
    EXPECT_TRUE(m_h.log().contains("path -> " + resolved));
    EXPECT_TRUE(m_h.log().contains("LOAD LUA FILE: " + slashed));
    EXPECT_EQ(luaGlobal("__LUA_STARTUP_FILE__"), slashed);
    EXPECT_EQ(luaGlobal("ran"), "the slash folder");
}

TEST(ScriptSearchFolders, AreTheScriptsFolderAndItsParent) {
    struct Case {
        const char* path;
        std::vector<std::string> folders;
    };
    const Case cases[] = {
        {"assets/scripts/main.lua", {"assets/scripts", "assets"}},
        {"/data/app/assets/scripts/main.lua", {"/data/app/assets/scripts", "/data/app/assets"}},
        {"scripts/main.lua", {"scripts"}},
        {"main.lua", {}},
        {"/main.lua", {}},
        {"/scripts/main.lua", {"/scripts"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AppDelegate::scriptSearchFolders(c.path), c.folders) << c.path;
    }
}

TEST_F(LaunchTest, TextureKeySettingIsFourWordsOfHexadecimalDigits) {
    struct Case {
        const char* text;
        bool valid;
        std::array<std::uint32_t, 4> words;
    };
    const Case cases[] = {
        {"00000001000000020000000300000004", true, {{1, 2, 3, 4}}},
        {"FFFFFFFFffffffff0000000080000000", true, {{0xffffffffu, 0xffffffffu, 0, 0x80000000u}}},
        {"", false, {}},
        {"0000000100000002000000030000000", false, {}},    // 31 digits
        {"000000010000000200000003000000040", false, {}},  // 33 digits
        {"0x000001000000020000000300000004", false, {}},
        {"00000001 00000002 00000003 000004", false, {}},
        {"0000000100000002000000030000000g", false, {}},
    };
    for (const Case& c : cases) {
        std::array<std::uint32_t, 4> words{{7, 7, 7, 7}};
        EXPECT_EQ(AppDelegate::parseTextureKey(c.text, words), c.valid) << '"' << c.text << '"';
        if (c.valid) {
            EXPECT_EQ(words, c.words) << c.text;
        }
    }

    // A key that is not one is not handed over, and does not reach the log either.
    m_env.set("QH_TEXTURE_KEY", "not-a-key-but-a-secret-phrase-42");
    AppDelegate app;
    app.applicationDidFinishLaunching();
    EXPECT_FALSE(eng::TextureCache::getInstance()->hasPvrEncryptionKey());
    EXPECT_TRUE(m_h.log().contains("the texture key is not 32 hexadecimal digits"));
    EXPECT_FALSE(m_h.log().contains("secret-phrase"));
}

TEST_F(LaunchTest, TheAnswerLimitComesFromTheSettingsFileOrTheEnvironment) {
    struct Case {
        const char* file;  // the settings file's "max_answer_bytes" member as JSON text; null: none
        const char* env;   // QH_MAX_ANSWER_BYTES; null: not set
        long long limit;
        const char* logged;  // a line the launch logs; null: none about the limit
    };
    const long long kDefault = 16LL * 1024 * 1024;
    const Case cases[] = {
        {nullptr, nullptr, kDefault, nullptr},
        {"1000", nullptr, 1000, nullptr},
        {"1000", "2000", 2000, nullptr},
        {"1e6", nullptr, 1000000, nullptr},
        {"68719476736", nullptr, 68719476736, nullptr},  // 64 GB: a request still stops short of 2 GB
        {"\"1000\"", nullptr, kDefault, "\"max_answer_bytes\" in the settings file is not a whole number"},
        {"0", nullptr, kDefault, "\"max_answer_bytes\" in the settings file is not a whole number"},
        {"-5", nullptr, kDefault, "\"max_answer_bytes\" in the settings file is not a whole number"},
        {"1.5", nullptr, kDefault, "\"max_answer_bytes\" in the settings file is not a whole number"},
        {"1000", "12k", 1000, "QH_MAX_ANSWER_BYTES is not a whole number of bytes above 0; ignored"},
        {nullptr, "99999999999999999999", kDefault, "QH_MAX_ANSWER_BYTES is not a whole number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file ? c.file : "-") + " / " + (c.env ? c.env : "-"));
        const std::string settings = m_res.file("settings.json");
        m_res.write("settings.json", c.file ? std::string("{\"max_answer_bytes\": ") + c.file + "}" : "{}");
        m_env.set("QH_CONFIG", settings);
        if (c.env) {
            m_env.set("QH_MAX_ANSWER_BYTES", c.env);
        } else {
            m_env.clear("QH_MAX_ANSWER_BYTES");
        }
        HttpSettings::setMaxAnswerBytes(1);
        const size_t linesBefore = m_h.log().lines().size();
        AppDelegate app;
        app.applicationDidFinishLaunching();
        EXPECT_EQ(HttpSettings::maxAnswerBytes(), c.limit);
        const std::vector<std::string> lines = m_h.log().lines();
        size_t about = 0;
        for (size_t i = linesBefore; i < lines.size(); ++i) {
            if (lines[i].find("max_answer_bytes") != std::string::npos ||
                lines[i].find("QH_MAX_ANSWER_BYTES") != std::string::npos) {
                ++about;
                if (c.logged) {
                    EXPECT_NE(lines[i].find(c.logged), std::string::npos) << lines[i];
                }
            }
        }
        EXPECT_EQ(about, c.logged ? 1u : 0u);
    }
    HttpSettings::setMaxAnswerBytes(0);
}

TEST_F(LaunchTest, ASecondSurfaceRestoresTheContextWithoutLaunchingAgain) {
    m_res.write("app/scripts/main.lua", kProbeScript);
    launchFrom(m_res.file("app"));
    AppDelegate* app = AppDelegate::getInstance();
    ASSERT_NE(app, nullptr);
    Posts posts({AppDelegate::kContextRestoredEvent, AppDelegate::kForegroundEvent});

    AppDelegate::surfaceCreated(960, 640);

    EXPECT_EQ(posts.names(), std::vector<std::string>{"event_come_to_foreground"});
    EXPECT_EQ(AppDelegate::getInstance(), app);
    EXPECT_EQ(luaGlobal("runs"), "1");
    EXPECT_EQ(m_h.log().count("LOAD LUA FILE: "), 1u);
}

TEST_F(LaunchTest, ShuttingDownEndsTheAudioAndAFreshSurfaceLaunchesAgain) {
    m_res.write("app/scripts/main.lua", kProbeScript);
    launchFrom(m_res.file("app"));
    eng::Audio::getInstance()->playBackgroundMusic("sound/lobby.mp3", true);
    eng::Audio::getInstance()->playEffect("sound/click.mp3", true);

    AppDelegate::shutdown();

    EXPECT_EQ(AppDelegate::getInstance(), nullptr);
    EXPECT_FALSE(eng::Audio::getInstance()->isBackgroundMusicPlaying());
    EXPECT_TRUE(eng::Audio::getInstance()->liveEffects().empty());
    launchFrom(m_res.file("app"));
    EXPECT_EQ(m_h.log().count("LOAD LUA FILE: "), 2u);
}

}  // namespace

namespace {

// A screen that asks its server as soon as its entrance has finished, as the machine list does.
class AsksOnArrival : public eng::Layer {
public:
    static AsksOnArrival* create(const std::string& url) {
        auto* layer = new AsksOnArrival(url);
        layer->autorelease();
        return layer;
    }
    void onEnterTransitionDidFinish() override {
        eng::Layer::onEnterTransitionDidFinish();
        m_request = ZQHTTPRequest::createWithUrl(nullptr, m_url.c_str(), ZQHTTPRequest::kMethodGet);
        if (m_request) m_request->start();
    }
    void onExit() override {
        if (m_request) m_request->cancel();
        eng::Layer::onExit();
    }

private:
    explicit AsksOnArrival(std::string url) : m_url(std::move(url)) {}
    std::string m_url;
    eng::RefPtr<ZQHTTPRequest> m_request;
};

// Quitting in the middle of a cross-fade: the screen fading in is told it has appeared as the
// transition is cut short, and the request it starts then is ended by the exit's wait, not left
// with its worker when the engine goes.
TEST_F(LaunchTest, QuittingDuringACrossFadeEndsTheRequestTheIncomingScreenStarts) {
    testnet::LoopbackServer server;
    testnet::Mode never;
    never.hold = true;
    server.setMode(never);
    m_h.run(eng::Scene::create());
    eng::Scene* next = eng::Scene::create();
    next->addChild(AsksOnArrival::create(server.url("/lobby")));
    Util::replaceScene(next);
    m_h.frames(2);
    ASSERT_NE(dynamic_cast<eng::Transition*>(m_h.runningScene()), nullptr);

    AppDelegate::shutdown();
    eng::shutdown();

    EXPECT_EQ(ZQHTTPRequest::transfersInFlight(), 0);
    ZQHTTPRequest::cancelAllForExit(3000);
}

}  // namespace
