// The machine list against a loopback game-API server and the desktop Java side: the configuration
// request, when the lobby opens, what a failed fetch shows and the back key around it.
#include "lobby/DownloadIconScene.h"

#include <cstdint>
#include <string>
#include <vector>

#include "LoginListFixture.h"
#include "lobby/LobbyLoadingScene.h"
#include "lobby/LobbyScene.h"
#include "ui/ProgressBar.h"

namespace lobby_test {
namespace {

constexpr const char* kListPath = "/api/app/lobbyConfigure.reskin";

class DownloadIconSceneTest : public LoginListTest {
protected:
    void SetUp() override {
        LoginListTest::SetUp();
        dc()->token = "T";
        dc()->classic_slots_api = server.url("/api");
    }
    void runList() {
        h.run(DownloadIconScene::scene());
        m_appeared = eng::WallClock::nowMs();
    }
    DownloadIconScene* list() { return h.find<DownloadIconScene>(); }
    // The cross-fade running now into the lobby.
    eng::Transition* crossFadeToLobby() { return crossFadeTo<LobbyScene>(); }
    // The lobby is up once the cross-fade has played: the list is gone.
    bool lobbyShows() {
        eng::Scene* shown = h.runningScene();
        return shown && !dynamic_cast<eng::Transition*>(shown) && shown->getTag() == 8888 && !list() &&
               h.find<LobbyScene>();
    }

    std::int64_t m_appeared = 0;
};

TEST_F(DownloadIconSceneTest, AsksForTheConfigurationAndOpensTheLobbyTwoSecondsAfterItAppeared) {
    hold(kListPath);
    runList();
    ASSERT_TRUE(waitFor(kListPath));
    const Request asked = requestsTo(kListPath).at(0);
    EXPECT_EQ(asked.method, "GET");
    EXPECT_EQ(asked.target, std::string(kListPath) + "?skin=100&token=T&version=622&device=1");
    ASSERT_NE(list()->progressBar(), nullptr);
    EXPECT_FLOAT_EQ(list()->progressBar()->getPercentage(), 0);
    EXPECT_EQ(list()->progressBar()->getType(), eng::ProgressBar::Type::Bar);

    // The contact button at the window's top right opens the feedback page.
    h.touchDown(eng::Vec2(760, 590));
    h.touchUp(eng::Vec2(760, 590));
    EXPECT_EQ(DesktopU::callsOf("feedback").size(), 1u);

    // The answer 300 ms in: the bar is full at once, the lobby 1.7 s later.
    h.frames(17);
    server.release();
    ASSERT_TRUE(h.settle());
    EXPECT_FLOAT_EQ(list()->progressBar()->getPercentage(), 100);
    EXPECT_EQ(dc()->gameMaps.size(), 3u);
    int frames = 0;
    while (!crossFadeToLobby() && frames < 130) {
        h.frames(1);
        ++frames;
    }
    ASSERT_NE(crossFadeToLobby(), nullptr) << "the lobby never opened";
    const std::int64_t at = eng::WallClock::nowMs() - m_appeared;
    EXPECT_GE(at, 2000);
    EXPECT_LT(at, 2018);
    h.advance(0.6);
    EXPECT_TRUE(lobbyShows()) << h.sceneTree();
}

TEST_F(DownloadIconSceneTest, AMaintenanceAnswerOpensALobbyWithoutMachines) {
    setConfigAnswer(testing_support::fixture("network/server_answer_maintenance.json"));
    runList();
    ASSERT_TRUE(h.settle());
    EXPECT_TRUE(dc()->isMaintance);
    EXPECT_TRUE(dc()->gameMaps.empty());
    EXPECT_EQ(connectionError(), nullptr);
    h.advance(2.0 + 0.7);
    EXPECT_TRUE(lobbyShows()) << h.sceneTree();
}

struct ListFailure {
    const char* name;
    const char* body;  // null: the connection is refused
    int status;
};

class ListFailureTest : public DownloadIconSceneTest, public ::testing::WithParamInterface<ListFailure> {};

// Before the player answered a connection error the back key does nothing here; the error's OK
// fetches again (the retry reads the game-API base afresh) and from then on the back key quits.
TEST_P(ListFailureTest, ShowsTheConnectionErrorWhoseOkFetchesAgainAndTurnsTheBackKeyOn) {
    testnet::LoopbackServer closed{testnet::Scheme::Https};
    if (GetParam().body) {
        setConfigAnswer(GetParam().body, GetParam().status);
    } else {
        dc()->classic_slots_api = closed.url("/api");
        closed.stop();
    }
    if (GetParam().body) hold(kListPath);
    runList();
    if (GetParam().body) {
        ASSERT_TRUE(waitFor(kListPath));
    }
    h.back();
    h.frames(1);
    EXPECT_FALSE(h.director().isEnded()) << "the back key before any error";
    server.release();
    ASSERT_TRUE(h.settle());
    ASSERT_NE(connectionError(), nullptr) << h.sceneTree();
    EXPECT_NE(h.findByText(kConnectionErrorText), nullptr);
    EXPECT_FALSE(h.log().contains("keyback Clicked"));
    h.back();
    h.frames(1);
    EXPECT_FALSE(h.director().isEnded()) << "the back key with the error on screen";

    dc()->classic_slots_api = server.url("/api");
    const std::size_t before = server.requestCount(kListPath);
    hold(kListPath);
    press("ui/dialog/error/ok_btn.png");
    EXPECT_TRUE(h.log().contains("connectErrorCallback"));
    EXPECT_TRUE(h.log().contains("enabled keypad"));
    ASSERT_TRUE(waitFor(kListPath, before + 1)) << "no second request";
    EXPECT_EQ(connectionError(), nullptr);

    h.back();
    EXPECT_TRUE(h.log().contains("keyback Clicked"));
    h.frames(1);
    EXPECT_TRUE(h.director().isEnded());
    server.release();
}

INSTANTIATE_TEST_SUITE_P(
    Answers, ListFailureTest,
    ::testing::Values(ListFailure{"OkBodyWithStatus500", "{\"status\":\"ok\",\"server_time\":1,\"games\":[]}",
                                  500},
                      ListFailure{"Error", "{\"status\":\"error\"}", 200},
                      ListFailure{"NotJson", "<html>busy</html>", 200},
                      ListFailure{"ConnectionRefused", nullptr, 0}),
    [](const ::testing::TestParamInfo<ListFailure>& info) { return std::string(info.param.name); });

TEST_F(DownloadIconSceneTest, LeavingCancelsTheRequestAndALateAnswerIsOnlyLogged) {
    hold(kListPath);
    runList();
    ASSERT_TRUE(waitFor(kListPath));
    h.director().replaceScene(eng::Scene::create());
    h.frames(1);
    EXPECT_EQ(list(), nullptr);
    server.release();
    ASSERT_TRUE(h.settle());
    h.advance(2.5);
    EXPECT_EQ(connectionError(), nullptr);
    EXPECT_EQ(crossFadeToLobby(), nullptr);

    // An answer of a request the list no longer waits for changes nothing.
    DownloadIconScene* again = DownloadIconScene::create();
    ASSERT_NE(again, nullptr);
    ZQHTTPRequest* stray = ZQHTTPRequest::createWithUrl(nullptr, server.url(kListPath).c_str(), 0);
    again->requestFinished(stray);
    EXPECT_TRUE(h.log().contains("m_pGetSlotsListAPI != request"));
    EXPECT_EQ(connectionError(), nullptr);
}

}  // namespace
}  // namespace lobby_test
