// What Japan changes on the template: its 3-4-5-4-3 board with the petals over it, the reels told to
// stop a tenth after each landing with plain stop sounds and a landing scatter played once, every
// winning cell lifted whole with its symbol animating over a plain copy, the flips into and out of
// free spins over its grid, and its pay table in the panel.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "JapanFixture.h"
#include "base/Random.h"
#include "classic_slots/celebrations/KindWinLayer.h"
#include "ui/Particles.h"
#include "widgets/ZQButton.h"

using namespace japan_test;

namespace {

class JapanSlotsSceneTest : public JapanTest {
protected:
    // The sprite showing `frame` under `root` whose centre is nearest `at` within a pixel, or null.
    eng::Sprite* spriteAt(eng::Node* root, const std::string& frame, const eng::Vec2& at) {
        for (eng::Sprite* s : spritesOf(root, frame)) {
            const eng::Vec2 p =
                s->convertToWorldSpace(eng::Vec2(s->getContentSize().width / 2, s->getContentSize().height / 2));
            if (std::fabs(p.x - at.x) < 1.0f && std::fabs(p.y - at.y) < 1.0f) return s;
        }
        return nullptr;
    }
    eng::Sprite* flipPicture(const std::string& frame) {
        if (!m_scene->getFlipLayer()) return nullptr;
        const std::vector<eng::Sprite*> found = spritesOf(m_scene->getFlipLayer(), frame);
        return found.empty() ? nullptr : found.front();
    }
};

TEST_F(JapanSlotsSceneTest, ItsBoardStandsOnItsFiveReelsUnderThePetals) {
    openOn(historyRecords("machines/japan/history_japan_ok.json"));
    const std::vector<int> rows = {3, 4, 5, 4, 3};
    ASSERT_EQ(m_scene->getColumns().size(), 5u);
    for (size_t reel = 0; reel < 5; ++reel) {
        SCOPED_TRACE(reel);
        SlotsColumn* column = m_scene->getColumns()[reel];
        EXPECT_EQ(column->getPosition(), eng::Vec2(125 + 177 * static_cast<float>(reel), 360));
    }
    // Each cell background 5 px above its cell, bottom row first, reel by reel.
    const std::vector<eng::Sprite*>& backgrounds = m_scene->getItemBgs();
    ASSERT_EQ(backgrounds.size(), 19u);
    EXPECT_EQ(backgrounds[0]->getPosition(), eng::Vec2(125, 265));
    EXPECT_EQ(backgrounds[3 + 4 + 4]->getPosition(), eng::Vec2(479, 565)) << "reel 2's top row";
    EXPECT_EQ(symbolAt(2, 4), "japan_item_4.png") << "the history's board";

    eng::Particles* petals = m_scene->getPetals();
    ASSERT_NE(petals, nullptr);
    // Over the board, its effects, the pay table and the bottom bar: the scene's last child once the
    // entrance has taken the loading cover away.
    EXPECT_EQ(m_scene->getChildren().back(), petals);
    const eng::RefPtr<JapanSlotsScene> built(JapanSlotsScene::create(SlotsSceneData(), japan));
    ASSERT_TRUE(built);
    EXPECT_LT(built->getPetals()->getZOrder(), built->getChildren().back()->getZOrder()) << "under the cover";
    EXPECT_EQ(petals->getPosition(), eng::Vec2(480, 640));
    EXPECT_EQ(petals->getTextureFile(), art("sakura.png"));
}

TEST_F(JapanSlotsSceneTest, EachReelIsToldToStopATenthAfterTheOneBeforeReportsScattersOrNot) {
    struct Case {
        const char* name;
        const char* board;
        const char* scatters;
        int scatterCells;
    };
    const Case cases[] = {
        {"no scatter", kBoard, "[[0,0,0],[0,0,0,0],[0,0,0,0,0],[0,0,0,0],[0,0,0]]", 0},
        {"scatters on reels 0 and 1", "[[13,2,3],[4,13,6,7],[8,1,2,3,4],[5,6,7,8],[1,2,3]]",
         "[[1,0,0],[0,1,0,0],[0,0,0,0,0],[0,0,0,0],[0,0,0]]", 2},
    };
    openOn();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        spinOn(answerOf(record(c.board, std::string(R"("scatter_matrix":)") + c.scatters)));
        int playing = 0;
        const Stops stops = followStops([&](int) {
            playing = std::max(playing, spriteCount(m_scene->getStopAnimLayer(), "japan_item_scatter_anim_0.png"));
        });
        EXPECT_EQ(stops.told[0], 30) << "half a second after the answer";
        for (size_t i = 1; i < 5; ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(stops.told[i] - stops.landed[i - 1], 6) << "a tenth after the reel before reported";
        }
        EXPECT_EQ(playing, std::min(c.scatterCells, 1)) << "each on its own reel's landing";
        EXPECT_EQ(played("sound/reel_sound/reel_stop.mp3"), 5);
        EXPECT_EQ(playedPrefix("sound/reel_sound/reel_special_stop_"), 0);
        if (c.scatterCells > 0) {
            // The 30 frames of 0.1 s once, over the shown cell.
            EXPECT_TRUE(cellShown(0, 0));
            eng::Node* layer = m_scene->getStopAnimLayer();
            EXPECT_GE(until([&] { return h.findAll<eng::Sprite>(layer).empty(); }, 400), 0);
        }
        frame(200);
    }

