// Elven's own rules on the manual clock: what it opens on, the scatters as the reels land (the
// suspense, the landing that never plays twice on one cell, the cells left as they are when the
// last reel lands), the triple mark on the lines of free spins, its pay table, its stake and its
// atlases, and the answers it cannot use.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "ElvenFixture.h"
#include "Vibrations.h"
#include "art/FrameCache.h"
#include "dialog/ConnectionErrorDialog.h"
#include "dialog/MaintenanceDialog.h"
#include "widgets/NumberLabel.h"

using namespace elven_test;

namespace {

// Drives the Elven machine frame by frame and checks what the player would see, hear and feel.
// Most tests open the scene with openOn() or openEmpty(), queue a JSON answer, tap spin and step
// the clock until the reels land, then read the scene's layers, the recorded sound and vibration
// calls and the data centre's balance. The answer must be queued before the tap, and recorded
// calls are cleared or restarted before the stretch a test measures. Two tests read the theme's
// strips and atlas names instead of spinning for them.
SpinData record(const std::vector<std::vector<int> >& matrix, int freeCount = 0, std::int64_t totalWin = 0) {
    SpinData r;
    r.matrix = matrix;
    r.freeCount = freeCount;
    r.totalWin = totalWin;
    return r;
}

// Indexed by reel, then row: five reels of three cells. kGrid[2][1] is 8, which is why the opening
// test looks for item 8 at reel 2, row 1.
const std::vector<std::vector<int> > kGrid = {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}, {1, 2, 3}, {4, 5, 6}};

class ElvenSlotsSceneTest : public ElvenTest {
protected:
    // The frame (from now) in which each reel stopped rolling and reported it had landed, and the
    // reels the suspense light stood on, by their x.
    struct Landing {
        // -1 means not seen yet, because frame 0 is a real reading: a reel can already be standing
        // when land() takes its first sample.
        std::vector<int> stopped = std::vector<int>(5, -1);
        std::vector<int> reported = std::vector<int>(5, -1);
        // A set, so a light that stands on one reel for many frames counts once.
        std::set<int> lit;
    };
    // Samples the reels before each step, so index n is the state after n frames and only the
    // first sighting is kept. It gives up after 2000 frames with reported[4] still -1; callers
    // assert on that before they read the rest.
    Landing land() {
        Landing l;
        for (int n = 0; n < 2000 && l.reported[4] < 0; ++n) {
            for (size_t i = 0; i < 5; ++i) {
                if (l.stopped[i] < 0 && !m_scene->getColumns()[i]->isRolling()) l.stopped[i] = n;
                if (l.reported[i] < 0 && m_scene->getColumns()[i]->isStoped()) l.reported[i] = n;
            }
            for (eng::Sprite* s : h.findAll<eng::Sprite>(m_scene->getAnimLayer())) {
                if (s->getResourceName().rfind("elven_select_column_anim_", 0) == 0)
                    l.lit.insert(static_cast<int>(s->getPosition().x));
            }
            // No frame is stepped once the last reel has reported, so the caller gets the scene
            // exactly as it was at that landing.
            if (l.reported[4] < 0) h.frames(1);
        }
        return l;
    }
    // Reels stand 166 apart from x = 148: reel 2 is at 148 + 332 = 480 and reel 4 at 148 + 664 =
    // 812, the x the opening test expects of the last cell background.
    static int reelX(int reel) { return 148 + 166 * reel; }
    // Keeps the order in which the sounds were played, so a comparison checks the sequence as well
    // as the names.
    std::vector<std::string> specialStops() const {
        std::vector<std::string> out;
        for (const std::string& f : effectFiles())
            if (f.find("reel_special_stop") != std::string::npos) out.push_back(f);
        return out;
    }
    // Sprites on the effect layer showing a frame of the triple mark.
    std::vector<eng::Sprite*> tripleMarks() {
        // The search has to reach below the layer's direct children, since a mark's parent is the
        // lifted cell and not the layer itself.
        std::vector<eng::Sprite*> out;
        for (eng::Sprite* s : h.findAll<eng::Sprite>(m_scene->getAnimLayer()))
            if (s->getResourceName().rfind("elven_x3_anim_", 0) == 0) out.push_back(s);
        return out;
    }
};

