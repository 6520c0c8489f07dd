// Egypt's quick match end to end against the demo lobby server as a process: the guest's spins
// count in its row of the ranking, the winner strip shows a win, and when the contest is over the
// result dialog tells the guest's place (a prize place credited on the server, the balance the
// server's); the next contest turns the panel back to the rows around the guest.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "DemoGuest.h"
#include "DemoPlay.h"
#include "Harness.h"
#include "Sanitized.h"
#include "classic_slots/egypt/EgyptSlotsScene.h"
#include "lobby_api/GetUserInfoAPI.h"
#include "match/MatchPanels.h"
#include "match/QuickMatchCenter.h"
#include "match/TBXQuickMatchLayer.h"
#include "match/TournamentDialog.h"
#include "util/DataCenter.h"
#include "util/Singleton.h"
#include "util/Util.h"

namespace {

using testing_support::DemoGuest;

class QuickMatchDemoTest : public ::testing::Test, protected testing_support::FreshLobbyState {
protected:
    static DataCenter* dc() { return Singleton<DataCenter>::getInstance(); }
    static QuickMatchCenter* center() { return QuickMatchCenter::getInstance(tbx_match); }

    // The panel asks again at once and its answer is applied.
    void poll(TBXQuickMatchLayer* panel) {
        panel->getMatchInfo();
        ASSERT_TRUE(h.settle());
    }

    // Contests of 120 s of the server's clock, which the test moves on 30 s at a time: the spins
    // (a slow build takes most of a minute for them) end well inside the contest, and four steps
    // later its frozen minute has begun. Egypt's boards win seldom: the seed's win by the 30th spin.
    DemoGuest guest{{"--seed", "7", "--quick-match-seconds", "120", "--clock-step", "30"}};
    testing_support::Harness h;
    testing_support::EndRequests endRequests;
};

TEST_F(QuickMatchDemoTest, TheGuestsSpinsCountAndTheContestsEndShowsItsPlace) {
    if (testing_support::kThreadSanitized)
        GTEST_SKIP() << "the contest runs on the server's real clock, and a thread-sanitized play of thirty spins "
                        "outlasts it; the plain and address-sanitized builds play it";
    h.director().setDrawingEnabled(false);  // thousands of frames; nothing here looks at pixels
    ASSERT_TRUE(guest.logIn(h)) << "the guest's login and lobby configuration";
    ASSERT_TRUE(dc()->tbxQuickMatchOn);
    ASSERT_TRUE(dc()->tbxQuickNotificationOn);
    const GameInfo info = DemoGuest::machine("egypt");
    ASSERT_FALSE(info.hasTournament);

    EgyptSlotsScene* opened = testing_support::openFromLoading<EgyptSlotsScene>(h, EgyptLoadingScene::scene(info));
    ASSERT_NE(opened, nullptr) << h.sceneTree();
    eng::RefPtr<EgyptSlotsScene> egypt(opened);
    TBXQuickMatchLayer* panel = egypt->getMatchPanels()->getQuickMatchLayer();
    Sunmarsh::SunmPromptBox* strip = egypt->getMatchPanels()->getWinnerStrip();
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(strip, nullptr);

    // A few spins, each answer's win counted.
    std::int64_t wins = 0;
    size_t sent = 0;
    auto watch = [&] {
        const size_t now = testing_support::spinsLogged(h, "egypt");
        if (now > sent && sent > 0 && !egypt->spinState().records.empty()) {
            wins += egypt->spinState().records.back().win;
        }
        sent = now;
    };
    testing_support::holdSpin(h, egypt.get());
    testing_support::playUntil(h, egypt.get(), "egypt", 30, watch);
    if (egypt->spinState().status == StatusAutoSpin) egypt->onStopAutoSpin();
    testing_support::playUntil(h, egypt.get(), "egypt", SIZE_MAX, watch);
    ASSERT_TRUE(h.settle());
    if (!egypt->spinState().records.empty()) wins += egypt->spinState().records.back().win;
    ASSERT_GT(wins, 0) << "the seed's boards win something in 30 spins";

    // The guest's row around it holds its wins; the leaders are the server's three.
    poll(panel);
    EXPECT_EQ(panel->getMatchStatus(), QuickMatchCenter::kMatching);
    const QuickMatchInfo mine = center()->findUserRank();
    ASSERT_TRUE(mine.isExist);
    EXPECT_EQ(mine.win, wins);
    bool shown = false;
    for (const auto& row : panel->getRankLayer()->getRows()) shown = shown || row->getInfo().uid == dc()->playerId;
    EXPECT_TRUE(shown);
    ASSERT_EQ(center()->topRanks.size(), 3u);
    EXPECT_EQ(center()->topRanks[0].bonus, 50000);

    // The winner strip has taken a win by now (it asks 5 s into the machine).
    h.frames(400);
    ASSERT_TRUE(h.settle());
    EXPECT_GT(strip->getLastWinId(), 0);

    // The contest ends: the result dialog with the guest's place, the leaders' tab.
    const std::int64_t before = dc()->getCoin();
    for (int i = 0; i < 4; ++i) ASSERT_TRUE(guest.moveServerClock());
    poll(panel);
    EXPECT_EQ(panel->getMatchStatus(), QuickMatchCenter::kFrozen);
    EXPECT_TRUE(panel->getTopLayer()->isVisible());
    TournamentDialog* result = h.find<TournamentDialog>();
    ASSERT_NE(result, nullptr) << "the guest won in the contest";
    const int place = center()->findUserRank().rank;
    ASSERT_GT(place, 0);
    ASSERT_NE(result->getText(), nullptr);
    EXPECT_NE(result->getText()->getString().find(place <= 3 ? "Congratulation!" : std::to_string(place)),
              std::string::npos)
        << result->getText()->getString();
    ASSERT_TRUE(h.settle());
    if (place <= 3) {
        // The dialog asked for the account again: the server's balance, the bonus in.
        const std::int64_t bonuses[] = {50000, 20000, 10000};
        EXPECT_EQ(dc()->getCoin(), before + bonuses[place - 1]);
    } else {
        EXPECT_EQ(dc()->getCoin(), before);
    }
    DemoGuest::Caller account;
    ASSERT_TRUE(DemoGuest::send(h, GetUserInfoAPI::create(&account), account));
    const std::int64_t server = dc()->getCoin();
    EXPECT_EQ(server, place <= 3 ? before + std::int64_t{place == 1 ? 50000 : place == 2 ? 20000 : 10000} : before)
        << "credited once";
    testing_support::closeTournamentNotices(h);
    h.frames(60);
    EXPECT_EQ(h.find<TournamentDialog>(), nullptr);

    // Two clock steps later the next contest runs: the rows around the guest again.
    for (int i = 0; i < 2; ++i) ASSERT_TRUE(guest.moveServerClock());
    poll(panel);
    EXPECT_EQ(panel->getMatchStatus(), QuickMatchCenter::kMatching);
    EXPECT_TRUE(panel->getRankLayer()->isVisible());
    EXPECT_FALSE(panel->getRankButton()->isEnabled());
    EXPECT_GT(panel->getTourId(), 1);
}

}  // namespace