    // Stop after reels 0 and 1 have landed: the other three at once, and no landing tells more.
    spinOn(answerOf(record(kBoard)));
    ASSERT_GE(until([&] { return m_scene->getColumns()[1]->isStoped(); }, 300), 0);
    m_scene->onStop();
    EXPECT_TRUE(m_scene->isStopPressed());
    for (size_t i = 2; i < 5; ++i) EXPECT_FALSE(m_scene->getColumns()[i]->isRolling()) << i;
    h.log().clear();
    ASSERT_GE(untilStopped(), 0);
    EXPECT_EQ(played("sound/reel_sound/reel_stop.mp3"), 5);
    frame(300);
    spinOn(answerOf(record(kBoard)));
    EXPECT_FALSE(m_scene->isStopPressed()) << "the next spin clears it";
}

TEST_F(JapanSlotsSceneTest, TheAutoSpinButtonLandsTheReelsAtOnceOnlyAfterAnAnswerOfOneRecord) {
    struct Case {
        const char* name;
        std::string records;
        bool atOnce;
    };
    const Case cases[] = {
        {"one record", record(kBoard), true},
        {"two records", record(kBoard) + "," + record(kBoard), false},
    };
    openOn();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_scene->onStartAutoSpin();
        ASSERT_TRUE(h.settle(10.0));
        server.queue(kSpinPath, testnet::Response::json(answerOf(c.records)));
        h.frames(1);
        // The spin above went with the fixture's answer; the next one takes this answer.
        m_scene->onStopAutoSpin();
        ASSERT_GE(untilStopped(), 0);
        h.log().clear();
        frame(300);
        m_scene->onStartAutoSpin();
        ASSERT_TRUE(h.settle(10.0));
        frame(2);
        m_scene->onAutoSpin();
        bool rolling = false;
        for (SlotsColumn* reel : m_scene->getColumns()) rolling = rolling || reel->isRolling();
        EXPECT_EQ(rolling, !c.atOnce);
        m_scene->onStopAutoSpin();
        ASSERT_GE(untilStopped(), 0);
        frame(400);
    }
}

