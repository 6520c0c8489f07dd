// The template on boards other than the five machines' uniform ones, each a record and a small
// machine over the template: six reels of 3-4-4-4-4-3 rows, and five reels of which the middle one
// is shown by two wheels of their own place and size. A spin from the fixture lands every cell
// where the board puts it and draws each line through the line's cells; an answer whose column does
// not fit its reel is refused; a record whose wheels do not show each cell once opens no machine.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "BoardFixtures.h"
#include "Files.h"
#include "MachineFixture.h"
#include "classic_slots/template/ClassicMachine.h"
#include "classic_slots/template/ClassicMachineScene.h"
#include "classic_slots/reels/SlotsItem.h"
#include "classic_slots/records/ThemedSlotsAPI.h"
#include "dialog/ConnectionErrorDialog.h"
#include "network/ZQHTTPRequest.h"

namespace {

using testing_support::MachineServer;

enum Shape { kSixReels, kSplitReel, kCellTwice };

SlotsTheme shapeRecord(const Board& board) {
    SlotsTheme t;
    t.gameId = 90;
    t.word = "board";
    t.requestWord = "board";
    t.lines = 30;
    for (int id = 1; id <= 9; ++id) t.symbols[id] = WheelImageData(t.frame("item_" + std::to_string(id)));
    t.board = board;
    return t;
}

const SlotsTheme& record(Shape shape) {
    static const SlotsTheme sixReels = [] {
        Board board;
        for (int reel = 0; reel < 6; ++reel) {
            const int rows = reel == 0 || reel == 5 ? 3 : 4;
            board.reels.push_back(
                {rows, eng::Vec2(105 + 150.0f * static_cast<float>(reel), 360), eng::Size(160, 480)});
        }
        return shapeRecord(board);
    }();
    static const SlotsTheme split = shapeRecord(testing_support::splitReelBoard());
    // Reel 2's middle row on both of its wheels.
    static const SlotsTheme twice = [] {
        Board board = testing_support::splitReelBoard();
        board.wheels[2].rows = 2;
        return shapeRecord(board);
    }();
    return shape == kSixReels ? sixReels : shape == kSplitReel ? split : twice;
}

// A record of one shape, as a machine's record class gives it.
template <int S>
struct ShapeRecord {
    static const SlotsTheme& get() { return record(static_cast<Shape>(S)); }
};
template <int S>
using ShapeAPI = ThemedSlotsAPI<ShapeRecord<S> >;

template <int S>
class ShapeMachine final : public ClassicMachine<ShapeMachine<S>, ShapeAPI<S> > {
public:
    // The machine on no saved state, in a scene of its own; null when it cannot open.
    static eng::Scene* open(const GameInfo& info) { return ShapeMachine::scene(SlotsSceneData(), info); }

private:
    friend class eng::Creation;
    ShapeMachine() = default;
};

struct Cell {
    int reel;
    int row;
};

struct Case {
    const char* name;
    Shape shape;
    eng::Scene* (*open)(const GameInfo&);
    const char* answer;
    // Each line's lifted cells, by the fixture's lines.
    std::vector<std::vector<Cell> > lines;
    // The fixture's board with one column a row short or long for its reel.
    const char* misfit;
    // A cell's width: the step between neighbouring reels, the wheels' windows being wider.
    float cellWidth;
};

void PrintTo(const Case& c, std::ostream* out) {
    *out << c.name;
}

const std::vector<Case>& cases() {
    static const std::vector<Case> all = {
        {"six reels of 3-4-4-4-4-3 rows",
         kSixReels,
         &ShapeMachine<kSixReels>::open,
         "spin_board_six_reels",
         // The second line's row 3 on reel 0, which has three rows, is left out.
         {{{1, 3}, {2, 2}, {3, 1}, {4, 0}, {5, 2}}, {{1, 0}, {2, 3}, {3, 3}}},
         "[[1,2,3],[4,5,6],[8,9,1,2],[3,4,5,6],[7,8,9,1],[2,3,4]]",
         150},
        {"reel 2 on two wheels",
         kSplitReel,
         &ShapeMachine<kSplitReel>::open,
         "spin_board_split_reel",
         {{{0, 0}, {1, 0}, {2, 0}, {3, 0}}, {{1, 1}, {2, 2}, {3, 1}, {4, 2}}},
         "[[1,2,3],[4,5,6],[7,8,9,1],[1,2,3],[4,5,6]]",
         169},
    };
    return all;
}

// Where the board puts a cell, read off the record's wheels: the wheel's rows stacked from its top.
struct Placed {
    eng::Vec2 at;
    eng::Size size;
};
Placed placeOf(const Board& board, float cellWidth, int reel, int row) {
    std::vector<Board::Wheel> wheels = board.wheels;
    if (wheels.empty()) {
        for (int r = 0; r < board.reelCount(); ++r) {
            const Board::Reel& shown = board.reels[static_cast<size_t>(r)];
            wheels.push_back({r, 0, shown.rows, shown.position, shown.size});
        }
    }
    for (const Board::Wheel& w : wheels) {
        if (w.reel != reel || row < w.firstRow || row >= w.firstRow + w.rows) continue;
        const float height = w.size.height / static_cast<float>(w.rows);
        const float top = w.position.y + w.size.height / 2;
        return {eng::Vec2(w.position.x, top - height * (static_cast<float>(row - w.firstRow) + 0.5f)),
                eng::Size(cellWidth, height)};
    }
    ADD_FAILURE() << "no wheel shows reel " << reel << " row " << row;
    return {};
}

bool near(const eng::Vec2& a, const eng::Vec2& b) {
    return std::fabs(a.x - b.x) < 0.01f && std::fabs(a.y - b.y) < 0.01f;
}

std::string where(const eng::Vec2& p) {
    return "(" + std::to_string(p.x) + ", " + std::to_string(p.y) + ")";
}

class BoardShapeTest : public testing_support::MachineFixture, public ::testing::WithParamInterface<Case> {
protected:
    BoardShapeTest() : m_theme(record(GetParam().shape)) {
        m_info.gameId = m_theme.gameId;
        m_info.name = m_theme.word;
        m_info.gameUrl = server.url("") + MachineServer::machineRoot(m_theme.word);
        server.serve(spinPath(), testnet::Response::json(R"({"status":"error"})"));
    }

