// The login screen against a loopback lobby server and the desktop Java side: when the machine list
// opens, what holds the player back, what a failed login shows, the Facebook road and the error log.
#include "lobby/LobbyLoadingScene.h"

#include <array>
#include <cstdint>
#include <fstream>
#include <functional>
#include <regex>
#include <string>
#include <vector>

#include "LoginListFixture.h"
#include "art/ArtManifest.h"
#include "art/Sprite.h"
#include "art/TextureCache.h"
#include "dialog/LoginFacebookErrorDialog.h"
#include "dialog/UpgradeDialog.h"
#include "lobby/DownloadIconScene.h"
#include "services/Audio.h"

namespace lobby_test {
namespace {

class LobbyLoadingSceneTest : public LoginListTest {
protected:
    // Runs a new login screen as the first scene; it appears at once.
    void runLogin() {
        h.run(LobbyLoadingScene::scene());
        m_appeared = eng::WallClock::nowMs();
    }
    // The frames until the cross-fade into the machine list starts, one at a time (-1: not within
    // `limit`), and the wall-clock ms since the screen appeared at that frame.
    std::pair<int, std::int64_t> untilMachineList(int limit) {
        const int frames = framesUntilCrossFadeTo<DownloadIconScene>(limit);
        return {frames, msSince(m_appeared)};
    }
    bool noDialog() { return !connectionError() && !h.find<LoginFacebookErrorDialog>(); }
    int calls(const std::string& method) { return static_cast<int>(DesktopU::callsOf(method).size()); }

