// A machine with a board of its own for free spins: both reel sets are built, the one on show is the
// board the answers are checked against, the history opens on, and the flips' halves turn over; the
// random free board comes onto the free reels in their order, and the flip back puts the history's
// last record on the normal reels, or leaves them as they stood before the flip in.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SpinAnswers.h"
#include "africa/AfricaFixture.h"
#include "classic_slots/africa/AfricaIdentity.h"
#include "classic_slots/records/ThemedSlotsAPI.h"
#include "classic_slots/template/ClassicMachine.h"
#include "dialog/ConnectionErrorDialog.h"
#include "classic_slots/reels/SlotsItem.h"
#include "widgets/ZQButton.h"

namespace {

using namespace africa_test;
using testing_support::spinAnswer;
using testing_support::spinRecord;

// Three reels of 2, 3 and 3 rows in normal play, 3, 3 and 2 in free spins, 82 px a row.
Board boardOf(const std::vector<int>& rows) {
    // Every reel is 160 wide and stands at y 370, one width after the other, and only its height
    // varies. {2, 3, 3} gives heights of 164, 246 and 246 at x 320, 480 and 640.
    Board b;
    for (size_t i = 0; i < rows.size(); ++i) {
        Board::Reel reel;
        reel.rows = rows[i];
        reel.size = eng::Size(160, 82 * static_cast<float>(rows[i]));
        reel.position = eng::Vec2(320 + 160 * static_cast<float>(i), 370);
        b.reels.push_back(reel);
    }
    return b;
}

// Both boards have three reels and eight cells in all, so neither count can tell them apart; a
// check has to compare the rows of each reel.
class TwoBoardTheme {
public:
    static const SlotsTheme& get() {
        static const SlotsTheme theme = [] {
            SlotsTheme t(kAfricaIdentity);
            t.lines = 10;
            t.board = boardOf({2, 3, 3});
            t.freeBoard = boardOf({3, 3, 2});
            for (int id = 1; id <= 10; ++id) t.symbols[id] = WheelImageData(t.frame("item_" + std::to_string(id)));
            // The scatter's id lies outside 1 to 10, which lets the flip test tell from the range
            // alone that no scatter got onto the random board.
            t.symbols[12] = WheelImageData(t.frame("item_scatter"), 1);
            t.scatter = 12;
            t.ticketEvent = false;
            t.spinMusic = "sound/africa_spin";
            t.freeSpinMusic = "sound/africa_free_bg";
            return t;
        }();
        return theme;
    }
};

using TwoBoardAPI = ThemedSlotsAPI<TwoBoardTheme>;

class TwoBoardMachine final : public ClassicMachine<TwoBoardMachine, TwoBoardAPI> {
private:
    friend class eng::Creation;
    TwoBoardMachine() = default;
};

// Every cell of these two matrices has a different id, so a swapped reel or row shows up when the
// board is read back.
const char* const kNormal = "[[1,2],[3,4,5],[6,7,8]]";
const char* const kFree = "[[1,2,3],[4,5,6],[7,8]]";

class ClassicMachineFreeBoardTest : public AfricaTest {
protected:
    // Runs a single frame after showing the scene, so that the caller can still queue an answer
    // before a pending free spin starts. m_two holds the reference behind the returned pointer.
    TwoBoardMachine* openTwo(const std::vector<SpinData>& history) {
        SlotsSceneData data;
        data.spinDatas = history;
        show(TwoBoardMachine::scene(data, africa));
        h.frames(1);
        m_two = h.find<TwoBoardMachine>();
        return m_two.get();
    }
    // A freeCount above 0 makes the saved record one with free spins pending; the default is
    // normal play.
    static SpinData record(const std::vector<std::vector<int> >& matrix, int freeCount = 0) {
        SpinData r;
        r.matrix = matrix;
        r.freeCount = freeCount;
        return r;
    }
    // The ids the reels on show hold, reel by reel from the top, read back from their pictures.
    std::vector<std::vector<int> > shown() const {
        // Finds each id by looking the picture's name up in the theme. An empty cell or an unknown
        // picture gives 0, which no symbol of the theme uses, so it cannot pass for a match.
        std::vector<std::vector<int> > grid;
        for (SlotsColumn* reel : m_two->getColumns()) {
            std::vector<int> column;
            for (int row = 0; row < reel->getRows(); ++row) {
                const SlotsItem* cell = reel->getItemAtRow(row);
                const std::string name = cell && cell->getSymbol() ? cell->getSymbol()->getResourceName() : "";
                int id = 0;
                for (const auto& symbol : TwoBoardTheme::get().symbols) {
                    if (symbol.second.imgName == name) id = symbol.first;
                }
                column.push_back(id);
            }
            grid.push_back(column);
        }
        return grid;
    }
    bool landed() const {
        for (SlotsColumn* reel : m_two->getColumns()) {
            if (!reel->isStoped()) return false;
        }
        return true;
    }
    static std::vector<int> rowsOf(const std::vector<SlotsColumn*>& reels) {
        std::vector<int> rows;
        for (SlotsColumn* reel : reels) rows.push_back(reel->getRows());
        return rows;
    }
    // Both conditions matter: the reels have to be visible, and getColumns must return this very
    // set in the same order, as the other helpers read the board through it.
    bool showsSet(const std::vector<SlotsColumn*>& reels) const {
        for (SlotsColumn* reel : reels) {
            if (!reel->isVisible()) return false;
        }
        return m_two->getColumns() == reels;
    }