TEST_F(JapanSlotsSceneTest, EveryWinningCellIsLiftedWholeAndBuiltAgainEveryTwoSecondsUntilTheNextSpin) {
    openOn();
    // A geisha (its own loop) at reel 0's top and three 5s; the ways win marks the four.
    spinOn(answerOf(record("[[10,2,3],[5,4,6,7],[8,5,2,3,4],[5,6,7,8],[1,2,3]]",
                           R"("win":500,"total_win":500,"combinations":[{"win":500,"element":5,"lineIndex":1,"winLine":[0,0,1,0,0],"lineChoose":[1,1,1,1,0]}],"choose":[[1,0,0],[1,0,0,0],[0,1,0,0,0],[1,0,0,0],[0,0,0]])")));
    watchChain();
    ASSERT_TRUE(untilStep("lines"));
    frame();
    const eng::Vec2 geishaCell = m_scene->cellPosition(0, 0);
    eng::Sprite* copy = spriteAt(m_scene->getAnimLayer(), "japan_item_10.png", geishaCell + eng::Vec2(0, 2));
    ASSERT_NE(copy, nullptr) << h.sceneTree();
    EXPECT_EQ(copy->getParent(), m_scene->getAnimLayer());
    EXPECT_EQ(copy->getZOrder(), 0) << "beneath the dark pieces";
    EXPECT_EQ(effects("japan_item_geisha_anim_"), 1);
    EXPECT_FALSE(cellShown(0, 0));
    EXPECT_FALSE(cellShown(2, 1));
    EXPECT_TRUE(cellShown(2, 0));
    // Each lifted cell: a dark cover, a swaying shadow and the holder's background.
    EXPECT_EQ(spriteCount(m_scene->getAnimLayer(), "japan_item_bg.png"), 4 * 3);
    // The geisha's 47 frames take 2 s: about half of them a second on, when the buttons come back.
    eng::RefPtr<eng::Sprite> first;
    for (eng::Sprite* s : h.findAll<eng::Sprite>(m_scene->getAnimLayer()))
        if (s->getResourceName().rfind("japan_item_geisha_anim_", 0) == 0) first = s;
    ASSERT_TRUE(first);
    EXPECT_EQ(until([&] { return spinUnlocked(); }, 120), 59);
    EXPECT_NEAR(std::stoi(first->getResourceName().substr(std::string("japan_item_geisha_anim_").size())), 23, 1);
    frame(61);
    EXPECT_EQ(first->getParent(), nullptr) << "built again 120 frames after the first";
    EXPECT_EQ(effects("japan_item_geisha_anim_"), 1);
    EXPECT_FALSE(m_scene->isLineAnimating());

    // No combination: the log says so and nothing is lifted.
    h.log().clear();
    spinOn(answerOf(record(kBoard, R"("win":500,"total_win":500,"choose":[[1,0,0],[0,0,0,0],[0,0,0,0,0],[0,0,0,0],[0,0,0]])")));
    watchChain();
    ASSERT_TRUE(untilStep("lines"));
    frame();
    EXPECT_TRUE(h.log().contains("combination size=0, showChosse return"));
    EXPECT_EQ(spriteCount(m_scene->getAnimLayer(), "japan_item_bg.png"), 0);
    ASSERT_GE(until([&] { return spinUnlocked(); }, 120), 0);

    // A win below 1: the buttons after 30 frames, the cells lifted once and not built again.
    spinOn(answerOf(record("[[10,2,3],[5,4,6,7],[8,5,2,3,4],[5,6,7,8],[1,2,3]]",
                           R"("combinations":[{"win":0,"element":5,"lineIndex":1,"winLine":[0,0,1,0,0],"lineChoose":[1,1,1,1,0]}],"choose":[[0,0,0],[1,0,0,0],[0,1,0,0,0],[1,0,0,0],[0,0,0]])")));
    watchChain();
    ASSERT_TRUE(untilStep("lines"));
    frame();
    const std::vector<eng::Sprite*> lifted = spritesOf(m_scene->getAnimLayer(), "japan_item_bg.png");
    EXPECT_EQ(lifted.size(), 3u * 3);
    EXPECT_EQ(until([&] { return spinUnlocked(); }, 120), 29) << "30 frames after the win display";
    frame(200);
    EXPECT_EQ(spritesOf(m_scene->getAnimLayer(), "japan_item_bg.png"), lifted) << "lifted once, never built again";
}

TEST_F(JapanSlotsSceneTest, InAutoSpinTheLiftGoesAfterTwoSecondsAndTheNextSpinTwoSecondsLater) {
    openOn();
    server.queue(kSpinPath, testnet::Response::json(answerOf(record(
                                "[[5,2,3],[5,4,6,7],[8,5,2,3,4],[1,6,7,8],[1,2,3]]",
                                R"("win":500,"total_win":500,"combinations":[{"win":500,"element":5,"lineIndex":1,"winLine":[0,0,1,0,0],"lineChoose":[1,1,1,0,0]}],"choose":[[1,0,0],[1,0,0,0],[0,1,0,0,0],[0,0,0,0],[0,0,0]])"))));
    watchChain();
    m_scene->onStartAutoSpin();
    ASSERT_TRUE(h.settle(10.0));
    ASSERT_TRUE(untilStep("lines"));
    const size_t spins = server.requestsTo(kSpinPath).size();
    frame();
    EXPECT_EQ(spriteCount(m_scene->getAnimLayer(), "japan_item_bg.png"), 3 * 3);
    const int gone = until([&] { return spriteCount(m_scene->getAnimLayer(), "japan_item_bg.png") == 0; }, 300);
    EXPECT_EQ(gone + 1, 120) << "the lift goes after 2 s";
    int next = -1;
    for (int f = 0; f < 300 && next < 0; ++f) {
        if (m_scene->getSpinAPI()) next = gone + 1 + f;
        h.frames(1);
    }
    EXPECT_EQ(next, 240) << "the next spin 2 s later";
    ASSERT_TRUE(h.settle(10.0));
    EXPECT_EQ(server.requestsTo(kSpinPath).size(), spins + 1);
    m_scene->onStopAutoSpin();
}

}  // namespace
