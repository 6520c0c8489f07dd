// The tournament leaderboard panel opens by its width and closes back to its root; a panel marked
// for dismissal fades its children while it slides back, then says so and removes itself. Opened, it
// fetches its tab's board and the player's ranks and shows them; refusals and failures leave it
// usable.
#include <gtest/gtest.h>

#include "CoreHarness.h"
#include "Harness.h"
#include "MachineFixture.h"
#include "art/Sprite.h"
#include "match/MatchInfoNode.h"
#include "match/MatchLayer.h"
#include "scene/Scene.h"
#include "services/Notifier.h"

namespace {

// Drives a panel directly through `showLayer` and `hideLayer`, without tapping its buttons or
// giving it boards to show. It looks at position, fading and the dismissal notice.
class MatchLayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_scene = eng::Scene::create();
        m_h.run(m_scene);
        m_panel = MatchLayer::create(7);
        ASSERT_NE(m_panel, nullptr);
        m_panel->setPosition(kRoot);
        m_panel->setRootPosition(kRoot);
        m_scene->addChild(m_panel, 10);
        // The scene serves as the observer's key, which is how TearDown finds it again. The lambda
        // counts into this fixture.
        eng::Notifier::getInstance()->addObserver(
            m_scene, "dismissed", [this](eng::Ref*) { ++m_dismissed; }, MatchLayer::kDismissed);
    }
    // The lambda holds `this`, so it has to be gone from the shared notifier before the fixture is
    // destroyed.
    void TearDown() override { eng::Notifier::getInstance()->removeAllObservers(m_scene); }

    static inline const eng::Vec2 kRoot{-MatchLayer::kWidth / 2, 320};
    // Works out at half the width less 6. With a width of 400 the panel would slide from -200 to
    // 194.
    const eng::Vec2 kOpen{kRoot.x + MatchLayer::kWidth - 6, kRoot.y};

    // Members are destroyed in reverse order, so this state is built before the harness and
    // outlives it.
    testing_support::CoreHarness m_state;
    testing_support::Harness m_h;
    // Gone first: an opened panel's requests end before the harness counts what is left.
    testing_support::EndRequests m_endRequests;
    eng::Scene* m_scene = nullptr;
    // A plain pointer: the scene holds the panel as its child. A test that looks at the panel
    // after it removed itself needs its own RefPtr.
    MatchLayer* m_panel = nullptr;
    int m_dismissed = 0;
};

TEST_F(MatchLayerTest, OpensByItsWidthAndClosesBackToItsRoot) {
    EXPECT_EQ(m_panel->getContentSize(), eng::Size(MatchLayer::kWidth, MatchLayer::kHeight));
    EXPECT_EQ(m_panel->getGameId(), 7);
    m_panel->hideLayer();  // closed: nothing
    // The log line is the evidence that closing a closed panel returned early, since the position
    // would look the same either way.
    EXPECT_FALSE(m_h.log().contains("hideLayer"));

    m_panel->showLayer();
    // The state changes at once, while the slide needs 30 frames.
    EXPECT_TRUE(m_panel->isOpen());
    EXPECT_TRUE(m_h.log().contains("showLayer"));
    m_h.frames(30);
    EXPECT_EQ(m_panel->getPosition(), kOpen);
    m_panel->showLayer();  // open: nothing
    // The second call must not start another slide, which would move an open panel again.
    EXPECT_EQ(m_panel->getNumberOfRunningActions(), 0u);

    m_panel->hideLayer();
    EXPECT_FALSE(m_panel->isOpen());
    m_h.frames(15);
    // Halfway through the 30 frames the panel has left its open place but has not reached the
    // root.
    EXPECT_NE(m_panel->getPosition(), kRoot);
    m_h.frames(15);
    EXPECT_EQ(m_panel->getPosition(), kRoot);
    EXPECT_EQ(m_panel->getParent(), m_scene) << "an unmarked panel stays";
    EXPECT_EQ(m_dismissed, 0);
}

// Closes after 10 of the 30 frames. The slide back has to replace the slide in and end exactly at
// the root; opening again then shows that no offset was left behind.
TEST_F(MatchLayerTest, AClosingDuringTheSlideInTurnsItBack) {
    m_panel->showLayer();
    m_h.frames(10);
    m_panel->hideLayer();
    m_h.frames(30);
    EXPECT_EQ(m_panel->getPosition(), kRoot);
    m_panel->showLayer();
    m_h.frames(30);
    EXPECT_EQ(m_panel->getPosition(), kOpen);
}