    eng::RefPtr<TwoBoardMachine> m_two;
};

// The free board is opened only for a saved record that has free spins pending and also fits that
// board. When the two disagree, the saved board is dropped and the machine opens on the normal
// reels. From then on, an answer is accepted only if it has the shape of the board on show.
TEST_F(ClassicMachineFreeBoardTest, TheBoardOnShowIsTheOneAnswersAndTheHistoryMustFit) {
    struct Case {
        const char* name;
        std::vector<SpinData> history;
        bool freeBoard;
        const char* answer;
        bool lands;
        bool historyDropped;
    };
    const std::vector<std::vector<int> > normal = {{1, 2}, {3, 4, 5}, {6, 7, 8}};
    const std::vector<std::vector<int> > free = {{1, 2, 3}, {4, 5, 6}, {7, 8}};
    const Case cases[] = {
        {"normal play, a normal answer", {record(normal)}, false, kNormal, true, false},
        {"normal play, a free-board answer", {record(normal)}, false, kFree, false, false},
        {"free spins pending, a free-board answer", {record(free, 2)}, true, kFree, true, false},
        {"free spins pending, a normal answer", {record(free, 2)}, true, kNormal, false, false},
        {"free spins pending on a normal board", {record(normal, 2)}, false, kNormal, true, true},
        {"normal play saved on the free board", {record(free)}, false, kNormal, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        h.log().clear();
        TwoBoardMachine* machine = openTwo(c.history);
        ASSERT_NE(machine, nullptr);
        EXPECT_EQ(machine->isFreeBoard(), c.freeBoard);
        EXPECT_EQ(rowsOf(machine->getNormalColumns()), (std::vector<int>{2, 3, 3}));
        EXPECT_EQ(rowsOf(machine->getFreeColumns()), (std::vector<int>{3, 3, 2}));
        EXPECT_TRUE(showsSet(c.freeBoard ? machine->getFreeColumns() : machine->getNormalColumns()));
        for (SlotsColumn* reel : c.freeBoard ? machine->getNormalColumns() : machine->getFreeColumns())
            EXPECT_FALSE(reel->isVisible());
        EXPECT_EQ(h.log().count("the saved board does not fit"), c.historyDropped ? 1u : 0u);
        // A dropped history leaves no expected symbols to compare with, so the opening board is
        // read back only when the saved one was used.
        if (!c.historyDropped) {
            EXPECT_EQ(shown(), c.history.back().matrix);
        }

        server.queue(kSpinPath, testnet::Response::json(spinAnswer(999000, spinRecord(c.answer))));
        h.frames(70);  // past a pending free spin's start
        // With free spins pending the machine spins by itself; a tap is needed only in normal
        // play.
        if (!c.freeBoard) h.tap(machine->getBottomBar()->getSpinButton());
        ASSERT_TRUE(answered());
        h.frames(200);
        // A refused answer never lands the reels: they are still rolling when the error dialog is
        // up.
        EXPECT_EQ(landed(), c.lands);
        EXPECT_EQ(h.find<ConnectionErrorDialog>() != nullptr, !c.lands) << h.sceneTree();
        EXPECT_EQ(h.log().count("africa.spin: the answer holds no board of"), c.lands ? 0u : 1u);
        if (c.lands) {
            EXPECT_EQ(shown(), c.freeBoard ? free : normal);
        }
        h.director().replaceScene(eng::Scene::create());
        h.frames(2);
        // Lets go of the old machine before the next case opens its own.
        m_two.reset();
    }
}

// Follows one free spin there and back. The flip in is timed by frames; on the way back, the
// normal reels show the history's last record if it has their shape, otherwise the board that won
// the free spin.
TEST_F(ClassicMachineFreeBoardTest, TheFlipsTurnTheReelSetsOverAtTheirHalvesAndTheWayBackShowsTheHistory) {
    struct Case {
        const char* name;
        std::string history;
        std::vector<std::vector<int> > back;
        size_t logged;
    };
    // The board of the winning spin, with the scatter 12 once on each reel. It is what the normal
    // reels held before the flip in, and so what two of the cases expect to find again.
    const std::vector<std::vector<int> > won = {{12, 2}, {3, 12, 5}, {6, 7, 12}};
    const Case cases[] = {
        {"with the history's record", R"("history":[{"matrix":[[9,9],[9,9,9],[9,9,9]]}],)",
         {{9, 9}, {9, 9, 9}, {9, 9, 9}}, 0},
        {"without a history", "", won, 1},
        {"with a history of the free board", R"("history":[{"matrix":[[9,9,9],[9,9,9],[9,9]]}],)", won, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        h.log().clear();
        TwoBoardMachine* machine = openTwo({});
        ASSERT_NE(machine, nullptr);
        h.frames(2);
        server.queue(kSpinPath,
                     testnet::Response::json(spinAnswer(
                         999000,
                         spinRecord("[[12,2],[3,12,5],[6,7,12]]",
                                    R"("free_count":1,"win_free_count":1,"scatter_choose":[[1,0],[0,1,0],[0,0,1]])"),
                         R"("win_free":true,)")));
        h.tap(machine->getBottomBar()->getSpinButton());
        ASSERT_TRUE(answered());
        for (int n = 0; n < 600 && !machine->getFlipLayer(); ++n) h.frames(1);
        // Searches only inside the flip layer, so that a button of the machine itself is not
        // pressed by mistake; without a layer the result is null and the assertion below reports
        // it.
        ZQButton* start = machine->getFlipLayer() ? h.find<ZQButton>(machine->getFlipLayer()) : nullptr;
        ASSERT_NE(start, nullptr) << h.sceneTree();
        EXPECT_FALSE(machine->isFreeBoard()) << "the banner lies over the normal board";
        // The press starts the flip. The reel sets change places on its 60th frame, hence 59
        // frames without a change and then one more; the next 60 complete the turn.
        h.touchDown(testing_support::Harness::centreOf(start));
        h.frames(59);
        EXPECT_FALSE(machine->isFreeBoard());
        h.frames(1);
        EXPECT_TRUE(machine->isFreeBoard()) << "the flip's half";
        EXPECT_TRUE(showsSet(machine->getFreeColumns()));
        h.frames(60);
        // Read once the turn is complete, then compared with the visible reels, whose 3-3-2 rows
        // each column has to match.
        const std::vector<std::vector<int> > far = machine->getRandomColumns();
        ASSERT_EQ(far.size(), 3u);
        EXPECT_EQ(rowsOf(machine->getColumns()), (std::vector<int>{3, 3, 2}));
        EXPECT_EQ(shown(), far) << "each free reel holds its own column of the far side";
        for (const std::vector<int>& column : far) {
            for (int id : column) EXPECT_TRUE(id >= 1 && id <= 10);
        }

        // The one free spin ends the series.
        server.queue(kSpinPath, testnet::Response::json(spinAnswer(
                                    999500, spinRecord(kFree, R"("total_win":500)"), c.history)));
        ASSERT_TRUE(answered());
        // Ends at the half of the flip back, where the board changes over; the 61 frames after it
        // take in the second half, so the end has been logged before it is counted.
        for (int n = 0; n < 1200 && machine->isFreeBoard(); ++n) h.frames(1);
        EXPECT_FALSE(machine->isFreeBoard()) << h.sceneTree();
        EXPECT_TRUE(showsSet(machine->getNormalColumns()));
        h.frames(61);
        EXPECT_EQ(h.log().count("flip2NormalEnd"), 1u);
        EXPECT_EQ(shown(), c.back);
        // A missing history and one in the free board's 3-3-2 shape are treated alike: one log
        // entry, and the reels stay as they were.
        EXPECT_EQ(h.log().count("the free spins end on no history record of 2-3-3"), c.logged);
        h.director().replaceScene(eng::Scene::create());
        h.frames(2);
        m_two.reset();
    }
}

}  // namespace
