// Egypt's own rules on the manual clock: its board of four rows and fifty lines, the strip each reel
// rolls on with both stacks upright, the landings (stack animations and the suspense that stack
// parts on the first two reels cause, no symbol ever hidden), and the chain's departures when the
// stacks win free spins.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "EgyptFixture.h"
#include "classic_slots/celebrations/KindWinLayer.h"
#include "widgets/NumberLabel.h"

using namespace egypt_test;

namespace {

// Each test opens the machine, queues a server answer, spins, and steps the clock frame by frame,
// reading sprites from the scene's layers as it goes. Sixty frames make one second, so frame
// counts below can be read as durations.
class EgyptSlotsSceneTest : public EgyptTest {
protected:
    // Every sprite of the layer whose frame begins with `prefix`.
    std::vector<eng::Sprite*> spritesFrom(eng::Node* layer, const std::string& prefix) {
        // Matching by prefix finds an animation whichever picture it is on. The pointers describe
        // this moment only, so loops that watch an animation call this again on every frame.
        std::vector<eng::Sprite*> out;
        for (eng::Sprite* s : h.findAll<eng::Sprite>(layer))
            if (s->getResourceName().compare(0, prefix.size(), prefix) == 0) out.push_back(s);
        return out;
    }
};

TEST_F(EgyptSlotsSceneTest, TheBoardHasFourRowsUnderItsFrameAndASpinCostsFiftyLines) {
    openEmpty();
    const std::vector<SlotsColumn*>& reels = m_scene->getColumns();
    ASSERT_EQ(reels.size(), 5u);
    // Row 0 is the top row and each further row lies 125 lower. The reels stand 165 apart, so reel
    // 3 is at x = 150 + 3 * 165 = 645.
    const float rowY[4] = {547.5f, 422.5f, 297.5f, 172.5f};
    for (int i = 0; i < 5; ++i) {
        const float x = 150.0f + 165.0f * static_cast<float>(i);
        EXPECT_EQ(reels[static_cast<size_t>(i)]->getRows(), 4);
        for (int row = 0; row < 4; ++row)
            EXPECT_EQ(reels[static_cast<size_t>(i)]->getItemPosition(row), eng::Vec2(x, rowY[row]))
                << i << "," << row;
    }
    const std::vector<eng::Sprite*>& cells = m_scene->getItemBgs();
    ASSERT_EQ(cells.size(), 20u);
    for (size_t k = 0; k < cells.size(); ++k) {
        // The cell backgrounds run reel by reel but from the bottom up, the reverse of the rows
        // above. For example k = 7 gives reel 1, row 3, which is (315, 548), behind that reel's
        // top symbol.
        const size_t reel = k / 4, row = k % 4;
        EXPECT_EQ(cells[k]->getPosition(), eng::Vec2(150.0f + 165.0f * static_cast<float>(reel),
                                                     173.0f + 125.0f * static_cast<float>(row)));
        EXPECT_EQ(cells[k]->getResourceName(), "egypt_item_bg.png");
    }
    eng::Node* frame =
        h.findByResource(PlatformAPI::getExtpath() + "egypt/frame.png", m_scene->getWheelLayer());
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->getPosition(), eng::Vec2(480, 372));
    EXPECT_EQ(frame->getZOrder(), 3);
    EXPECT_EQ(m_scene->getBgFree(), nullptr) << "no free-spin background";
    EXPECT_EQ(h.findByResource(PlatformAPI::getExtpath() + "egypt/bg_free.png"), nullptr);

    answer("spin_egypt_ok");
    spinAnswered();
    EXPECT_EQ(m_scene->getBottomBar()->getCreditsLabel()->getString(), "$ 998,750");
    // The stake is 25 on each of fifty lines, 25 * 50 = 1250, and experience grows by that whole
    // stake. The request below still sends the bet per line, 25.
    EXPECT_EQ(dc()->experience, 1200 + 1250);
    const auto asked = server.requestsTo(kSpinPath);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].rawQuery, "bet=25&uid=100001&token=tok1&device=1");
}