TEST_F(MatchLayerTest, AMarkedPanelFadesSlidesBackAndRemovesItselfOnItsNextClose) {
    // A plain child, added so that the fade can be read from its opacity.
    eng::Sprite* row = eng::Sprite::create();
    m_panel->addChild(row);
    m_panel->setDismissOnHide(true);
    m_panel->hideLayer();  // closed: the mark waits for a close
    m_h.frames(40);
    EXPECT_EQ(m_panel->getParent(), m_scene);

    m_panel->showLayer();
    m_h.frames(30);
    // Keeps the panel alive past its own removal, so that its parent and position can still be
    // read below.
    eng::RefPtr<MatchLayer> keep(m_panel);
    m_panel->hideLayer();
    m_h.frames(15);
    // After 15 of 30 frames the fade is under way but not over, and the notice has not been sent.
    EXPECT_LT(row->getOpacity(), 255);
    EXPECT_GT(row->getOpacity(), 0);
    EXPECT_EQ(m_dismissed, 0);
    m_h.frames(15);
    EXPECT_EQ(row->getOpacity(), 0);
    EXPECT_EQ(m_dismissed, 1);
    EXPECT_EQ(keep->getParent(), nullptr);
    EXPECT_EQ(keep->getPosition(), kRoot);
    // More frames after the removal, to show that the notice is not repeated.
    m_h.frames(30);
    EXPECT_EQ(m_dismissed, 1);
}

}  // namespace

namespace {

using testing_support::MachineServer;

// The 7 in these paths is the game id given to `MatchLayer::create`, and 100001 is the player who
// is second on the boards below.
const std::string kGlobalPath = MachineServer::tourPath("/leaderboards/tournament/game/7");
const std::string kSatellitePath =
    MachineServer::tourPath("/leaderboards/satelliteTournament/game/7/player/100001");
const std::string kRanksPath = MachineServer::tourPath("/leaderboards/ranks/game/7/player/100001");

// A running board of `rows` players, the player "100001" second, with an hour left.
std::string board(int rows, bool global) {
    // The times are fixed numbers in the answer, so the hour left (3600 - 0 seconds) does not
    // depend on the clock of the machine running the test.
    std::string out = R"({"status":"ok","tournament":{"gameId":7,"tournamentId":12,"jackpot":50000000,)"
                      R"("ended":false,"startTime":0,"endTime":3600,"serverTime":0,"ranking":[)";
    for (int i = 0; i < rows; ++i) {
        if (i) out += ",";
        // The second row gets the player's own id; the others get 200, 202, 203 and so on, so no
        // id appears twice.
        const std::string id = i == 1 ? "100001" : std::to_string(200 + i);
        // Winnings fall by 1000 a row, 50000 then 49000, which keeps the rows in rank order. The
        // prize is a share of the jackpot on the global board and a number of coins on the
        // satellite one.
        out += R"({"playerId":")" + id + R"(","playerName":"P)" + std::to_string(i + 1) +
               R"(","totalWinnings":)" + std::to_string(50000 - i * 1000) +
               (global ? R"(,"prize":0.15})" : R"(,"prize":25000})");
    }
    return out + "]}}";
}

// Adds a server with answers for both boards and the ranks, so the panel can be followed from the
// request to what it shows. A test changes an answer by setting another default before the panel
// asks.
class MatchLayerBoardTest : public testing_support::MachineFixture {
protected:
    void SetUp() override {
        m_scene = eng::Scene::create();
        h.run(m_scene.get());
        m_panel = MatchLayer::create(7);
        ASSERT_NE(m_panel.get(), nullptr);
        m_panel->setPosition(kRoot);
        m_panel->setRootPosition(kRoot);
        m_scene->addChild(m_panel.get(), 10);
        server.setDefault(kGlobalPath, testnet::Response::json(board(10, true)));
        server.setDefault(kSatellitePath, testnet::Response::json(board(2, false)));
        // One answer carries the ranks of both tabs. They differ (2 and 1), so a label showing the
        // wrong tab's rank would be noticed.
        server.setDefault(kRanksPath,
                          testnet::Response::json(R"({"status":"ok","rank":{"rank":2,"totalWinnings":49000},)"
                                                  R"("satelliteRank":{"rank":1,"totalWinnings":1234567}})"));
        eng::Notifier::getInstance()->addObserver(
            m_scene.get(), "dismissed", [this](eng::Ref*) { ++m_dismissed; }, MatchLayer::kDismissed);
    }
    void TearDown() override { eng::Notifier::getInstance()->removeAllObservers(m_scene.get()); }

