// Elven's free spins: the scatters that won them play from their own picture, the award shows one
// number picture whatever the count, the board turns with a haptic pulse and without a picture
// swapped or a background faded, the real boards' snapshots draw a top or bottom scatter with its
// flip pictures, and the flip back plays the winning scatters again.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "ElvenFixture.h"
#include "Vibrations.h"
#include "widgets/ZQButton.h"

using namespace elven_test;
using testing_support::Vibrations;

namespace {

const eng::Color3B kWhite(255, 255, 255);

class ElvenFreeSpinTest : public ElvenTest {
protected:
    // Null means either that there is no flip layer or that no sprite on it has this picture. A
    // check for absence therefore says something only after another picture has been found on the
    // layer.
    eng::Sprite* onFlip(const std::string& frame) {
        eng::Layer* flip = m_scene->getFlipLayer();
        return flip ? dynamic_cast<eng::Sprite*>(h.findByResource(frame, flip)) : nullptr;
    }
    // The symbol picture a snapshot draws at a reel's cell.
    std::string drawnAt(eng::Node* shot, int reel, int row) {
        // The snapshot uses the reels' own coordinates, so an exact position picks out the cell.
        // The background shares that position and has to be skipped by name.
        const eng::Vec2 p = m_scene->getColumns()[static_cast<size_t>(reel)]->getItemPosition(row);
        for (eng::Sprite* s : h.findAll<eng::Sprite>(shot)) {
            const std::string& name = s->getResourceName();
            if (s->getPosition() == p && name.find("item_bg") == std::string::npos) return name;
        }
        return "";
    }
    // Free spins won by `json`'s spin, landed and through the 3 s to the award.
    void winFreeSpins(const std::string& json) {
        // This returns as soon as all reels have stopped; callers step through the three seconds
        // to the award themselves. A failed ASSERT in here leaves only this helper, not the test
        // that called it.
        openEmpty();
        spinOn(json);
        ASSERT_GE(untilLanded(), 0);
    }
    static std::string withWonCount(int count) {
        std::string json = testing_support::fixture(file("spin_elven_free"));
        // The text must match the fixture to the space: if it isn't found, replace throws
        // std::out_of_range instead of quietly testing the old count.
        const std::string from = "\"win_free_count\": 10";
        json.replace(json.find(from), from.size(), "\"win_free_count\": " + std::to_string(count));
        return json;
    }
};

TEST_F(ElvenFreeSpinTest, TheWinningScattersPlayAndTheAwardShowsOneNumberPictureForAnyCount) {
    for (const int count : {10, 20}) {
        SCOPED_TRACE(count);
        winFreeSpins(withWonCount(count));
        // Scatters on (0,0), (1,1) and (2,2): hidden under their win, each framed.
        for (int i = 0; i < 3; ++i) EXPECT_FALSE(cellShown(i, i)) << i;
        EXPECT_EQ(spriteCount(m_scene->getAnimLayer(), "elven_item_scatter.png"), 3)
            << "from their own picture";
        // The scatter starts on its still picture and moves to animation frame 0 one frame later,
        // so both states need their own check.
        h.frames(1);
        EXPECT_EQ(spriteCount(m_scene->getAnimLayer(), "elven_item_scatter_anim_0.png"), 3);
        EXPECT_EQ(spriteCount(m_scene->getAnimLayer(), "elven_scatter_select_0.png"), 3);
        h.frames(180);
        // Opening the machine clears the recorded sounds, so the count starts from zero for each
        // award.
        EXPECT_EQ(played(art("sound/elven_enter_free_spin.mp3")), 1);
        ASSERT_NE(onFlip("elven_free_awarded.png"), nullptr) << h.sceneTree();
        EXPECT_EQ(onFlip("elven_free_awarded.png")->getPosition(), eng::Vec2(480, 350));
        ASSERT_NE(onFlip("elven_free_num.png"), nullptr);
        EXPECT_EQ(onFlip("elven_free_num.png")->getPosition(), eng::Vec2(480, 480));
        // The flip layer was shown to exist just above, so null here really means there is no
        // picture for this count.
        EXPECT_EQ(onFlip("elven_free_num_" + std::to_string(count) + ".png"), nullptr);
        for (eng::Sprite* bg : m_scene->getItemBgs())
            EXPECT_EQ(bg->getResourceName(), "elven_item_bg_free.png");
    }
}

TEST_F(ElvenFreeSpinTest, MoreFreeSpinsKeepTheWinningScattersHiddenUnderTheirOwnBanner) {
    // A saved record with spins left opens the machine in its free spins, where it spins without a
    // tap. That is why the answer is queued before the scene opens.
    SpinData free;
    free.matrix = {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}, {1, 2, 3}, {4, 5, 6}};
    free.freeCount = 3;
    std::string json = testing_support::fixture(file("spin_elven_free"));
    for (const auto& [from, to] :
         {std::pair<std::string, std::string>{"\"win_free\": true", "\"win_free\": false"},
          {"\"win_more_free\": false", "\"win_more_free\": true"}})
        json.replace(json.find(from), from.size(), to);
    server.queue(kSpinPath, testnet::Response::json(json));
    openOn({free});
    h.frames(60);
    ASSERT_TRUE(h.settle(10.0));
    ASSERT_GE(untilLanded(), 0);
    // This banner comes after two seconds, not the three of a first award, and both its pictures
    // stand 30 lower.
    h.frames(121);
    ASSERT_NE(onFlip("elven_more_free_awarded.png"), nullptr) << h.sceneTree();
    EXPECT_EQ(onFlip("elven_more_free_awarded.png")->getPosition(), eng::Vec2(480, 320));
    ASSERT_NE(onFlip("elven_free_num.png"), nullptr);
    EXPECT_EQ(onFlip("elven_free_num.png")->getPosition(), eng::Vec2(480, 450));
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(cellShown(i, i)) << "the reels show no cell again: " << i;
}

