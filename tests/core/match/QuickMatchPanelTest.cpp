// The quick-match panel on a machine scene: where it lies and slides, when it asks for the
// ranking, and what each answer does to the phase it follows (countdown, tabs, the result dialog),
// built from what the shared state already holds.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FrameCount.h"
#include "MachineFixture.h"
#include "match/GetMatchAPI.h"
#include "match/MatchPanels.h"
#include "match/QuickMatchCenter.h"
#include "match/TBXQuickMatchLayer.h"
#include "match/TournamentDialog.h"
#include "scene/Scene.h"
#include "services/Notifier.h"

namespace {

constexpr const char* kRankPath = "/api/app/fastMatch.getRankInfo";
constexpr const char* kUserInfoPath = "/user/getUserInfo/playerId/100001/token/tok1";

// A ranking answer: the status, the tour, the contest's times and the player's range row.
std::string ranking(const char* status, int tour, int end, int current, int myWin = 0, int myRank = 0,
                    const char* extra = "") {
    return std::string(R"({"status":"ok","match_status":")") + status + R"(","current_tour_id":)" +
           std::to_string(tour) + R"(,"end_time":)" + std::to_string(end) + R"(,"frozen_end_time":)" +
           std::to_string(end + 60) + R"(,"current_time":)" + std::to_string(current) +
           R"(,"jackpot":20000,"total_players":12,"player_range":[{"uid":"100001","win":)" +
           std::to_string(myWin) + R"(,"rank":)" + std::to_string(myRank) + "}]" + extra + "}";
}

class QuickMatchPanelTest : public testing_support::MachineFixture {
protected:
    void SetUp() override {
        dc()->classic_slots_api = server.url("/api");
        dc()->tbxQuickMatchOn = true;
        server.serve(kRankPath, testnet::Response::json(R"({"status":"failed"})"));
        server.serve(kUserInfoPath,
                     testnet::Response::json(R"({"status":"ok","credits":1500000,"playerId":100001,"name":"Me"})"));
        m_scene = eng::Scene::create();
        h.run(m_scene.get());
        m_panels = MatchPanels::create(m_scene.get());
        ASSERT_TRUE(m_panels);
        for (const char* name : {"updateAccount", "creditChange"}) {
            eng::Notifier::getInstance()->addObserver(
                m_observer.get(), name, [this, name](eng::Ref*) { m_posts.emplace_back(name); }, name);
        }
    }
    void TearDown() override { eng::Notifier::getInstance()->removeAllObservers(m_observer.get()); }

    TBXQuickMatchLayer* put() {
        m_panels->putQuickMatchLayer();
        return m_panels->getQuickMatchLayer();
    }
    size_t gets() const { return server.requestsTo(kRankPath).size(); }
    // The panel asks at once and the answer is applied.
    void answer(TBXQuickMatchLayer* panel, const std::string& body) {
        server.queue(kRankPath, testnet::Response::json(body));
        panel->getMatchInfo();
        ASSERT_TRUE(h.settle(10.0));
    }
    static bool rankTab(TBXQuickMatchLayer* panel) {
        return !panel->getRankButton()->isEnabled() && panel->getTopButton()->isEnabled() &&
               panel->getRankLayer()->isVisible() && !panel->getTopLayer()->isVisible();
    }
    static bool topTab(TBXQuickMatchLayer* panel) {
        return panel->getRankButton()->isEnabled() && !panel->getTopButton()->isEnabled() &&
               !panel->getRankLayer()->isVisible() && panel->getTopLayer()->isVisible();
    }

    eng::RefPtr<eng::Scene> m_scene;
    eng::RefPtr<MatchPanels> m_panels;
    eng::RefPtr<eng::Node> m_observer{eng::Node::create()};
    std::vector<std::string> m_posts;
};

TEST_F(QuickMatchPanelTest, ItLiesLeftOfTheScreenSlidesInByItsWidthAndPollsEveryTenSeconds) {
    TBXQuickMatchLayer* panel = put();
    ASSERT_NE(panel, nullptr);
    const float w = panel->getContentSize().width;
    EXPECT_EQ(panel->getPosition(), eng::Vec2(-w / 2, 320));
    EXPECT_EQ(panel->getAnchorPoint(), eng::Vec2(0.5f, 0.5f));
    EXPECT_EQ(panel->getZOrder(), 10);
    EXPECT_EQ(panel->getChildren().front()->getChildren().size(), 0u) << "the background first";
    EXPECT_FLOAT_EQ(panel->convertToWorldSpace(panel->getOpenButton()->getPosition()).x, 25);
    EXPECT_TRUE(panel->getOpenButton()->isVisible());
    EXPECT_FALSE(panel->getCloseButton()->isVisible());

    // Asked 0.2 s after it is on the stage, then 10 s after each answer, refused ones included. A
    // panel that knows no contest yet also asks when its empty countdown runs out, a second in.
    const std::vector<int> polls =
        match_test::framesWhenCountGrows(h, [this] { return h.log().count("urlData -> "); }, 1300);
    EXPECT_EQ(polls, (std::vector<int>{12, 60, 660, 1260})) << "600 frames after the frame of the answer";
    EXPECT_TRUE(h.log().contains("getMatchNotSucceed"));

    // A second tap restarts the slide from where the panel is.
    h.tap(panel->getOpenButton());
    EXPECT_FALSE(panel->getOpenButton()->isVisible());
    EXPECT_TRUE(panel->getCloseButton()->isVisible());
    h.frames(12);
    panel->showOut();
    h.frames(23);
    EXPECT_LT(panel->getPositionX(), w / 2);
    h.frames(1);
    EXPECT_EQ(panel->getPosition(), eng::Vec2(w / 2, 320));
    h.tap(panel->getCloseButton());
    h.frames(24);
    EXPECT_EQ(panel->getPosition(), panel->getRootPosition());
    EXPECT_TRUE(panel->getOpenButton()->isVisible());

    // Leaving cancels what is in flight.
    panel->getMatchInfo();
    h.log().clear();
    panel->removeFromParent();
    EXPECT_TRUE(h.log().contains("m_getMatchAPI->cancel()"));
    EXPECT_EQ(panel->getRequest(), nullptr);
}

TEST_F(QuickMatchPanelTest, EachAnswerGoesOnWithThePhaseOrStartsANewOne) {
    TBXQuickMatchLayer* panel = put();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getMatchStatus(), 2);
    EXPECT_EQ(panel->getTourId(), -1);

    // A first running contest: the rank tab and the countdown from end - current + 5.
    answer(panel, ranking("MATCHING", 77, 1000, 700, 900, 1));
    EXPECT_TRUE(rankTab(panel));
    EXPECT_EQ(panel->getTimer()->getSeconds(), 304);
    EXPECT_EQ(panel->getMatchStatus(), 0);
    EXPECT_EQ(panel->getTourId(), 77);
    EXPECT_TRUE(panel->getStateLayer()->getMatchInfoLayer()->isVisible());
    EXPECT_EQ(panel->getStateLayer()->getPlayersLabel()->getString(), "12");
    h.frames(300);
    const std::int64_t halfway = panel->getStateLayer()->getPoolLabel()->getShownValue();
    EXPECT_GT(halfway, 10000) << "counting over 10 s";
    EXPECT_LT(halfway, 20000);
    h.frames(340);
    EXPECT_EQ(panel->getStateLayer()->getPoolLabel()->getString(), "$ 20,000");
    EXPECT_EQ(h.find<TournamentDialog>(), nullptr);

    // The same phase: within 4 s the countdown stays, 5 s off it jumps.
    const int now = panel->getTimer()->getSeconds();
    answer(panel, ranking("MATCHING", 77, 1000 + (now - 305) + 4, 700, 900, 1));
    EXPECT_EQ(panel->getTimer()->getSeconds(), now);
    answer(panel, ranking("MATCHING", 77, 1000 + (now - 305) + 5, 700, 900, 1));
    EXPECT_EQ(panel->getTimer()->getSeconds(), now + 5 - 1);

    // A word the panel does not know changes nothing.
    h.log().clear();
    answer(panel, ranking("frozen", 78, 1000, 700));
    EXPECT_TRUE(h.log().contains("No match yet"));
    EXPECT_EQ(panel->getMatchStatus(), 0);
    EXPECT_EQ(panel->getTourId(), 77);
    EXPECT_TRUE(rankTab(panel));

    // The contest ends with the player first: the result, the leaders' tab, the account asked again.
    answer(panel, ranking("FROZEN", 77, 1000, 1000, 900, 1,
                          R"(,"top_ranks":[{"uid":"100001","win":900,"bonus":500}])"));
    TournamentDialog* result = h.find<TournamentDialog>();
    ASSERT_NE(result, nullptr);
    EXPECT_TRUE(topTab(panel));
    EXPECT_EQ(panel->getMatchStatus(), 1);
    EXPECT_EQ(panel->getTimer()->getSeconds(), 64) << "the frozen period's end + 5";
    EXPECT_FALSE(panel->getStateLayer()->getMatchInfoLayer()->isVisible());
    ASSERT_TRUE(h.settle(10.0));
    EXPECT_EQ(server.requestsTo(kUserInfoPath).size(), 1u);
    EXPECT_EQ(m_posts, (std::vector<std::string>{"updateAccount", "creditChange"}));
    result->dismiss();
    h.frames(60);

    // A new contest: the rank tab and a new countdown.
    answer(panel, ranking("MATCHING", 78, 2000, 1100));
    EXPECT_TRUE(rankTab(panel));
    EXPECT_EQ(panel->getTimer()->getSeconds(), 904);
    EXPECT_EQ(panel->getTourId(), 78);

    // A new tour while one runs ends the one followed, as the frozen period would.
    answer(panel, ranking("MATCHING", 79, 3000, 2000, 50, 4));
    EXPECT_NE(h.find<TournamentDialog>(), nullptr);
    EXPECT_TRUE(topTab(panel));
    EXPECT_EQ(panel->getTimer()->getSeconds(), 1004);
    EXPECT_EQ(panel->getTourId(), 79);
}

TEST_F(QuickMatchPanelTest, ACountdownPastTheServersEndPollsOnceAndThenEveryTenSeconds) {
    TBXQuickMatchLayer* panel = put();
    ASSERT_NE(panel, nullptr);
    answer(panel, ranking("MATCHING", 77, 1000, 997));
    EXPECT_EQ(panel->getTimer()->getSeconds(), 7);
    // From now on the server is past its end and still running.
    server.setDefault(kRankPath, testnet::Response::json(ranking("MATCHING", 77, 1000, 1020)));
    const std::vector<int> polls =
        match_test::framesWhenCountGrows(h, [this] { return h.log().count("urlData -> "); }, 1800);
    ASSERT_EQ(polls.size(), 3u) << "the end, then every 600 frames: " << ::testing::PrintToString(polls);
    EXPECT_EQ(polls[0], 479) << "8 s after the reset, in the answer's frame: 00:00 shows for a second";
    EXPECT_EQ(polls[1] - polls[0], 600);
    EXPECT_EQ(polls[2] - polls[1], 600);
    EXPECT_EQ(panel->getTimer()->getSeconds(), 0);
}

TEST_F(QuickMatchPanelTest, APanelBuiltLaterStartsFromTheSharedStateAndAnAnswerLeftThere) {
    eng::RefPtr<GetMatchAPI> elsewhere(GetMatchAPI::createTBXMatch(nullptr));
    elsewhere->decodeText(ranking("MATCHING", 77, 1000, 700));
    ASSERT_TRUE(elsewhere->isDecoded);
    h.jumpWall(30000);
    TBXQuickMatchLayer* panel = put();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getTimer()->getSeconds(), 270);
    EXPECT_EQ(panel->getMatchStatus(), 0);
    EXPECT_TRUE(rankTab(panel));
    // The same phase goes on, the server 30 s on; the margin the building left out is more than 4 s.
    answer(panel, ranking("MATCHING", 77, 1000, 730));
    EXPECT_EQ(panel->getTimer()->getSeconds(), 274);
    EXPECT_EQ(h.find<TournamentDialog>(), nullptr);
}

}  // namespace