    int clicks() {
        int n = 0;
        // Counts the files whose path begins with this text; each comparison adds 0 or 1.
        for (const eng::AudioCall& call : h.audioCalls()) n += call.file.find("sound/click") == 0;
        return n;
    }
    // Opens the panel by its button and lets the answers in.
    void open() {
        h.tap(m_panel->getShowButton());
        ASSERT_TRUE(h.settle());
        // Lets the slide finish, so the panel is at rest when a test goes on.
        h.frames(30);
    }
    // The row a table shows at the top, and the text of a label.
    static MatchInfoNode* cell(eng::TableView* table, unsigned idx) {
        // Gives null for a row that is not there, so callers check the result before they use it
        // where a row may be missing.
        return dynamic_cast<MatchInfoNode*>(table->cellAtIndex(idx));
    }

    static inline const eng::Vec2 kRoot{-MatchLayer::kWidth / 2, 320};
    eng::RefPtr<eng::Scene> m_scene;
    // Held here as well as by the scene, so a test can still ask for the parent of a panel that
    // has removed itself.
    eng::RefPtr<MatchLayer> m_panel;
    int m_dismissed = 0;
};

TEST_F(MatchLayerBoardTest, OpeningFetchesTheBoardAndTheRanksAndShowsThem) {
    // Two seconds of frames, long enough to show that a closed panel does not ask on a timer.
    h.frames(120);
    EXPECT_TRUE(server.loopback().requests().empty()) << "nothing before it is opened";
    EXPECT_EQ(m_panel->getRankLabel()->getString(), "--");
    EXPECT_EQ(m_panel->getWinningsLabel()->getString(), "$ 0");
    EXPECT_EQ(m_panel->getCountdownLabel()->getString(), "--");

    h.tap(m_panel->getShowButton());
    EXPECT_EQ(clicks(), 1);
    EXPECT_TRUE(m_panel->isLoading());
    EXPECT_EQ(m_panel->getListSpinner()->getOpacity(), 255);
    EXPECT_TRUE(m_panel->getTouchBlocker()->isEnabled());
    // Tapped before the answers are let in, while the blocker is on: neither the sound nor the tab
    // may change.
    h.tap(m_panel->getTabButton());
    EXPECT_EQ(clicks(), 1) << "a tab tap while loading plays nothing";
    EXPECT_EQ(m_panel->getTab(), MatchLayer::kGlobal);
    ASSERT_TRUE(h.settle());
    // `settle()` already ran the frame that let the answers in, so 1 + 29 makes the 30 frames of
    // the slide.
    h.frames(29);
    EXPECT_EQ(m_panel->getPosition(), eng::Vec2(kRoot.x + MatchLayer::kWidth - 6, kRoot.y));
    EXPECT_EQ(server.requestsTo(kGlobalPath).size(), 1u);
    EXPECT_EQ(server.requestsTo(kRanksPath).size(), 1u);
    // Only the open tab's board is fetched; the other waits until its tab is chosen.
    EXPECT_EQ(server.requestsTo(kSatellitePath).size(), 0u);
    EXPECT_FALSE(m_panel->isLoading());
    EXPECT_EQ(m_panel->getListSpinner()->getOpacity(), 0);
    EXPECT_EQ(m_panel->getJackpotLabel()->getString(), "$ 50,000,000");
    EXPECT_EQ(m_panel->getRankLabel()->getString(), "#2");
    EXPECT_EQ(m_panel->getWinningsLabel()->getString(), "$ 49,000");

    eng::TableView* table = m_panel->getGlobalTable();
    ASSERT_EQ(m_panel->numberOfCellsInTableView(table), 10u);
    // Cells count from the bottom: the top one, the last, holds rank 1.
    MatchInfoNode* top = cell(table, 9);
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->getRankLabel()->getString(), "1");
    // The share 0.15 is shown as a percentage of the jackpot, and the 50000 coins are shortened to
    // thousands.
    EXPECT_EQ(top->getPrizeLabel()->getString(), "JP X 15.0 %");
    EXPECT_EQ(top->getWinningsLabel()->getString(), "50.0K");
    // Two rules show up in the colours: ranks 1 to 3 are gold, and the name is gold in the
    // player's own row. Cell 8 is rank 10 - 8 = 2, which is that row.
    struct Row {
        unsigned cell;
        const char* rank;
        eng::Color3B rankColour, nameColour;
    };
    const eng::Color3B gold(255, 200, 0), white(255, 255, 255);
    for (const Row& r : {Row{9, "1", gold, white}, Row{8, "2", gold, gold}, Row{7, "3", gold, white},
                         Row{6, "4", white, white}}) {
        SCOPED_TRACE(r.rank);
        MatchInfoNode* row = cell(table, r.cell);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->getRankLabel()->getString(), r.rank);
        EXPECT_EQ(row->getRankLabel()->getColor(), r.rankColour);
        EXPECT_EQ(row->getNameLabel()->getColor(), r.nameColour) << "the player's own name is gold";
    }

    // The countdown steps every second from the answer's server time, also once closed.
    h.frames(29);  // 59 frames since the answer's
    // The answer's frame, 29 for the slide and 29 here make 59, one short of a second. The 60th
    // brings the first step, from 3600 to 3599 seconds.
    EXPECT_EQ(m_panel->getCountdownLabel()->getString(), "--");
    h.frames(1);
    EXPECT_EQ(m_panel->getCountdownLabel()->getString(), "00:59:59");
    h.tap(m_panel->getHideButton());
    EXPECT_EQ(clicks(), 2);
    // One more second, which also covers the 30 frames of the slide back.
    h.frames(60);
    EXPECT_EQ(m_panel->getCountdownLabel()->getString(), "00:59:58");
    EXPECT_EQ(m_panel->getPosition(), kRoot);

    // The satellite tab: its own board, coins for prizes; with two rows cell 1 is rank 1.
    h.tap(m_panel->getShowButton());
    ASSERT_TRUE(h.settle());
    h.tap(m_panel->getTabButton());
    ASSERT_TRUE(h.settle());
    EXPECT_EQ(m_panel->getTab(), MatchLayer::kSatellite);
    EXPECT_EQ(server.requestsTo(kSatellitePath).size(), 1u);
    EXPECT_FALSE(m_panel->getGlobalTable()->isVisible());
    ASSERT_TRUE(m_panel->getSatelliteTable()->isVisible());
    ASSERT_EQ(m_panel->numberOfCellsInTableView(m_panel->getSatelliteTable()), 2u);
    EXPECT_EQ(cell(m_panel->getSatelliteTable(), 1)->getRankLabel()->getString(), "1");
    EXPECT_EQ(cell(m_panel->getSatelliteTable(), 1)->getPrizeLabel()->getString(), "25.0K");
    // Both labels now show the satellite part of the ranks answer.
    EXPECT_EQ(m_panel->getRankLabel()->getString(), "#1");
    EXPECT_EQ(m_panel->getWinningsLabel()->getString(), "$ 1,234,567");
    // A table the panel does not know, here null, counts as empty.
    EXPECT_EQ(m_panel->numberOfCellsInTableView(nullptr), 0u);
}

