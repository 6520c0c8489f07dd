// Ocean's free spins on the manual clock: the scatters that won them marked, the banner with its one
// number picture whatever the count, the touch's flip into the free look with the free frame and
// background fading in at its half, the free board it turns over, more free spins on the way, and
// the summary and flip back to the board that won them, its scatters marked again. The board frame
// lies under every picture of the board the banners and flips show, as it lies under the cells.
#include <gtest/gtest.h>
#include <json/json.h>

#include <algorithm>
#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "../../lobby_api/LobbyTestSupport.h"
#include "OceanFixture.h"
#include "classic_slots/celebrations/BigWinLayer.h"
#include "classic_slots/records/SpinRecordReader.h"
#include "util/ServerJson.h"
#include "widgets/NumberLabel.h"
#include "widgets/ZQButton.h"

using namespace ocean_test;

namespace {

const eng::Color3B kWhite(255, 255, 255);
// Three scatters, on reel 0 row 0, reel 1 row 1 and reel 2 row 3.
const char* const kScatterBoard = "[[12,2,3,4],[4,12,6,7],[8,9,10,12],[1,2,3,4],[5,6,7,8],[9,10,1,2]]";
const char* const kScatterMarks = "[[1,0,0,0],[0,1,0,0],[0,0,0,1],[0,0,0,0],[0,0,0,0],[0,0,0,0]]";

class OceanFreeSpinTest : public OceanTest {
protected:
    static std::string file(const std::string& name) { return "machines/ocean/" + name + ".json"; }
    static SpinData saved(int freeCount) {
        Json::Value grid;
        EXPECT_TRUE(ServerJson::parse(kBoard, grid));
        SpinData s;
        s.matrix = SpinRecordReader::readGrid(grid);
        s.freeCount = freeCount;
        return s;
    }
    // The sprite showing `frame` in the flip node, or null.
    eng::Sprite* onFlip(const std::string& frame) {
        eng::Layer* flip = m_scene->getFlipLayer();
        return flip ? dynamic_cast<eng::Sprite*>(h.findByResource(frame, flip)) : nullptr;
    }
    // Where the effect layer's sprites showing `frame` stand.
    std::set<std::pair<float, float> > placesOf(const std::string& frame) {
        std::set<std::pair<float, float> > at;
        for (eng::Sprite* s : spritesOf(m_scene->getAnimLayer(), frame))
            at.insert({s->getPosition().x, s->getPosition().y});
        return at;
    }
    // Where the three scatters of kScatterBoard stand.
    std::set<std::pair<float, float> > scatterCells() const {
        std::set<std::pair<float, float> > at;
        for (const auto& [reel, row] : {std::pair<size_t, int>{0, 0}, {1, 1}, {2, 3}}) {
            const eng::Vec2 p = m_scene->cellPosition(reel, row);
            at.insert({p.x, p.y});
        }
        return at;
    }
    // The board frame `frameFile` lies under the board's picture in the flip node, as on the board
    // under its cells: the flip node's child holding it is drawn before the one holding `cellFrame`.
    bool frameUnderBoard(const std::string& frameFile, const std::string& cellFrame) {
        eng::Layer* flip = m_scene->getFlipLayer();
        eng::Node* frame = onFlip(art(frameFile));
        eng::Node* cell = onFlip(cellFrame);
        if (!frame || !cell) return false;
        const auto top = [flip](eng::Node* n) {
            while (n->getParent() != flip) n = n->getParent();
            return n;
        };
        const std::vector<eng::Node*>& drawn = flip->getChildren();
        return std::find(drawn.begin(), drawn.end(), top(frame)) < std::find(drawn.begin(), drawn.end(), top(cell));
    }
    bool spinLocked() const { return !m_scene->getBottomBar()->getSpinButton()->isEnabled(); }
    // The cells a line lifts on the free-spin cells: a cover, a shadow and the lifted picture's.
    int liftedFreeCells() { return spriteCount(m_scene->getAnimLayer(), "ocean_item_bg_free.png") / 3; }
    bool everyCellShown() const {
        for (int reel = 0; reel < 6; ++reel)
            for (int row = 0; row < 4; ++row)
                if (!cellShown(reel, row)) return false;
        return true;
    }
    // Ocean in free spins from a saved record with `left` of them; the first one answered by
    // `answer`, landed, its chain started.
    void firstFreeSpinLanded(int left, const std::string& answer) {
        server.queue(kSpinPath, testnet::Response::json(answer));
        openOn({saved(left)});
        ASSERT_EQ(m_scene->spinState().status, StatusFreeSpin);
        h.frames(60);
        ASSERT_TRUE(h.settle(10.0));
        eng::Audio::getInstance()->clearCalls();
        ASSERT_GE(untilStopped(), 0);
    }
};

TEST_F(OceanFreeSpinTest, FreeSpinsWonMarkTheirScattersThenTheTouchFlipsTheBoardIntoTheFreeLook) {
    openOn({saved(0)});
    spinOn(testing_support::fixture(file("spin_ocean_free")));
    ASSERT_GE(untilStopped(), 0);

    // The three scatters play in copies over their hidden cells, each framed; the bell rings.
    EXPECT_EQ(placesOf("ocean_item_scatter_anim_0.png"), scatterCells());
    EXPECT_EQ(placesOf("ocean_scatter_select_0.png"), scatterCells());
    for (eng::Sprite* s : spritesOf(m_scene->getAnimLayer(), "ocean_scatter_select_0.png")) {
        EXPECT_EQ(s->getZOrder(), 5);
        EXPECT_EQ(s->getBlendFunc().source, eng::kBlendOne);
        EXPECT_EQ(s->getBlendFunc().destination, eng::kBlendOne);
    }
    EXPECT_FALSE(cellShown(0, 0));
    EXPECT_FALSE(cellShown(1, 1));
    EXPECT_FALSE(cellShown(2, 3));
    EXPECT_EQ(played("sound/free_spin_dang.mp3"), 1);

    // 180 frames later the banner over the dimmed board.
    h.frames(179);
    EXPECT_EQ(played(art("sound/ocean_enter_free_spin.mp3")), 0);
    h.frames(1);
    EXPECT_EQ(played(art("sound/ocean_enter_free_spin.mp3")), 1);
    ASSERT_NE(onFlip("ocean_free_awarded.png"), nullptr) << h.sceneTree();
    EXPECT_EQ(onFlip("ocean_free_awarded.png")->getPosition(), eng::Vec2(480, 350));
    ASSERT_NE(onFlip("ocean_free_num.png"), nullptr);
    EXPECT_EQ(onFlip("ocean_free_num.png")->getPosition(), eng::Vec2(480, 480));
    EXPECT_TRUE(frameUnderBoard("frame.png", "ocean_item_bg.png"));
    EXPECT_FALSE(m_scene->getWheelLayer()->isVisible());
    for (eng::Sprite* bg : m_scene->getItemBgs()) EXPECT_EQ(bg->getResourceName(), "ocean_item_bg_free.png");
    EXPECT_TRUE(spinLocked());
    ZQButton* start = h.find<ZQButton>(m_scene->getFlipLayer());
    ASSERT_NE(start, nullptr);
    h.frames(60);

    // The touch: a 120-frame flip, the free frame and background fading in from its half.
    eng::Audio::getInstance()->clearCalls();
    server.queue(kSpinPath, testnet::Response::json(testing_support::fixture(file("spin_ocean_free_spin"))));
    h.tap(start);
    EXPECT_EQ(musicCalls("stopBackgroundMusic", art("sound/ocean_spin.mp3")), 1);
    EXPECT_EQ(played("sound/speed_up.mp3"), 1);
    EXPECT_TRUE(frameUnderBoard("frame.png", "ocean_item_bg.png"));
    h.frames(59);
    EXPECT_EQ(onFlip(art("frame_free.png")), nullptr);
    EXPECT_EQ(m_scene->getFrameFree()->getOpacity(), 0);
    EXPECT_EQ(m_scene->getBgFree()->getOpacity(), 0);
    h.frames(1);
    EXPECT_TRUE(frameUnderBoard("frame_free.png", "ocean_item_bg_free.png")) << "the turned side's frame";
    EXPECT_EQ(onFlip(art("frame.png")), nullptr);
    EXPECT_NE(onFlip("ocean_item_bg_free.png"), nullptr);
    EXPECT_EQ(onFlip("ocean_item_bg.png"), nullptr);
    h.frames(30);
    for (eng::Sprite* fadingIn : {m_scene->getFrameFree(), m_scene->getBgFree()}) {
        EXPECT_GT(fadingIn->getOpacity(), 0);
        EXPECT_LT(fadingIn->getOpacity(), 255);
    }
    EXPECT_LT(m_scene->getFrame()->getOpacity(), 255);
    EXPECT_LT(m_scene->getBg()->getOpacity(), 255);
    h.frames(29);
    EXPECT_FALSE(m_scene->getWheelLayer()->isVisible());
    h.frames(1);

    // The reels take the turned board, seen from its back: reel i shows its column 5 - i.
    const std::vector<std::vector<int> > board = m_scene->getRandomColumns();
    ASSERT_EQ(board.size(), 6u);
    EXPECT_TRUE(m_scene->getWheelLayer()->isVisible());
    EXPECT_EQ(m_scene->getFlipLayer()->getChildrenCount(), 0u);
    for (size_t reel = 0; reel < 6; ++reel) {
        std::vector<std::string> expected;
        for (int id : board[5 - reel]) expected.push_back("ocean_item_" + std::to_string(id) + ".png");
        EXPECT_EQ(reelPictures(static_cast<int>(reel)), expected) << "reel " << reel;
    }
    EXPECT_EQ(m_scene->getFrameFree()->getOpacity(), 255);
    EXPECT_EQ(m_scene->getBgFree()->getOpacity(), 255);
    EXPECT_EQ(m_scene->getFrame()->getOpacity(), 0);
    EXPECT_EQ(m_scene->spinState().status, StatusFreeSpin);
    EXPECT_EQ(m_scene->getBottomBar()->getFreeSpinLabel()->getString(), "2");
    EXPECT_EQ(musicCalls("playBackgroundMusic", art("sound/ocean_free_bg.mp3")), 1);
    EXPECT_TRUE(eng::Audio::getInstance()->calls().back().loop);
    h.frames(60);
    EXPECT_NE(m_scene->getSpinAPI(), nullptr) << "the first free spin a second later";
    ASSERT_TRUE(h.settle(10.0));
    h.frames(600);
}

TEST_F(OceanFreeSpinTest, TheFreeBoardDrawsTheTenOrdinarySymbolsAlone) {
    openOn({saved(0)});
    std::set<int> seen;
    for (int draw = 0; draw < 1000; ++draw) {
        eng::RefPtr<eng::Node> shot(m_scene->createShowFreeSpinSnapShot(kWhite));
        const std::vector<std::vector<int> >& board = m_scene->getRandomColumns();
        ASSERT_EQ(board.size(), 6u);
        for (const std::vector<int>& column : board) {
            ASSERT_EQ(column.size(), 4u);
            for (int id : column) {
                ASSERT_GE(id, 1);
                ASSERT_LE(id, 10);
                seen.insert(id);
            }
        }
    }
    EXPECT_EQ(seen.size(), 10u) << "every one of them comes";
}

// Both award banners show the one number picture, whatever the count the answer grants.
TEST_F(OceanFreeSpinTest, TheBannersShowTheirOneNumberPictureWhateverTheCount) {
    const struct {
        const char* result;
        int freeSpins;  // of the saved record
        int count;
        const char* awarded;
        eng::Vec2 awardedAt;
        eng::Vec2 numberAt;
    } cases[] = {
        {R"("win_free":true,)", 0, 10, "ocean_free_awarded.png", {480, 350}, {480, 480}},
        {R"("win_free":true,)", 0, 20, "ocean_free_awarded.png", {480, 350}, {480, 480}},
        {R"("win_more_free":true,)", 3, 5, "ocean_more_free_awarded.png", {480, 320}, {480, 450}},
        {R"("win_more_free":true,)", 3, 10, "ocean_more_free_awarded.png", {480, 320}, {480, 450}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.result) + " " + std::to_string(c.count));
        const std::string count = std::to_string(c.count);
        const std::string answer =
            answerOf(record(kScatterBoard, std::string(R"("scatter_matrix":)") + kScatterMarks +
                                               R"(,"scatter_choose":)" + kScatterMarks + R"(,"free_count":)" +
                                               count + R"(,"win_free_count":)" + count),
                     c.result);
        server.queue(kSpinPath, testnet::Response::json(answer));
        openOn({saved(c.freeSpins)});
        if (c.freeSpins > 0) {
            h.frames(60);
        } else {
            h.tap(m_scene->getBottomBar()->getSpinButton());
        }
        ASSERT_TRUE(h.settle(10.0));
        ASSERT_GE(until([&] { return onFlip(c.awarded) != nullptr; }, 1500), 0) << h.sceneTree();
        EXPECT_EQ(onFlip(c.awarded)->getPosition(), c.awardedAt);
        ASSERT_NE(onFlip("ocean_free_num.png"), nullptr);
        EXPECT_EQ(onFlip("ocean_free_num.png")->getPosition(), c.numberAt);
        EXPECT_EQ(onFlip("ocean_free_num_" + count + ".png"), nullptr);
        h.frames(400);
    }
}

