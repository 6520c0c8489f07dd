// What Aladdin sets on the respin family and the classic template: its chain with the respins and
// the pick, its arrival in either look with its thirty tiles and its time box, its lamps' landing
// with their suspense and the spin's end they hold, the genie's respins, the lamp pick, the flips in
// and out of free spins, and the free-spin counts its answers carry.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "AladdinFixture.h"
#include "classic_slots/template/TicketEvent.h"
#include "dialog/ConnectionErrorDialog.h"
#include "scene/Director.h"
#include "services/Audio.h"
#include "util/Util.h"
#include "widgets/NumberLabel.h"
#include "widgets/ZQButton.h"

using namespace aladdin_test;

namespace {

// Runs the built machine on canned JSON answers and measures its timing by counting frames, sixty
// to the second. A test opens the scene from a history with openOn. Those that spin hand an answer
// to spinOn, which returns on the frame the answer was handled, then step with frameUntil, or a
// loop of their own, until a chain step, a log line or a node shows up. Sounds, vibrations, log
// lines and recorded steps pile up in shared recorders, so what a count means depends on when its
// recorder was last cleared: openOn clears the log, while spinOn clears steps, sounds and
// vibrations.
class AladdinSlotsSceneTest : public AladdinTest {
protected:
    // The frame each reel's stop request was taken, counted from the answer, until the chain starts.
    std::vector<int> stopFrames(int limit = 2000) {
        // A reel that is still rolling when the loop ends keeps -1, so it can't pass for one that
        // stopped on frame 0.
        std::vector<int> at(5, -1);
        // The log line must be this spin's own: openOn clears the log but spinOn does not, so a
        // second call on the same opened scene would end at once on the old line.
        for (int n = 0; n < limit && !h.log().contains("onSlotsMachineStoped"); ++n) {
            // Reels are looked at before the frame runs, so index 0 is the state on the very frame
            // the answer was handled.
            for (size_t i = 0; i < 5; ++i)
                if (at[i] < 0 && !m_scene->getColumns()[i]->isRolling()) at[i] = n;
            h.frames(1);
        }
        return at;
    }
    // Matches on the start of the resource name, so a sprite in the middle of a frame animation is
    // found whichever numbered frame it shows. The pointers are borrowed from the scene tree and
    // are to be used before more frames run, as a finished animation may take its sprite away.
    std::vector<eng::Sprite*> spritesNamed(eng::Node* root, const std::string& prefix) {
        std::vector<eng::Sprite*> out;
        for (eng::Sprite* s : h.findAll<eng::Sprite>(root))
            if (s->getResourceName().rfind(prefix, 0) == 0) out.push_back(s);
        return out;
    }
};

// With no history the win label falls back on the refresh win, 700 here; with a record it shows
// that record's own total, 1200, and the record's free count alone decides the tile, the music and
// the spins left.
TEST_F(AladdinSlotsSceneTest, ArrivesInTheLookOfItsLastRecordWithItsChainItsTilesAndItsTimeBox) {
    struct Case {
        const char* name;
        std::vector<SpinData> records;
        const char* tile;
        int freeMusic;
        std::int64_t win;
        int freeSpinsLeft;
    };
    const Case cases[] = {
        {"empty history", {}, "aladdin_item_bg.png", 0, 700, 0},
        {"free count 3", {saved(kBoard, 3, 1200)}, "aladdin_item_bg_free.png", 1, 1200, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // openOn leaves the arrival sounds in the recorder, so it has to be emptied before opening
        // for the music count to belong to this case only.
        eng::Audio::getInstance()->clearCalls();
        openOn(c.records, 700);
        ASSERT_NE(m_scene.get(), nullptr);
        const std::vector<std::string> chain = m_scene->chainNames();
        // An assertion rather than an expectation, because the indexes below, the one counted from
        // the back included, need a chain this long.
        ASSERT_GE(chain.size(), 7u);
        EXPECT_EQ(chain[0], "landing");
        EXPECT_EQ(chain[1], "respin");
        EXPECT_EQ(std::count(chain.begin(), chain.end(), "free spins"), 0);
        EXPECT_EQ(chain[chain.size() - 2], "lampPick") << "in the free spins' place, before the lines";
        ASSERT_EQ(m_scene->getItemBgs().size(), 30u);
        for (eng::Sprite* tile : m_scene->getItemBgs()) EXPECT_EQ(tile->getResourceName(), c.tile);
        // Six a reel, the middle reel's 72 apart from y 174, the others' 70 apart.
        EXPECT_EQ(m_scene->getItemBgs()[0]->getPosition(), eng::Vec2(132, 174));
        EXPECT_EQ(m_scene->getItemBgs()[5]->getPosition(), eng::Vec2(132, 524));
        // Reels stand 174 apart from x 132. Tile 17 is the sixth of reel 2: x is 132 + 2 * 174 =
        // 480 and y is 174 + 5 * 72 = 534, where tile 5, the sixth of reel 0, ends at 174 + 5 * 70
        // = 524.
        EXPECT_EQ(m_scene->getItemBgs()[17]->getPosition(), eng::Vec2(480, 534));
        EXPECT_EQ(m_scene->getColumns()[4]->getPosition(), eng::Vec2(828, 342));
        EXPECT_EQ(m_scene->getBg()->getResourceName(), art("bg.jpg"));
        EXPECT_EQ(musicCalls("playBackgroundMusic", art("sound/aladdin_free_bg.mp3")), c.freeMusic);
        EXPECT_EQ(m_scene->getBottomBar()->getWinLabel()->getShownValue(), c.win);
        EXPECT_EQ(m_scene->spinState().freeSpinsLeft, c.freeSpinsLeft);
        for (eng::Sprite* lightning : {m_scene->getLightningLeft(), m_scene->getLightningRight()})
            EXPECT_FALSE(lightning->isVisible());
        EXPECT_FALSE(m_scene->getDimLayer()->isVisible());
        // Takes off the watcher openOn installed. It captures the fixture and appends to m_steps,
        // which is destroyed before the inherited m_scene, so it must not be left to fire during
        // teardown.
        m_scene->watchSteps(nullptr);
    }
    // The time box, 752 across on a 960-wide window, moved by half of what a wider one adds.
    for (const float width : {960.0f, 1136.0f}) {
        // The wide window is in force only while the scene is built, which is when the box gets
        // its place. It is put back before the first assertion, so a failure can't leave the
        // altered width behind. At 1136 the box moves by (1136 - 960) / 2 = 88, to x 840.
        const eng::Size window = eng::Director::getInstance()->getWinSize();
        eng::Director::getInstance()->setWinSize(eng::Size(width, window.height));
        openOn();
        eng::Director::getInstance()->setWinSize(window);
        ASSERT_NE(m_scene->ticketEvent(), nullptr);
        EXPECT_EQ(m_scene->ticketEvent()->getTimeBg()->getPosition(), eng::Vec2(752 + (width - 960) / 2, 600));
        EXPECT_NE(h.findByResource("aladdin_time_word.png", m_scene->ticketEvent()->getTimeBg()), nullptr);
        m_scene->watchSteps(nullptr);
    }
}

// A spin without lamps is timed first, and each lamp case is then compared with it gap by gap, so
// the test depends on the delay lamps add and not on the reels' ordinary pace.
TEST_F(AladdinSlotsSceneTest, LandingLampsSwellHoldTheirSuspenseAndTheSpinsEndRunsOnce) {
    struct Case {
        const char* name;
        std::vector<std::pair<int, int> > lamps;
        std::vector<int> lateBy;  // frames each reel's stop comes later than without lamps, after the one before
        int chainAfterNotice;     // frames from the last reel's landing notice to the chain; -1: not looked at
    };
    // Suspense needs lamps on an unbroken run of reels from reel 0: one there holds reel 1 back by
    // 120 frames, and one on reel 1 as well holds reel 2 by 120 more. Three lamps starting on reel
    // 1 hold nothing back. Since delays are counted from the reel before, the reels after a held
    // one show 0 although they too land later in absolute terms.
    const Case cases[] = {
        {"reel 0", {{0, 1}}, {0, 120, 0, 0, 0}, -1},
        {"reels 0 and 1", {{0, 1}, {1, 2}}, {0, 120, 120, 0, 0}, -1},
        {"first on reel 1", {{1, 0}, {2, 1}, {3, 2}}, {0, 0, 0, 0, 0}, -1},
        {"first on reel 2", {{2, 0}, {3, 1}}, {0, 0, 0, 0, 0}, -1},
        {"reel 4", {{4, 0}}, {0, 0, 0, 0, 0}, 60},
        {"two on reel 4", {{4, 0}, {4, 3}}, {0, 0, 0, 0, 0}, 60},
    };
    openOn({saved(kBoard)});
    spinOn(answerOf({record(kBoard, std::string(R"("scatter_matrix":)") + kNoMarks)}));
    const std::vector<int> plain = stopFrames();
    // Lets the plain spin finish, its end steps included, before the next case replaces the scene.
    ASSERT_GE(frameUntil([this] { return m_scene->getBottomBar()->getSpinButton()->isEnabled(); }), 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        openOn({saved(kBoard)});
        // Read before the spin because the setting carries over from case to case; only the rise
        // by one is checked, further down.
        const std::int64_t adverts = h.settings().getIntegerForKey("spin_count");
        spinOn(answerOf({record(lampBoard(c.lamps), R"("scatter_matrix":)" + marks(c.lamps))}));
        int notice = -1, chain = -1, frame = 0;
        bool highlighted = false;
        std::set<int> tags;
        std::vector<int> at(5, -1);
        // Everything is sampled before the frame runs, so the reel stops, the landing notice and
        // the chain's start share one count and can be subtracted from each other.
        for (; frame < 2000 && chain < 0; ++frame) {
            for (size_t i = 0; i < 5; ++i)
                if (at[i] < 0 && !m_scene->getColumns()[i]->isRolling()) at[i] = frame;
            for (eng::Node* child : m_scene->getStopAnimLayer()->getChildren()) {
                // A landing lamp's tag is reel * 100 + row: the lamp on reel 1, row 2 carries 102.
                // Division and remainder by 100 give the cell back.
                tags.insert(child->getTag());
                EXPECT_FALSE(cellShown(child->getTag() / 100, child->getTag() % 100)) << "hidden under its lamp";
                // The first lamp seen on reel 4 marks that reel's landing notice; later frames and
                // a second lamp on the reel leave the number alone.
                if (child->getTag() / 100 == 4 && notice < 0) notice = frame;
            }
            for (eng::Sprite* light : spritesNamed(m_scene->getAnimLayer(), "aladdin_select_column_anim_")) {
                highlighted = true;
                // Turns the highlight's x back into a reel with the 174 spacing: 306 gives 1 and
                // 480 gives 2. Rounding absorbs a small offset.
                const int reel = static_cast<int>(std::lround((light->getPosition().x - 132) / 174));
                EXPECT_TRUE(reel == 1 || reel == 2) << "over the reel held back";
            }
            if (h.log().contains("onSlotsMachineStoped")) chain = frame;
            h.frames(1);
        }
        ASSERT_GE(chain, 0);
        // Compares gaps between neighbouring reels, so a shift common to the whole spin cancels
        // out. The tolerance of two frames allows for rounding of the delays onto frames.
        for (size_t i = 1; i < 5; ++i)
            EXPECT_NEAR((at[i] - at[i - 1]) - (plain[i] - plain[i - 1]), c.lateBy[i], 2) << "reel " << i;
        // The highlight must show up in exactly the cases where a reel is held back, and in no
        // other.
        EXPECT_EQ(highlighted, c.lateBy[1] + c.lateBy[2] > 0);
        std::set<int> expected;
        for (const auto& lamp : c.lamps) expected.insert(lamp.first * 100 + lamp.second);
        EXPECT_EQ(tags, expected);
        // The lamp lists run in reel order, so the front entry tells whether reel 0 has one. A
        // second lamp on reel 1 must not play this first sound again.
        if (c.lamps.front().first == 0) {
            EXPECT_EQ(played("sound/reel_sound/reel_special_stop_0.mp3"), 1);
        }
        // The chain waits about a second after a lamp lands on the last reel. Two lamps there
        // still make one wait of 60 frames, not two.
        if (c.chainAfterNotice >= 0) {
            EXPECT_NEAR(chain - notice, c.chainAfterNotice, 2);
        }
        // Ten more seconds give a second run of the spin's end time to show itself; the steps, the
        // spin counter and the log line below must all still count one.
        h.frames(600);
        EXPECT_EQ(steps("collection"), 1);
        EXPECT_EQ(steps("level-up"), 1);
        EXPECT_EQ(h.settings().getIntegerForKey("spin_count"), adverts + 1);
        EXPECT_EQ(h.log().count("onSlotsMachineStoped"), 1u);
        m_scene->watchSteps(nullptr);
    }
}

// A single per-frame observer records when things start, sound and land during the whole sequence,
// and the expectations are checked afterwards on the collected frame numbers. The held layer, the
// line display and the clean-up by the next spin are then looked at in turn.
TEST_F(AladdinSlotsSceneTest, TheGenieRespinsReelsOneToFourOnEachLaterRecordWithTheirLordsAndWildsHeld) {
    // Reel 0 shows other symbols than lords: the genie's cells take it whole all the same.
    const std::string first = "[[11,3,11,5],[12,1,2,3],[4,11,5,6],[7,8,9,1],[2,3,4,5]]";
    // The second board keeps the wild at reel 1, row 0 and the lord at reel 2, row 1, and adds a
    // wild at reel 2, row 2. The third turns that added wild into a 9, which shows whether held
    // cells are taken afresh from the latest record.
    const std::string second = "[[11,3,11,5],[12,6,7,8],[4,11,12,6],[1,2,3,4],[5,6,7,8]]";
    const std::string third = "[[11,3,11,5],[12,6,7,8],[4,11,9,6],[1,2,3,4],[5,6,7,8]]";
    // The line runs along row 0 and chooses reels 0 and 1 only, so one of its cells lies under the
    // genie and the other on an ordinary reel.
    const std::string line =
        R"("win":500,"total_win":500,"combinations":[{"win":500,"element":11,"lineIndex":3,"winLine":[0,0,0,0,0],"lineChoose":[1,1,0,0,0]}])";
    openOn({saved(kBoard)});
    spinOn(answerOf({record(first), record(second), record(third, line)}, R"("win_type":{"TINY_WIN":500},)"));

    // Indexed by the machine's respin index, which reaches 2 with three records. Entry 0 is the
    // first landing and stays -1; a longer sequence needs larger arrays here and in stops.
    int respinStep = -1, respinStart[3] = {-1, -1, -1}, held[3] = {-1, -1, -1};
    std::vector<int> appear, lights;
    std::vector<std::vector<int> > stops(3, std::vector<int>(5, -1));
    std::vector<bool> rolling(5, false);
    bool reelZeroRolled = false, quickStopEarly = false, genieCells = false;
    // How many sound calls have been read so far, so each is dated with the frame it first
    // appeared in. This works because nothing clears the recorder between spinOn and the end of
    // the sequence.
    size_t effects = 0;
    const auto watch = [&](int frame) {
        if (respinStep < 0 && steps("respin") > 0) {
            respinStep = frame;
            // The lord animations must already stand on reel 0's cells in the frame the respin
            // step begins, so they are counted right then and not looked up later.
            int cells = 0;
            for (eng::Sprite* s : spritesNamed(m_scene->getAnimLayer(), "aladdin_item_lord_anim_")) {
                for (int row = 0; row < 4; ++row) cells += s->getPosition() == m_scene->cellPosition(0, row);
            }
            genieCells = cells == 4;
        }
        const std::vector<eng::AudioCall>& calls = eng::Audio::getInstance()->calls();
        for (size_t i = effects; i < calls.size(); ++i) {
            if (calls[i].op != "playEffect") continue;
            if (calls[i].file == art("sound/aladdin_lord_appear.mp3")) appear.push_back(frame);
            if (calls[i].file == art("sound/aladdin_light.mp3")) lights.push_back(frame);
        }
        effects = calls.size();
        const int k = m_scene->respinIndex();
        if (k > 0 && respinStart[k] < 0) respinStart[k] = frame;
        // As the last respin lands: each held cell's picture and its glow.
        if (k == 2 && held[k] < 0 && m_scene->spinState().quickStop)
            held[k] = static_cast<int>(spritesNamed(m_scene->getHeldLayer(), "aladdin_item_").size());
        for (size_t i = 0; i < 5; ++i) {
            const bool now = m_scene->getColumns()[i]->isRolling();
            // A stop is the change from rolling to not rolling. Those at index 0 belong to the
            // first landing and are left out.
            if (rolling[i] && !now && k > 0) stops[static_cast<size_t>(k)][i] = frame;
            rolling[i] = now;
        }
        // Reel 0 does roll in the ordinary spin, so it is watched only from the respin step on.
        if (respinStep >= 0) reelZeroRolled = reelZeroRolled || m_scene->getColumns()[0]->isRolling();
        // The flag may not be up in any respin frame before collection starts. As the run ends on
        // the first frame with collection, the flag and that step must arrive together, and that
        // is also the frame in which the held sprites are counted.
        if (k > 0 && steps("collection") == 0) quickStopEarly = quickStopEarly || m_scene->spinState().quickStop;
    };
    ASSERT_GE(frameUntil([this] { return steps("collection") > 0; }, watch), 0) << h.sceneTree();
    EXPECT_EQ(Vibrations::count("Genie"), 1);
    EXPECT_TRUE(genieCells) << "a lord animation on each of reel 0's four cells";
    ASSERT_EQ(appear.size(), 1u);
    EXPECT_NEAR(appear[0] - respinStep, 120, 2);
    ASSERT_EQ(lights.size(), 8u) << "four beams before each of the two respins";
    // Each respin has one beam for each of reels 1 to 4. The 12-frame spacing is checked within
    // the first group only, because a whole respin lies between the fourth beam and the fifth.
    for (size_t i = 1; i < 4; ++i) EXPECT_EQ(lights[i] - lights[i - 1], 12);
    for (int k = 1; k <= 2; ++k) {
        SCOPED_TRACE("respin " + std::to_string(k));
        EXPECT_EQ(stops[static_cast<size_t>(k)][0], -1);
        // Counted from the frame the respin index changed, reel 1 lands after 60 + 12 = 72 frames
        // and reel 4 after 60 + 48 = 108.
        for (size_t i = 1; i < 5; ++i)
            EXPECT_NEAR(stops[static_cast<size_t>(k)][i] - respinStart[k], 60 + 12 * static_cast<int>(i), 1)
                << "reel " << i;
    }
    EXPECT_FALSE(reelZeroRolled);
    EXPECT_FALSE(quickStopEarly);
    EXPECT_TRUE(m_scene->spinState().quickStop) << "set once the second respin has landed";
    // Two respins of four reels give at least eight bounces.
    EXPECT_EQ(Vibrations::count("SlotBounce") >= 8, true);
    // The lightning outlives the sequence: it is still scheduled here and is ended by the next
    // spin, as checked below.
    EXPECT_TRUE(m_scene->isScheduled(&AladdinSlotsScene::lighting));
    EXPECT_GE(m_scene->getLightningSounds().size(), 1u);

    EXPECT_EQ(held[2], 4) << "two pictures for each of the last record's lord and wild";
    // The last record's lords and wilds are held, the wild it dropped is not; each glow has gone.
    h.frames(37);
    std::map<std::pair<float, float>, int> heldAt;
    // Held pictures are grouped by world position, so two left on one cell would give a count of 2
    // instead of passing as one.
    for (eng::Sprite* s : h.findAll<eng::Sprite>(m_scene->getHeldLayer())) {
        if (s->getResourceName().rfind("aladdin_item_", 0) != 0) continue;
        const eng::Vec2 at = m_scene->getHeldLayer()->convertToWorldSpace(s->getPosition());
        ++heldAt[{at.x, at.y}];
    }
    const auto cell = [this](int reel, int row) {
        const eng::Vec2 p = m_scene->cellPosition(static_cast<size_t>(reel), row);
        return std::make_pair(p.x, p.y);
    };
    // The size is checked before the lookups, because indexing a map with an absent key would
    // insert it; the last lookup uses count for the same reason.
    EXPECT_EQ(heldAt.size(), 2u);
    EXPECT_EQ(heldAt[cell(1, 0)], 1);
    EXPECT_EQ(heldAt[cell(2, 1)], 1);
    EXPECT_EQ(heldAt.count(cell(2, 2)), 0u) << "the wild the last record dropped";
    EXPECT_EQ(symbolAt(2, 2), "aladdin_item_9.png");

    // The line through the genie's reel: its cell gets a frame and no picture; reel 1's its picture.
    ASSERT_GE(frameUntil([this] {
                  return steps("lines") > 0 && !spritesNamed(m_scene->getAnimLayer(), "aladdin_select_anim_").empty();
              }),
              0);
    bool frameOnZero = false, pictureOnZero = false, pictureOnOne = false;
    for (eng::Sprite* s : h.findAll<eng::Sprite>(m_scene->getAnimLayer())) {
        const bool zero = s->getPosition() == m_scene->cellPosition(0, 0);
        const bool one = s->getPosition() == m_scene->cellPosition(1, 0);
        const bool select = s->getResourceName().rfind("aladdin_select_anim_", 0) == 0;
        frameOnZero = frameOnZero || (zero && select);
        pictureOnZero = pictureOnZero || (zero && !select);
        pictureOnOne = pictureOnOne || (one && !select);
    }
    EXPECT_TRUE(frameOnZero);
    EXPECT_FALSE(pictureOnZero);
    EXPECT_TRUE(pictureOnOne);

    // The next spin: the lightning ends, its sounds stop, the reels land with their own notices.
    ASSERT_GE(frameUntil([this] { return m_scene->getBottomBar()->getSpinButton()->isEnabled(); }), 0);
    // A copy, because the next spin empties the machine's own list. The ids are matched afterwards
    // with the stop calls.
    const std::vector<unsigned int> thunder = m_scene->getLightningSounds();
    eng::Audio::getInstance()->clearCalls();
    spinOn(answerOf({record(kBoard)}));
    std::set<unsigned int> stopped;
    // spinOn moves what was heard between the tap and the answer into spinCalls, so finding the
    // stops there shows the thunder ends on the tap and not when the reels land.
    for (const eng::AudioCall& call : spinCalls)
        if (call.op == "stopEffect") stopped.insert(call.id);
    for (unsigned int id : thunder) EXPECT_EQ(stopped.count(id), 1u) << "thunder " << id;
    EXPECT_FALSE(m_scene->isScheduled(&AladdinSlotsScene::lighting));
    EXPECT_TRUE(m_scene->getLightningSounds().empty());
    EXPECT_FALSE(m_scene->getLightningLeft()->isVisible());
    EXPECT_EQ(m_scene->getHeldLayer()->getChildrenCount(), 0u);
    EXPECT_EQ(m_scene->getLordLayer()->getChildrenCount(), 0u);
    ASSERT_GE(frameUntil([this] { return steps("collection") > 0; }), 0) << "one record: no respin";
    EXPECT_EQ(Vibrations::count("Genie"), 0);
    EXPECT_EQ(m_scene->respinIndex(), 0);
    m_scene->watchSteps(nullptr);
}

// Only the middle record has three rows instead of four; the first and last fit the board. One bad
// record is enough to have the answer refused with the connection error.
TEST_F(AladdinSlotsSceneTest, ARespinRecordOffTheBoardIsRefused) {
    openOn({saved(kBoard)});
    spinOn(answerOf({record(kBoard), record("[[1,2,3],[4,5,6],[7,8,9],[1,2,3],[4,5,6]]"), record(kBoard)}));
    h.frames(2);
    EXPECT_NE(h.find<ConnectionErrorDialog>(), nullptr) << h.sceneTree();
    m_scene->watchSteps(nullptr);
}

// A pick's answer: lamps on `cells`, `counts` listed, the flag of free spins or more free spins.
std::string pickAnswer(const std::vector<std::pair<int, int> >& cells, int won, const std::string& counts,
                       bool more = false) {
    const std::string board = lampBoard(cells);
    const std::string marked = marks(cells);
    // The same cells are marked as landed lamps and as the lamps to choose from. The count won
    // goes into the record, while the flags and the list of counts belong to the result around it.
    const std::string rest = R"("scatter_matrix":)" + marked + R"(,"scatter_choose":)" + marked +
                             R"(,"win_free_count":)" + std::to_string(won);
    std::string result = more ? R"("win_free":false,"win_more_free":true,)" : R"("win_free":true,)";
    if (!counts.empty()) result += R"("scatter_free_spins":)" + counts + ",";
    std::string r = record(board, rest);
    // record writes a free count of 0 itself, so its 14 characters are swapped for the real count
    // rather than adding the member twice. The search includes the opening quote and so can't hit
    // the tail of win_free_count.
    r.replace(r.find(R"("free_count":0)"), 14, R"("free_count":)" + std::to_string(won));
    return answerOf({r}, result);
}

// The tapped lamp shows the count won wherever it stands. The others take the listed counts in
// order, with entries equal to the count won left out, and lamps beyond the end of the list stay
// bare. With [10,10,5] and 10 won, both tens are dropped, so the next lamp shows 5 and the last
// nothing. With 7 won, no entry is dropped and the tapped lamp has no picture, so the others show
// 5 and 10.
TEST_F(AladdinSlotsSceneTest, ThePickedLampRevealsTheCountWonAndTheOthersTheRestOfTheList) {
    struct Case {
        const char* name;
        std::vector<std::pair<int, int> > lamps;
        int won;
        std::string counts;
        bool more;
        size_t tapped;
        // The row is centred on x 480: three lamps stand 300 apart, five stand 200 apart.
        std::vector<float> xs;
        std::vector<std::string> numbers;  // per lamp, "" for none
    };
    const std::vector<std::pair<int, int> > first3 = {{0, 0}, {1, 1}, {2, 2}};
    const Case cases[] = {
        {"[5, 10, 15] on reels 0 to 2", first3, 10, "[5,10,15]", false, 1, {180, 480, 780},
         {"aladdin_free_num_5.png", "aladdin_free_num_10.png", "aladdin_free_num_15.png"}},
        {"reels 2 to 4", {{2, 0}, {3, 1}, {4, 2}}, 10, "[15,10,5]", false, 0, {180, 480, 780},
         {"aladdin_free_num_10.png", "aladdin_free_num_15.png", "aladdin_free_num_5.png"}},
        {"five lamps", {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}}, 5, "[5,10,15]", false, 4,
         {80, 280, 480, 680, 880},
         {"aladdin_free_num_10.png", "aladdin_free_num_15.png", "", "", "aladdin_free_num_5.png"}},
        {"[10]", first3, 10, "[10]", false, 2, {180, 480, 780}, {"", "", "aladdin_free_num_10.png"}},
        {"[10, 10, 5]", first3, 10, "[10,10,5]", false, 0, {180, 480, 780},
         {"aladdin_free_num_10.png", "aladdin_free_num_5.png", ""}},
        {"more free spins", first3, 10, "[5,10,15]", true, 1, {180, 480, 780},
         {"aladdin_free_num_5.png", "aladdin_free_num_10.png", "aladdin_free_num_15.png"}},
        {"a count of 7", first3, 7, "[5,10,15]", false, 1, {180, 480, 780},
         {"aladdin_free_num_5.png", "", "aladdin_free_num_10.png"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        openOn({saved(kBoard)});
        spinOn(pickAnswer(c.lamps, c.won, c.counts, c.more));
        ASSERT_GE(frameUntil([this] { return steps("lampPick") > 0; }), 0);
        // The sound belongs to a first win of free spins. More free spins won come without it, and
        // their lamps appear after two seconds instead of three.
        EXPECT_EQ(played("sound/free_spin_dang.mp3"), c.more ? 0 : 1);
        const int waited = frameUntil([this] { return !m_scene->getLampButtons().empty(); });
        EXPECT_NEAR(waited, c.more ? 120 : 180, 1);
        EXPECT_EQ(Vibrations::count("Aladdin_Aladdin or 3 lamps Exist"), 1);
        eng::Node* title = m_scene->getDimLayer()->getChildByTag(AladdinSlotsScene::kTitleTag);
        ASSERT_NE(title, nullptr);
        EXPECT_EQ(static_cast<eng::Sprite*>(title)->getResourceName(), "choose_one_lamp_title.png");
        EXPECT_EQ(title->getPosition(), eng::Vec2(480, 560));
        const std::vector<eng::RefPtr<ZQButton> >& lamps = m_scene->getLampButtons();
        ASSERT_EQ(lamps.size(), c.lamps.size());
        // The lamps ignore taps while they move into place: a tap after 30 frames does nothing and
        // one after 42 is taken. Their final places are compared only then.
        h.frames(30);
        h.tap(lamps[c.tapped].get());
        EXPECT_EQ(played(art("sound/aladdin_scatter_choose.mp3")), 0) << "too early: nothing";
        h.frames(12);
        for (size_t k = 0; k < lamps.size(); ++k) EXPECT_NEAR(lamps[k]->getPosition().x, c.xs[k], 0.01f) << k;
        h.tap(lamps[c.tapped].get());
        EXPECT_EQ(played(art("sound/aladdin_scatter_choose.mp3")), 1);
        for (const eng::RefPtr<ZQButton>& lamp : lamps) EXPECT_FALSE(lamp->isEnabled());
        h.tap(lamps[c.tapped].get());
        EXPECT_EQ(played(art("sound/aladdin_scatter_choose.mp3")), 1) << "once";
        for (size_t k = 0; k < lamps.size(); ++k) {
            SCOPED_TRACE("lamp " + std::to_string(k));
            eng::Sprite* number = nullptr;
            // A number is tied to its lamp by standing at exactly the same position in the dim
            // layer; a lamp without a count leaves the pointer null.
            for (eng::Sprite* s : spritesNamed(m_scene->getDimLayer(), "aladdin_free_num_"))
                if (s->getPosition() == lamps[k]->getPosition()) number = s;
            if (c.numbers[k].empty()) {
                EXPECT_EQ(number, nullptr);
                continue;
            }
            ASSERT_NE(number, nullptr);
            EXPECT_EQ(number->getResourceName(), c.numbers[k]);
            EXPECT_FLOAT_EQ(number->getScale(), 0.5f);
            EXPECT_EQ(number->getOpacity(), k == c.tapped ? 255 : 127);
        }
        // Looks one frame on either side of the two-second mark after the tap: nothing at 119, the
        // award and the hidden dim layer at 121.
        h.frames(119);
        const char* banner = c.more ? "aladdin_more_free_awarded.png" : "aladdin_free_awarded.png";
        EXPECT_EQ(h.findByResource(banner), nullptr);
        h.frames(2);
        EXPECT_FALSE(m_scene->getDimLayer()->isVisible());
        eng::Node* award = h.findByResource(banner);
        ASSERT_NE(award, nullptr) << h.sceneTree();
        EXPECT_EQ(award->getParent()->convertToWorldSpace(award->getPosition()), eng::Vec2(480, 350));
        const std::string count = "aladdin_free_num_" + std::to_string(c.won) + ".png";
        // The award still appears for a count that has no picture of its own, just without the
        // number.
        EXPECT_EQ(h.findByResource(count, m_scene->getFlipLayer()) != nullptr, c.won != 7);
        // Only the award for more free spins leaves by itself. A first win waits for a touch,
        // which the flip test below gives it.
        if (c.more) {
            h.frames(178);
            EXPECT_NE(h.findByResource(banner), nullptr);
            h.frames(4);
            EXPECT_EQ(h.findByResource(banner), nullptr) << "three seconds, then the lines";
        }
        m_scene->watchSteps(nullptr);
    }
}

// Follows one free-spin series from the pick to the return to normal play. The series is cut to a
// single spin by an answer whose free count is already 0, although ten were won.
TEST_F(AladdinSlotsSceneTest, TheFlipsTurnARandomBoardInAndTheLastHistoryRecordWithItsLampsOut) {
    openOn({saved(kBoard)});
    spinOn(pickAnswer({{0, 0}, {1, 1}, {2, 2}}, 10, "[5,10,15]"));
    ASSERT_GE(frameUntil([this] { return !m_scene->getLampButtons().empty(); }), 0);
    // Past the time in which the lamps ignore taps.
    h.frames(40);
    h.tap(m_scene->getLampButtons()[0].get());
    eng::Node* start = nullptr;
    ASSERT_GE(frameUntil([&] { return (start = h.findByResource("ui/touch_to_start.png")) != nullptr; }), 0);
    h.frames(60);
    eng::Audio::getInstance()->clearCalls();
    // The last free spin's answer carries the spin that won them.
    const std::string trigger = record(lampBoard({{0, 0}, {1, 1}, {2, 2}}),
                                       R"("scatter_choose":)" + marks({{0, 0}, {1, 1}, {2, 2}}));
    // Queued before the start is touched, because the machine sends the first free spin on its own
    // once the flip is over.
    server.queue(kSpinPath,
                 testnet::Response::json(answerOf({record(kBoard, R"("free_count":0,"total_win":12345,"win":12345)")},
                                                  R"("history":[)" + trigger + "],")));
    h.tap(start);
    EXPECT_EQ(Vibrations::count("ScreenFlip"), 1);
    EXPECT_EQ(played("sound/speed_up.mp3"), 1);
    h.frames(120);
    EXPECT_EQ(m_scene->spinState().status, StatusFreeSpin);
    const std::vector<std::vector<int> > shown = m_scene->getRandomColumns();
    ASSERT_EQ(shown.size(), 5u);
    for (int reel = 0; reel < 5; ++reel) {
        for (int row = 0; row < 4; ++row) {
            // The drawn columns are kept in the opposite order to the reels, as the board turns
            // over: reel 0 must show column 4 and reel 1 column 3.
            const int id = shown[static_cast<size_t>(4 - reel)][static_cast<size_t>(row)];
            EXPECT_EQ(symbolAt(reel, row), m_scene->getItemMap().at(id).imgName) << reel << ", " << row;
        }
    }
    // Only the winning spin has been sent when the flip ends; the second request has to come after
    // the pause, not with the flip.
    EXPECT_EQ(server.requestsTo(kSpinPath).size(), 1u);
    h.frames(61);
    ASSERT_TRUE(h.settle(10.0));
    EXPECT_EQ(server.requestsTo(kSpinPath).size(), 2u) << "the first free spin a second after the flip";

    // Every draw of the board turned in holds symbols 1 to 12, each of them.
    std::set<int> drawn;
    // Each snapshot draws a new board over the stored columns, so they are read after every call.
    // With about twenty cells a draw, a thousand draws leave practically no chance of missing one
    // of twelve symbols. The exact set also shows that lamps are not drawn.
    for (int n = 0; n < 1000; ++n) {
        const eng::RefPtr<eng::Node> side(m_scene->createShowFreeSpinSnapShot(eng::Color3B(255, 255, 255)));
        for (const std::vector<int>& column : m_scene->getRandomColumns()) drawn.insert(column.begin(), column.end());
    }
    EXPECT_EQ(drawn, (std::set<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));

    // The last free spin: the summary, the flip out, the board that won them with its lamps.
    h.log().clear();
    // The log was emptied just before, so this line can only come from the summary of the spin now
    // running.
    ASSERT_GE(frameUntil([this] { return h.log().contains("showNormal"); }), 0) << h.sceneTree();
    eng::Audio::getInstance()->clearCalls();
    h.frames(121);
    EXPECT_NE(h.findByText("$ 12,345"), nullptr) << "counted up in 2 s";
    // Together with the 121 frames above this makes 239; two more pass the four-second mark at
    // which the flip out starts.
    h.frames(118);
    EXPECT_EQ(played("sound/speed_down.mp3"), 0);
    h.frames(2);
    EXPECT_EQ(played("sound/speed_down.mp3"), 1);
    // Vibrations were last reset by spinOn, so the flip in is still counted along with the flip
    // out.
    EXPECT_EQ(Vibrations::count("ScreenFlip"), 2);
    h.frames(130);
    EXPECT_EQ(m_scene->spinState().status, StatusNormal);
    // The last free spin's own board has no lamps, so these three can only come from the winning
    // record carried in the answer's history.
    const std::vector<eng::Sprite*> lamps = spritesNamed(m_scene->getAnimLayer(), "aladdin_item_scatter_anim_");
    EXPECT_EQ(lamps.size(), 3u) << "the history's lamps, animated";
    EXPECT_EQ(symbolAt(0, 0), "aladdin_item_scatter.png");
    m_scene->watchSteps(nullptr);
}

// The board has a lord on row 0 of reel 0 and on row 3, the bottom one, of reels 0 and 4. That
// gives one plain picture and two flip pictures; the multiset keeps the duplicates countable.
TEST_F(AladdinSlotsSceneTest, ASnapshotDrawsALordOnTheBottomRowWithItsFlipPicture) {
    openOn({saved("[[11,2,3,11],[5,6,7,8],[9,10,1,2],[3,4,5,6],[7,8,9,11]]")});
    const eng::RefPtr<eng::Node> shot(m_scene->createEnterNormalSnapShot(eng::Color3B(127, 127, 127)));
    std::multiset<std::string> lords;
    for (eng::Sprite* s : h.findAll<eng::Sprite>(shot.get()))
        if (s->getResourceName().rfind("aladdin_item_lord", 0) == 0) lords.insert(s->getResourceName());
    EXPECT_EQ(lords, (std::multiset<std::string>{"aladdin_item_lord.png", "aladdin_item_lord_flip.png",
                                                 "aladdin_item_lord_flip.png"}));
    m_scene->watchSteps(nullptr);
}

// An entry that isn't a number is read as 0 and keeps its place, so [5,"10",15] gives 5, 0, 15. An
// absent member or one that isn't a list gives an empty list.
TEST_F(AladdinSlotsSceneTest, TheAnswersFreeSpinCountsAreReadAsIntegersInTheServersOrder) {
    struct Case {
        const char* name;
        std::string member;
        std::vector<int> counts;
    };
    const Case cases[] = {
        {"absent", "", {}},
        {"not a list", R"("scatter_free_spins":"x",)", {}},
        {"empty", R"("scatter_free_spins":[],)", {}},
        {"one not a number", R"("scatter_free_spins":[5,"10",15],)", {5, 0, 15}},
        {"in order", R"("scatter_free_spins":[15,5,10],)", {15, 5, 10}},
    };
    // One scene takes all the answers in a row, so a count left over from the spin before would
    // show as a wrong list.
    openOn({saved(kBoard)});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        spinOn(answerOf({record(kBoard)}, c.member));
        EXPECT_EQ(m_scene->getFreeSpinAmounts(), c.counts);
        ASSERT_GE(frameUntil([this] { return m_scene->getBottomBar()->getSpinButton()->isEnabled(); }), 0);
    }
    m_scene->watchSteps(nullptr);
}

TEST_F(AladdinSlotsSceneTest, ItsDialogsStandInTheirPlacesAndTheIntroClosedEarlyPlaysNoCoins) {
    openOn({saved(kBoard)});
    const eng::RefPtr<ClassicCollectionDialog> start(AladdinCollectionDialog::createStartDialog(30, 3600, nullptr));
    // The picture is a child of the button, so the place checked is its parent's.
    EXPECT_EQ(h.findByResource("aladdin_collection_start_button.png", start.get())->getParent()->getPosition(),
              eng::Vec2(480, 150));
    EXPECT_NE(h.findByResource("aladdin_collection_dialog_big_bg.png", start.get()), nullptr);
    EXPECT_EQ(h.findByResource("aladdin_collection_title.png", start.get())->getPosition(), eng::Vec2(480, 470));

    const eng::RefPtr<ClassicCollectionDialog> gems(AladdinCollectionDialog::createUseGemDialog(40, 600, nullptr, nullptr));
    eng::Node* use = h.findByResource("aladdin_collection_use_gem_button.png", gems.get())->getParent();
    EXPECT_EQ(use->getPosition(), eng::Vec2(610, 163));
    // This position is relative to the gem button that holds the price, not to the dialog.
    EXPECT_EQ(h.findByText("40", use)->getPosition(), eng::Vec2(118, 34));
    EXPECT_EQ(h.findByResource("aladdin_collection_cancel_button.png", gems.get())->getParent()->getPosition(),
              eng::Vec2(350, 160));

    const eng::RefPtr<ClassicCollectionDialog> finish(AladdinCollectionDialog::createFinishDialog(1234, nullptr));
    std::vector<eng::Sprite*> lights;
    for (eng::Sprite* s : h.findAll<eng::Sprite>(finish.get()))
        if (s->getResourceName() == "aladdin_collection_light.png") lights.push_back(s);
    ASSERT_EQ(lights.size(), 2u);
    finish->show();
    // Six frames are a tenth of a second; 5 degrees in that time is 50 a second, with the two
    // lights turning in opposite directions.
    h.frames(6);
    for (eng::Sprite* light : lights) EXPECT_FLOAT_EQ(light->getScale(), 2.0f);
    EXPECT_NEAR(lights[0]->getRotation(), 5.0f, 0.5f);
    EXPECT_NEAR(lights[1]->getRotation(), -5.0f, 0.5f);
    finish->dismiss();
    // Gives the dialog time to leave, so that the search by type below finds the intro and not
    // this one.
    h.frames(30);

    // The ticket button clicks; the intro closed within its first second plays no coins.
    for (const int closedAt : {30, 90}) {
        SCOPED_TRACE(closedAt);
        eng::Audio::getInstance()->clearCalls();
        m_scene->ticketEvent()->collectionIntroAction();
        EXPECT_EQ(played("sound/click.mp3"), 1);
        h.frames(closedAt);
        ClassicCollectionDialog* intro = h.find<ClassicCollectionDialog>();
        ASSERT_NE(intro, nullptr);
        intro->dismiss();
        // Runs on well past the moment the coins were due, 30 + 90 = 120 frames for the early
        // close, so a sound that had not been cancelled would be heard.
        h.frames(90);
        EXPECT_EQ(played("sound/bonus_coins.mp3"), closedAt < 60 ? 0 : 1);
    }
    m_scene->watchSteps(nullptr);
}

}  // namespace