    std::string spinPath() const { return MachineServer::spinPath(m_theme.word, m_theme.requestWord); }

    ClassicMachineScene* open() {
        eng::Scene* scene = GetParam().open(m_info);
        EXPECT_NE(scene, nullptr);
        if (!scene) return nullptr;
        h.run(scene);
        h.frames(10);
        m_scene = h.find<ClassicMachineScene>();
        return m_scene.get();
    }
    // Frames until `done` holds, the answer taken in real time on the way; false when it never did.
    bool until(const std::function<bool()>& done) {
        for (int n = 0; n < 1800 && !done(); ++n) {
            h.frames(1);
            if (ZQHTTPRequest::transfersInFlight() > 0 && !h.settle(10.0)) return false;
        }
        return done();
    }
    // The line highlight's dark covers on the effect layer, one on each lifted cell (their shadows
    // are half see-through, their pictures in holders).
    std::vector<eng::Sprite*> covers() const {
        std::vector<eng::Sprite*> out;
        for (eng::Node* child : m_scene->getAnimLayer()->getChildren()) {
            auto* sprite = dynamic_cast<eng::Sprite*>(child);
            if (sprite && sprite->getColor() == eng::Color3B(0, 0, 0) && sprite->getOpacity() == 255)
                out.push_back(sprite);
        }
        return out;
    }