TEST_F(EgyptSlotsSceneTest, PendingFreeSpinsOpenOnTheFreeSpinCellsWithTheSameSymbols) {
    openOn(history("history_egypt_free"));
    for (eng::Sprite* cell : m_scene->getItemBgs())
        EXPECT_EQ(cell->getResourceName(), "egypt_item_bg_free.png");
    EXPECT_EQ(symbolAt(0, 0), "egypt_item_3.png") << "no symbol has free-spin art";
    // No spin has been made here, so the 1500 can only come from the saved records.
    EXPECT_EQ(m_scene->getBottomBar()->getWinLabel()->getShownValue(), 1500);
}

TEST_F(EgyptSlotsSceneTest, EveryReelRollsOnAStripOfItsOwnWithEachStackOnceAndUpright) {
    // Equal strips collapse into one entry, so fifty scenes of five reels leave 250 entries only
    // if no two strips match. A strip shared between reels, or kept from one scene to the next,
    // would lower the count.
    std::set<std::vector<int> > seen;
    for (int scene = 0; scene < 50; ++scene) {
        openEmpty();
        for (size_t reel = 0; reel < 5; ++reel) {
            const std::vector<int>& strip = m_scene->getStrip(reel);
            // The six stack cells leave 90 for ordinary symbols. This is an ASSERT because a strip
            // of another length would make the index checks below meaningless.
            ASSERT_EQ(strip.size(), 96u);
            for (size_t k = 0; k < strip.size(); ++k) {
                if (k >= 30 && k <= 32) {
                    // The strip runs up the screen: the bottom part, 13, has the lowest index and
                    // the top part, 11, the highest. Storing it in reading order would show the
                    // stack upside down.
                    EXPECT_EQ(strip[k], static_cast<int>(43 - k)) << k;  // 13, 12, 11
                } else if (k >= 63 && k <= 65) {
                    EXPECT_EQ(strip[k], static_cast<int>(79 - k)) << k;  // 16, 15, 14
                } else {
                    // Ordinary cells hold ids 1 to 9 only, so a stack part can't turn up outside
                    // its own three cells.
                    EXPECT_TRUE(strip[k] >= 1 && strip[k] <= 9) << k << ": " << strip[k];
                }
            }
            seen.insert(strip);
        }
    }
    EXPECT_EQ(seen.size(), 250u) << "each reel draws its own";

    // While it rolls, a cell showing a stack's middle has the top above it and the bottom below.
    answer("spin_egypt_ok");
    // Spin requests after the queued answer get an empty JSON object, so the 240 frames watched
    // below don't depend on further fixtures.
    server.setDefault(kSpinPath, testnet::Response::json("{}"));
    const eng::Vec2 at = Harness::centreOf(m_scene->getBottomBar()->getSpinButton());
    h.touchDown(at);
    // The button is held for 18 frames, 0.3 s, instead of being tapped.
    h.frames(18);
    h.touchUp(at);
    int middles = 0;
    for (int frame = 0; frame < 240; ++frame) {
        for (SlotsColumn* reel : m_scene->getColumns()) {
            // The height and picture of every cell are gathered first, because a neighbour is
            // found by its height and not by its place in the list.
            std::vector<std::pair<float, std::string> > cells;
            for (SlotsItem* item : h.findAll<SlotsItem>(reel))
                cells.emplace_back(item->getPosition().y, item->getSymbol()->getResourceName());
            auto at = [&cells](float y) {
                // Rolling cells have fractional heights, so a neighbour counts if it lies within
                // one point of the expected spot. An empty string means that no cell is there.
                for (const auto& c : cells)
                    if (c.first > y - 1 && c.first < y + 1) return c.second;
                return std::string();
            };
            for (const auto& c : cells) {
                EXPECT_NE(c.second, "egypt_item_10.png");
                EXPECT_NE(c.second, "egypt_item_collection.png");
                for (const char* stack : {"pharaoh", "cleopatra"}) {
                    const std::string word = std::string("egypt_item_") + stack + "_";
                    // The middle part is enough to check, since an upright stack fixes both of its
                    // neighbours.
                    if (c.second != word + "middle.png") continue;
                    ++middles;
                    const std::string above = at(c.first + 125), below = at(c.first - 125);
                    // A middle part at the end of the reel's cells has no neighbour on that side,
                    // which is no error.
                    if (!above.empty()) {
                        EXPECT_EQ(above, word + "top.png");
                    }
                    if (!below.empty()) {
                        EXPECT_EQ(below, word + "bottom.png");
                    }
                }
            }
        }
        // Each frame takes what the server has answered, so the answer lands on the same frame of
        // the roll in every run.
        ASSERT_TRUE(h.settle(10.0));
    }
    // Without this the test would pass even if no stack ever came into view, as the checks above
    // run only when a middle part is found.
    EXPECT_GT(middles, 0) << "the stacks rolled past";
}

