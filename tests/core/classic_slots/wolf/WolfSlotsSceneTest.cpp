// What Wolf changes on the template: the twin reels revealed before the request and landing
// together, the twin flags an answer brings for the next spin and the lists that reveal nothing,
// the stops, the free-spin banners' waits, and the three pools with their displays, lights, coins
// and overlays, and what the double-up game brings back.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "../../slots_scene/SceneFixture.h"
#include "DemoPlay.h"
#include "SpinAnswers.h"
#include "art/Sprite.h"
#include "classic_slots/celebrations/CollectionJackPotWinLayer.h"
#include "classic_slots/double_up/DoubleDataCenter.h"
#include "classic_slots/machine_table/MachineTable.h"
#include "classic_slots/wolf/WolfSlotsScene.h"
#include "services/Audio.h"
#include "services/SettingsStore.h"
#include "util/Singleton.h"

namespace {

using testing_support::MachineServer;
using testing_support::spinAnswer;

// Holds neither 11 nor 100, the symbols the tests below put in where they need scatters or
// collection symbols.
const char* const kBoard = "[[1,2,3],[4,5,6],[7,8,9],[1,2,3],[4,5,6]]";
const std::string kSpinPath = MachineServer::spinPath("wolf");
// Mini and mega are flagged as won and major is not, so a paying spin is expected to show 5,000,
// then 90,000, and to skip the 20,000.
const char* const kPools =
    R"({"winMini":true,"miniCount":0,"miniMax":10,"miniPool":5000,"majorCount":4,"majorMax":20,)"
    R"("majorPool":20000,"winMega":true,"megaCount":7,"megaMax":50,"megaPool":90000})";

// The tests count time in frames, 60 to the second, and read the moment of a named step with
// stepAt(), which gives -1 for a step that has not come yet.
class WolfTest : public slots_scene_test::BuiltMachineSceneTest<WolfSlotsScene> {
protected:
    WolfTest() : BuiltMachineSceneTest(14, "wolf") {}