TEST_F(MatchLayerBoardTest, ARefusedGlobalBoardMarksThePanelWhichFadesAwayOnItsNextClose) {
    // Set before `open()`, so the refusal is the first answer the panel gets for this board.
    server.setDefault(kGlobalPath, testnet::Response::json(MachineServer::kTourRefusal));
    open();
    EXPECT_TRUE(m_panel->getNoMatchLabel()->isVisible());
    EXPECT_EQ(m_panel->getNoMatchLabel()->getString(), "No match is progressing now!");
    EXPECT_FALSE(m_panel->getGlobalTable()->isVisible());
    // The refusal only marks the panel. It stays open with its label until someone closes it.
    EXPECT_TRUE(m_panel->isDismissOnHide());
    EXPECT_TRUE(h.log().contains("m_pCurrentGlobalApi ERROR"));
    m_panel->hideLayer();
    // One frame short of the slide's 30: the panel is still in the scene and nothing has been
    // announced, so both must happen on the last frame.
    h.frames(29);
    EXPECT_EQ(m_dismissed, 0);
    EXPECT_NE(m_panel->getParent(), nullptr);
    h.frames(1);
    EXPECT_EQ(m_dismissed, 1);
    EXPECT_EQ(m_panel->getParent(), nullptr);
}

TEST_F(MatchLayerBoardTest, ARefusedSatelliteBoardShowsTheLabelUntilBackToGlobal) {
    server.setDefault(kSatellitePath, testnet::Response::json(MachineServer::kTourRefusal));
    open();
    // Switches to the satellite tab, whose board is the one refused here.
    m_panel->changeMod();
    ASSERT_TRUE(h.settle());
    EXPECT_TRUE(m_panel->getNoMatchLabel()->isVisible());
    EXPECT_FALSE(m_panel->isDismissOnHide()) << "only the global board's refusal dismisses";
    m_panel->changeMod();
    // Checked before the answer is let in: the label goes with the switch itself and does not wait
    // for the new board.
    EXPECT_FALSE(m_panel->getNoMatchLabel()->isVisible());
    ASSERT_TRUE(h.settle());
    EXPECT_TRUE(m_panel->getGlobalTable()->isVisible());
    EXPECT_EQ(m_panel->numberOfCellsInTableView(m_panel->getGlobalTable()), 10u);
}