    const SlotsTheme& m_theme;
    GameInfo m_info;
    eng::RefPtr<ClassicMachineScene> m_scene;
};

TEST_P(BoardShapeTest, ASpinLandsEveryCellWhereTheBoardPutsItAndDrawsTheLinesThroughTheirCells) {
    const Board& board = m_theme.board;
    server.queue(spinPath(), "machines/board/" + std::string(GetParam().answer) + ".json");
    ASSERT_NE(open(), nullptr) << h.sceneTree();
    ASSERT_EQ(m_scene->getColumns().size(), static_cast<size_t>(board.wheelCount()));
    h.tap(m_scene->getBottomBar()->getSpinButton());
    // Until the chain has reached the lines and lifts the first one's cells.
    ASSERT_TRUE(until([this] { return !covers().empty(); })) << h.sceneTree();
    EXPECT_EQ(h.find<ConnectionErrorDialog>(), nullptr) << "the answer fits the board";
    ASSERT_EQ(m_scene->spinState().records.size(), 1u);
    const std::vector<std::vector<int> >& matrix = m_scene->spinState().records[0].matrix;
    for (SlotsColumn* wheel : m_scene->getColumns()) EXPECT_TRUE(wheel->isStoped());

    // Every cell of the answer on the wheel that shows it, at its place; nothing else on the wheels.
    int shown = 0;
    for (SlotsColumn* wheel : m_scene->getColumns()) shown += wheel->getRows();
    EXPECT_EQ(shown, board.cellCount());
    for (int reel = 0; reel < board.reelCount(); ++reel) {
        for (int row = 0; row < board.rows(reel); ++row) {
            SCOPED_TRACE("reel " + std::to_string(reel) + ", row " + std::to_string(row));
            const eng::Vec2 at = placeOf(board, GetParam().cellWidth, reel, row).at;
            EXPECT_TRUE(near(m_scene->cellPosition(static_cast<size_t>(reel), row), at))
                << where(m_scene->cellPosition(static_cast<size_t>(reel), row)) << " for " << where(at);
            std::vector<std::string> there;
            for (SlotsColumn* wheel : m_scene->getColumns()) {
                for (int r = 0; r < wheel->getRows(); ++r) {
                    SlotsItem* item = wheel->getItemAtRow(r);
                    if (near(item->getParent()->convertToWorldSpace(item->getPosition()), at))
                        there.push_back(item->getSymbol()->getResourceName());
                }
            }
            ASSERT_EQ(there.size(), 1u);
            EXPECT_EQ(there[0], m_theme.frame("item_" + std::to_string(matrix[reel][row])));
        }
    }
    // A cell background behind each cell, the cell's size.
    ASSERT_EQ(m_scene->getItemBgs().size(), static_cast<size_t>(board.cellCount()));
    size_t bg = 0;
    for (int w = 0; w < board.wheelCount(); ++w) {
        const Board::Wheel wheel = board.wheel(w);
        for (int row = wheel.firstRow + wheel.rows - 1; row >= wheel.firstRow; --row, ++bg) {
            const Placed cell = placeOf(board, GetParam().cellWidth, wheel.reel, row);
            EXPECT_TRUE(near(m_scene->getItemBgs()[bg]->getPosition(), cell.at)) << "cell background " << bg;
            EXPECT_EQ(m_scene->getItemBgs()[bg]->getContentSize(), cell.size) << "cell background " << bg;
        }
    }

    // Each line lifts its cells, the cell's size, and hides their symbols on the wheels.
    for (size_t line = 0; line < GetParam().lines.size(); ++line) {
        SCOPED_TRACE("line " + std::to_string(line));
        m_scene->animLine(line);
        const std::vector<eng::Sprite*> lifted = covers();
        const std::vector<Cell>& cells = GetParam().lines[line];
        ASSERT_EQ(lifted.size(), cells.size());
        for (size_t i = 0; i < cells.size(); ++i) {
            const Placed cell = placeOf(board, GetParam().cellWidth, cells[i].reel, cells[i].row);
            EXPECT_TRUE(near(lifted[i]->getPosition(), cell.at))
                << "cell " << i << " at " << where(lifted[i]->getPosition()) << ", not " << where(cell.at);
            EXPECT_EQ(lifted[i]->getContentSize(), cell.size) << "cell " << i;
        }
        int hidden = 0;
        for (SlotsColumn* wheel : m_scene->getColumns()) {
            for (int r = 0; r < wheel->getRows(); ++r)
                hidden += wheel->getItemAtRow(r)->getSymbol()->isVisible() ? 0 : 1;
        }
        EXPECT_EQ(hidden, static_cast<int>(cells.size()));
    }
}

TEST_P(BoardShapeTest, AnAnswerWhoseColumnDoesNotFitItsReelIsRefused) {
    server.queue(spinPath(),
                 testnet::Response::json(
                     R"({"status":"ok","result":{"account":{"credits":999250},"data":[{"win":0,"matrix":)" +
                     std::string(GetParam().misfit) + "}]}}"));
    ASSERT_NE(open(), nullptr) << h.sceneTree();
    h.tap(m_scene->getBottomBar()->getSpinButton());
    ASSERT_TRUE(until([this] { return h.find<ConnectionErrorDialog>() != nullptr; })) << h.sceneTree();
    EXPECT_TRUE(m_scene->spinState().records.empty());
    EXPECT_EQ(h.log().count("board.spin: the answer holds no board of " + m_theme.board.describe()), 1u);
    EXPECT_EQ(server.requestsTo(spinPath()).size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Shapes, BoardShapeTest, ::testing::ValuesIn(cases()),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             return std::string(info.param.shape == kSixReels ? "SixReels" : "SplitReel");
                         });

TEST(BoardShapeRecordTest, ARecordWhoseWheelsDoNotShowEachCellOnceOpensNoMachine) {
    testing_support::Harness h;
    GameInfo info;
    info.gameId = 90;
    info.name = "board";
    EXPECT_EQ(ShapeMachine<kCellTwice>::open(info), nullptr);
    EXPECT_EQ(h.log().count("board: the board's wheels do not show each of its cells once"), 1u);
}

}  // namespace