TEST_F(ElvenSlotsSceneTest, OpensOnWhatItIsHandedNormalPlayFreeSpinsOrItsStrips) {
    struct Case {
        const char* name;
        std::vector<SpinData> records;
        const char* cellBackground;
        bool freeMusic;
        std::int64_t win;
        int status;
    };
    // Each opening is handed a win of 700 while the records carry 1200, so the win label tells
    // which source was used: 700 in normal play or without records, and the record's 1200 in free
    // spins.
    const Case cases[] = {
        {"free count 0", {record(kGrid, 0, 1200)}, "elven_item_bg.png", false, 700, StatusNormal},
        {"free count 3", {record(kGrid, 3, 1200)}, "elven_item_bg_free.png", true, 1200, StatusFreeSpin},
        {"no records", {}, "elven_item_bg.png", false, 700, StatusNormal},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        openOn(c.records, 700);
        EXPECT_EQ(m_scene->getBgFree(), nullptr) << "Elven has no free background";
        ASSERT_EQ(m_scene->getItemBgs().size(), 15u);
        for (eng::Sprite* bg : m_scene->getItemBgs()) EXPECT_EQ(bg->getResourceName(), c.cellBackground);
        // The first and last of the 15 backgrounds pin opposite corners of the grid: four reel
        // steps of 166 lead from x 148 to 812, and two row steps of 168 from y 192 to 528.
        EXPECT_EQ(m_scene->getItemBgs()[0]->getPosition(), eng::Vec2(148, 192));
        EXPECT_EQ(m_scene->getItemBgs()[14]->getPosition(), eng::Vec2(812, 528));
        EXPECT_EQ(musicCalls("playBackgroundMusic", art("sound/elven_free_bg.mp3")), c.freeMusic ? 1 : 0);
        EXPECT_EQ(m_scene->getBottomBar()->getWinLabel()->getShownValue(), c.win) << "shown at once";
        EXPECT_EQ(m_scene->spinState().status, c.status);
        if (c.records.empty()) {
            // Each reel shows the first ids of its own strip: reel 0 fives and threes, reel 4 threes
            // and fives, reel 1 twos and sevens.
            const std::set<std::string> firstIds[] = {{"elven_item_5.png", "elven_item_3.png"},
                                                      {"elven_item_2.png", "elven_item_7.png"},
                                                      {"elven_item_5.png", "elven_item_3.png"},
                                                      {"elven_item_4.png", "elven_item_8.png"},
                                                      {"elven_item_3.png", "elven_item_5.png"}};
            // Only membership is asked for, so a reel passes with either of its two ids in any of
            // its three cells.
            for (int reel = 0; reel < 5; ++reel)
                for (int row = 0; row < 3; ++row) EXPECT_EQ(firstIds[reel].count(symbolAt(reel, row)), 1u);
        } else {
            EXPECT_EQ(symbolAt(2, 1), "elven_item_8.png") << "the last record's board";
        }
    }
}