    // Stages a fresh scene with the given flags, history and pools, so a loop over cases can call
    // it again for each one. The sounds and the log are cleared after staging, and the steps
    // watched from then on, so that what opening the machine caused is not counted as the test's
    // own.
    WolfSlotsScene* openOn(const std::vector<int>& twins, const std::vector<SpinData>& history = {},
                           const Collection3MInfo& pools = Collection3MInfo()) {
        SlotsSceneData data;
        data.spinDatas = history;
        m_scene = stageMachine<WolfSlotsScene>(WolfSlotsScene::scene(data, m_info, twins, pools), 1);
        eng::Audio::getInstance()->clearCalls();
        h.log().clear();
        watchSteps();
        return m_scene.get();
    }
    // The answer queued, the spin button tapped, the request let go and answered.
    void spinThrough(const std::string& answer) {
        // The buttons unlock a second after the last spin's lines at the latest.
        if (m_stepAt.count("lines")) frame(70);
        // Forgets the previous spin's steps before the tap. Otherwise the wait for "spin request"
        // below would be met at once by the old entry, and stepAt() would mix two spins.
        m_stepAt.clear();
        // Queued before the tap, because with nothing to reveal the request goes in the very frame
        // the spin starts.
        server.queue(kSpinPath, testnet::Response::json(answer));
        h.tap(m_scene->getBottomBar()->getSpinButton());
        // The longest reveal, five twin reels, takes 240 frames, so 400 leaves room for it.
        ASSERT_TRUE(untilStep("spin request", 400));
        ASSERT_TRUE(h.settle(10.0));
    }
    // From now on, when each reel is told to stop and when it lands, in frames from now.
    struct Stops {
        // -1 means not seen yet; it stays if the reel does not get that far while followStops() is
        // watching.
        std::vector<int> told = std::vector<int>(5, -1);
        std::vector<int> landed = std::vector<int>(5, -1);
    };
    // Looks at the reels before it advances a frame, so 0 is the state at the call itself. Call it
    // while the reels still roll: one that has already stopped would be recorded as told at 0. The
    // callback runs ahead of the reel checks with the same frame number, so its findings can be
    // compared exactly with the recorded times. It gives up after 900 frames, 15 seconds.
    Stops followStops(const std::function<void(int)>& during = nullptr) {
        Stops s;
        for (int f = 0; f < 900 && s.landed[4] < 0; ++f) {
            if (during) during(f);
            for (size_t i = 0; i < 5; ++i) {
                SlotsColumn* reel = m_scene->getColumns()[i];
                if (s.told[i] < 0 && !reel->isRolling()) s.told[i] = f;
                if (s.landed[i] < 0 && reel->isStoped()) s.landed[i] = f;
            }
            // Leaves before the next frame() so that the scene stands at the very frame reel 4
            // landed; the loop's own condition would notice it one frame too late.
            if (s.landed[4] >= 0) break;
            frame();
        }
        return s;
    }
    std::vector<int> revealed() const { return m_scene->shownTwins(); }
    std::string pool(WolfPools::Pool p) const { return m_scene->getPools()->poolText(p); }
    std::string count(WolfPools::Pool p) const { return m_scene->getPools()->countText(p); }
    // Finds the label by its place relative to the pool's background, within half a pixel: (45, 8)
    // for the amount, (30, -17) for the count. This checks the drawn text and not the value the
    // pools object holds. When no label stands there the result is "?", which makes a comparison
    // fail with a readable value.
    std::string label(WolfPools::Pool p, bool poolLabel) {
        // The displays' labels, as the player reads them.
        std::vector<eng::TextLabel*> labels = h.findAll<eng::TextLabel>(m_scene->getSlotsLayer());
        const eng::Vec2 at = m_scene->getPools()->background(p)->getPosition() +
                             (poolLabel ? eng::Vec2(45, 8) : eng::Vec2(30, -17));
        for (eng::TextLabel* l : labels)
            if (std::fabs(l->getPosition().x - at.x) < 0.5f && std::fabs(l->getPosition().y - at.y) < 0.5f)
                return l->getString();
        return "?";
    }
};

// The first two reels of a run appear together after a second and each further one takes another
// second, so the request goes at 60 * (length - 1) frames: 60 for two reels, 120 for three, 240
// for five.
TEST_F(WolfTest, TheTwinRunIsRevealedAReelASecondBeforeTheRequestAndLandsTogether) {
    struct Case {
        const char* name;
        std::vector<int> twins;
        int request;                       // frame the request goes
        std::vector<int> revealedAt60;     // how many reels are revealed at frame 60
        eng::Color3B colour;               // every background's colour once the reveal is done
        std::vector<std::vector<int>> together;  // groups of reels told to stop in the same frame
    };
    const Case cases[] = {
        {"reels 0 and 1", {1, 1, 0, 0, 0}, 60, {2}, eng::Color3B(255, 255, 255), {{0, 1}}},
        {"reels 1 to 3", {0, 1, 1, 1, 0}, 120, {2}, eng::Color3B(40, 255, 100), {{1, 2, 3}}},
        {"every reel", {1, 1, 1, 1, 1}, 240, {2}, eng::Color3B(255, 0, 0), {{0, 1, 2, 3, 4}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        openOn(c.twins);
        server.queue(kSpinPath, testnet::Response::json(spinAnswer(999250, testing_support::spinRecord(kBoard))));
        h.tap(m_scene->getBottomBar()->getSpinButton());
        frame(60);
        int shown = 0;
        for (int v : revealed()) shown += v;
        EXPECT_EQ(shown, 2) << "two reels at once, a second after the start";
        // Which two reels of a longer run come first is left open; the check is just that no reel
        // outside the run is revealed.
        for (size_t reel = 0; reel < revealed().size(); ++reel)
            if (revealed()[reel]) {
                EXPECT_EQ(c.twins[reel], 1) << reel;
            }
        ASSERT_TRUE(untilStep("spin request", 400));
        EXPECT_NEAR(stepAt("spin request") - stepAt("spin reels"), c.request, 1);
        EXPECT_EQ(revealed(), c.twins);
        frame(2);
        // The backgrounds share one colour that goes by the run's length: white for two reels,
        // green for three, red for five.
        for (eng::Node* bg : m_scene->getTwinBgLayer()->getChildren())
            EXPECT_EQ(bg->getColor(), c.colour) << "reel " << bg->getTag();
        EXPECT_EQ(m_scene->getTwinBgLayer()->getChildrenCount(), static_cast<size_t>(std::count(c.twins.begin(), c.twins.end(), 1)));
        // Two frame lines, at the run's outer edges.
        ASSERT_NE(m_scene->leftTwinLine(), nullptr);
        ASSERT_NE(m_scene->rightTwinLine(), nullptr);
        EXPECT_EQ(m_scene->getTwinFrameLayer()->getChildrenCount(), 2u);
        // The run's ends are found by searching from the front and from the back. For {0,1,1,1,0}
        // the backward search stops one step in, so last = 5 - 1 - 1 = 3, and first = 1.
        const int first = static_cast<int>(std::find(c.twins.begin(), c.twins.end(), 1) - c.twins.begin());
        const int last = static_cast<int>(c.twins.rend() - std::find(c.twins.rbegin(), c.twins.rend(), 1)) - 1;
        EXPECT_FLOAT_EQ(m_scene->leftTwinLine()->getPosition().x, 124 + 178.0f * first - 90);
        EXPECT_FLOAT_EQ(m_scene->rightTwinLine()->getPosition().x, 124 + 178.0f * last + 90);
        ASSERT_TRUE(h.settle(10.0));
        // Frame 0 is now the moment the answer has been handled, which the half second for a
        // leading run is measured from.
        const Stops s = followStops();
        for (const std::vector<int>& group : c.together) {
            for (int reel : group) EXPECT_EQ(s.told[static_cast<size_t>(reel)], s.told[static_cast<size_t>(group[0])]) << reel;
        }
        if (c.twins[0] == 1) {
            EXPECT_NEAR(s.told[0], 30, 2) << "the leading run half a second after the answer";
        } else {
            EXPECT_EQ(s.told[1] - s.landed[0], 6) << "the run 0.1 s after reel 0 lands";
        }
        // Applies to the run of reels 0 and 1: the first reel after a run goes back to the
        // ordinary pace, told to stop 6 frames after its neighbour lands.
        if (c.twins[2] == 0) {
            EXPECT_EQ(s.told[2] - s.landed[1], 6);
        }
        // Twin reels roll one strip of twenty.
        EXPECT_EQ(m_scene->twinStrip().size(), 20u);
    }
}

TEST_F(WolfTest, AListThatIsNotOneRunOfTwoRevealsNothingAndTheRequestGoesAtOnce) {
    // In turn: no flags, a list too short for a run, two ones that do not touch, a run lying at
    // places 5 and 6 where the five reels end at 4, and no ones at all.
    const std::vector<std::vector<int>> lists = {{}, {1}, {1, 0, 1, 0, 0}, {0, 0, 0, 0, 0, 1, 1}, {0, 0, 0, 0, 0}};
    for (const std::vector<int>& twins : lists) {
        SCOPED_TRACE(::testing::PrintToString(twins));
        openOn(twins);
        spinThrough(spinAnswer(999250, testing_support::spinRecord(kBoard)));
        // On a freshly opened scene the steps count from 0, so the request goes in the frame of
        // the tap.
        EXPECT_EQ(stepAt("spin request"), 0);
        EXPECT_EQ(m_scene->getTwinBgLayer()->getChildrenCount(), 0u);
        // Without twin reels the stops run as a chain: each reel from 1 on is told to stop 6
        // frames, 0.1 s, after the one before it lands.
        const Stops s = followStops();
        for (size_t reel = 1; reel < 5; ++reel) EXPECT_EQ(s.told[reel] - s.landed[reel - 1], 6) << reel;
    }
    // A list with a value that is not an integer reads as no twin reels.
    openOn({1, 1, 0, 0, 0});
    // An unreadable list replaces the flags with an empty one. That differs from an answer without
    // the key, which keeps the flags it finds, so the next spin must reveal nothing although this
    // one had a run.
    spinThrough(spinAnswer(999250, testing_support::spinRecord(kBoard), R"("twins":[1,"x",1],)"));
    EXPECT_TRUE(m_scene->nextTwins().empty());
    ASSERT_TRUE(untilStep("lines"));
    spinThrough(spinAnswer(999250, testing_support::spinRecord(kBoard)));
    // This is the second spin on the same scene and starts at a later frame, so the request is
    // measured from the start of the reels.
    EXPECT_EQ(stepAt("spin request") - stepAt("spin reels"), 0);
}

// New flags wait in nextTwins() while the running spin keeps its own, since its reels were already
// revealed and must stop by the same flags. They become twins() when the next spin starts.
TEST_F(WolfTest, AnAnswersTwinsServeTheNextSpinAndAnAnswerWithoutThemKeepsThem) {
    openOn({1, 1, 0, 0, 0});
    spinThrough(spinAnswer(999250, testing_support::spinRecord(kBoard), R"("twins":[0,0,1,1,0],)"));
    EXPECT_EQ(m_scene->twins(), (std::vector<int>{1, 1, 0, 0, 0})) << "this spin's flags stay";
    // The double-up data holder takes the new flags at once, so a return from that game would find
    // the next spin's flags and not those of the spin just played.
    EXPECT_EQ(Singleton<DoubleDataCenter>::getInstance()->twinReels, (std::vector<int>{0, 0, 1, 1, 0}));
    // Two spins, because one would not show that the flags are kept: the first plays the flags the
    // earlier answer brought, and the second must play them again since the first one's answer had
    // none.
    for (int spin = 0; spin < 2; ++spin) {
        ASSERT_TRUE(untilStep("lines"));
        spinThrough(spinAnswer(999250, testing_support::spinRecord(kBoard)));
        EXPECT_EQ(m_scene->twins(), (std::vector<int>{0, 0, 1, 1, 0})) << spin;
        EXPECT_EQ(revealed(), (std::vector<int>{0, 0, 1, 1, 0}));
    }
    // In maintenance nothing of the answer is taken.
    ASSERT_TRUE(untilStep("lines"));
    // The answer does carry flags and a major pool of 7, so a scene that took them in spite of the
    // status would show it. The pool is expected at 0 because neither the opening nor the answers
    // before brought one.
    spinThrough(R"({"status":"maintance","maintance_time":600,"result":{"twins":[0,1,1,0,0],)"
                R"("collection":{"majorPool":7}}})");
    EXPECT_EQ(m_scene->nextTwins(), (std::vector<int>{0, 0, 1, 1, 0}));
    EXPECT_EQ(Singleton<DoubleDataCenter>::getInstance()->twinReels, (std::vector<int>{0, 0, 1, 1, 0}));
    EXPECT_EQ(m_scene->getPools()->pools().majorPool, 0);
}

TEST_F(WolfTest, LeavingDuringTheRevealSendsNoRequestAndChargesNothing) {
    openOn({1, 1, 1, 1, 1});
    h.tap(m_scene->getBottomBar()->getSpinButton());
    // Frame 90 lies between the first reveal at 60 and the request that a run of five would send
    // at 240.
    frame(90);
    h.director().replaceScene(eng::Scene::create());
    // Runs well past frame 240, so a delayed request that outlived the scene would have gone by
    // now and be found on the server.
    frame(300);
    ASSERT_TRUE(h.settle(2.0));
    EXPECT_TRUE(server.requestsTo(kSpinPath).empty());
    EXPECT_EQ(dc()->getCoin(), 1000000);
}

TEST_F(WolfTest, StopLandsEveryRollingReelTogetherAndTwoScattersLightTheNextReel) {
    openOn({});
    spinThrough(spinAnswer(999250, testing_support::spinRecord(kBoard)));
    m_scene->onStop();
    const Stops hurried = followStops();
    // All five are told in one frame, 9 after the stop, 0.15 s; without the stop, reels 1 to 4
    // would each wait for the landing before them.
    for (size_t reel = 0; reel < 5; ++reel) EXPECT_EQ(hurried.told[reel], 9) << reel;

    ASSERT_TRUE(untilStep("lines"));
    // The two 11s, in reel 0 row 0 and reel 1 row 1, are the cells that the scatter matrix below
    // marks.
    const std::string board = "[[11,2,3],[4,11,6],[7,8,9],[1,2,3],[4,5,6]]";
    spinThrough(spinAnswer(999250, testing_support::spinRecord(
                                       board, R"("scatter_matrix":[[1,0,0],[0,1,0],[0,0,0],[0,0,0],[0,0,0]])")));
    int light = -1;
    // Keeps the first frame the light is seen in. Because the callback sees the same frame as the
    // reel checks, it can be compared with the landing without a tolerance.
    const Stops s = followStops([&](int f) {
        if (light < 0 && !spritesOf(m_scene->getAnimLayer(), "wolf_select_column_anim_0.png").empty()) light = f;
    });
    EXPECT_EQ(light, s.landed[1]) << "lit as reel 1 lands";
    EXPECT_EQ(s.told[2] - s.landed[1], 6) << "no suspense pause";
    EXPECT_EQ(played("sound/reel_sound/reel_special_stop_1.mp3"), 1);
}

// Two cases: free spins won on an ordinary spin, with the banner 4 s after the step, and more of
// them won inside a series, after 3 s. The flip to the free-spin board is followed just for the
// first.
TEST_F(WolfTest, TheFreeSpinBannersComeAfterTheirWaitsAndTheFlipPutsTheMirroredBoard) {
    // Marks the three 11s of the board, one in each of reels 0 to 2 on rows 0, 1 and 2. It serves
    // as both the scatter matrix and the chosen cells.
    const std::string sc = "[[1,0,0],[0,1,0],[0,0,1],[0,0,0],[0,0,0]]";
    const std::string board = "[[11,2,3],[4,11,6],[7,8,11],[1,2,3],[4,5,6]]";
    struct Case {
        const char* flag;
        int freeCount;
        const char* picture;
        int after;
    };
    for (const Case& c : {Case{"win_free", 0, "wolf_free_awarded.png", 240},
                          Case{"win_more_free", 3, "wolf_more_free_awarded.png", 180}}) {
        SCOPED_TRACE(c.flag);
        std::vector<SpinData> history;
        // Opening on a free-spin history puts the machine inside a series, where it spins by
        // itself; that is why the button is tapped just in the other case.
        if (c.freeCount) history = historyRecords("machines/wolf/spin_wolf_free.json");
        openOn({}, history);
        const std::string answer = spinAnswer(
            999250,
            testing_support::spinRecord(board, R"("scatter_matrix":)" + sc + R"(,"scatter_choose":)" + sc +
                                                   R"(,"free_count":)" + std::to_string(c.freeCount + 10) +
                                                   R"(,"win_free_count":10)"),
            std::string("\"") + c.flag + "\":true,");
        server.queue(kSpinPath, testnet::Response::json(answer));
        if (!c.freeCount) h.tap(m_scene->getBottomBar()->getSpinButton());
        ASSERT_TRUE(untilStep("spin request", 400));
        ASSERT_TRUE(h.settle(10.0));
        ASSERT_TRUE(untilStep("free spins"));
        frame();
        // Each won scatter loops its 36 frames at 1/18 s a frame.
        eng::Sprite* mark = nullptr;
        // The picture may already have moved on from the still one, so both names count. Whichever
        // scatter is found last will do, as one is enough to measure the speed.
        for (eng::Sprite* s : h.findAll<eng::Sprite>(m_scene->getAnimLayer()))
            if (s->getResourceName() == "wolf_item_scatter.png" || s->getResourceName().find("wolf_item_scatter_anim_") != std::string::npos)
                mark = s;
        ASSERT_NE(mark, nullptr);
        // Notes a picture when it differs from the one before. Twenty frames are a third of a
        // second, in which 18 pictures a second make 6 changes, so 6 or 7 names are expected, with
        // one more allowed.
        const std::vector<std::string> frames = [&] {
            std::vector<std::string> seen;
            for (int f = 0; f < 20; ++f) {
                const std::string now = mark->getResourceName();
                if (seen.empty() || seen.back() != now) seen.push_back(now);
                frame();
            }
            return seen;
        }();
        EXPECT_GE(frames.size(), 6u) << "about 18 frames a second";
        EXPECT_LE(frames.size(), 8u);
        int shown = -1;
        for (int f = 0; f < 400 && shown < 0; ++f) {
            // Measured from the step itself, so the 20 frames spent on sampling the scatter above
            // do not shift the result.
            if (m_scene->getFlipLayer() && h.findByResource(c.picture, m_scene->getFlipLayer()))
                shown = m_frame - stepAt("free spins");
            frame();
        }
        EXPECT_NEAR(shown, c.after, 1);
        if (c.freeCount) continue;
        // The flip turns for 2 s; its first free spin starts a second later.
        m_scene->flip2FreeSpin();
        // The turn takes 120 frames and the first free spin comes 60 after that, so at 125 the new
        // board is in place and not yet rolling.
        frame(125);
        const std::vector<std::vector<int>>& random = m_scene->getRandomColumns();
        ASSERT_EQ(random.size(), 5u);
        // The board is mirrored: reel 0 shows column 4 of the random columns and reel 4 shows
        // column 0. Symbol 10 is accepted under the wild's picture name as well as under its
        // number.
        for (int reel = 0; reel < 5; ++reel) {
            const std::string expected = "wolf_item_" + std::to_string(random[static_cast<size_t>(4 - reel)][0]) + ".png";
            const std::string wild = "wolf_item_wild.png";
            const std::string shownAt = symbolAt(reel, 0);
            EXPECT_TRUE(shownAt == expected || (random[static_cast<size_t>(4 - reel)][0] == 10 && shownAt == wild))
                << reel << " shows " << shownAt;
        }
    }
}

TEST_F(WolfTest, ThePoolsShowTheAnswersValuesAndPayEachWonPoolInTurn) {
    // The 100s stand in reel 0 row 1 and reel 2 row 2, the same cells that the collection matrix
    // below marks.
    const std::string twoCoins = "[[1,100,3],[4,5,6],[7,8,100],[1,2,3],[4,5,6]]";
    const std::string marks = R"("collection_matrix":[[0,1,0],[0,0,0],[0,0,1],[0,0,0],[0,0,0]],"collection_count":2)";
    // Has no winMini key, which reads as not won, so the mini pool's 5,000 must be left unpaid.
    const std::string onlyMega =
        R"({"miniCount":3,"miniMax":10,"miniPool":5000,"majorCount":4,"majorMax":20,)"
        R"("majorPool":20000,"winMega":true,"megaCount":7,"megaMax":50,"megaPool":90000})";
    // Win flags alone do not pay: the first case has them without collection symbols and expects
    // no overlay, the second has both and expects two, and the third has the symbols but one flag.
    struct Case {
        const char* name;
        std::string record;
        std::string pools;
        std::vector<std::string> titles;  // the overlays in turn
        std::vector<std::int64_t> amounts;
    };
    const Case cases[] = {
        {"no collection symbol", testing_support::spinRecord(kBoard), kPools, {}, {}},
        {"two collection symbols", testing_support::spinRecord(twoCoins, marks), kPools,
         {"jackpot_mini.png", "jackpot_mega.png"}, {5000, 90000}},
        {"only the mega pool won", testing_support::spinRecord(twoCoins, marks), onlyMega, {"jackpot_mega.png"}, {90000}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        openOn({});
        h.log().clear();
        // Read anew in each case, so that the spins of earlier cases do not enter the comparison.
        const int counted = h.settings().getIntegerForKey("spin_count", 0);
        spinThrough(spinAnswer(999250, c.record, R"("collection":)" + c.pools + ","));
        // The answer has been handled by now, but the amounts must not appear before the "pools"
        // step.
        EXPECT_EQ(label(WolfPools::Major, true), "0") << "the displays wait for the event";
        ASSERT_TRUE(untilStep("pools"));
        EXPECT_EQ(h.settings().getIntegerForKey("spin_count", 0), counted + 1) << "the spin counts for the advert";
        if (c.titles.empty()) {
            EXPECT_EQ(label(WolfPools::Major, true), "20,000");
            EXPECT_EQ(label(WolfPools::Mega, true), "90,000");
            EXPECT_EQ(label(WolfPools::Mini, true), "5,000");
            // With nothing to pay the chain goes straight on, in the same frame.
            EXPECT_EQ(stepAt("level-up"), stepAt("pools"));
            EXPECT_EQ(h.find<CollectionJackPotWinLayer>(), nullptr) << "win flags without symbols pay nothing";
            continue;
        }
        frame();
        EXPECT_EQ(spriteCount(m_scene->getAnimLayer(), "wolf_collection_anim_0.png"), 2);
        frame(120);
        EXPECT_EQ(spriteCount(m_scene->getAnimLayer(), "wolf_coin.png"), 6) << "three from each symbol";
        // The overlays come one after another, and the next is waited for after Collect is tapped
        // on the current one. The 60 frames after the tap give the old overlay time to go; found
        // again, it would be taken for the next.
        for (size_t i = 0; i < c.titles.size(); ++i) {
            CollectionJackPotWinLayer* overlay = nullptr;
            for (int f = 0; f < 200 && !overlay; ++f) {
                frame();
                overlay = h.find<CollectionJackPotWinLayer>();
            }
            ASSERT_NE(overlay, nullptr) << i;
            EXPECT_EQ(overlay->getTitle()->getResourceName(), c.titles[i]);
            // The step is the amount divided by 240: about 20.8 for 5,000 and 375 for 90,000.
            EXPECT_NEAR(overlay->getStep() * 240, static_cast<double>(c.amounts[i]), 1.0) << "counted over 5 s";
            EXPECT_EQ(stepAt("level-up"), -1) << "the level check waits for every overlay";
            // Three seconds in, the 5 s count is still running, so Collect is tapped in the middle
            // of it.
            frame(180);
            h.tap(overlay->getCollectButton());
            frame(60);
        }
        ASSERT_TRUE(untilStep("level-up", 300));
        // A paid pool goes back to 0 in both amount and count, while its maximum stays. The mini
        // pool is checked just where it was paid too.
        EXPECT_EQ(label(WolfPools::Mega, true), "0");
        EXPECT_EQ(label(WolfPools::Mega, false), "0 /  50");
        if (c.titles.size() == 2) {
            EXPECT_EQ(label(WolfPools::Mini, true), "0");
            EXPECT_EQ(label(WolfPools::Mini, false), "0 /  10");
        }
        // The double-up data holder keeps the pools as the answer brought them.
        EXPECT_EQ(Singleton<DoubleDataCenter>::getInstance()->collection3MInfo.megaPool, 90000);
        // An end time for game 14 must be neither logged nor stored; the fallback "none" comes
        // back when the key holds no value.
        EXPECT_FALSE(h.log().contains("game_14_end_time"));
        EXPECT_EQ(eng::SettingsStore::getInstance()->getStringForKey("game_14_end_time", "none"), "none");
    }
}

// The lights follow the matrix and not the symbols, as this board has no 100. Cells outside five
// reels of three rows must be passed over, and missing ones read as unmarked: [[0,1],[1]] lights
// reel 0 row 1 and reel 1 row 0.
TEST_F(WolfTest, ACollectionMatrixShortOrPastTheBoardLightsOnlyTheCellsTheBoardHas) {
    struct Case {
        const char* name;
        const char* matrix;
        int lit;
    };
    for (const Case& c : {Case{"a short reel", "[[0,1],[1]]", 2}, Case{"a row past the board", "[[0,0,0,1],[0,1,0]]", 1},
                          Case{"a reel past the board", "[[0,0,0],[0,0,0],[0,0,0],[0,0,0],[0,0,0],[1,1,1]]", 0}}) {
        SCOPED_TRACE(c.name);
        openOn({});
        // The count says 3 in all three cases while 2, 1 and 0 cells light up, so the number of
        // lights and coins has to come from the cells.
        spinThrough(spinAnswer(999250, testing_support::spinRecord(kBoard, std::string(R"("collection_matrix":)") +
                                                                              c.matrix + R"(,"collection_count":3)"),
                               R"("collection":)" + std::string(kPools) + ","));
        ASSERT_TRUE(untilStep("pools"));
        frame();
        EXPECT_EQ(spriteCount(m_scene->getAnimLayer(), "wolf_collection_anim_0.png"), c.lit);
        frame(120);
        EXPECT_EQ(spriteCount(m_scene->getAnimLayer(), "wolf_coin.png"), 3 * c.lit);
    }
}

TEST_F(WolfTest, ALineLoopsItsEightsAndWildsOverlaysAndLeavesALandingScatterHidden) {
    openOn({});
    // The winning line runs along row 0 and hits on reels 0 to 2: two 8s and a 10, the wild. The
    // 11 in reel 4 row 1 is off the line.
    const std::string board = "[[8,1,2],[8,3,4],[10,5,6],[1,2,3],[4,11,6]]";
    spinThrough(spinAnswer(
        999250, testing_support::spinRecord(board, testing_support::lineWin("[0,0,0,0,0]", "[1,1,1,0,0]") +
                                                       R"(,"scatter_matrix":[[0,0,0],[0,0,0],[0,0,0],[0,0,0],[0,1,0]])")));
    ASSERT_TRUE(untilStep("lines"));
    // The lines start while the scatter's landing animation is still on, and showing them must not
    // uncover the symbol underneath, or it would be seen twice. The cell on reel 3 is the
    // counterpart with nothing playing over it.
    EXPECT_FALSE(cellShown(4, 1)) << "the scatter still plays its landing";
    EXPECT_TRUE(cellShown(3, 1));
    // A child's position counts from its parent's lower left corner, so half the picture's size is
    // taken off to get the distance from the centre.
    const auto overlay = [&](const std::string& frame) {
        std::vector<eng::Vec2> offsets;
        for (eng::Sprite* s : spritesOf(m_scene->getAnimLayer(), frame)) {
            const eng::Size picture = s->getParent()->getContentSize();
            offsets.push_back(s->getPosition() - eng::Vec2(picture.width / 2, picture.height / 2));
        }
        return offsets;
    };
    EXPECT_EQ(overlay("wolf_item_8_anim_0.png"), (std::vector<eng::Vec2>{eng::Vec2(0, 0), eng::Vec2(0, 0)}))
        << "centred on both 8s";
    EXPECT_EQ(overlay("wolf_item_wild_anim_0.png"), (std::vector<eng::Vec2>{eng::Vec2(0, 2)})) << "2 px up";
    // Every overlay loops its frames in one second: half a second on, the wild's shows its 21 frames'
    // middle.
    const eng::RefPtr<eng::Sprite> wild(spritesOf(m_scene->getAnimLayer(), "wolf_item_wild_anim_0.png").front());
    // 30 of 60 frames are half of the loop, and half of 21 pictures is 10.5, so either picture 10
    // or 11 may be showing.
    frame(30);
    const std::string shown = wild->getResourceName();
    EXPECT_TRUE(shown == "wolf_item_wild_anim_10.png" || shown == "wolf_item_wild_anim_11.png") << shown;
}

TEST_F(WolfTest, TheLoadingSceneHandsOverTheHistorysTwinsAndPoolsForTheFirstSpin) {
    // The history holds twin flags 1,1,0,0,0 and the pools 5,000 (3 of 10), 20,000 and 90,000.
    m_scene = testing_support::openFromLoading<WolfSlotsScene>(h, WolfLoadingScene::scene(m_info));
    ASSERT_NE(m_scene.get(), nullptr) << h.sceneTree();
    EXPECT_EQ(m_scene->twins(), (std::vector<int>{1, 1, 0, 0, 0}));
    EXPECT_EQ(label(WolfPools::Mini, true), "5,000");
    EXPECT_EQ(label(WolfPools::Mini, false), "3 /  10");
    EXPECT_EQ(label(WolfPools::Mega, true), "90,000");
    // This scene came through the loading scene and not through openOn(), so the steps have to be
    // watched from here, before the tap.
    watchSteps();
    h.tap(m_scene->getBottomBar()->getSpinButton());
    ASSERT_TRUE(untilStep("spin request", 120));
    EXPECT_NEAR(stepAt("spin request"), 60, 1) << "two reels revealed first";
    ASSERT_TRUE(h.settle(10.0));
    const auto spins = server.requestsTo(kSpinPath);
    // The reveal delays the request but must not repeat it.
    ASSERT_EQ(spins.size(), 1u);
    EXPECT_EQ(spins[0].queryValue("bet"), "25");
    EXPECT_EQ(m_scene->getBottomBar()->getCreditsLabel()->getString(), "$ 999,250");
}

TEST_F(WolfTest, TheDoubleUpGameBringsBackTheTwinsAndThePools) {
    // The holder is filled by hand here with what an answer would have left in it, and the scene
    // built for the return has to take its flags and pools from there, as no history is given.
    DoubleDataCenter* kept = Singleton<DoubleDataCenter>::getInstance();
    kept->twinReels = {0, 1, 1, 0, 0};
    kept->collection3MInfo.majorPool = 123456;
    kept->collection3MInfo.majorCount = 3;
    kept->collection3MInfo.majorMax = 20;
    SlotsSceneData data;
    data.refreshWin = 500;
    m_scene = stageMachine<WolfSlotsScene>(MachineTable::afterDouble(14, data, m_info), 1);
    ASSERT_NE(m_scene.get(), nullptr);
    EXPECT_EQ(m_scene->twins(), (std::vector<int>{0, 1, 1, 0, 0}));
    EXPECT_EQ(label(WolfPools::Major, true), "123,456");
    EXPECT_EQ(label(WolfPools::Major, false), "3 /  20");
}

}  // namespace
