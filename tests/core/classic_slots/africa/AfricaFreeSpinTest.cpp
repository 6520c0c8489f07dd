// Africa's free spins on the manual clock: the banner of free spins won and the card flip into them,
// the random board the flip turns over, more free spins won on the way, and the summary and flip
// back to the spin that won them, with the total's celebration.
#include <gtest/gtest.h>
#include <json/json.h>

#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "AfricaFixture.h"
#include "classic_slots/celebrations/BigWinLayer.h"
#include "dialog/ConnectionErrorDialog.h"
#include "scene/actions/OrbitCamera.h"
#include "widgets/NumberLabel.h"

using namespace africa_test;

namespace {

const eng::Color3B kWhite(255, 255, 255);

class AfricaFreeSpinTest : public AfricaTest {
protected:
    int until(const std::function<bool()>& done, int limit = 1200) {
        for (int n = 0; n < limit; ++n) {
            if (done()) return n;
            h.frames(1);
        }
        return -1;
    }
    // The sprite showing `frame` in the flip node, or null.
    eng::Sprite* onFlip(const std::string& frame) {
        eng::Layer* flip = m_scene->getFlipLayer();
        return flip ? dynamic_cast<eng::Sprite*>(h.findByResource(frame, flip)) : nullptr;
    }
    // The symbol sprites of the flip node's snapshot at a cell of the board (not its cell backgrounds).
    std::vector<eng::Sprite*> snapshotAt(int reel, int row) {
        std::vector<eng::Sprite*> out;
        const eng::Vec2 p = m_scene->getColumns()[static_cast<size_t>(reel)]->getItemPosition(row);
        for (eng::Sprite* s : h.findAll<eng::Sprite>(m_scene->getFlipLayer())) {
            const std::string& name = s->getResourceName();
            if (s->getPosition() == p && name.find("item_bg") == std::string::npos && name != "frame.png")
                out.push_back(s);
        }
        return out;
    }
    std::string picture(int id) const { return m_scene->theme().symbolMap(false).at(id).imgName; }
    bool spinLocked() const { return !m_scene->getBottomBar()->getSpinButton()->isEnabled(); }
    // The cells a line lifts on the free-spin cells.
    int liftedFreeCells() { return spriteCount(m_scene->getAnimLayer(), "africa_item_bg_free.png") / 3; }

    // The answer in `name`, with `member` of its result taken out.
    static std::string without(const std::string& name, const std::string& member) {
        Json::Value root;
        Json::Reader().parse(testing_support::fixture(file(name)), root);
        root["result"].removeMember(member);
        return Json::FastWriter().write(root);
    }
    // The answer in `name`, its first record's "total_win" replaced.
    static std::string withTotal(const std::string& name, std::int64_t total) {
        Json::Value root;
        Json::Reader().parse(testing_support::fixture(file(name)), root);
        root["result"]["data"][0]["total_win"] = Json::Int64(total);
        return Json::FastWriter().write(root);
    }