// More free spins won in free spins: the banner 2 s after the marks, no flip, every cell shown; the
// lines 3 s later, their cells marked as free spins' lines.
TEST_F(OceanFreeSpinTest, MoreFreeSpinsShowTheirBannerOverEveryCellThenTheLines) {
    // A line of 5s over rows 1 of reels 3 to 5, away from the scatters.
    const std::string board = "[[12,2,3,4],[4,12,6,7],[8,9,10,12],[1,5,3,4],[5,5,7,8],[9,5,1,2]]";
    const std::string line = R"("win":300,"total_win":900,"combinations":[{"win":300,"element":5,"lineIndex":3,)"
                             R"("winLine":[1,1,1,1,1,1],"lineChoose":[0,0,0,1,1,1]}])";
    firstFreeSpinLanded(3, answerOf(record(board, std::string(R"("scatter_matrix":)") + kScatterMarks +
                                                      R"(,"scatter_choose":)" + kScatterMarks +
                                                      R"(,"free_count":7,"win_free_count":5,)" + line),
                                    R"("win_more_free":true,)"));
    EXPECT_EQ(placesOf("ocean_scatter_select_0.png"), scatterCells());
    EXPECT_FALSE(cellShown(1, 1));
    h.frames(119);
    EXPECT_EQ(onFlip("ocean_more_free_awarded.png"), nullptr);
    h.frames(1);
    ASSERT_NE(onFlip("ocean_more_free_awarded.png"), nullptr) << h.sceneTree();
    EXPECT_TRUE(frameUnderBoard("frame_free.png", "ocean_item_bg_free.png"));
    EXPECT_TRUE(everyCellShown()) << "the scatters' cells too";
    EXPECT_TRUE(m_scene->getWheelLayer()->isVisible()) << "no flip";
    EXPECT_EQ(played("sound/speed_up.mp3"), 0);
    EXPECT_EQ(m_scene->getBottomBar()->getFreeSpinLabel()->getString(), "7");
    EXPECT_EQ(liftedFreeCells(), 0);

    server.queue(kSpinPath, testnet::Response::json(answerOf(record(kBoard, R"("free_count":6)"))));
    h.frames(179);
    EXPECT_NE(onFlip("ocean_more_free_awarded.png"), nullptr);
    EXPECT_EQ(liftedFreeCells(), 0);
    h.frames(1);
    EXPECT_EQ(onFlip("ocean_more_free_awarded.png"), nullptr);
    EXPECT_EQ(liftedFreeCells(), 3) << "the lines";
    EXPECT_EQ(spriteCount(m_scene->getAnimLayer(), "ocean_x3_anim_0.png"), 3);
    ASSERT_GE(until([this] { return m_scene->getSpinAPI() != nullptr; }, 400), 0) << "the next free spin";
    ASSERT_TRUE(h.settle(10.0));
    h.frames(600);
}

