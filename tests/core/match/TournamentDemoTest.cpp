// Africa's tournament end to end against the demo lobby server as a process: the start notice once,
// the leaderboard of ten with the guest's winnings its spins' wins, a rival's win on the strip, and
// once the tournament has ended the guest's result credited once, the balance the server's. A
// machine without a tournament asks the tournament server nothing.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "DemoGuest.h"
#include "DemoPlay.h"
#include "Harness.h"
#include "classic_slots/africa/AfricaSlotsScene.h"
#include "classic_slots/egypt/EgyptSlotsScene.h"
#include "lobby_api/GetUserInfoAPI.h"
#include "match/MatchInfoNode.h"
#include "match/MatchPanels.h"
#include "match/TourOverDialog.h"
#include "match/TourStartDialog.h"
#include "util/DataCenter.h"
#include "util/Singleton.h"

namespace {

using testing_support::DemoGuest;

class TournamentDemoTest : public ::testing::Test, protected testing_support::FreshLobbyState {
protected:
    static DataCenter* dc() { return Singleton<DataCenter>::getInstance(); }

    // The watcher counts the harness's time, the server its own: the tournament runs five minutes of
    // the server's, longer than the test takes, and the test ends it on the server when it is ready
    // for the result (the clock step). Without free spins, the spins take a known share of the
    // tournament's time.
    DemoGuest guest{{"--seed", "7", "--tournament-seconds", "300", "--clock-step", "3600", "--no-free-spins"}};
    testing_support::Harness h;
    testing_support::EndRequests endRequests;
};

TEST_F(TournamentDemoTest, AfricasTournamentRunsInTheMachineAndPaysItsResultOnce) {
    h.director().setDrawingEnabled(false);  // thousands of frames; nothing here looks at pixels
    ASSERT_TRUE(guest.logIn(h)) << "the guest's login and lobby configuration";
    const GameInfo info = DemoGuest::machine("africa");
    ASSERT_TRUE(info.hasTournament);
    ASSERT_EQ(info.tournament.tournamentId, 1);

    AfricaSlotsScene* opened =
        testing_support::openFromLoading<AfricaSlotsScene>(h, AfricaLoadingScene::scene(info));
    ASSERT_NE(opened, nullptr) << h.sceneTree();
    eng::RefPtr<AfricaSlotsScene> africa(opened);
    EXPECT_TRUE(h.settings().getBoolForKey("tour_start_ 7_tour_1", false)) << "the notice showed";
    EXPECT_EQ(h.find<TourStartDialog>(), nullptr) << "and was closed";

    // A few spins while the tournament runs, each answer's win counted.
    std::int64_t wins = 0;
    size_t sent = 0;
    int notices = 0;
    auto watch = [&] {
        const size_t now = testing_support::spinsLogged(h, "africa");
        if (now > sent && sent > 0 && !africa->spinState().records.empty()) {
            wins += africa->spinState().records.back().win;
        }
        sent = now;
        notices += h.find<TourStartDialog>() != nullptr;
    };
    testing_support::holdSpin(h, africa.get());
    testing_support::playUntil(h, africa.get(), "africa", 6, watch);
    if (africa->spinState().status == StatusAutoSpin) africa->onStopAutoSpin();
    testing_support::playUntil(h, africa.get(), "africa", SIZE_MAX, watch);
    ASSERT_TRUE(h.settle());
    if (!africa->spinState().records.empty()) wins += africa->spinState().records.back().win;

    // The panel: ten players, the guest among them with its spins' wins.
    MatchLayer* panel = africa->getMatchPanels()->getMatchLayer();
    ASSERT_NE(panel, nullptr);
    h.tap(panel->getShowButton());
    ASSERT_TRUE(h.settle());
    h.frames(30);
    eng::TableView* table = panel->getGlobalTable();
    ASSERT_EQ(panel->numberOfCellsInTableView(table), 10u);
    bool guestListed = false;
    for (unsigned i = 0; i < 10; ++i) {
        eng::RefPtr<eng::TableViewCell> cell(panel->tableCellAtIndex(table, i));
        auto* row = dynamic_cast<MatchInfoNode*>(cell.get());
        ASSERT_NE(row, nullptr);
        if (row->getNameLabel()->getColor() == MatchInfoNode::kGold) {
            guestListed = true;
            EXPECT_EQ(row->getWinningsLabel()->getString(), Util::formatScore(wins));
        }
    }
    EXPECT_TRUE(guestListed);
    EXPECT_EQ(panel->getWinningsLabel()->getString(), "$ " + Util::formatCoins(wins));
    h.tap(panel->getHideButton());

    // The tournament ends on the server; the watcher's next check brings the result.
    ASSERT_TRUE(guest.moveServerClock());
    const std::int64_t before = dc()->getCoin();
    TourOverDialog* result = nullptr;
    for (int i = 0; i < 30000 && !result; ++i) {
        h.settle(0.005);
        watch();
        result = h.find<TourOverDialog>();
    }
    ASSERT_NE(result, nullptr) << "the result did not come";
    EXPECT_NE(h.findByText("1", result), nullptr);
    EXPECT_NE(h.findByText("$ 50000000", result), nullptr);
    EXPECT_EQ(dc()->getCoin(), before + 50000000);
    EXPECT_EQ(africa->getMatchPanels()->getMatchLayer(), nullptr) << "the panel went with the result";
    EXPECT_EQ(notices, 0) << "one notice";
    PromptBox* strip = africa->getMatchPanels()->getPromptBox();
    ASSERT_NE(strip, nullptr);
    EXPECT_GE(strip->getLastId(), 1) << "a rival's win came by";
    testing_support::closeTournamentNotices(h);
    h.frames(60);

    // The server paid the same once: its balance is the client's.
    const std::int64_t credited = dc()->getCoin();
    DemoGuest::Caller caller;
    ASSERT_TRUE(DemoGuest::send(h, GetUserInfoAPI::create(&caller), caller));
    EXPECT_EQ(dc()->getCoin(), credited);

    // Egypt has no tournament: no request goes to the tournament server.
    const GameInfo egypt = DemoGuest::machine("egypt");
    ASSERT_FALSE(egypt.hasTournament);
    h.log().clear();
    ASSERT_NE(testing_support::openFromLoading<EgyptSlotsScene>(h, EgyptLoadingScene::scene(egypt)), nullptr);
    h.advance(70);
    EXPECT_FALSE(h.log().contains("/tour/")) << "nothing asked of the tournament server";
}

}  // namespace
