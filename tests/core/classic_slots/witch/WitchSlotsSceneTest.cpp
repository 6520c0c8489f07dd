// What Witch sets on the classic template: its arrival in either look, its reels landing one after
// the other with the scatters' landings and suspense, its wilds flipping into their kinds after the
// landing and the lines drawn with the kinds' pictures, an expanding wild over its whole reel.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "WitchFixture.h"
#include "classic_slots/template/TicketEvent.h"
#include "classic_slots/template/WheelNotice.h"
#include "scene/Director.h"
#include "widgets/NumberLabel.h"

using namespace witch_test;

namespace {

// WitchLinesTest derives from this fixture too, so a change here reaches both suites.
class WitchSlotsSceneTest : public WitchTest {
protected:
    // The frame each reel's landing was reported on (-1: not yet), until the chain starts.
    std::vector<int> landings() {
        std::vector<int> landed(5, -1);
        for (int n = 0; n < 1200 && !started("landing"); ++n) {
            for (size_t i = 0; i < 5; ++i)
                if (landed[i] < 0 && reel(static_cast<int>(i))->isStoped()) landed[i] = m_frame;
            frames(1);
        }
        return landed;
    }
};

// The look follows the last record alone. In the third case an earlier record has two free spins
// left, but the last has none, so the scene opens in the normal look with a win of 0 in spite of
// that record's 1200.
TEST_F(WitchSlotsSceneTest, ArrivesInTheLookOfItsLastRecordWithEveryKindAsThePlainWild) {
    struct Case {
        const char* name;
        std::vector<SpinData> records;
        const char* cellBackground;
        int freeOpacity;
        int freeMusic;
        std::int64_t win;
        int freeSpinsLeft;
    };
    // Holds wilds of three kinds: 13 on reel 2 row 1, 16 on reel 3 row 1 and 11 on reel 4 row 2.
    // These are the cells checked for the plain wild picture.
    const std::string wilds = "[[1,2,3],[4,5,6],[7,13,9],[10,16,2],[3,4,11]]";
    const Case cases[] = {
        {"normal look", {saved(wilds)}, "witch_item_bg.png", 0, 0, 0, 0},
        {"free count 4", {saved(wilds, 4, 1200)}, "witch_item_bg_free.png", 255, 1, 1200, 4},
        {"free count 0 after free records",
         {saved(wilds, 2, 900), saved(wilds, 0, 1200)},
         "witch_item_bg.png",
         0,
         0,
         0,
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared before the scene opens, so the music count belongs to this case's arrival and
        // not to the one before.
        eng::Audio::getInstance()->clearCalls();
        openOn(c.records);
        // Five reels of three rows. The count is asserted first, so the loop over the backgrounds
        // can't pass on an empty list.
        ASSERT_EQ(m_scene->getItemBgs().size(), 15u);
        for (eng::Sprite* bg : m_scene->getItemBgs()) EXPECT_EQ(bg->getResourceName(), c.cellBackground);
        EXPECT_EQ(m_scene->getBgFree()->getResourceName(), art("bg_free.png"));
        // The free background is there in both looks with the same picture; its opacity, 0 or 255,
        // decides whether it is seen.
        EXPECT_EQ(m_scene->getBgFree()->getOpacity(), c.freeOpacity);
        EXPECT_EQ(musicCalls("playBackgroundMusic", art("sound/witch_free_bg.mp3")), c.freeMusic);
        EXPECT_EQ(m_scene->getBottomBar()->getWinLabel()->getShownValue(), c.win);
        EXPECT_EQ(m_scene->spinState().freeSpinsLeft, c.freeSpinsLeft);
        for (const auto& [i, row] : std::vector<std::pair<int, int>>{{2, 1}, {3, 1}, {4, 2}})
            EXPECT_EQ(symbolAt(i, row), "witch_item_wild.png") << "reel " << i;
        // Fixes the grid the other tests count on: reel 4 at x 812, row 0 on top at 528 and row 2
        // at the bottom at 192.
        EXPECT_EQ(reel(4)->getPosition(), eng::Vec2(812, 360));
        EXPECT_EQ(reel(4)->getItemPosition(0).y, 528);
        EXPECT_EQ(reel(4)->getItemPosition(2).y, 192);
    }

    // Without a history the reels show random symbols and the win what was handed over.
    openOn({});
    EXPECT_EQ(m_scene->getBottomBar()->getWinLabel()->getShownValue(), 0);
    EXPECT_FALSE(symbolAt(0, 0).empty());
}

TEST_F(WitchSlotsSceneTest, TheWildLayersLieOverTheReelsUnderTheBoardFrame) {
    openOn();
    eng::Node* reels = m_scene->getWheelLayer();
    const auto& children = reels->getChildren();
    // Gives a node's index among the reel layer's children. A lower index is drawn earlier and so
    // lies underneath.
    const auto at = [&](eng::Node* n) {
        return std::find(children.begin(), children.end(), n) - children.begin();
    };
    // The casts bring two layer types to one pointer type, which the braced list needs. Both
    // layers must be children of the reel layer, or comparing indices with the frame's would mean
    // nothing.
    for (eng::Node* layer : {static_cast<eng::Node*>(m_scene->getExpandedWildLayer()),
                             static_cast<eng::Node*>(m_scene->getWildLayer())}) {
        ASSERT_EQ(layer->getParent(), reels);
        EXPECT_EQ(layer->getZOrder(), 3);
        EXPECT_EQ(layer->getPosition(), eng::Vec2(480, 320));
        EXPECT_LT(at(layer), at(m_scene->getFrame())) << "the frame is drawn over it";
    }
    // The wild layer lies above the expanded one, so a flipping wild covers a grown wild that is
    // at rest.
    EXPECT_LT(at(m_scene->getExpandedWildLayer()), at(m_scene->getWildLayer()));
    EXPECT_EQ(m_scene->getFrame()->getPosition(), eng::Vec2(480, 362));
}

TEST_F(WitchSlotsSceneTest, TheTimeBoxMovesByHalfOfWhatAWiderWindowAdds) {
    // 1136 is 176 wider than 960, and half of that is 88: 732 + 88 = 820. The height of the box
    // stays at 613 for both widths.
    for (const auto& [width, x] : std::vector<std::pair<float, float>>{{960, 732}, {1136, 820}}) {
        SCOPED_TRACE(width);
        const eng::Size window = eng::Director::getInstance()->getWinSize();
        // The size has to be set before the scene opens, as the box is placed then. It is put back
        // right after, before the check, so a failed check leaves no changed window for later
        // tests.
        eng::Director::getInstance()->setWinSize(eng::Size(width, window.height));
        openOn();
        eng::Director::getInstance()->setWinSize(window);
        EXPECT_EQ(m_scene->ticketEvent()->getTimeBg()->getPosition(), eng::Vec2(x, 613));
    }
}

// The test watches the landings frame by frame and notes four moments: each reel's stop, the first
// sound, and the start and end of the first light. The cases then compare those frame numbers.
TEST_F(WitchSlotsSceneTest, EachLandingPlaysItsScattersAndHoldsTheNextReelBackAfterTheSecond) {
    struct Case {
        const char* name;
        const char* matrix;
        const char* scatters;
        int reel;           // the reel whose landing the case looks at
        const char* sound;  // played as it lands
        bool heldBack;      // the next reel waits the suspense under its light
    };
    // The number in the sound's name goes by the scatters and not by the reel: the second scatter,
    // on reel 1, plays number 1, while the lone scatter on reel 3 plays number 0. Only the second
    // scatter holds back the next reel.
    const Case cases[] = {
        {"scatters on reels 0 and 1", "[[17,2,3],[4,17,6],[7,8,9],[10,1,2],[3,4,5]]",
         "[[1,0,0],[0,1,0],[0,0,0],[0,0,0],[0,0,0]]", 1, "sound/reel_sound/reel_special_stop_1.mp3", true},
        {"a scatter on reel 3 alone", "[[1,2,3],[4,5,6],[7,8,9],[10,17,2],[3,4,5]]",
         "[[0,0,0],[0,0,0],[0,0,0],[0,1,0],[0,0,0]]", 3, "sound/reel_sound/reel_special_stop_0.mp3", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        openOn();
        spinOn(answerOf(record(c.matrix, std::string(R"("scatter_matrix":)") + c.scatters)));
        std::vector<int> landed(5, -1);
        int soundAt = -1;
        int lightFrom = -1;
        // One below lightFrom's start value, so that lightTo + 1 is still under any frame number
        // and the end can't move before a light has been seen.
        int lightTo = -2;
        for (int n = 0; n < 1200 && !started("landing"); ++n) {
            for (size_t i = 0; i < 5; ++i)
                if (landed[i] < 0 && reel(static_cast<int>(i))->isStoped()) landed[i] = m_frame;
            if (soundAt < 0 && played(c.sound) > 0) soundAt = m_frame;
            // The first light, from its frame to the last it stands.
            const bool lit = !spritesStarting(m_scene->getAnimLayer(), "witch_select_column_anim_").empty();
            if (lit && lightFrom < 0) lightFrom = m_frame;
            // Extends the light only while it stands without a gap. A light on frames 100 to 219
            // ends at 219; one lit again on frame 240 fails 220 >= 240 and is left out.
            if (lit && (lightFrom == m_frame || lightTo + 1 >= m_frame)) lightTo = m_frame;
            frames(1);
        }
        ASSERT_TRUE(started("landing"));
        EXPECT_EQ(soundAt, landed[static_cast<size_t>(c.reel)]);
        const int gap = landed[static_cast<size_t>(c.reel) + 1] - landed[static_cast<size_t>(c.reel)];
        if (c.heldBack) {
            // The suspense takes 120 frames and the usual distance between two reels 12, so reel 2
            // lands at least 132 frames after reel 1.
            EXPECT_GE(gap, 120 + 12);
            EXPECT_EQ(lightFrom, landed[static_cast<size_t>(c.reel)]);
            // First and last frame both count as lit, so 120 frames of light give a difference of
            // 119.
            EXPECT_NEAR(lightTo - lightFrom, 119, 1) << "the light stands 2 s";
            for (eng::Sprite* s : spritesStarting(m_scene->getAnimLayer(), "witch_select_column_anim_"))
                EXPECT_EQ(s->getPosition().x, 480);
        } else {
            // Without the suspense the gap stays under a second, and lightFrom keeps its -1
            // because no light came up.
            EXPECT_LT(gap, 60);
            EXPECT_LT(lightFrom, 0);
        }
    }
}

// One scatter on reel 0 row 0 is followed from its landing to its end. In between come two things
// that could disturb it: a repeated report of the same reel and the landing of the next one.
TEST_F(WitchSlotsSceneTest, ALandingKeepsWhatOtherReelsHidAndASecondReportStartsNoSecondAnimation) {
    openOn();
    spinOn(answerOf(record("[[17,2,3],[4,5,6],[7,8,9],[10,1,2],[3,4,5]]",
                           R"("scatter_matrix":[[1,0,0],[0,0,0],[0,0,0],[0,0,0],[0,0,0]])")));
    // The scatter's landing animation carries tag 0 on the stop layer. The same tag is used below
    // to tell whether it is still playing.
    ASSERT_TRUE(
        runUntil([this] { return reel(0)->isStoped() && m_scene->getStopAnimLayer()->getChildByTag(0); }));
    EXPECT_FALSE(cellShown(0, 0));
    eng::Sprite* landing = dynamic_cast<eng::Sprite*>(m_scene->getStopAnimLayer()->getChildByTag(0));
    ASSERT_NE(landing, nullptr);
    EXPECT_EQ(landing->getResourceName(), "witch_item_scatter_anim_0.png");
    EXPECT_EQ(landing->getPosition(), eng::Vec2(148, 528));

    // The same reel reported again: the cell's animation goes on alone.
    m_scene->onWheelStoped(WheelNotice::create(0, 0));
    EXPECT_EQ(spritesStarting(m_scene->getStopAnimLayer(), "witch_item_scatter_anim_").size(), 1u);

    // Reel 1 lands while the scatter still plays: its cell stays hidden under it.
    ASSERT_TRUE(runUntil([this] { return reel(1)->isStoped(); }));
    // Gives reel 1's landing time to act. The animation must still be there afterwards, or the
    // hidden cell below would say nothing about the landing having left it alone.
    frames(13);
    ASSERT_NE(m_scene->getStopAnimLayer()->getChildByTag(0), nullptr);
    EXPECT_FALSE(cellShown(0, 0));

    // 18 frames of 1/18 s: a second in all, then the cell shows again.
    ASSERT_TRUE(runUntil([this] { return m_scene->getStopAnimLayer()->getChildByTag(0) == nullptr; }, 80));
    EXPECT_TRUE(cellShown(0, 0));
}

// The wait is the heart of each case: the collection step may start only when the longest flip is
// over. Each case also fixes the sounds in order, the pictures left on the wild layer and the
// cells hidden meanwhile.
TEST_F(WitchSlotsSceneTest, TheFlipsAfterTheLandingRevealEachKindAndHoldTheChainForTheLongest) {
    struct Case {
        const char* name;
        const char* matrix;
        std::vector<std::string> sounds;
        int wait;                          // frames from the flips to the collection step
        std::multiset<std::string> after;  // the wild layer once the flips are done
        std::vector<std::pair<int, int>> hidden;
    };
    // A wild that keeps to its cell holds the chain for 120 frames and an expanding one for 300.
    // The last case has both and waits 300, not 420, because the flips run side by side. Two
    // expanding wilds on one reel share a single sprite and a single sound.
    const Case cases[] = {
        {"no wild", kBoard, {}, 1, {}, {}},
        {"a double wild",
         "[[1,2,3],[12,5,6],[7,8,9],[10,1,2],[3,4,5]]",
         {"sound/double.mp3"},
         120,
         {"witch_item_wild_double.png"},
         {{1, 0}}},
        {"two expanding wilds on one reel",
         "[[1,2,3],[4,5,6],[13,8,13],[10,1,2],[3,4,5]]",
         {"sound/expending.mp3"},
         300,
         {"witch_item_wild_long_anim_24.png"},
         {{2, 0}, {2, 1}, {2, 2}}},
        {"a sticky and a double expanding wild",
         "[[11,2,3],[4,5,6],[7,8,9],[10,1,2],[3,16,5]]",
         {"sound/sticky.mp3", "sound/double_expending.mp3"},
         300,
         {"witch_item_wild_sticky.png", "witch_item_wild_double_long_anim_24.png"},
         {{0, 0}, {4, 0}, {4, 1}, {4, 2}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        openOn();
        spinOn(answerOf(record(c.matrix)));
        ASSERT_TRUE(runUntil([this] { return started("flips"); }));
        const int flips = startedAt("flips");
        // The flips start on the very frame of the landing step, so the waits below can be counted
        // from either.
        EXPECT_EQ(flips, startedAt("landing"));
        std::vector<std::string> sounds;
        // Keeps only the effects from Witch's own sound folder and cuts the path before it. Sounds
        // of the shared template, such as the reel stops, would otherwise mix into the list.
        for (const std::string& s : effectFiles())
            if (s.rfind(art("sound/"), 0) == 0) sounds.push_back(s.substr(art("").size()));
        EXPECT_EQ(sounds, c.sounds);
        const std::vector<eng::Sprite*> sprites =
            spritesStarting(m_scene->getWildLayer(), "witch_item_wild_anim_");
        // The sprites at the start must match the pictures at the end one for one: a flip changes
        // its sprite's picture and doesn't add another.
        ASSERT_EQ(sprites.size(), c.after.size()) << "one column flip a reel";
        for (eng::Sprite* s : sprites) EXPECT_GE(s->getZOrder(), 11);

        // What the flips hid, as long as they hold the chain.
        frames(c.wait - 2);
        EXPECT_FALSE(started("collection"));
        for (const auto& [i, row] : c.hidden)
            EXPECT_FALSE(cellShown(i, row)) << "reel " << i << " row " << row;
        ASSERT_TRUE(runUntil([this] { return started("collection"); }, 400));
        EXPECT_NEAR(startedAt("collection") - flips, c.wait, 1);
        // The column flips' last frames.
        frames(30);
        // A multiset, so the same picture left twice would be noticed. The children are compared
        // as a whole, which also catches a sprite that should have gone.
        std::multiset<std::string> shown;
        for (eng::Node* child : m_scene->getWildLayer()->getChildren())
            shown.insert(dynamic_cast<eng::Sprite*>(child)->getResourceName());
        EXPECT_EQ(shown, c.after);
    }
}

// One spin with a 12 on reel 1 and a 13 on reel 2 lets both kinds of flip be followed side by
// side. The order of the waits matters, as each one builds on the frames already run.
TEST_F(WitchSlotsSceneTest, ACellFlipPlaysSixteenFramesThenTurnsAndAColumnFlipGrowsOverItsReel) {
    openOn();
    spinOn(answerOf(record("[[1,2,3],[12,5,6],[13,8,9],[10,1,2],[3,4,5]]")));
    ASSERT_TRUE(runUntil([this] { return started("flips"); }));
    // Both sprites are still on their first picture here, so the pictures don't tell them apart.
    // The z-order does: 12 for the cell's wild, 13 for the column's.
    std::vector<eng::Sprite*> sprites = spritesStarting(m_scene->getWildLayer(), "witch_item_wild_anim_0");
    ASSERT_EQ(sprites.size(), 2u);
    eng::Sprite* cell = sprites[0]->getZOrder() == 12 ? sprites[0] : sprites[1];
    eng::Sprite* column = cell == sprites[0] ? sprites[1] : sprites[0];
    EXPECT_EQ(cell->getPosition(), eng::Vec2(314, 528));
    EXPECT_EQ(column->getZOrder(), 13);
    std::set<std::string> seen;
    // 16 pictures of 6 frames are 96 frames, read before each step so that the first picture is
    // counted too.
    for (int n = 0; n < 96; ++n) {
        seen.insert(cell->getResourceName());
        frames(1);
    }
    EXPECT_EQ(seen.size(), 16u) << "16 frames of 0.1 s";
    // Brings the count to 126, past the cell flip's 120. The cell has turned into its kind, while
    // the column's wild has only turned and not yet begun to grow.
    frames(30);
    EXPECT_EQ(cell->getResourceName(), "witch_item_wild_double.png");
    EXPECT_EQ(column->getResourceName(), "witch_item_wild_expanding.png");
    EXPECT_TRUE(cellShown(2, 1)) << "the reel is hidden once the wild stands in its middle";
    // From the frame after the step: 2.5 s of flip and rest, then the grown wild's first frame
    // moving into the reel's middle.
    frames(1 + 162 - m_frame + startedAt("flips"));
    EXPECT_EQ(column->getResourceName(), "witch_item_wild_long_anim_0.png");
    EXPECT_EQ(column->getPosition(), eng::Vec2(480, 360));
    // The three cells go together once the grown wild covers them. Hiding them sooner would leave
    // a hole in the reel while the wild was still moving.
    for (int row = 0; row < 3; ++row) EXPECT_FALSE(cellShown(2, row));
    // Leads to about frame 363, beyond the 300 of the whole flip, so a picture that went round
    // again would no longer be the last one.
    frames(200);
    EXPECT_EQ(column->getResourceName(), "witch_item_wild_long_anim_24.png") << "it ends on its last frame";
}

// The last record's lines, once the flips and the chain have shown them: the index of the first
// combination's lifted picture among the effect layer's sprites.
class WitchLinesTest : public WitchSlotsSceneTest {
protected:
    // Opens a fresh scene, spins and returns with the lines just started, so the callers count
    // their frames from the first line. The limit of 1500 frames leaves room for the longest flips
    // before it.
    void playLines(const std::string& answer) {
        openOn();
        spinOn(answer);
        ASSERT_TRUE(runUntil([this] { return started("lines"); }, 1500));
    }
    // Finds sprites on the effect layer, where the lines put their lifted pictures, by the picture
    // they show at this moment.
    std::vector<eng::Sprite*> onEffects(const std::string& frame) {
        return spritesOf(m_scene->getAnimLayer(), frame);
    }
};

TEST_F(WitchLinesTest, AStickyWildRollsAndLandsPlainAndShowsItsKindOnceTheLinesShow) {
    openOn();
    // Spun by hand and not through playLines, because the reel has to be looked at between its
    // landing and the lines. The 11 on reel 2 row 1 is on the line, and wild_matrix names it at
    // the same cell.
    server.queue(kSpinPath, testnet::Response::json(answerOf(
                                record("[[1,2,3],[1,5,6],[7,11,9],[10,1,2],[3,4,5]]",
                                       lineOf("[1,1,1,1,1]", "[1,1,1,0,0]") +
                                           R"(,"wild_matrix":[[0,0,0],[0,0,0],[0,11,0],[0,0,0],[0,0,0]])"))));
    h.tap(m_scene->getBottomBar()->getSpinButton());
    ASSERT_TRUE(h.settle(10.0));
    ASSERT_TRUE(runUntil([this] { return reel(2)->isStoped(); }));
    EXPECT_EQ(symbolAt(2, 1), "witch_item_wild.png") << "landed";
    ASSERT_TRUE(runUntil([this] { return started("lines"); }));
    EXPECT_EQ(symbolAt(2, 1), "witch_item_wild_sticky.png");
    // The picture on the effect layer is the lifted copy on the line; the one checked just before
    // is the reel's own cell.
    EXPECT_EQ(onEffects("witch_item_wild_sticky.png").size(), 1u);
    EXPECT_EQ(m_scene->getWildLayer()->getChildrenCount(), 0u)
        << "the flip's sprite goes with the first line";
}

TEST_F(WitchLinesTest, ALineThroughAnExpandingWildLiftsItsWholeReel) {
    struct Case {
        int kind;
        const char* onLine;
        const char* resting;
    };
    // For kinds 13 and 15 the lifted wild and the resting one show the same last picture. Kind 16
    // shows picture 26 on the line while the one at rest keeps 24.
    const Case cases[] = {
        {13, "witch_item_wild_long_anim_24.png", "witch_item_wild_long_anim_24.png"},
        {15, "witch_item_wild_sticky_long_anim_24.png", "witch_item_wild_sticky_long_anim_24.png"},
        {16, "witch_item_wild_double_long_anim_26.png", "witch_item_wild_double_long_anim_24.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        const std::string k = std::to_string(c.kind);
        // Two lines: the first stays up for its second, the reel hidden under it.
        playLines(answerOf(
            record("[[1,2,3],[1,5,6],[" + k + ",8,9],[10,1,2],[3,4,5]]",
                   R"("win":600,"total_win":600,"combinations":[)"
                   R"({"win":500,"element":1,"lineIndex":1,"winLine":[1,1,1,1,1],"lineChoose":[1,1,1,0,0]},)"
                   R"({"win":100,"element":10,"lineIndex":2,"winLine":[2,2,2,2,2],"lineChoose":[0,0,0,1,0]}])"
                   R"(,"wild_matrix":[[0,0,0],[0,0,0],[0,)" +
                       k + R"(,0],[0,0,0],[0,0,0]])")));
        // Asserted before the first child is taken, which needs at least one. It also shows that
        // the reel has a single resting wild.
        ASSERT_EQ(m_scene->getExpandedWildLayer()->getChildrenCount(), 1u);
        auto* resting = dynamic_cast<eng::Sprite*>(m_scene->getExpandedWildLayer()->getChildren()[0]);
        EXPECT_EQ(resting->getResourceName(), c.resting);
        EXPECT_EQ(resting->getPosition(), eng::Vec2(480, 360));
        const std::vector<eng::Sprite*> lifted = onEffects(c.onLine);
        ASSERT_EQ(lifted.size(), 1u);
        // Three cells of 168 make 504: the lifted picture is as tall as the reel and not as one
        // cell.
        EXPECT_EQ(lifted[0]->getContentSize().height, 504);
        EXPECT_EQ(lifted[0]->getParent()->getPosition().y, 360) << "on row 1";
        // Both covers of the reel: three cells high on its middle.
        int tall = 0;
        for (eng::Sprite* cover : onEffects("witch_item_bg.png")) {
            // Keeps the covers that lie directly on the effect layer at reel 2's x. Backgrounds
            // inside a lifted cell have another parent, and those of the other reels another x.
            if (cover->getParent() != m_scene->getAnimLayer() || cover->getPosition().x != 480) continue;
            EXPECT_EQ(cover->getContentSize().height, 504);
            EXPECT_EQ(cover->getPosition().y, 360);
            ++tall;
        }
        EXPECT_EQ(tall, 2);
        for (int row = 0; row < 3; ++row) EXPECT_FALSE(cellShown(2, row));
    }
}

TEST_F(WitchLinesTest, TheHighlightsSwayOutwardsFromTheMiddleAndAScatterPlaysOnItsLine) {
    // The line runs through row 1 on reel 0 and row 0 on the others, and chooses all five reels.
    // Its only scatter is on reel 1 row 1, so exactly one scatter animation is expected among the
    // lifted cells.
    playLines(answerOf(record("[[1,17,3],[1,5,6],[1,8,9],[1,1,2],[1,4,5]]",
                              lineOf("[1,0,0,0,0]", "[1,1,1,1,1]") +
                                  R"(,"scatter_matrix":[[0,1,0],[0,0,0],[0,0,0],[0,0,0],[0,0,0]])")));
    // The dark shadows under the lifted cells, by reel.
    std::vector<std::pair<eng::Sprite*, eng::Vec2>> shadows;
    // Half opacity sets the shadows apart from the other sprites with the same background picture.
    // Each is stored with its starting place, as the sway is measured from there.
    for (eng::Sprite* s : onEffects("witch_item_bg.png"))
        if (s->getParent() == m_scene->getAnimLayer() && s->getOpacity() == 127)
            shadows.emplace_back(s, s->getPosition());
    ASSERT_EQ(shadows.size(), 5u);
    // Sorted by starting x so that index i is reel i; the order of the layer's children isn't
    // relied on.
    std::sort(shadows.begin(), shadows.end(),
              [](const auto& a, const auto& b) { return a.second.x < b.second.x; });
    std::vector<eng::Sprite*> scatter = spritesStarting(m_scene->getAnimLayer(), "witch_item_scatter_anim_");
    ASSERT_EQ(scatter.size(), 1u);
    // Within the line's second, before the cycle shows it again.
    std::set<std::string> seen;
    // At 60 / 18 = 3.3 frames a picture, the eighteenth comes up after about 57 frames. So 58
    // reads are enough to see them all and still end within the line's second.
    for (int n = 0; n < 58; ++n) {
        seen.insert(scatter[0]->getResourceName());
        frames(1);
        // The offsets are checked once, half a second in.
        if (n + 1 != 30) continue;
        const float sway[] = {10, 5, 0, -5, -10};
        for (size_t i = 0; i < 5; ++i) {
            SCOPED_TRACE(i);
            // The sign is turned: reel 0 moves 10 to the left, reel 1 moves 5, reel 2 stays, and
            // reels 3 and 4 move 5 and 10 to the right. All five go down by 20.
            EXPECT_NEAR(shadows[i].first->getPosition().x - shadows[i].second.x, -sway[i], 0.5f);
            EXPECT_NEAR(shadows[i].first->getPosition().y - shadows[i].second.y, -20, 0.5f);
        }
    }
    EXPECT_EQ(seen.size(), 18u) << "18 frames of 1/18 s";
}

TEST_F(WitchLinesTest, WithoutACombinationOrAWildMatrixTheReelsShowTheKindsAtOnceAndNoReelIsLifted) {
    // No line: the kinds at once. A line without its wild matrix: no reel expanded on it.
    const std::string matrix = "[[1,2,3],[1,5,6],[13,14,9],[10,1,2],[3,4,5]]";
    for (const std::string& answer :
         {answerOf(record(matrix)), answerOf(record(matrix, lineOf("[1,1,1,1,1]", "[1,1,1,0,0]")))}) {
        playLines(answer);
        EXPECT_EQ(symbolAt(2, 1), "witch_item_wild_sticky_double.png");
        EXPECT_EQ(symbolAt(2, 0), "witch_item_wild_expanding.png");
        // 504 is the height of a whole reel, so if all sprites on the effect layer are lower, no
        // reel was lifted.
        for (eng::Sprite* s : h.findAll<eng::Sprite>(m_scene->getAnimLayer()))
            EXPECT_LT(s->getContentSize().height, 504) << s->getResourceName();
    }
}

// A new spin may come while the lines are still cycling. It has to take down the pictures of all
// three layers, give the hidden cells back and return the shared map to the plain wild, or the
// next roll would show the kinds before they flip.
TEST_F(WitchLinesTest, ASpinDuringTheLinesClearsTheirPicturesAndGivesTheReelsTheRollingMapBack) {
    playLines(answerOf(record("[[1,2,3],[1,5,6],[13,11,9],[10,1,2],[3,4,5]]",
                              lineOf("[1,1,1,1,1]", "[1,1,1,0,0]") +
                                  R"(,"wild_matrix":[[0,0,0],[0,0,0],[0,13,0],[0,0,0],[0,0,0]])")));
    // Goes past the first line's second, so the spin comes in the middle of the cycle and not at
    // its start.
    frames(70);
    // The effect layer and the expanded layer must have something on them, or finding them empty
    // after the tap would prove nothing.
    ASSERT_GT(m_scene->getAnimLayer()->getChildrenCount(), 0u);
    ASSERT_GT(m_scene->getExpandedWildLayer()->getChildrenCount(), 0u);
    server.queue(kSpinPath, testnet::Response::json(answerOf(record(kBoard))));
    h.tap(m_scene->getBottomBar()->getSpinButton());
    // A single frame after the tap: the pictures go as the spin starts, without waiting for the
    // reels to land.
    frames(1);
    EXPECT_EQ(m_scene->getAnimLayer()->getChildrenCount(), 0u);
    EXPECT_EQ(m_scene->getWildLayer()->getChildrenCount(), 0u);
    EXPECT_EQ(m_scene->getExpandedWildLayer()->getChildrenCount(), 0u);
    for (int id = 11; id <= 16; ++id) EXPECT_EQ(m_scene->getItemMap().at(id).imgName, "witch_item_wild.png");
    // Reel 2 was hidden under its expanded wild. Its cells must be visible again, or it would roll
    // unseen.
    for (int row = 0; row < 3; ++row) EXPECT_TRUE(cellShown(2, row));
    ASSERT_TRUE(h.settle(10.0));
}

}  // namespace