// The last free spin: its lines, the summary counting the total for 2 s, the flip back 4 s on, the
// board that won the free spins back with its scatters marked, and the celebration of the total
// before the spin button opens, when the answer has one.
TEST_F(OceanFreeSpinTest, TheLastFreeSpinSumsUpAndFlipsBackToTheMarkedBoardThatWonThem) {
    const auto last = [](bool celebrates) {
        return lobby_api_test::mutated(file("spin_ocean_free_last"), [celebrates](Json::Value& v) {
            v["result"]["data"][0]["total_win"] = 12345;
            if (celebrates) {
                v["result"]["total_win_type"]["BIG_WIN"] = 6250;
                v["result"]["total_win_type"]["SUPER_WIN"] = 12500;
            }
        });
    };
    for (const bool celebrates : {true, false}) {
        SCOPED_TRACE(celebrates ? "a total of two kinds" : "no total_win_type");
        h.log().clear();
        firstFreeSpinLanded(1, last(celebrates));
        EXPECT_TRUE(h.log().contains("showNormal")) << "the lines once, then the summary";
        EXPECT_EQ(played("sound/summary.mp3"), 1);
        for (eng::Sprite* bg : m_scene->getItemBgs()) EXPECT_EQ(bg->getResourceName(), "ocean_item_bg.png");
        EXPECT_TRUE(frameUnderBoard("frame_free.png", "ocean_item_bg_free.png")) << "still in its free look";
        NumberLabel* total = h.find<NumberLabel>(m_scene->getFlipLayer());
        ASSERT_NE(total, nullptr);
        h.frames(110);
        EXPECT_LT(total->getShownValue(), 12345);
        h.frames(15);
        EXPECT_EQ(total->getString(), "$ 12,345") << "after a 2 s count";

        h.frames(240 - 125 - 1);
        EXPECT_EQ(played("sound/speed_down.mp3"), 0);
        h.frames(1);
        EXPECT_EQ(played("sound/speed_down.mp3"), 1) << "240 frames after the summary";
        EXPECT_NE(h.findByText("$ 12,345", m_scene->getFlipLayer()), nullptr);
        EXPECT_TRUE(frameUnderBoard("frame_free.png", "ocean_item_bg_free.png"));
        h.frames(60);
        EXPECT_TRUE(frameUnderBoard("frame.png", "ocean_item_bg.png")) << "the turned side's frame";
        EXPECT_NE(onFlip("ocean_item_scatter_free_flip_top.png"), nullptr) << "the scatter on reel 0's top row";
        h.frames(59);
        EXPECT_TRUE(spinLocked());
        h.frames(1);

        // The board that won them, its scatters marked again, in normal play.
        EXPECT_EQ(m_scene->spinState().status, StatusNormal);
        EXPECT_EQ(m_scene->getShowType(), ShowTypeSpin);
        EXPECT_EQ(symbolAt(0, 0), "ocean_item_scatter.png");
        EXPECT_EQ(symbolAt(1, 1), "ocean_item_scatter.png");
        EXPECT_EQ(symbolAt(2, 3), "ocean_item_scatter.png");
        EXPECT_EQ(placesOf("ocean_item_scatter_anim_0.png"), scatterCells());
        EXPECT_EQ(placesOf("ocean_scatter_select_0.png"), scatterCells());
        EXPECT_EQ(m_scene->getFrameFree()->getOpacity(), 0);
        EXPECT_EQ(m_scene->getBgFree()->getOpacity(), 0);
        EXPECT_EQ(m_scene->getFrame()->getOpacity(), 255);
        if (!celebrates) {
            EXPECT_EQ(h.find<BigWinLayer>(), nullptr);
            h.frames(1);
            EXPECT_FALSE(spinLocked()) << "at once";
            continue;
        }
        ASSERT_NE(h.find<BigWinLayer>(), nullptr);
        h.frames(8 * 60 - 5);
        EXPECT_TRUE(spinLocked()) << "while the 8 s celebration runs";
        const int opened = until([this] { return !spinLocked(); }, 600);
        ASSERT_GE(opened, 0);
        EXPECT_EQ(h.find<BigWinLayer>(), nullptr) << "as it closes";
    }
}

}  // namespace