TEST_F(EgyptSlotsSceneTest, LandingsPlayTheStacksAndStackPartsOnTheFirstTwoReelsHoldTheNext) {
    struct Case {
        const char* name;
        const char* matrix;
        std::vector<std::string> stops;  // the stop sound of each reel, "special_0" for the special ones
        // 0 means the next reel stops rolling on the very frame the previous one reports; 120 is a
        // suspense of two seconds.
        std::vector<int> waits;          // frames reel i + 1 waits after reel i reported
        const char* anim;                // the stack animation's frame stem on reel 0, or ""
        eng::Vec2 at;
        int lifetime;  // frames the animation shows
    };
    const std::string plain = "[5,6,7,8],[1,2,3,4],[5,6,7,8],[9,1,2,3]";
    // Each matrix lists the reels from left to right and each reel from top to bottom. An
    // animation needs the three parts in order on neighbouring rows and is centred on the middle
    // one: rows 1 to 3 put it at row 2, y = 297.5. Suspense needs only a single part, but reel 1
    // extends it only when reel 0 has a part too, as the case with a part on reel 1 alone shows.
    const Case cases[] = {
        {"a bottom part alone on reel 0",
         "[[13,5,7,2],[5,6,7,8],[1,2,3,4],[5,6,7,8],[9,1,2,3]]",
         {"special_0", "stop", "stop", "stop", "stop"},
         {120, 0, 0, 0},
         "",
         {},
         0},
        {"a pharaoh on rows 0 to 2",
         "[[11,12,13,4],[5,6,7,8],[1,2,3,4],[5,6,7,8],[9,1,2,3]]",
         {"special_0", "stop", "stop", "stop", "stop"},
         {120, 0, 0, 0},
         "egypt_item_pharaoh_anim_",
         {150, 422.5f},
         60},
        {"a pharaoh on rows 1 to 3",
         "[[4,11,12,13],[5,6,7,8],[1,2,3,4],[5,6,7,8],[9,1,2,3]]",
         {"special_0", "stop", "stop", "stop", "stop"},
         {120, 0, 0, 0},
         "egypt_item_pharaoh_anim_",
         {150, 297.5f},
         63},
        {"a cleopatra on rows 0 to 2",
         "[[14,15,16,4],[5,6,7,8],[1,2,3,4],[5,6,7,8],[9,1,2,3]]",
         {"special_0", "stop", "stop", "stop", "stop"},
         {120, 0, 0, 0},
         "egypt_item_cleopatra_anim_",
         {146, 423.5f},
         63},
        {"parts out of order",
         "[[12,13,11,12],[5,6,7,8],[1,2,3,4],[5,6,7,8],[9,1,2,3]]",
         {"special_0", "stop", "stop", "stop", "stop"},
         {120, 0, 0, 0},
         "",
         {},
         0},
        {"a part on reel 1 alone",
         "[[1,2,3,4],[5,15,7,8],[1,2,3,4],[5,6,7,8],[9,1,2,3]]",
         {"stop", "stop", "stop", "stop", "stop"},
         {0, 0, 0, 0},
         "",
         {},
         0},
        {"parts on reels 0 and 1",
         "[[1,2,3,11],[12,13,7,8],[1,2,3,4],[5,6,7,8],[9,1,2,3]]",
         {"special_0", "special_1", "stop", "stop", "stop"},
         {120, 120, 0, 0},
         "",
         {},
         0},
        {"parts on reels 2 to 4 only",
         "[[1,2,3,4],[5,6,7,8],[15,16,1,2],[3,11,12,4],[16,1,2,3]]",
         {"stop", "stop", "stop", "stop", "stop"},
         {0, 0, 0, 0},
         "",
         {},
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        openEmpty();
        answerBoard(c.matrix);
        spinAnswered();
        // Clearing after the answer and before the reels land leaves only the landing's sounds in
        // the list compared below.
        eng::Audio::getInstance()->clearCalls();
        // -1 means not seen yet. A reel first stops rolling and later reports that it has stopped;
        // the two frames are kept apart because a wait runs from one reel's report to the next
        // reel's stop.
        std::vector<int> stopped(5, -1), reported(5, -1);
        int lightFrames = 0, animFrames = 0, chainAt = -1;
        eng::Vec2 animAt(-1, -1), lightAt(-1, -1);
        bool hidden = false;
        // The state is read before the clock moves, so n = 0 is the board just after the answer.
        // The limit of 2000 frames turns a spin that never finishes into a failure at the ASSERT
        // below.
        for (int n = 0; n < 2000 && chainAt < 0; ++n) {
            for (size_t i = 0; i < 5; ++i) {
                if (stopped[i] < 0 && !m_scene->getColumns()[i]->isRolling()) stopped[i] = n;
                if (reported[i] < 0 && m_scene->getColumns()[i]->isStoped()) reported[i] = n;
            }
            const auto lights = spritesFrom(m_scene->getAnimLayer(), "egypt_select_column_anim_");
            if (!lights.empty()) {
                ++lightFrames;
                lightAt = lights[0]->getPosition();
            }
            // The prefix is wider than the expected stem, so a wrong animation is counted as well
            // and can't go unnoticed.
            const auto anims = spritesFrom(m_scene->getStopAnimLayer(), "egypt_item_");
            if (!anims.empty()) {
                if (animFrames == 0) {
                    animAt = anims[0]->getPosition();
                    // rfind at position 0 tests whether the name starts with the stem. An empty
                    // stem matches any name, so cases without an animation rely on the zero frame
                    // count checked later.
                    EXPECT_EQ(anims[0]->getResourceName().rfind(c.anim, 0), 0u)
                        << anims[0]->getResourceName();
                }
                ++animFrames;
            }
            // Once set, the flag stays set, so a symbol hidden for a single frame still fails the
            // case. Checking begins when reel 0 reports.
            hidden = hidden || (reported[0] >= 0 && !everySymbolShows());
            if (h.log().contains("onSlotsMachineStoped")) chainAt = n;
            h.frames(1);
        }
        ASSERT_GE(chainAt, 0);
        std::vector<std::string> stops;
        for (const std::string& f : effectFiles()) {
            if (f == "sound/reel_sound/reel_stop.mp3") stops.push_back("stop");
            // The character just before ".mp3" is the number of the special stop, so a name ending
            // in "stop_1.mp3" becomes "special_1".
            if (f.rfind("sound/reel_sound/reel_special_stop_", 0) == 0)
                stops.push_back("special_" + f.substr(f.size() - 5, 1));
        }
        EXPECT_EQ(stops, c.stops);
        for (size_t i = 1; i < 5; ++i)
            EXPECT_EQ(stopped[i] - reported[i - 1], c.waits[i - 1]) << "reel " << i;
        int held = 0;
        for (int w : c.waits) held += w > 0;
        // The light shows for the whole of each suspense: parts on reels 0 and 1 hold two reels,
        // which makes 240 frames.
        EXPECT_EQ(lightFrames, 120 * held);
        // lightAt keeps the last position seen, so it identifies reel 1 only when a single reel
        // was held.
        if (held == 1) {
            EXPECT_EQ(lightAt, eng::Vec2(315, 360)) << "over reel 1";
        }
        if (c.anim[0]) {
            EXPECT_EQ(animAt, c.at);
            EXPECT_NEAR(animFrames, c.lifetime, 1);
        } else {
            EXPECT_EQ(animFrames, 0);
        }
        EXPECT_FALSE(hidden) << "no landing hides a symbol";
        EXPECT_TRUE(everySymbolShows());
        // The log outlives the scene. Left in place, this case's "onSlotsMachineStoped" would end
        // the next case's loop on its first frame.
        h.log().clear();
    }
}

TEST_F(EgyptSlotsSceneTest, StacksThatWinFreeSpinsAreFramedWithoutHidingASymbol) {
    openEmpty();
    answer("spin_egypt_win_free");
    spinAnswered();
    for (int n = 0; n < 1200 && !h.log().contains("onSlotsMachineStoped"); ++n) h.frames(1);
    h.frames(1);
    const auto frames = spritesFrom(m_scene->getAnimLayer(), "egypt_scatter_select_");
    ASSERT_EQ(frames.size(), 9u) << "three stacks of three cells";
    // A set removes repeated positions, so the counts below show that a cell is framed, while the
    // nine sprites are counted above. The three samples are the top row of reel 0, the bottom row
    // of reel 1 and the third row of reel 3.
    std::set<std::pair<float, float> > at;
    for (eng::Sprite* f : frames) {
        at.insert({f->getPosition().x, f->getPosition().y});
        EXPECT_EQ(f->getZOrder(), 5);
        EXPECT_EQ(f->getBlendFunc(), (eng::BlendFunc{eng::kBlendOne, eng::kBlendOne})) << "additive";
    }
    EXPECT_EQ(at.count({150, 547.5f}), 1u);
    EXPECT_EQ(at.count({315, 172.5f}), 1u);
    EXPECT_EQ(at.count({645, 297.5f}), 1u);
    EXPECT_TRUE(everySymbolShows());
    EXPECT_EQ(played("sound/free_spin_dang.mp3"), 1);
    // The frame's 18 pictures, 0.05 s each, round and round.
    std::set<std::string> pictures;
    // One round takes 18 * 0.05 = 0.9 s, or 54 frames, so 60 frames are enough to meet every
    // picture.
    for (int n = 0; n < 60; ++n) {
        pictures.insert(frames[0]->getResourceName());
        h.frames(1);
    }
    EXPECT_EQ(pictures.size(), 18u);
    EXPECT_TRUE(everySymbolShows());
}

TEST_F(EgyptSlotsSceneTest, AFiveOfAKindWithFreeSpinsWonShowsItsBannerButLiftsNoCell) {
    openEmpty();
    answer("spin_egypt_win_free_five_kind");
    spinAnswered();
    for (int n = 0; n < 1200 && !h.log().contains("onSlotsMachineStoped"); ++n) h.frames(1);
    h.frames(1);
    EXPECT_NE(h.find<KindWinLayer>(), nullptr);
    EXPECT_NE(h.findByResource("ui/5_kind_win.png"), nullptr);
    // A lifted cell would bring its background into the animation layer, so finding none there
    // shows that the cells stayed on their reels.
    EXPECT_TRUE(spritesOf(m_scene->getAnimLayer(), "egypt_item_bg.png").empty()) << "no cell lifted";
    EXPECT_TRUE(everySymbolShows());
    // Three seconds later the free-spin step frames the stacks, still lifting nothing.
    h.frames(185);
    EXPECT_EQ(spritesFrom(m_scene->getAnimLayer(), "egypt_scatter_select_").size(), 9u);
    // One playing in total, counted after the frames have appeared, shows that the banner's step
    // didn't play the sound as well.
    EXPECT_EQ(played("sound/free_spin_dang.mp3"), 1);
    EXPECT_TRUE(spritesOf(m_scene->getAnimLayer(), "egypt_item_bg.png").empty());
}

}  // namespace