    // Africa opened on a saved state with free spins left; the first free spin is answered by
    // `first` and has landed.
    // What is seen as the machine opens, before its first free spin.
    std::function<void()> opened = [] {};
    void firstFreeSpinLanded(const std::string& first) {
        server.queue(kSpinPath, testnet::Response::json(first));
        openOn(history("history_africa_free"));
        ASSERT_EQ(m_scene->spinState().status, StatusFreeSpin);
        opened();
        h.frames(60);
        ASSERT_TRUE(answered());
        eng::Audio::getInstance()->clearCalls();
        ASSERT_GE(untilLanded(), 0);
    }
};

TEST_F(AfricaFreeSpinTest, FreeSpinsWonShowTheBannerThenTheTouchFlipsTheBoardIntoFreeSpins) {
    openEmpty();
    answer("spin_africa_free");
    tapSpin();
    ASSERT_TRUE(answered());
    ASSERT_GE(untilLanded(), 0);
    const std::int64_t credits = dc()->getCoin(), experience = dc()->experience;

    // The three scatters play and are framed; the bell rings.
    EXPECT_EQ(spriteCount(m_scene->getAnimLayer(), "africa_item_scatter_anim_0.png"), 3);
    std::set<std::pair<float, float> > framed;
    for (eng::Sprite* s : h.findAll<eng::Sprite>(m_scene->getAnimLayer())) {
        if (s->getResourceName() != "africa_scatter_select_0.png") continue;
        EXPECT_EQ(s->getBlendFunc().source, eng::kBlendOne);
        EXPECT_EQ(s->getBlendFunc().destination, eng::kBlendOne);
        framed.insert({s->getPosition().x, s->getPosition().y});
    }
    const std::set<std::pair<float, float> > cells = {
        {142, 360}, {480, 514}, {818, 206}};  // (0,1), (2,0), (4,2)
    EXPECT_EQ(framed, cells);
    EXPECT_EQ(played("sound/free_spin_dang.mp3"), 1);

    // 180 frames later the banner over the dimmed board.
    h.frames(179);
    EXPECT_EQ(played(art("sound/africa_enter_free_spin.mp3")), 0);
    h.frames(1);
    EXPECT_EQ(played(art("sound/africa_enter_free_spin.mp3")), 1);
    ASSERT_NE(onFlip("africa_free_awarded.png"), nullptr) << h.sceneTree();
    EXPECT_EQ(onFlip("africa_free_awarded.png")->getPosition(), eng::Vec2(480, 350));
    ASSERT_NE(onFlip("africa_free_num_10.png"), nullptr);
    EXPECT_EQ(onFlip("africa_free_num_10.png")->getPosition(), eng::Vec2(480, 480));
    ZQButton* start = h.find<ZQButton>(m_scene->getFlipLayer());
    ASSERT_NE(start, nullptr);
    EXPECT_NE(h.findByResource("ui/touch_to_start.png", start), nullptr);
    EXPECT_EQ(start->getPosition(), eng::Vec2(480, 220));
    EXPECT_FALSE(m_scene->getWheelLayer()->isVisible());
    for (eng::Sprite* bg : m_scene->getItemBgs()) EXPECT_EQ(bg->getResourceName(), "africa_item_bg_free.png");
    EXPECT_TRUE(spinLocked());
    h.frames(300);
    EXPECT_TRUE(spinLocked()) << "the banner waits for the touch";
    EXPECT_EQ(m_scene->getSpinAPI(), nullptr) << "no spin yet";

    // The touch: a 120-frame flip.
    eng::Audio::getInstance()->clearCalls();
    answer("spin_africa_free_spin");
    const eng::Vec2 at = Harness::centreOf(start);
    h.touchDown(at);
    h.touchDown(at, 1);  // a second finger in the same frame
    EXPECT_EQ(musicCalls("stopBackgroundMusic", art("sound/africa_spin.mp3")), 1);
    EXPECT_EQ(played("sound/speed_up.mp3"), 1) << "one flip";
    h.touchUp(at);
    h.touchUp(at, 1);
    EXPECT_EQ(h.find<ZQButton>(m_scene->getFlipLayer()), nullptr) << "the banner is gone";
    h.frames(59);
    EXPECT_EQ(m_scene->getItemMap().at(5).imgName, "africa_item_5.png");
    EXPECT_EQ(m_scene->getBgFree()->getOpacity(), 0);
    h.frames(1);
    for (int id = 5; id <= 8; ++id)
        EXPECT_EQ(m_scene->getItemMap().at(id).imgName, "africa_item_" + std::to_string(id) + "_free.png");
    // The turned snapshot: column c of the random board at reel c, every cell mirrored.
    const std::vector<std::vector<int> > board = m_scene->getRandomColumns();
    ASSERT_EQ(board.size(), 5u);
    for (int c = 0; c < 5; ++c) {
        for (int r = 0; r < 3; ++r) {
            const std::vector<eng::Sprite*> drawn = snapshotAt(c, r);
            ASSERT_EQ(drawn.size(), 1u) << c << "," << r;
            EXPECT_EQ(drawn[0]->getResourceName(),
                      m_scene->theme()
                          .symbolMap(true)
                          .at(board[static_cast<size_t>(c)][static_cast<size_t>(r)])
                          .imgName);
            EXPECT_EQ(drawn[0]->getScaleX(), -1);
        }
    }
    h.frames(30);
    EXPECT_GT(m_scene->getBgFree()->getOpacity(), 0);
    EXPECT_LT(m_scene->getBgFree()->getOpacity(), 255);
    EXPECT_LT(m_scene->getBg()->getOpacity(), 255);
    h.frames(29);
    EXPECT_FALSE(m_scene->getWheelLayer()->isVisible());
    h.frames(1);

    // Seen from its back the snapshot shows reel i's cells at reel 4 - i: the reels take them so,
    // with the free pictures.
    int turned = 0;
    for (const std::vector<int>& column : board)
        for (int id : column) turned += id >= 5 && id <= 8;
    EXPECT_GT(turned, 0) << "the seeded board holds pictures that turn";
    EXPECT_TRUE(m_scene->getWheelLayer()->isVisible());
    EXPECT_EQ(m_scene->getFlipLayer()->getChildrenCount(), 0u);
    for (int i = 0; i < 5; ++i) {
        for (int r = 0; r < 3; ++r)
            EXPECT_EQ(symbolAt(i, r), m_scene->theme()
                                          .symbolMap(true)
                                          .at(board[static_cast<size_t>(4 - i)][static_cast<size_t>(r)])
                                          .imgName);
    }
    EXPECT_EQ(m_scene->spinState().status, StatusFreeSpin);
    EXPECT_EQ(m_scene->getShowType(), ShowTypeFreeSpin);
    EXPECT_EQ(m_scene->getBottomBar()->getFreeSpinLabel()->getString(), "10");
    EXPECT_EQ(m_scene->getBgFree()->getOpacity(), 255);
    EXPECT_EQ(musicCalls("playBackgroundMusic", art("sound/africa_free_bg.mp3")), 1);
    EXPECT_TRUE(eng::Audio::getInstance()->calls().back().loop);

    // A second later the first free spin, free of charge.
    h.frames(59);
    EXPECT_EQ(m_scene->getSpinAPI(), nullptr);
    h.frames(1);
    EXPECT_NE(m_scene->getSpinAPI(), nullptr);
    EXPECT_EQ(m_scene->getBottomBar()->getFreeSpinLabel()->getString(), "9");
    EXPECT_EQ(dc()->getCoin(), credits);
    EXPECT_EQ(dc()->experience, experience);
    ASSERT_TRUE(answered());
}

TEST_F(AfricaFreeSpinTest, TheRandomFreeSpinBoardHoldsOrdinarySymbolsAndTheWildOnly) {
    openEmpty();
    std::set<int> seen;
    for (int draw = 0; draw < 1000; ++draw) {
        eng::RefPtr<eng::Node> shot(m_scene->createShowFreeSpinSnapShot(kWhite));
        const std::vector<std::vector<int> >& board = m_scene->getRandomColumns();
        ASSERT_EQ(board.size(), 5u);
        for (const std::vector<int>& column : board) {
            ASSERT_EQ(column.size(), 3u);
            for (int id : column) {
                ASSERT_GE(id, 1);
                ASSERT_LE(id, 10);
                seen.insert(id);
            }
        }
    }
    EXPECT_EQ(seen.size(), 10u) << "every one of them comes";
}

TEST_F(AfricaFreeSpinTest, TheFreeSpinSnapshotDrawsHigherPrioritiesOverTheCellsAround) {
    // A machine whose random board could draw the scatter: it lies a z-order over the others,
    // drawn with its flip picture on the top and bottom rows.
    openEmpty();
    eng::RefPtr<eng::Node> shot(m_scene->createShowFreeSpinSnapShot(kWhite));
    int symbols = 0, cellBgs = 0, grid = 0;
    for (eng::Sprite* s : h.findAll<eng::Sprite>(shot.get())) {
        const std::string& name = s->getResourceName();
        if (name == "africa_item_bg_free.png") {
            (s->getScaleX() < 0 ? cellBgs : grid) += 1;
        } else {
            ++symbols;
            EXPECT_EQ(s->getZOrder(), 1) << name << ": priority 0 plus one";
            EXPECT_EQ(s->getScaleX(), -1);
        }
    }
    EXPECT_EQ(symbols, 15);
    EXPECT_EQ(cellBgs, 15);
    EXPECT_EQ(grid, 15);
}

TEST_F(AfricaFreeSpinTest, MoreFreeSpinsShowTheirBannerWithoutAFlipThenTheLinesAndTheNextSpin) {
    firstFreeSpinLanded(testing_support::fixture(file("spin_africa_free_more")));
    EXPECT_EQ(m_scene->spinState().freeSpinsLeft, 13);
    eng::Audio::getInstance()->clearCalls();
    EXPECT_EQ(h.find<BigWinLayer>(), nullptr) << "never a celebration in free spins";
    h.frames(119);
    EXPECT_EQ(onFlip("africa_more_free_awarded.png"), nullptr);
    h.frames(1);
    ASSERT_NE(onFlip("africa_more_free_awarded.png"), nullptr) << h.sceneTree();
    EXPECT_EQ(onFlip("africa_more_free_awarded.png")->getPosition(), eng::Vec2(480, 320));
    ASSERT_NE(onFlip("africa_free_num_5.png"), nullptr);
    EXPECT_EQ(onFlip("africa_free_num_5.png")->getPosition(), eng::Vec2(480, 450));
    EXPECT_EQ(m_scene->getBottomBar()->getFreeSpinLabel()->getString(), "13");
    EXPECT_TRUE(m_scene->getWheelLayer()->isVisible()) << "no flip";
    EXPECT_EQ(played("sound/speed_up.mp3"), 0);
    EXPECT_EQ(liftedFreeCells(), 0);
    EXPECT_EQ(h.find<BigWinLayer>(), nullptr);

    server.queue(kSpinPath, file("spin_africa_free_spin"));
    h.frames(179);
    EXPECT_NE(onFlip("africa_more_free_awarded.png"), nullptr);
    EXPECT_EQ(liftedFreeCells(), 0);
    h.frames(1);
    EXPECT_EQ(onFlip("africa_more_free_awarded.png"), nullptr);
    EXPECT_EQ(liftedFreeCells(), 3) << "the lines";
    EXPECT_EQ(h.find<BigWinLayer>(), nullptr);
    EXPECT_EQ(m_scene->getBottomBar()->getWinLabel()->getValue(), 6300) << "the running total";
    h.frames(119);
    EXPECT_EQ(m_scene->getSpinAPI(), nullptr);
    h.frames(1);
    EXPECT_NE(m_scene->getSpinAPI(), nullptr) << "the next free spin";
    EXPECT_EQ(m_scene->getBottomBar()->getFreeSpinLabel()->getString(), "12");
    ASSERT_TRUE(answered());
}

TEST_F(AfricaFreeSpinTest, TheLastFreeSpinSumsUpAndFlipsBackToTheSpinThatWonThem) {
    struct Case {
        const char* name;
        std::string answer;
        bool celebrates;
        bool trigger;  // the board comes back to the trigger; else the last free spin stays
        std::int64_t total = 12345;
        const char* totalText = "$ 12,345";
    };
    const Case cases[] = {
        {"the total of two kinds", testing_support::fixture(file("spin_africa_free_last")), true, true},
        {"no total_win_type", without("spin_africa_free_last", "total_win_type"), false, true},
        {"no history", without("spin_africa_free_last", "history"), true, false},
        {"a total past 32 bits", withTotal("spin_africa_free_last", 2147483649LL), true, true, 2147483649LL,
         "$ 2,147,483,649"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        h.log().clear();
        firstFreeSpinLanded(c.answer);
        // The lines once, then the summary in the same frame.
        EXPECT_TRUE(h.log().contains("showNormal"));
        EXPECT_EQ(m_scene->spinState().status, 4);
        EXPECT_FALSE(m_scene->getBottomBar()->getFreeSpinButton()->isEnabled());
        EXPECT_EQ(played("sound/summary.mp3"), 1);
        EXPECT_NE(h.findByResource("ui/credits_won.png", m_scene->getFlipLayer()), nullptr);
        NumberLabel* total = h.find<NumberLabel>(m_scene->getFlipLayer());
        ASSERT_NE(total, nullptr);
        h.frames(110);
        EXPECT_LT(total->getShownValue(), c.total);
        h.frames(15);
        EXPECT_EQ(total->getString(), c.totalText) << "after a 2 s count";
        EXPECT_EQ(liftedFreeCells(), 0);

        h.frames(240 - 125 - 1);
        EXPECT_EQ(played("sound/speed_down.mp3"), 0);
        h.frames(1);
        EXPECT_EQ(played("sound/speed_down.mp3"), 1);
        EXPECT_NE(h.findByText(c.totalText, m_scene->getFlipLayer()), nullptr);
        h.frames(59);
        EXPECT_EQ(m_scene->getItemMap().at(6).imgName, "africa_item_6_free.png");
        h.frames(1);
        // At the half the normal pictures, on the reels and in the turned snapshot.
        for (int id = 5; id <= 8; ++id) EXPECT_EQ(m_scene->getItemMap().at(id).imgName, picture(id));
        if (c.trigger) {
            // The trigger's 6 on reel 0, row 2 is drawn at reel 4: seen from the back, at reel 0.
            const std::vector<eng::Sprite*> six = snapshotAt(4, 2);
            ASSERT_EQ(six.size(), 1u);
            EXPECT_EQ(six[0]->getResourceName(), "africa_item_6.png");
            ASSERT_EQ(snapshotAt(4, 1).size(), 1u);
            EXPECT_EQ(snapshotAt(4, 1)[0]->getResourceName(), "africa_item_scatter.png");
            ASSERT_EQ(snapshotAt(2, 0).size(), 1u);
            EXPECT_EQ(snapshotAt(2, 0)[0]->getResourceName(), "africa_item_scatter_free_flip_top.png");
        } else {
            const std::vector<eng::Sprite*> six = snapshotAt(4, 1);
            ASSERT_EQ(six.size(), 1u) << "the last free spin's 6 on reel 0, row 1";
            EXPECT_EQ(six[0]->getResourceName(), "africa_item_6.png");
        }
        h.frames(59);
        EXPECT_TRUE(spinLocked());
        h.frames(1);

        // The end: the board that won the free spins, back in normal play.
        EXPECT_EQ(m_scene->spinState().status, StatusNormal);
        EXPECT_EQ(m_scene->getShowType(), ShowTypeSpin);
        EXPECT_EQ(m_scene->getBgFree()->getOpacity(), 0);
        if (c.trigger) {
            EXPECT_EQ(symbolAt(0, 2), "africa_item_6.png");
            EXPECT_EQ(symbolAt(0, 1), "africa_item_scatter.png");
            EXPECT_EQ(symbolAt(2, 0), "africa_item_scatter.png");
            EXPECT_EQ(spriteCount(m_scene->getAnimLayer(), "africa_scatter_select_0.png"), 3);
            EXPECT_EQ(spriteCount(m_scene->getAnimLayer(), "africa_item_scatter_anim_0.png"), 3);
        } else {
            EXPECT_EQ(symbolAt(0, 1), "africa_item_6.png");
            EXPECT_EQ(spriteCount(m_scene->getAnimLayer(), "africa_scatter_select_0.png"), 0);
        }
        EXPECT_EQ(h.find<ConnectionErrorDialog>(), nullptr);
        if (!c.celebrates) {
            EXPECT_EQ(h.find<BigWinLayer>(), nullptr);
            h.frames(1);
            EXPECT_FALSE(spinLocked()) << "at once";
            continue;
        }
        ASSERT_NE(h.find<BigWinLayer>(), nullptr);
        if (!c.trigger) continue;  // the celebration is the same; once is enough
        h.frames(8 * 60 - 5);
        EXPECT_TRUE(spinLocked()) << "while the 8 s celebration runs";
        // The count to the last amount, a hold and the way out.
        ASSERT_GE(until([this] { return !spinLocked(); }, 600), 0);
        EXPECT_EQ(h.find<BigWinLayer>(), nullptr);
    }
}

TEST_F(AfricaFreeSpinTest, OpenedWithFreeSpinsLeftTheFreePicturesShowOnTheReelsAndInTheLines) {
    opened = [this] {
        // The saved board: [[5,6,7],[8,5,6],...].
        EXPECT_EQ(symbolAt(0, 0), "africa_item_5_free.png");
        EXPECT_EQ(symbolAt(0, 1), "africa_item_6_free.png");
        EXPECT_EQ(symbolAt(1, 0), "africa_item_8_free.png");
        EXPECT_EQ(symbolAt(0, 2), "africa_item_7_free.png");
        EXPECT_EQ(m_scene->getBgFree()->getOpacity(), 255);
    };
    firstFreeSpinLanded(testing_support::fixture(file("spin_africa_free_spin")));
    EXPECT_EQ(symbolAt(1, 0), "africa_item_6_free.png") << "the first free spin's board";
    // The line of three 6s lifts their free pictures.
    EXPECT_EQ(liftedFreeCells(), 3);
    EXPECT_EQ(spriteCount(m_scene->getAnimLayer(), "africa_item_6_free.png"), 3);
    EXPECT_EQ(spriteCount(m_scene->getAnimLayer(), "africa_item_6.png"), 0);
}

}  // namespace