TEST_F(ElvenSlotsSceneTest, EachReelRollsItsOwnStripWithoutScatterOrTicket) {
    struct Case {
        size_t length;
        int plain;  // of each of ids 1 to 4
        int rare;   // of each of ids 5 to 9
        int wilds;
    };
    // The numbers of a row must agree: length = 4 * plain + 5 * rare + wilds. For reel 0 that is
    // 96 + 60 + 3 = 159, and for the shorter reel 4 it is 64 + 40 + 2 = 106. Change one and the
    // others have to follow.
    const Case cases[] = {
        {159, 24, 12, 3}, {161, 24, 12, 5}, {158, 24, 12, 2}, {162, 24, 12, 6}, {106, 16, 8, 2}};
    const auto& strips = ElvenTheme::get().reelStrips;
    ASSERT_EQ(strips.size(), 5u);
    for (size_t reel = 0; reel < 5; ++reel) {
        SCOPED_TRACE(reel);
        const std::vector<int>& strip = strips[reel];
        EXPECT_EQ(strip.size(), cases[reel].length);
        std::map<int, int> count;
        for (int id : strip) ++count[id];
        for (int id = 1; id <= 4; ++id) EXPECT_EQ(count[id], cases[reel].plain) << id;
        for (int id = 5; id <= 9; ++id) EXPECT_EQ(count[id], cases[reel].rare) << id;
        EXPECT_EQ(count[10], cases[reel].wilds);
        // Looking up count[id] adds a missing id with a zero, so ids 1 to 10 are all keys by now.
        // A size of 10 therefore proves that no other id is on the strip, while the counts above
        // prove that these ten are there.
        EXPECT_EQ(count.size(), 10u) << "nothing but ids 1 to 10";
        // Runs of three first, single ids at the end.
        EXPECT_EQ(strip[0], strip[1]);
        EXPECT_EQ(strip[1], strip[2]);
        EXPECT_NE(strip[strip.size() - 1], strip[strip.size() - 2]);
    }
    const std::vector<int> head(strips[0].begin(), strips[0].begin() + 9);
    EXPECT_EQ(head, (std::vector<int>{5, 5, 5, 3, 3, 3, 4, 4, 4}));
    const std::vector<int> tail(strips[0].end() - 5, strips[0].end());
    EXPECT_EQ(tail, (std::vector<int>{3, 4, 7, 9, 4}));
}