    std::int64_t m_appeared = 0;
};

// --- when the machine list opens

enum class Opens { InTheAnswersFrame, AtTwoSeconds, TwoSecondsAfterTheAnswer };

struct Timing {
    const char* name;
    // Before the answer is let through: frames run, then a jump of the wall clock.
    int framesBefore;
    double wallJumpMs;
    Opens opens;
};

TEST_F(LobbyLoadingSceneTest, TheMachineListOpensNoSoonerThanTwoSecondsAfterTheScreenAppeared) {
    const double frameMs = 1000.0 / 60;
    const Timing cases[] = {
        // 500 ms in: the rest of the two seconds, opening in the frame that crosses them.
        {"answer at 500 ms", 30, 0, Opens::AtTwoSeconds},
        {"answer at 2500 ms", 150, 0, Opens::InTheAnswersFrame},
        // The wall clock at 2000.5 ms when the answer is handled: no wait is left.
        {"answer at exactly 2000 ms", 0, 2000 - frameMs + 0.5, Opens::InTheAnswersFrame},
        // A wall clock set back an hour counts as no time gone: two seconds, never an hour.
        {"wall clock set back an hour", 30, -3600000, Opens::TwoSecondsAfterTheAnswer},
    };
    for (const Timing& c : cases) {
        SCOPED_TRACE(c.name);
        hold("/player/create");
        runLogin();
        ASSERT_TRUE(waitFor("/player/create"));
        h.frames(c.framesBefore);
        h.jumpWall(c.wallJumpMs);
        server.release();
        ASSERT_TRUE(h.settle());
        const std::int64_t handledAt = msSince(m_appeared);
        if (c.opens == Opens::InTheAnswersFrame) {
            EXPECT_NE(crossFadeTo<DownloadIconScene>(), nullptr) << "handled at " << handledAt << " ms";
        } else {
            ASSERT_EQ(crossFadeTo<DownloadIconScene>(), nullptr) << "handled at " << handledAt << " ms";
            const auto [frames, at] = untilMachineList(130);
            ASSERT_GT(frames, 0) << "the machine list never opened";
            if (c.opens == Opens::AtTwoSeconds) {
                EXPECT_GE(at, 2000);
                EXPECT_LT(at, 2000 + frameMs + 1);
            } else {
                EXPECT_GE(at - handledAt, 2000 - frameMs);
                EXPECT_LT(at - handledAt, 2000 + frameMs + 1);
            }
        }
        // The cross-fade lasts 0.6 s and leaves the machine list on its own.
        h.advance(0.6);
        EXPECT_EQ(h.find<LobbyLoadingScene>(), nullptr);
        EXPECT_NE(h.find<DownloadIconScene>(), nullptr);
        EXPECT_TRUE(noDialog());
        server.resetModes();
        h.director().reset();
        ASSERT_TRUE(h.settle());  // the machine list's own request
        server.clearRequests();
    }
}

TEST_F(LobbyLoadingSceneTest, ARequiredVersionAboveOursKeepsTheForcedUpgradeOnScreen) {
    for (const int required : {623, 622}) {
        SCOPED_TRACE(required);
        setLoginAnswer(loginWith([&](Json::Value& v) { v["app"]["version_must_last"] = required; }));
        runLogin();
        ASSERT_TRUE(h.settle());
        EXPECT_EQ(dc()->must_last_ver, required);
        if (required > 622) {
            for (int i = 0; i < 600; ++i) {
                h.frames(1);
                ASSERT_EQ(crossFadeTo<DownloadIconScene>(), nullptr) << "opened after " << i << " frames";
            }
            EXPECT_NE(h.find<UpgradeDialog>(), nullptr);
            EXPECT_NE(
                h.findByText("Your current version is too old.\n Please update the latest version\n from "
                             "the Google Play"),
                nullptr);
            EXPECT_NE(h.find<LobbyLoadingScene>(), nullptr);
        } else {
            EXPECT_GT(untilMachineList(125).first, 0);
            EXPECT_EQ(h.find<UpgradeDialog>(), nullptr);
        }
        h.director().reset();
        ASSERT_TRUE(h.settle());
    }
}

TEST_F(LobbyLoadingSceneTest, BuildingItLowersTheVolumesClearsThePurchaseAndHandsOverTheTextureKey) {
    eng::Audio* audio = eng::Audio::getInstance();
    struct Case {
        bool sound, music;
        float effects, musicVolume;
    };
    // Switched off: 0. Switched on: what the player had, never raised.
    for (const Case& c : {Case{false, false, 0, 0}, Case{true, false, 0.4f, 0}, Case{true, true, 0.4f, 0.3f},
                          Case{false, true, 0, 0.3f}}) {
        SCOPED_TRACE(std::to_string(c.sound) + std::to_string(c.music));
        dc()->setSoud(c.sound);
        dc()->setMusic(c.music);
        audio->setEffectsVolume(0.4f);
        audio->setBackgroundMusicVolume(0.3f);
        dc()->isPaying = true;
        eng::TextureCache::getInstance()->reset();
        hold("/player/create");
        h.run(LobbyLoadingScene::scene());
        EXPECT_FLOAT_EQ(audio->getEffectsVolume(), c.effects);
        EXPECT_FLOAT_EQ(audio->getBackgroundMusicVolume(), c.musicVolume);
        EXPECT_FALSE(dc()->isPaying);
        const std::array<std::uint32_t, 4> key{0x01234567u, 0x89abcdefu, 0x00112233u, 0xdeadbeefu};
        EXPECT_EQ(eng::TextureCache::getInstance()->getPvrEncryptionKey(), key);
        EXPECT_TRUE(eng::TextureCache::getInstance()->getPvrTexturesHavePremultipliedAlpha());
        ASSERT_TRUE(waitFor("/player/create"));
        h.director().reset();
        server.release();
        ASSERT_TRUE(h.settle());
        server.resetModes();
        server.clearRequests();
    }
}

TEST_F(LobbyLoadingSceneTest, TheScreenIsCentredAndTheBackKeyDoesNothing) {
    hold("/player/create");
    runLogin();
    ASSERT_TRUE(waitFor("/player/create"));
    eng::Node* connecting = h.findByText("Connecting...");
    ASSERT_NE(connecting, nullptr);
    EXPECT_EQ(Harness::centreOf(connecting), eng::Vec2(480, 150));
    eng::Scene* shown = h.runningScene();
    h.back();
    h.frames(2);
    EXPECT_FALSE(h.director().isEnded());
    EXPECT_EQ(h.runningScene(), shown);
    EXPECT_TRUE(noDialog());
    server.release();
}

// Without the app's art, the first screen lays out by the art sizes the host ships: the turning
// spinner keeps its own small size, inside the band between the footer and "Connecting...".
TEST_F(LobbyLoadingSceneTest, TheSpinnerKeepsItsOwnSizeBetweenTheTwoTexts) {
    eng::ArtManifest& sizes = eng::ArtManifest::getInstance();
    ASSERT_TRUE(sizes.loadFromFile(std::string(QH_PROJECT_RES_DIR) + "/art_sizes.json"));
    hold("/player/create");
    runLogin();
    ASSERT_TRUE(waitFor("/player/create"));
    auto* spinner = dynamic_cast<eng::Sprite*>(h.findByResource("ui/loading.png"));
    ASSERT_NE(spinner, nullptr);
    EXPECT_TRUE(spinner->isPlaceholder());
    const eng::Size size = spinner->getContentSize();
    EXPECT_EQ(size, sizes.sizeFor("ui/loading.png"));
    EXPECT_TRUE(sizes.has("ui/loading.png"));
    eng::Node* connecting = h.findByText("Connecting...");
    ASSERT_NE(connecting, nullptr);
    const float below = Harness::centreOf(connecting).y - connecting->getContentSize().height / 2;
    const float footer = 31 + 28 / 2.0f;  // the footer line's top: a line is the font size high
    const eng::Vec2 at = Harness::centreOf(spinner);
    EXPECT_EQ(at, eng::Vec2(480, 99));
    EXPECT_LE(at.y + size.height / 2, below);
    EXPECT_GE(at.y - size.height / 2, footer);
    EXPECT_LT(size.width, connecting->getContentSize().width);
    server.release();
}

// The scene's own part of the answer: the invite bonus and, for each offer-wall row, a draw against
// its rate; without rows in the answer the previous login's rows are drawn for again.
TEST_F(LobbyLoadingSceneTest, TheAnswerSetsTheInviteBonusAndPreparesTheOfferWallByItsRate) {
    struct Case {
        const char* name;
        std::function<void(Json::Value&)> change;
        std::vector<EarnFreeInfo> before;
        int offerWalls;
        int inviteBonus;
    };
    EarnFreeInfo always;
    always.freeID = "FYBER";
    always.rate = 101;
    const Case cases[] = {
        {"a rate above every draw",
         [](Json::Value& v) {
             v["config"]["invite_bonus"] = 5000;
             v["frees"][0]["rate"] = 101;
         },
         {},
         1,
         5000},
        {"a rate of 0", [](Json::Value& v) { v["frees"][0]["rate"] = 0; }, {}, 0, 0},
        {"no rows: the previous ones", [](Json::Value& v) { v.removeMember("frees"); }, {always}, 1, 0},
        {"other rows only", [](Json::Value& v) { v["frees"][0]["id"] = "TAPJOY2"; }, {always}, 0, 0},
    };
    const std::string base = loginWith([](Json::Value&) {});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DesktopU::reset();
        dc()->frees = c.before;
        dc()->invite_bonus = -1;
        setLoginAnswer(base);
        setLoginAnswer(loginWith(c.change));
        runLogin();
        ASSERT_TRUE(h.settle());
        EXPECT_EQ(calls("initSponsor"), c.offerWalls);
        EXPECT_EQ(dc()->invite_bonus, c.inviteBonus);
        EXPECT_TRUE(noDialog());
        h.director().reset();
        ASSERT_TRUE(h.settle());
    }
}

// --- failed logins

struct Failure {
    const char* name;
    const char* body;  // null: the connection is refused
};

class LoginFailureTest : public LobbyLoadingSceneTest, public ::testing::WithParamInterface<Failure> {};

TEST_P(LoginFailureTest, ShowsTheConnectionErrorWhoseOkEndsTheGame) {
    testnet::LoopbackServer closed{testnet::Scheme::Https};
    if (GetParam().body) {
        setLoginAnswer(GetParam().body);
    } else {
        const std::string root = closed.url("/");
        closed.stop();
        loadConfig(root);
    }
    runLogin();
    ASSERT_TRUE(h.settle());
    ASSERT_NE(connectionError(), nullptr) << h.sceneTree();
    EXPECT_NE(h.findByText(kConnectionErrorText), nullptr);
    EXPECT_EQ(calls("logoutFacebook"), 0);
    EXPECT_EQ(calls("loginFacebook"), 0);
    EXPECT_EQ(LobbyLoadingScene::kMinimumStayMs, 2000);
    press("ui/dialog/error/ok_btn.png");
    EXPECT_TRUE(h.director().isEnded());
    EXPECT_EQ(crossFadeTo<DownloadIconScene>(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Answers, LoginFailureTest,
    ::testing::Values(Failure{"NotJson", "<html>busy</html>"}, Failure{"EmptyList", "[]"},
                      Failure{"Error", "{\"status\":\"error\",\"msg\":\"no\"}"},
                      Failure{"Maintenance", "{\"status\":\"maintance\",\"maintance_time\":60}"},
                      Failure{"GuestRefusedToken", "{\"status\":\"error\",\"code\":190}"},
                      Failure{"ConnectionRefused", nullptr}),
    [](const ::testing::TestParamInfo<Failure>& info) { return std::string(info.param.name); });

// --- Facebook

TEST_F(LobbyLoadingSceneTest, AFacebookUserRetriesARefusedTokenOnceThenChoosesAndCanGoOnAsAGuest) {
    dc()->setFacebookUser(true);
    const std::string refused = "{\"status\":\"error\",\"code\":190}";
    queueFacebookAnswer(refused);
    queueFacebookAnswer(refused);
    runLogin();
    h.frames(59);
    EXPECT_EQ(calls("loginFacebook"), 0);
    h.frames(1);
    EXPECT_EQ(calls("loginFacebook"), 1);
    EXPECT_EQ(server.requestCount(), 0u) << "nothing is sent before the Java side answers";

    // The Java side's token: the Facebook login carries it, and no log line does.
    DesktopU::native("fbloginsuccess", std::string("tok"));
    ASSERT_TRUE(waitFor("/player/login_facebook_mobile"));
    ASSERT_TRUE(h.settle());
    EXPECT_EQ(requestsTo("/player/login_facebook_mobile").at(0).queryValue("at"), "tok");
    const std::regex token("(^|[^A-Za-z0-9_])tok([^A-Za-z0-9_-]|$)");
    for (const std::string& line : h.log().lines()) EXPECT_FALSE(std::regex_search(line, token)) << line;

    // Refused: out of Facebook and in again, without a dialog.
    EXPECT_EQ(calls("logoutFacebook"), 1);
    EXPECT_EQ(calls("loginFacebook"), 2);
    EXPECT_TRUE(noDialog());

    // Refused again in a row: the player chooses instead of the game asking for ever.
    DesktopU::native("fbloginsuccess", std::string("tok"));
    ASSERT_TRUE(waitFor("/player/login_facebook_mobile", 2));
    ASSERT_TRUE(h.settle());
    EXPECT_EQ(calls("loginFacebook"), 2);
    EXPECT_EQ(calls("logoutFacebook"), 1);
    ASSERT_NE(h.find<LoginFacebookErrorDialog>(), nullptr);
    EXPECT_EQ(connectionError(), nullptr);

    press("ui/dialog/guest_btn.png");
    EXPECT_FALSE(h.flushedSettings()->getBoolForKey("is_facebook_user", true));
    EXPECT_EQ(calls("logoutFacebook"), 2);
    ASSERT_TRUE(waitFor("/player/create"));
    ASSERT_TRUE(h.settle());
    EXPECT_GT(untilMachineList(125).first, 0);
}

// A player not marked as a Facebook user has no choice to make: after the second refusal in a row
// the connection error shows rather than a screen that waits for ever.
TEST_F(LobbyLoadingSceneTest, ATokenRefusedTwiceForAGuestEndsInTheConnectionError) {
    const std::string refused = "{\"status\":\"error\",\"code\":190}";
    queueFacebookAnswer(refused);
    queueFacebookAnswer(refused);
    hold("/player/create");
    runLogin();
    ASSERT_TRUE(waitFor("/player/create"));
    for (std::size_t n = 1; n <= 2; ++n) {
        DesktopU::native("fbloginsuccess", std::string("tok"));
        ASSERT_TRUE(waitFor("/player/login_facebook_mobile", n));
        if (n == 1) server.release();  // the guest login, cancelled by the first token
        ASSERT_TRUE(h.settle());
    }
    EXPECT_EQ(calls("logoutFacebook"), 1);
    EXPECT_EQ(calls("loginFacebook"), 1);
    EXPECT_EQ(h.find<LoginFacebookErrorDialog>(), nullptr);
    EXPECT_NE(connectionError(), nullptr);
}

TEST_F(LobbyLoadingSceneTest, OnlyAFacebookUserIsOfferedTheChoiceWhenTheFacebookLoginFails) {
    hold("/player/create");
    runLogin();
    ASSERT_TRUE(waitFor("/player/create"));
    DesktopU::native("fbloginfailed");
    h.frames(1);
    EXPECT_TRUE(noDialog());
    EXPECT_NE(dynamic_cast<LobbyLoadingScene*>(h.find<LobbyLoadingScene>())->currentLoginRequest(), nullptr)
        << "the guest login goes on";

    dc()->setFacebookUser(true);
    DesktopU::native("fbloginfailed");
    ASSERT_NE(h.find<LoginFacebookErrorDialog>(), nullptr);
    press("ui/dialog/facebook_btn.png");
    EXPECT_EQ(calls("loginFacebook"), 1);
    EXPECT_EQ(h.find<LoginFacebookErrorDialog>(), nullptr);
    server.release();
}

TEST_F(LobbyLoadingSceneTest, ATokenArrivingDuringTheGuestLoginCancelsIt) {
    setLoginAnswer("{\"status\":\"error\"}");  // would show the connection error, were it heard
    queueFacebookAnswer(loginWith([](Json::Value& v) { v["status"] = "ok"; }));
    hold("/player/create");
    runLogin();
    ASSERT_TRUE(waitFor("/player/create"));
    DesktopU::native("fbloginsuccess", std::string("tok2"));
    ASSERT_TRUE(waitFor("/player/login_facebook_mobile"));
    server.release();
    ASSERT_TRUE(h.settle());
    EXPECT_GT(untilMachineList(125).first, 0);
    EXPECT_TRUE(noDialog());
}

TEST_F(LobbyLoadingSceneTest, LeavingCancelsTheLogin) {
    setLoginAnswer("{\"status\":\"error\"}");
    hold("/player/create");
    runLogin();
    ASSERT_TRUE(waitFor("/player/create"));
    h.director().replaceScene(eng::Scene::create());
    h.frames(1);
    EXPECT_EQ(h.find<LobbyLoadingScene>(), nullptr);
    server.release();
    ASSERT_TRUE(h.settle());
    h.advance(3);
    EXPECT_TRUE(noDialog());
    EXPECT_EQ(crossFadeTo<DownloadIconScene>(), nullptr);
}

// --- the script error log

TEST_F(LobbyLoadingSceneTest, TheErrorLogGoesUpAndIsRemovedOnlyWhenTheServerTookIt) {
    for (const int status : {200, 500}) {
        SCOPED_TRACE(status);
        const std::string path = storagePath(LobbyLoadingScene::kErrorLogName);
        std::ofstream(path) << "boom";
        setUploadStatus(status);
        runLogin();
        ASSERT_TRUE(waitFor("/records/upclientlog"));
        ASSERT_TRUE(h.settle());
        const std::vector<Request> uploads = requestsTo("/records/upclientlog");
        ASSERT_EQ(uploads.size(), 1u);
        EXPECT_EQ(uploads[0].formValue("log"),
                  "{\"appVer\":622,\"device\":1,\"errLog\":\"boom\",\"uid\":\"skin1uuid-1\"}\n");
        EXPECT_EQ(std::ifstream(path).good(), status != 200);
        EXPECT_FALSE(h.log().contains("errLogFile not exit:)"));
        h.director().reset();
        ASSERT_TRUE(h.settle());
        server.clearRequests();
        std::remove(path.c_str());
    }

    runLogin();
    ASSERT_TRUE(h.settle());
    EXPECT_TRUE(h.log().contains("errLogFile not exit:)"));
    EXPECT_EQ(server.requestCount("/records/upclientlog"), 0u);
}

}  // namespace
}  // namespace lobby_test