TEST_F(ElvenFreeSpinTest, TheBoardTurnsWithAPulseAndWithoutSwappingOrFadingAnything) {
    winFreeSpins(testing_support::fixture(file("spin_elven_free")));
    h.frames(181);
    ZQButton* start = h.find<ZQButton>(m_scene->getFlipLayer());
    ASSERT_NE(start, nullptr);
    Vibrations::start();
    // This is a copy, so it keeps the pictures from before the turn even if the scene changes its
    // own map.
    const std::map<int, WheelImageData> pictures = m_scene->getItemMap();
    // Only the press is sent, and the pulse is expected at once, before any frame runs or the
    // finger lifts.
    h.touchDown(testing_support::Harness::centreOf(start));
    EXPECT_EQ(Vibrations::names(), std::vector<std::string>{"ScreenFlip"});
    for (int n = 0; n < 125; ++n) {
        h.frames(1);
        // Opacity is read on every frame because a fade that ended back at 255 would look
        // untouched afterwards. The action count also catches a fade that hasn't changed anything
        // yet.
        EXPECT_EQ(m_scene->getBg()->getOpacity(), 255) << "frame " << n;
        EXPECT_EQ(m_scene->getBg()->getNumberOfRunningActions(), 0u);
    }
    EXPECT_EQ(m_scene->spinState().status, StatusFreeSpin);
    EXPECT_TRUE(m_scene->getWheelLayer()->isVisible());
    // With equal sizes, finding every old id in the new map proves that the ids are the same, and
    // at() throws if one is missing.
    ASSERT_EQ(m_scene->getItemMap().size(), pictures.size());
    for (const auto& entry : pictures)
        EXPECT_EQ(m_scene->getItemMap().at(entry.first).imgName, entry.second.imgName);
}

TEST_F(ElvenFreeSpinTest, SnapshotsOfRealBoardsDrawTopAndBottomScattersWithTheirFlipPictures) {
    openOn({[] {
        SpinData r;
        // Id 11, the scatter, stands once on each row, while the wild on reel 3 shows that other
        // symbols in the top row keep their usual picture.
        r.matrix = {{11, 1, 2}, {3, 11, 4}, {5, 6, 11}, {10, 7, 8}, {9, 1, 2}};
        return r;
    }()});
    eng::RefPtr<eng::Node> shot(m_scene->createEnterFreeSpinSnapShot(kWhite));
    ASSERT_NE(shot.get(), nullptr);
    EXPECT_EQ(drawnAt(shot.get(), 0, 0), "elven_item_scatter_free_flip_top.png");
    EXPECT_EQ(drawnAt(shot.get(), 1, 1), "elven_item_scatter.png");
    EXPECT_EQ(drawnAt(shot.get(), 2, 2), "elven_item_scatter_free_flip_bottom.png");
    EXPECT_EQ(drawnAt(shot.get(), 3, 0), "elven_item_wild.png");

    // The turned free board is drawn at random from ids 1 to 10: never a scatter.
    for (int round = 0; round < 20; ++round) {
        // Building the snapshot draws the random columns, so it has to come before they are read.
        // Repeating it makes a rare stray id more likely to show.
        eng::RefPtr<eng::Node> free(m_scene->createShowFreeSpinSnapShot(kWhite));
        for (const std::vector<int>& column : m_scene->getRandomColumns())
            for (int id : column) EXPECT_TRUE(id >= 1 && id <= 10) << id;
    }
}

TEST_F(ElvenFreeSpinTest, TheFlipBackTurnsWithAPulseAndPlaysTheScattersThatWonTheSpins) {
    SpinData last;
    // This board has no scatter, so the scatters seen after the turn must come from the earlier
    // winning spin and not from the board the scene opened on.
    last.matrix = {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}, {1, 2, 3}, {4, 5, 6}};
    last.freeCount = 1;
    server.queue(kSpinPath, file("spin_elven_free_last"));
    openOn({last});
    ASSERT_EQ(m_scene->spinState().status, StatusFreeSpin);
    h.frames(60);
    ASSERT_TRUE(h.settle(10.0));
    ASSERT_GE(untilLanded(), 0);
    // Recording starts after the landing, so only pulses from the summary and the turn are
    // counted.
    Vibrations::start();
    // The summary, 4 s, then the 2 s turn back.
    ASSERT_GE(until([] { return Vibrations::count("ScreenFlip") > 0; }, 600), 0) << h.sceneTree();
    // The turn takes 120 of these 200 frames. The count is read after it ends, so a second pulse
    // during the turn would fail the test.
    ASSERT_GE(until([this] { return m_scene->spinState().status == StatusNormal; }, 200), 0);
    EXPECT_EQ(Vibrations::count("ScreenFlip"), 1);
    EXPECT_EQ(m_scene->getBg()->getOpacity(), 255);
    // The spin that won them, its scatters playing over their hidden cells.
    EXPECT_EQ(symbolAt(0, 0), "elven_item_scatter.png");
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(cellShown(i, i)) << i;
    EXPECT_EQ(spriteCount(m_scene->getAnimLayer(), "elven_item_scatter.png"), 3);
    EXPECT_EQ(spriteCount(m_scene->getAnimLayer(), "elven_scatter_select_0.png"), 3);
}

}  // namespace