// Fills the board first, so that a failed fetch has rows to clear, then breaks the connection and
// mends it again.
TEST_F(MatchLayerBoardTest, AFailedTransferEmptiesTheBoardAndThePanelStaysUsable) {
    open();
    ASSERT_EQ(m_panel->numberOfCellsInTableView(m_panel->getGlobalTable()), 10u);
    m_panel->hideLayer();
    // A stopped server leaves an address nobody answers at, so the transfers fail instead of being
    // refused by a reply.
    testnet::LoopbackServer closed{testnet::Scheme::Https};
    closed.stop();
    dc()->api_tour = closed.url("/tour");
    // The panel has to be back at its root before `open()` taps its button again.
    h.frames(30);
    open();
    EXPECT_TRUE(h.log().contains("m_pCurrentGlobalApi FAILED"));
    EXPECT_TRUE(h.log().contains("m_pGetRankApi FAILED"));
    EXPECT_EQ(m_panel->numberOfCellsInTableView(m_panel->getGlobalTable()), 0u);
    EXPECT_EQ(m_panel->getGlobalTable()->cellAtIndex(9), nullptr) << "no row left showing";
    EXPECT_EQ(m_panel->getRankLabel()->getString(), "#2") << "the last known ranks stay";
    EXPECT_FALSE(m_panel->isLoading());
    // A failure is not a refusal: it says nothing about the match, so the panel is not marked for
    // dismissal.
    EXPECT_FALSE(m_panel->isDismissOnHide());

    // With the address restored, a change of tab is enough to fetch again; the panel need not be
    // reopened.
    dc()->api_tour = server.url("/tour");
    m_panel->changeMod();
    ASSERT_TRUE(h.settle());
    EXPECT_EQ(m_panel->getTab(), MatchLayer::kSatellite);
    EXPECT_EQ(m_panel->numberOfCellsInTableView(m_panel->getSatelliteTable()), 2u);
}

TEST_F(MatchLayerBoardTest, AnAnswerToAReplacedRequestIsIgnored) {
    // Holding the answer keeps the first board request unfinished, so that a second one can
    // overtake it. The ranks are not held.
    testnet::Mode held;
    held.hold = true;
    server.loopback().setMode(kGlobalPath, held);
    m_panel->showLayer();
    ASSERT_TRUE(server.loopback().waitForRequests(2, std::chrono::seconds(10)));  // the board and the ranks
    m_panel->sendReq();  // a newer board request replaces the first
    // The mode is lifted before the release, so the second request is not held in its turn.
    server.loopback().resetModes();
    server.loopback().release();
    ASSERT_TRUE(h.settle());
    h.frames(2);
    EXPECT_EQ(server.requestsTo(kGlobalPath).size(), 2u);
    // Two requests reached the server but only one was taken as the panel's answer.
    EXPECT_EQ(h.log().count("m_pCurrentGlobalApi OK"), 1u);
    EXPECT_FALSE(m_panel->isLoading());

    // A late word of a request that is no longer the panel's changes nothing.
    eng::RefPtr<MatchAPI> stray(MatchAPI::createCurrentGlobal(m_panel.get(), 7));
    // `stray` was never sent and is not the request the panel is waiting for, so both callbacks
    // have to tell it apart by identity. Treated as current, it could have marked the panel, shown
    // the label or emptied the board.
    m_panel->requestFinished(stray.get());
    m_panel->requestFailed(stray.get());
    EXPECT_FALSE(m_panel->isDismissOnHide());
    EXPECT_FALSE(m_panel->getNoMatchLabel()->isVisible());
    EXPECT_EQ(m_panel->numberOfCellsInTableView(m_panel->getGlobalTable()), 10u);
}

}  // namespace