TEST_F(ElvenSlotsSceneTest, ScattersPlayTheirStopSoundsAndHoldEveryLaterReel) {
    struct Case {
        const char* name;
        const char* scatters;
        std::vector<std::string> special;
        int suspenseFrom;  // the first reel lit and held back 2 s; 5: none
    };
    // The special sounds are numbered by how many scatter reels have landed, not by reel: a
    // scatter on reel 2 alone plays number 0. Two scatter reels start the suspense on the next
    // reel, one does not.
    const Case cases[] = {
        {"reels 0 and 1",
         "[[0,1,0],[1,0,0],[0,0,0],[0,0,0],[0,0,0]]",
         {"sound/reel_sound/reel_special_stop_0.mp3", "sound/reel_sound/reel_special_stop_1.mp3"},
         2},
        {"reel 2 alone",
         "[[0,0,0],[0,0,0],[0,0,1],[0,0,0],[0,0,0]]",
         {"sound/reel_sound/reel_special_stop_0.mp3"},
         5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        openEmpty();
        spinOn(oneRecord(kBoard, std::string(R"("scatter_matrix":)") + c.scatters));
        // Drops the sounds of the opening and the spin's start, so that specialStops() reads only
        // those of the landing.
        eng::Audio::getInstance()->clearCalls();
        const Landing l = land();
        ASSERT_GE(l.reported[4], 0);
        EXPECT_EQ(specialStops(), c.special);
        for (int i = 1; i < 5; ++i) {
            const size_t reel = static_cast<size_t>(i);
            // Measured from the report of the reel before: 0 means the reel stops in the very
            // frame its neighbour reports, 120 frames are the two seconds of suspense. Reel 0 has
            // no neighbour, so the loop starts at 1.
            EXPECT_EQ(l.stopped[reel] - l.reported[reel - 1], i >= c.suspenseFrom ? 120 : 0) << "reel " << i;
            EXPECT_EQ(l.lit.count(reelX(i)), i >= c.suspenseFrom ? 1u : 0u) << "reel " << i;
        }
        // The total catches a light at an x that belongs to no expected reel: with suspense from
        // reel 2 there must be 5 - 2 = 3 positions and no more.
        EXPECT_EQ(l.lit.size(), c.suspenseFrom < 5 ? 5u - static_cast<size_t>(c.suspenseFrom) : 0u);
    }
}

TEST_F(ElvenSlotsSceneTest, AReelAboutToStopOnAScatterOfTheFirstRecordAsksForAPulse) {
    using testing_support::Vibrations;
    struct Case {
        const char* name;
        // Continues the first record right after its matrix and closes the data array itself, so
        // the answer built below adds only the two outer braces. That lets the last case slip in a
        // second record.
        std::string records;      // the answer's records after the first one's board
        std::vector<int> pulsed;  // the reels whose will-stop asked, in order
    };
    // A reel asks once however many marks it holds: reel 3 has two here and appears once. The last
    // case marks the whole grid of the second record and expects silence, so the first record
    // alone decides.
    const Case cases[] = {
        {"no scatter", R"("scatter_matrix":[[0,0,0],[0,0,0],[0,0,0],[0,0,0],[0,0,0]]}])", {}},
        {"reels 1 and 3", R"("scatter_matrix":[[0,0,0],[0,1,0],[0,0,0],[1,0,1],[0,0,0]]}])", {1, 3}},
        {"any mark above 0", R"("scatter_matrix":[[0,0,0],[0,0,0],[0,0,0],[0,0,0],[0,0,2]]}])", {4}},
        {"only the last record's",
         R"("scatter_matrix":[[0,0,0],[0,0,0],[0,0,0],[0,0,0],[0,0,0]]},{"win":0,"matrix":[[1,2,3],[4,5,6],)"
         R"([7,8,9],[1,2,3],[4,5,6]],"scatter_matrix":[[1,1,1],[1,1,1],[1,1,1],[1,1,1],[1,1,1]]}])",
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        openEmpty();
        answerJson(R"({"status":"ok","result":{"account":{"credits":999000},"data":[{"win":0,"matrix":)" +
                   std::string(kBoard) + "," + c.records + "}}");
        h.tap(m_scene->getBottomBar()->getSpinButton());
        ASSERT_TRUE(h.settle(10.0));
        Vibrations::start();
        std::vector<int> pulsed;
        // Carries over between frames, so each recorded name is looked at once and is matched with
        // the reels as they stood in the frame it arrived.
        size_t heard = 0;
        for (int n = 0; n < 2000 && !allStopped(); ++n) {
            h.frames(1);
            for (; heard < Vibrations::names().size(); ++heard) {
                // The log holds the names of other vibrations too; only this one is the scatter's
                // request.
                if (Vibrations::names()[heard] != "Elven_Elven exist") continue;
                // The reel that asked is the one about to stop: it has not reported yet.
                int reel = 0;
                while (reel < 5 && m_scene->getColumns()[static_cast<size_t>(reel)]->isStoped()) ++reel;
                pulsed.push_back(reel);
            }
        }
        ASSERT_TRUE(allStopped());
        EXPECT_EQ(pulsed, c.pulsed);
    }
}

TEST_F(ElvenSlotsSceneTest, ALandedScatterPlaysOnceFromItsOwnPictureAndStaysHiddenIntoTheChain) {
    openEmpty();
    spinOn(oneRecord(kBoard, R"("scatter_matrix":[[0,0,0],[0,0,0],[0,0,0],[0,0,0],[1,0,0]])"));
    ASSERT_GE(until([this] { return m_scene->getColumns()[4]->isStoped(); }), 0);
    EXPECT_TRUE(h.log().contains("onSlotsMachineStoped")) << "the last reel: the chain has begun";
    eng::Layer* landing = m_scene->getStopAnimLayer();
    // The landing picture lives on its own layer, with its cell coded in the tag as reel * 100 +
    // row: 400 is reel 4, row 0. The real cell below stays hidden until the picture has gone.
    ASSERT_EQ(landing->getChildrenCount(), 1u);
    auto* anim = dynamic_cast<eng::Sprite*>(landing->getChildren()[0]);
    ASSERT_NE(anim, nullptr);
    EXPECT_EQ(anim->getTag(), 400);
    EXPECT_EQ(anim->getPosition(), m_scene->getColumns()[4]->getItemPosition(0));
    // The still picture is what stands there at the landing; the first animation frame replaces it
    // one clock frame later.
    EXPECT_EQ(anim->getResourceName(), "elven_item_scatter.png");
    EXPECT_FALSE(cellShown(4, 0)) << "the chain does not show the cells again";
    h.frames(1);
    EXPECT_EQ(anim->getResourceName(), "elven_item_scatter_anim_0.png");
    // 25 frames of 0.04 s: a second.
    const int shown = until([this] { return cellShown(4, 0); });
    // One second is 60 clock frames, of which one was already stepped above. The range leaves a
    // little room for rounding on the 0.04 s steps.
    EXPECT_GE(shown, 58);
    EXPECT_LE(shown, 61);
    EXPECT_EQ(landing->getChildrenCount(), 0u);
}

TEST_F(ElvenSlotsSceneTest, ALandingOnACellThatStillPlaysHidesItAndAddsNoSecondPicture) {
    openEmpty();
    spinOn(oneRecord(kBoard, R"("scatter_matrix":[[0,1,0],[0,0,0],[0,0,0],[0,0,0],[0,0,0]])"));
    // A bare node takes the place of a picture still playing. The machine recognises a busy cell
    // by the tag alone, and tag 1 is 0 * 100 + 1.
    eng::Node* standing = eng::Node::create();
    m_scene->getStopAnimLayer()->addChild(standing, 0, 1);  // reel 0, row 1
    ASSERT_GE(until([this] { return m_scene->getColumns()[0]->isStoped(); }), 0);
    EXPECT_FALSE(cellShown(0, 1));
    // The one child is the node added above, so the landing added nothing. The cell is still
    // hidden and the stop sound still plays: only the second picture is left out.
    EXPECT_EQ(m_scene->getStopAnimLayer()->getChildrenCount(), 1u);
    EXPECT_EQ(spriteCount(m_scene->getStopAnimLayer(), "elven_item_scatter.png"), 0);
    EXPECT_EQ(played("sound/reel_sound/reel_special_stop_0.mp3"), 1);
}

TEST_F(ElvenSlotsSceneTest, LinesOfFreeSpinsCarryTheTripleMarkOnEveryCellNormalLinesNone) {
    // lineChoose picks the first four reels and winLine gives their rows: 0, 0, 0 and 1. In the
    // answer's matrix those four cells all hold symbol 1, and reel 4 is left out, hence the four
    // marks expected below.
    const std::string line =
        R"("win":600,"total_win":600,"combinations":[{"win":600,"lineIndex":2,"winLine":[0,0,0,1,0],"lineChoose":[1,1,1,1,0]}])";
    for (const bool free : {true, false}) {
        SCOPED_TRACE(free ? "free spins" : "normal play");
        testing_support::Vibrations::start();
        openOn({record(kGrid, free ? 3 : 0)});
        answerJson(R"({"status":"ok","result":{"account":{"credits":999000},"data":[{"free_count":)" +
                   std::string(free ? "2" : "0") + R"(,"matrix":[[1,2,3],[1,5,6],[1,8,9],[2,1,3],[4,5,6]],)" +
                   line + "}]}}");
        if (free) {
            h.frames(60);  // the free spin starts by itself a second after the entrance
        } else {
            h.tap(m_scene->getBottomBar()->getSpinButton());
        }
        ASSERT_TRUE(h.settle(10.0));
        ASSERT_GE(untilLanded(), 0);
        // The marks come with the line's animation, which starts some time after the last reel has
        // landed, so the test waits for the effect layer to fill.
        ASSERT_GE(until([this] { return m_scene->getAnimLayer()->getChildrenCount() > 0; }, 200), 0);
        const std::vector<eng::Sprite*> marks = tripleMarks();
        // One vibration for the whole line, not one for each of its four marks.
        EXPECT_EQ(testing_support::Vibrations::count("Elven_Bonus3X"), free ? 1 : 0);
        if (!free) {
            EXPECT_TRUE(marks.empty());
            continue;
        }
        ASSERT_EQ(marks.size(), 4u) << "every cell of the line";
        for (eng::Sprite* mark : marks) {
            EXPECT_EQ(mark->getZOrder(), 4);
            EXPECT_NE(mark->getParent(), m_scene->getAnimLayer()) << "rides on the lifted cell";
            EXPECT_EQ(mark->getResourceName(), "elven_x3_anim_0.png");
        }
        // 18 frames of 0.1 s, over and over.
        std::set<std::string> seen;
        // 108 frames are 1.8 s, one full round of 18 pictures at 0.1 s. The guard skips frames in
        // which no mark is on the layer, where index 0 would not exist.
        for (int n = 0; n < 108; ++n) {
            h.frames(1);
            if (!tripleMarks().empty()) seen.insert(tripleMarks()[0]->getResourceName());
        }
        EXPECT_EQ(seen.size(), 18u);
        EXPECT_EQ(seen.count("elven_x3_anim_17.png"), 1u);
    }
}

TEST_F(ElvenSlotsSceneTest, APayTableOfThreePagesWithItsArrowsUnderThem) {
    openEmpty();
    ThemedPaytableLayer* pages = m_scene->getPaytableLayer();
    h.tap(m_scene->getBottomBar()->getPaytableButton());
    ASSERT_TRUE(pages->isShown());
    EXPECT_EQ(pages->getPageCount(), 3);
    EXPECT_EQ(pages->getLeftButton()->getPosition(), eng::Vec2(280, 155));
    EXPECT_EQ(pages->getRightButton()->getPosition(), eng::Vec2(680, 155));
    EXPECT_EQ(pages->getBackButton()->getPosition(), eng::Vec2(480, 155));
    eng::Node* background = h.findByResource(pages->artPath("elven_paytable_bg.png"), pages);
    ASSERT_NE(background, nullptr);
    EXPECT_EQ(background->getPosition(), eng::Vec2(480, 358));
    // The arrows stop at the ends instead of wrapping round: left is off on page 0, right is off
    // on page 2, and both work on page 1.
    EXPECT_FALSE(pages->getLeftButton()->isEnabled()) << "page 0";

    h.tap(pages->getRightButton());
    EXPECT_EQ(pages->getPageIndex(), 1);
    EXPECT_TRUE(pages->getLeftButton()->isEnabled());
    EXPECT_TRUE(pages->getRightButton()->isEnabled());
    h.tap(pages->getRightButton());
    EXPECT_EQ(pages->getPageIndex(), 2);
    EXPECT_EQ(pages->getPageSprite()->getResourceName(), pages->artPath("elven_paytable_2.png"));
    EXPECT_FALSE(pages->getRightButton()->isEnabled()) << "the last page";
    h.tap(pages->getLeftButton());
    h.tap(pages->getLeftButton());
    EXPECT_EQ(pages->getPageIndex(), 0);
    EXPECT_FALSE(pages->getLeftButton()->isEnabled());
    // One click for each tap of this test: opening the table, two to the right and two to the
    // left.
    EXPECT_EQ(played("sound/click.mp3"), 5);
}

TEST_F(ElvenSlotsSceneTest, ASpinAtBetOneHundredTakesThirtyLinesOfIt) {
    dc()->defaultBetIndex = 2;  // 100 a line
    openEmpty();
    answerJson(oneRecord(kBoard));
    // Read before the tap, because experience grows by the stake as well: 100 a line * 30 lines =
    // 3000.
    const std::int64_t exp = dc()->experience;
    h.tap(m_scene->getBottomBar()->getSpinButton());
    // Checked ahead of settle(), so the balance seen is the one the machine reduced by itself at
    // the tap.
    EXPECT_EQ(dc()->getCoin(), 1000000 - 3000);
    EXPECT_EQ(dc()->experience, exp + 3000);
    ASSERT_TRUE(h.settle(10.0));
    // The request carries the bet of a single line, 100, and not the 3000 taken from the balance.
    EXPECT_EQ(server.requestsTo(kSpinPath)[0].rawQuery, "bet=100&uid=100001&token=tok1&device=1");
}

TEST_F(ElvenSlotsSceneTest, LeavingDropsItsNineAtlases) {
    const std::vector<std::string>& atlases = ElvenTheme::get().atlases;
    ASSERT_EQ(atlases.size(), 9u);
    std::filesystem::create_directories(art(""));
    // Writes a minimal sheet with one 4 by 4 frame for each atlas. The files must exist before the
    // scene opens, or there would be nothing loaded whose removal could be checked.
    for (const std::string& atlas : atlases) {
        testing_support::writeFile(
            art(atlas + ".plist"),
            R"(<?xml version="1.0" encoding="UTF-8"?><plist version="1.0"><dict><key>frames</key><dict><key>)" +
                atlas +
                R"(_0.png</key><dict><key>frame</key><string>{{0,0},{4,4}}</string><key>offset</key><string>{0,0}</string><key>rotated</key><false/><key>sourceColorRect</key><string>{{0,0},{4,4}}</string><key>sourceSize</key><string>{4,4}</string></dict></dict><key>metadata</key><dict><key>format</key><integer>2</integer></dict></dict></plist>)");
    }
    openEmpty();
    eng::FrameCache* cache = eng::FrameCache::getInstance();
    for (const std::string& atlas : atlases) EXPECT_TRUE(cache->isFileLoaded(art(atlas + ".plist"))) << atlas;
    h.director().replaceScene(eng::Scene::create());
    // The replacement needs frames to run before the old scene has left and its atlases are
    // dropped.
    h.frames(2);
    for (const std::string& atlas : atlases)
        EXPECT_FALSE(cache->isFileLoaded(art(atlas + ".plist"))) << atlas;
}

TEST_F(ElvenSlotsSceneTest, AnswersItCannotUseShowTheirDialogsAndAShortScatterGridReadsNothingPastItsEnd) {
    struct Case {
        const char* name;
        std::string answer;  // empty: a refused connection
        bool maintenance;
    };
    const Case cases[] = {
        {"no record", R"({"status":"ok","result":{"data":[]}})", false},
        {"four columns", oneRecord("[[1,2,3],[4,5,6],[7,8,9],[1,2,3]]"), false},
        {"a column of two rows", oneRecord("[[1,2,3],[4,5],[7,8,9],[1,2,3],[4,5,6]]"), false},
        {"status error", R"({"status":"error"})", false},
        {"not JSON", "<html>", false},
        {"a refused connection", "", false},
        {"maintenance", R"({"status":"maintance","maintance_time":60})", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Kept because the refused case points the machine at a port where nothing listens; it is
        // put back at the end of each round so that the next case reaches the test server again.
        const std::string url = elven.gameUrl;
        if (c.answer.empty()) {
            elven.gameUrl = "https://127.0.0.1:1/games/elven";
        } else if (c.answer[0] == '<') {
            server.queue(kSpinPath, testnet::Response::html(c.answer));
        } else {
            answerJson(c.answer);
        }
        openEmpty();
        h.tap(m_scene->getBottomBar()->getSpinButton());
        ASSERT_TRUE(h.settle(10.0));
        h.frames(20);
        // Both dialogs are checked in each case, so an answer that brought up the wrong one, or
        // both, fails.
        EXPECT_EQ(h.find<MaintenanceDialog>() != nullptr, c.maintenance) << h.sceneTree();
        EXPECT_EQ(h.find<ConnectionErrorDialog>() != nullptr, !c.maintenance) << h.sceneTree();
        // The flag sits in the shared data centre, so it is cleared before the next case opens its
        // machine.
        dc()->isMaintance = false;
        elven.gameUrl = url;
    }

    openEmpty();
    // One column of two rows instead of five of three: reel 0 has its scatter in row 1, and the
    // cells the grid does not cover count as no scatter. So one special stop and four plain ones
    // are heard, and no error dialog appears.
    spinOn(oneRecord(kBoard, R"("scatter_matrix":[[0,1]])"));
    eng::Audio::getInstance()->clearCalls();
    const Landing l = land();
    ASSERT_GE(l.reported[4], 0);
    EXPECT_EQ(specialStops(), std::vector<std::string>{"sound/reel_sound/reel_special_stop_0.mp3"});
    EXPECT_EQ(played("sound/reel_sound/reel_stop.mp3"), 4);
    EXPECT_EQ(h.find<ConnectionErrorDialog>(), nullptr);
}

}  // namespace
