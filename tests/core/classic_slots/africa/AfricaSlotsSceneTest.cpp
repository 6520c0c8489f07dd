// One Africa spin end to end on the manual clock: the charge and the request, the reels landing
// one by one with the scatter suspense, the stop and auto-spin buttons, the chain after the last
// reel (level-up, five of a kind, the win, the big-win celebration, the lines) and the odd cells
// and lines it still lands.
#include <gtest/gtest.h>
#include <json/json.h>

#include <functional>
#include <string>
#include <vector>

#include "AfricaFixture.h"
#include "classic_slots/celebrations/BigWinLayer.h"
#include "classic_slots/celebrations/KindWinLayer.h"
#include "dialog/ConnectionErrorDialog.h"
#include "dialog/LevelUpDialog.h"
#include "dialog/RateDialog.h"
#include "dialog/StoreDialog.h"
#include "widgets/NumberLabel.h"

using namespace africa_test;

namespace {

// A spin answer of one record: `record` is the record's members after the board.
std::string oneRecord(const std::string& matrix, const std::string& record = "",
                      std::int64_t credits = 999000, const std::string& result = "") {
    // The parts are glued in as raw JSON text. `record` gets its leading comma here, but `result`
    // stands straight before "data", so a non-empty `result` must end in its own comma. The
    // record's win is 0 unless a test builds its answer another way.
    return R"({"status":"ok","result":{"account":{"credits":)" + std::to_string(credits) +
           R"(,"is_level_up":false},)" + result + R"("data":[{"win":0,"total_win":0,"matrix":)" + matrix +
           (record.empty() ? "" : "," + record) + "}]}}";
}

// The outer list is the reels and each inner list is one reel's rows from row 0, so [4,5,6] is the
// whole of reel 1, not a row across the board. Scatter matrices in this file have the same layout.
const char* const kBoard = "[[1,2,3],[4,5,6],[7,8,9],[1,2,3],[4,5,6]]";

// The tests measure time in drawn frames, 60 to the second, and state moves on as `h.frames` is
// called. Many of them step to one frame before a change, check that it has not happened, then
// draw one more, so a delay altered by a single frame fails.
class AfricaSlotsSceneTest : public AfricaTest {
protected:
    void answerJson(const std::string& json) { server.queue(kSpinPath, testnet::Response::json(json)); }

    // A spin with this answer, up to the frame its answer was handled.
    void spinOn(const std::string& fixtureName) {
        // The answer has to be in the server before the tap, because the tap sends the request.
        answer(fixtureName);
        tapSpin();
        ASSERT_TRUE(answered());
    }
    // Frames until `done` holds (bounded); the frames it took, or -1.
    int until(const std::function<bool()>& done, int limit = 1200) {
        // The condition is tested before a frame is drawn, so 0 means it already held on entry.
        // After the last allowed frame it is not tested again: with a limit of 120 the last look
        // comes after 119 frames.
        for (int n = 0; n < limit; ++n) {
            if (done()) return n;
            h.frames(1);
        }
        return -1;
    }
    // The frame (from now) in which each reel stopped rolling, in order.
    std::vector<int> stopFrames(int limit = 1200) {
        // Frames count from the call, so a reel that is already still gets 0 and one that never
        // stops within the limit keeps -1. Call it while the reels roll, or the gaps between the
        // numbers mean nothing.
        std::vector<int> at(5, -1);
        for (int n = 0; n < limit; ++n) {
            bool all = true;
            for (size_t i = 0; i < 5; ++i) {
                // Only the first still frame is kept, because an entry that is no longer -1 is
                // skipped.
                if (at[i] < 0 && !m_scene->getColumns()[i]->isRolling()) at[i] = n;
                all = all && at[i] >= 0;
            }
            if (all) break;
            h.frames(1);
        }
        return at;
    }
    // The cells a line lifts: each shows its picture in a holder over the board.
    int liftedCells() { return spriteCount(m_scene->getAnimLayer(), "africa_item_bg.png") / 3; }
    // The tiny, small, middle and high win sounds.
    int lineWinSounds() const {
        // The big-win sounds lie under the same path prefix as the others, so they are counted in
        // the first term and have to be taken off again.
        return playedPrefix("sound/win_sound/") - playedPrefix("sound/win_sound/big_win_sound_");
    }
    bool rolling() {
        // One moving reel is enough, so false means that all of them are still.
        for (SlotsColumn* reel : m_scene->getColumns())
            if (reel->isRolling()) return true;
        return false;
    }
};

TEST_F(AfricaSlotsSceneTest, ASpinChargesAsksAndLandsTheFirstRecordReelAfterReel) {
    openEmpty();
    answer("spin_africa_two_records");
    tapSpin();
    EXPECT_EQ(played("sound/spin.mp3"), 1);
    // The bet of 25 costs 1000 coins: 1,000,000 - 1000 = 999,000. This is read before the answer
    // is awaited, so the charge comes from the tap and not from the server's credits.
    EXPECT_EQ(m_scene->getBottomBar()->getCreditsLabel()->getShownValue(), 999000) << "at once";
    // Experience grows by the same 1000 that the spin costs, also before the answer.
    EXPECT_EQ(dc()->experience, 1200 + 1000);
    EXPECT_EQ(m_scene->getBottomBar()->getWinLabel()->getShownValue(), 0);
    EXPECT_FALSE(m_scene->getBottomBar()->getSpinButton()->isEnabled());
    EXPECT_FALSE(m_scene->getBottomBar()->getTotalBetButton()->isEnabled());
    EXPECT_FALSE(m_scene->getBottomBar()->getPaytableButton()->isEnabled());
    EXPECT_EQ(musicCalls("playBackgroundMusic", art("sound/africa_spin.mp3")), 1);
    EXPECT_TRUE(rolling());

    ASSERT_TRUE(answered());
    const auto asked = server.requestsTo(kSpinPath);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].rawQuery, "bet=25&uid=100001&token=tok1&device=1");
    // This makes the next check mean something: the request's URL was logged, so the missing token
    // is not just the result of an empty log.
    ASSERT_GE(h.log().count("URL -> "), 1u);
    EXPECT_EQ(h.log().count("tok1"), 0u) << "the token never reaches the log";
    EXPECT_EQ(m_scene->getShowType(), ShowTypeStop);
    EXPECT_FALSE(m_scene->spinState().quickStop) << "two records";

    const std::vector<int> stops = stopFrames();
    // `answered` returns at the frame in which the answer was handled and no frame is drawn in
    // between, so the 30 counts from there: 30 / 60 = 0.5 s.
    EXPECT_EQ(stops[0], 30) << "half a second after the answer's frame";
    ASSERT_GE(untilLanded(), 0);
    EXPECT_EQ(played("sound/reel_sound/reel_stop.mp3"), 5);
    // Indexed as [reel][row] like the JSON matrix, so reel 1 shows 4, 5, 6 from row 0 to row 2.
    const int board[5][3] = {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}, {1, 2, 3}, {4, 5, 6}};
    for (int reel = 0; reel < 5; ++reel)
        for (int row = 0; row < 3; ++row)
            EXPECT_EQ(symbolAt(reel, row), "africa_item_" + std::to_string(board[reel][row]) + ".png");

    // The second spin resumes the machine's music.
    h.frames(120);
    // The first spin's music start is still in the recorded calls. Without clearing them the count
    // of 0 below could not hold.
    eng::Audio::getInstance()->clearCalls();
    answer("spin_africa_nowin");
    tapSpin();
    EXPECT_EQ(musicCalls("playBackgroundMusic", art("sound/africa_spin.mp3")), 0);
    EXPECT_EQ(musicCalls("resumeBackgroundMusic", art("sound/africa_spin.mp3")), 1);
    ASSERT_TRUE(answered());
}

TEST_F(AfricaSlotsSceneTest, EachNextReelStopsWhenTheOneBeforeReports) {
    openEmpty();
    spinOn("spin_africa_nowin");
    // A reel passes through two states: `stopped` is the first frame in which it no longer rolls,
    // `reported` the first in which `isStoped` holds. The next reel depends on the second one.
    std::vector<int> stopped(5, -1), reported(5, -1);
    for (int n = 0; n < 1200 && reported[4] < 0; ++n) {
        for (size_t i = 0; i < 5; ++i) {
            if (stopped[i] < 0 && !m_scene->getColumns()[i]->isRolling()) stopped[i] = n;
            if (reported[i] < 0 && m_scene->getColumns()[i]->isStoped()) reported[i] = n;
        }
        // No frame is drawn after the last report, so the test ends on the very frame in which
        // reel 4 reported.
        if (reported[4] < 0) h.frames(1);
    }
    ASSERT_GE(reported[4], 0);
    for (size_t i = 0; i + 1 < 5; ++i) {
        // Both frames must be equal: the next reel stops rolling in the frame in which the one
        // before reports, with no frame lost between them.
        EXPECT_EQ(stopped[i + 1], reported[i]) << "reel " << i + 1;
        // The report has to come later than the stop. Were they the same frame, the check above
        // could not tell which of the two releases the next reel.
        EXPECT_GT(reported[i], stopped[i]);
    }
}

TEST_F(AfricaSlotsSceneTest, ScattersPlayTheirStopSoundsAndHoldTheLaterReels) {
    struct Case {
        const char* name;
        // A matrix shaped like the board, reel by reel, where 1 marks a scatter: [0,0,1] as the
        // second list is reel 1, row 2.
        const char* scatters;
        std::vector<std::string> special;  // the special stop sounds, in order
        int suspenseFrom;                  // the first reel that waits; 5: none
    };
    // Two landed scatters make each later reel wait. With scatters on reels 0 and 2 the waiting
    // reels are 3 and 4; one scatter holds nothing; with reels 3 and 4 the second lands on the
    // last reel, so none is left to hold. The number in the sound's name counts the scatters
    // landed so far, not the reel: reel 3 plays _0 when it brings the first.
    const Case cases[] = {
        {"reels 0 and 2",
         "[[0,1,0],[0,0,0],[1,0,0],[0,0,0],[0,0,0]]",
         {"sound/reel_sound/reel_special_stop_0.mp3", "sound/reel_sound/reel_special_stop_1.mp3"},
         3},
        {"reel 1 alone",
         "[[0,0,0],[0,0,1],[0,0,0],[0,0,0],[0,0,0]]",
         {"sound/reel_sound/reel_special_stop_0.mp3"},
         5},
        {"reels 3 and 4",
         "[[0,0,0],[0,0,0],[0,0,0],[1,0,0],[0,1,0]]",
         {"sound/reel_sound/reel_special_stop_0.mp3", "sound/reel_sound/reel_special_stop_1.mp3"},
         5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        openEmpty();
        answerJson(oneRecord(kBoard, std::string(R"("scatter_matrix":)") + c.scatters));
        tapSpin();
        ASSERT_TRUE(answered());
        // Drops the sounds of the tap and the start, so the effects read after the loop belong to
        // the landing.
        eng::Audio::getInstance()->clearCalls();
        std::vector<int> stopped(5, -1), reported(5, -1);
        int highlighted = 0, chainAt = -1, scatterShown = 0;
        for (int n = 0; n < 2000 && chainAt < 0; ++n) {
            for (size_t i = 0; i < 5; ++i) {
                if (stopped[i] < 0 && !m_scene->getColumns()[i]->isRolling()) stopped[i] = n;
                if (reported[i] < 0 && m_scene->getColumns()[i]->isStoped()) reported[i] = n;
            }
            // Adds 1 for a frame that shows the highlight, however many sprites it has, so the sum
            // counts frames. The next line does the same for the scatter animation.
            highlighted += spriteCount(m_scene->getAnimLayer(), "africa_select_column_anim_0.png") > 0;
            scatterShown += spriteCount(m_scene->getStopAnimLayer(), "africa_item_scatter_anim_0.png") > 0;
            // Looked up before the next frame is drawn and after the reels were read, so `chainAt`
            // and `reported` share the same frame number and can be compared directly.
            if (h.log().contains("onSlotsMachineStoped")) chainAt = n;
            h.frames(1);
        }
        ASSERT_GE(chainAt, 0);
        std::vector<std::string> special;
        for (const std::string& f : effectFiles())
            if (f.find("reel_special_stop") != std::string::npos) special.push_back(f);
        EXPECT_EQ(special, c.special);
        for (size_t i = 1; i < 5; ++i) {
            // Measured from the report of the reel before to this reel's stop. In the first case
            // reels 1 and 2 give 0, reels 3 and 4 give 120, which is two seconds each.
            const int wait = stopped[i] - reported[i - 1];
            EXPECT_EQ(wait, static_cast<int>(i) >= c.suspenseFrom ? 120 : 0) << "reel " << i;
        }
        EXPECT_EQ(highlighted > 0, c.suspenseFrom < 5);
        EXPECT_EQ(chainAt, reported[4]) << "the chain starts as the last reel reports";
        EXPECT_GT(scatterShown, 0) << "a landing scatter plays over its cell";
        // The loop ends on the log entry of the chain's start. An entry left over from this case
        // would end the next one at frame 0, before a reel had stopped.
        h.log().clear();
    }
}

TEST_F(AfricaSlotsSceneTest, ALandingScatterHidesUnderItsAnimationForTwentyFourFrames) {
    openEmpty();
    answerJson(oneRecord(kBoard, R"("scatter_matrix":[[0,1,0],[0,0,0],[0,0,0],[0,0,0],[0,0,0]])"));
    tapSpin();
    ASSERT_TRUE(answered());
    ASSERT_GE(until([this] { return m_scene->getColumns()[0]->isStoped(); }), 0);
    // The reel's landing notice ran in this frame.
    SlotsItem* cell = m_scene->getColumns()[0]->getItemAtRow(1);
    ASSERT_EQ(spriteCount(m_scene->getStopAnimLayer(), "africa_item_scatter_anim_0.png"), 1);
    // The symbol itself is hidden while the animation plays in the layer above, so the scatter is
    // not drawn twice.
    EXPECT_FALSE(cell->getSymbol()->isVisible());
    // 24 frames of 1/23 s: a little over 62 drawn frames.
    const int shown = until([this] { return m_scene->getStopAnimLayer()->getChildrenCount() == 0; });
    // 24 / 23 s is about 1.043 s, or 62.6 frames at 60 a second. The range leaves room for
    // rounding to whole frames.
    EXPECT_GE(shown, 62);
    EXPECT_LE(shown, 64);
}

TEST_F(AfricaSlotsSceneTest, TheStopButtonStopsTheReelsNineFramesApart) {
    openEmpty();
    spinOn("spin_africa_nowin");
    // Five frames are well short of the 30 after which the first reel stops by itself, so the
    // stops measured below come from the button.
    h.frames(5);
    ASSERT_EQ(m_scene->getShowType(), ShowTypeStop);
    const eng::Vec2 at = Harness::centreOf(m_scene->getBottomBar()->getStopButton());
    // The press alone does it: the button's state changes and the reels are timed before the
    // finger is lifted.
    h.touchDown(at);
    EXPECT_EQ(m_scene->getShowType(), ShowTypeSpin);
    const std::vector<int> stops = stopFrames();
    h.touchUp(at);
    // Reel 0 stops in the frame of the touch and each next one 9 frames later, without waiting for
    // the report of the one before.
    EXPECT_EQ(stops, (std::vector<int>{0, 9, 18, 27, 36}));
}

TEST_F(AfricaSlotsSceneTest, InAutoSpinTheButtonStopsAOneRecordSpinOnly) {
    for (const bool oneRecordAnswer : {true, false}) {
        SCOPED_TRACE(oneRecordAnswer ? "one record" : "two records");
        openEmpty();
        answer(oneRecordAnswer ? "spin_africa_nowin" : "spin_africa_two_records");
        // A hold of 72 frames turns auto-spin on, where the plain tap of the other tests starts a
        // single spin.
        tap(m_scene->getBottomBar()->getSpinButton(), 72);  // held 1.2 s
        ASSERT_EQ(m_scene->spinState().status, StatusAutoSpin);
        ASSERT_TRUE(answered());
        h.frames(2);
        const eng::Vec2 at = Harness::centreOf(m_scene->getBottomBar()->getAutoSpinButton());
        h.touchDown(at);
        // One frame down and up is a short press, which leaves auto-spin on; ending it takes a
        // hold, as a later test shows.
        h.frames(1);
        h.touchUp(at);
        const std::vector<int> stops = stopFrames();
        if (oneRecordAnswer) {
            // In auto-spin the gap is 6 frames, not the 9 of the stop button in a normal spin.
            EXPECT_EQ(stops, (std::vector<int>{0, 6, 12, 18, 24}));
        } else {
            // With two records the press changes nothing, so each gap holds a reel's whole landing
            // and is longer than the quick stop's 6 frames.
            for (size_t i = 1; i < 5; ++i)
                EXPECT_GT(stops[i] - stops[i - 1], 6) << "each waits for the one before";
        }
    }
}

TEST_F(AfricaSlotsSceneTest, AWinCountsUpWithItsSoundAndCyclesItsLine) {
    openEmpty();
    spinOn("spin_africa_win");
    ASSERT_GE(untilLanded(), 0);
    EXPECT_TRUE(h.log().contains("onSlotsMachineStoped"));
    // A lifted cell uses three sprites of the background picture, and `liftedCells` divides by
    // that, so 3 stands for nine sprites.
    const int lifted = liftedCells();
    EXPECT_EQ(lifted, 3) << "one line on three reels";
    EXPECT_EQ(playedPrefix("sound/win_sound/small_win/small_win_sound_"), 1);
    EXPECT_FALSE(m_scene->getBottomBar()->getSpinButton()->isEnabled());
    // 1,000,000 - 1000 for the bet + 500 won. The player's coins are already final here, while the
    // win label still has its count ahead.
    EXPECT_EQ(dc()->getCoin(), 999500);

    // The music fades over a second, then pauses.
    EXPECT_EQ(musicCalls("pauseBackgroundMusic", art("sound/africa_spin.mp3")), 0);
    h.frames(59);
    EXPECT_FALSE(m_scene->getBottomBar()->getSpinButton()->isEnabled());
    h.frames(1);
    EXPECT_TRUE(m_scene->getBottomBar()->getSpinButton()->isEnabled()) << "60 frames after the lines start";
    EXPECT_EQ(musicCalls("pauseBackgroundMusic", art("sound/africa_spin.mp3")), 1);
    EXPECT_LT(m_scene->getBottomBar()->getWinLabel()->getShownValue(), 500);
    // 60 + 65 = 125 frames since the lines started, five more than the 120 of the two-second
    // count.
    h.frames(65);
    EXPECT_EQ(m_scene->getBottomBar()->getWinLabel()->getShownValue(), 500) << "after a 2 s count";
    EXPECT_EQ(m_scene->getBottomBar()->getCreditsLabel()->getShownValue(), 999500);

    // The one line shows again every second.
    // Kept, so the line drawn afresh cannot be given the old one's address.
    eng::RefPtr<eng::Node> first(
        m_scene->getAnimLayer()->getChildren().empty() ? nullptr : m_scene->getAnimLayer()->getChildren()[0]);
    // The line is redrawn every 60 frames, so any stretch of this length holds one redraw,
    // wherever in the cycle it begins.
    h.frames(60);
    ASSERT_EQ(liftedCells(), 3);
    EXPECT_NE(m_scene->getAnimLayer()->getChildren()[0], first.get()) << "drawn afresh";
    EXPECT_EQ(first ? first->getParent() : nullptr, nullptr) << "the old line is gone";
    // Still one: the sound belongs to the win, not to each showing of the line.
    EXPECT_EQ(playedPrefix("sound/win_sound/small_win/small_win_sound_"), 1);
}

TEST_F(AfricaSlotsSceneTest, AWinPast32BitsCountsUpToTheWholeAmount) {
    Json::Value won;
    ASSERT_TRUE(ServerJson::parse(testing_support::fixture(file("spin_africa_win")), won));
    // This is 2^31 + 1, two above the largest signed 32-bit number. Cut to 32 bits it would turn
    // negative, which the check for a value above 0 would catch.
    won["result"]["data"][0]["win"] = Json::Int64(2147483649LL);
    openEmpty();
    answerJson(Json::FastWriter().write(won));
    tapSpin();
    ASSERT_TRUE(answered());
    ASSERT_GE(untilLanded(), 0);
    NumberLabel* label = m_scene->getBottomBar()->getWinLabel();
    // 110 frames fall short of the 120 of the count and 110 + 15 = 125 go past it, so the two
    // looks lie on either side of its end.
    h.frames(110);
    EXPECT_GT(label->getShownValue(), 0);
    EXPECT_LT(label->getShownValue(), 2147483649LL) << "still counting";
    h.frames(15);
    EXPECT_EQ(label->getString(), "$ 2,147,483,649") << "after a 2 s count";
}

TEST_F(AfricaSlotsSceneTest, ANoWinUnlocksAfterHalfASecondWithoutASound) {
    openEmpty();
    spinOn("spin_africa_nowin");
    ASSERT_GE(untilLanded(), 0);
    EXPECT_EQ(playedPrefix("sound/win_sound"), 0);
    EXPECT_EQ(liftedCells(), 0);
    // With no line to show, the button comes back after 30 frames instead of the 60 of a win.
    h.frames(29);
    EXPECT_FALSE(m_scene->getBottomBar()->getSpinButton()->isEnabled());
    h.frames(1);
    EXPECT_TRUE(m_scene->getBottomBar()->getSpinButton()->isEnabled());
}

TEST_F(AfricaSlotsSceneTest, ALevelUpShowsItsDialogBeforeTheWin) {
    openEmpty();
    spinOn("spin_africa_level_up");
    ASSERT_GE(untilLanded(), 0);
    LevelUpDialog* dialog = h.find<LevelUpDialog>();
    ASSERT_NE(dialog, nullptr) << h.sceneTree();
    EXPECT_EQ(m_scene->getBottomBar()->getLevelLabel()->getString(), "LV 4");
    // Longer than both the count of 120 frames and the unlock after 60, so a chain that did not
    // wait for the dialog would show its win by now.
    h.frames(150);
    EXPECT_EQ(m_scene->getBottomBar()->getWinLabel()->getValue(), 0) << "the count waits for the dialog";
    EXPECT_EQ(playedPrefix("sound/win_sound"), 0);
    h.touchDown(eng::Vec2(100, 500));
    h.touchUp(eng::Vec2(100, 500));
    // `getValue` is the amount the label counts towards, set as the count begins, so it reads 500
    // long before `getShownValue` does. The touch above closed the dialog and let the chain go on.
    ASSERT_GE(until([this] { return m_scene->getBottomBar()->getWinLabel()->getValue() == 500; }, 120), 0);
    EXPECT_EQ(playedPrefix("sound/win_sound/small_win/small_win_sound_"), 1);
}

TEST_F(AfricaSlotsSceneTest, ABigWinCelebratesASecondLaterWithoutTheSmallWinSound) {
    openEmpty();
    spinOn("spin_africa_big_win");
    ASSERT_GE(untilLanded(), 0);
    EXPECT_EQ(lineWinSounds(), 0);
    EXPECT_EQ(h.find<BigWinLayer>(), nullptr);
    EXPECT_EQ(m_scene->getBottomBar()->getWinLabel()->getValue(), 0);
    h.frames(60);
    BigWinLayer* celebration = h.find<BigWinLayer>();
    ASSERT_NE(celebration, nullptr) << "1 s later";
    EXPECT_EQ(m_scene->getBottomBar()->getWinLabel()->getValue(), 50000);
    EXPECT_EQ(played("sound/super_win.mp3"), 1);
    EXPECT_NE(h.find<RateDialog>(), nullptr);
    // The count lasts 7 x 60 = 420 frames. The look after 410 finds it unfinished, and the one
    // after 430 finds it done.
    h.frames(7 * 60 - 10);
    EXPECT_LT(m_scene->getBottomBar()->getWinLabel()->getShownValue(), 50000) << "a 7 s count";
    h.frames(20);
    EXPECT_EQ(m_scene->getBottomBar()->getWinLabel()->getShownValue(), 50000);
    EXPECT_EQ(lineWinSounds(), 0) << "the celebration has its own sound";
}

TEST_F(AfricaSlotsSceneTest, FiveOfAKindShowsItsLineAndBannerAndGoesOnThreeSecondsLater) {
    openEmpty();
    spinOn("spin_africa_five_kind");
    ASSERT_GE(untilLanded(), 0);
    EXPECT_EQ(liftedCells(), 5) << "the line at once";
    EXPECT_NE(h.findByResource("ui/5_kind_win.png"), nullptr) << h.sceneTree();
    EXPECT_EQ(played("sound/five_of_kind.mp3"), 1);
    // The wild on reel 0 and the 9s run their animations inside their pictures.
    eng::Node* picture = h.findByResource("africa_item_wild.png", m_scene->getAnimLayer());
    ASSERT_NE(picture, nullptr);
    // The animation is a child of the symbol's picture, so its position is relative to that
    // picture: the centre, moved by -2 and -5 for the wild.
    ASSERT_EQ(picture->getChildrenCount(), 1u);
    auto* wild = dynamic_cast<eng::Sprite*>(picture->getChildren()[0]);
    ASSERT_NE(wild, nullptr);
    EXPECT_EQ(wild->getResourceName(), "africa_item_wild_anim_0.png");
    const eng::Size size = picture->getContentSize();
    EXPECT_EQ(wild->getPosition(), eng::Vec2(size.width / 2 - 2, size.height / 2 - 5));
    EXPECT_GT(wild->getNumberOfRunningActions(), 0u);
    eng::Node* nine = h.findByResource("africa_item_9.png", m_scene->getAnimLayer());
    ASSERT_NE(nine, nullptr);
    ASSERT_EQ(nine->getChildrenCount(), 1u);
    EXPECT_EQ(static_cast<eng::Sprite*>(nine->getChildren()[0])->getResourceName(),
              "africa_item_9_anim_0.png");
    EXPECT_GT(nine->getChildren()[0]->getNumberOfRunningActions(), 0u);
    EXPECT_FALSE(m_scene->getBottomBar()->getSpinButton()->isEnabled());
    h.frames(179);
    EXPECT_FALSE(m_scene->getBottomBar()->getSpinButton()->isEnabled()) << "the lines wait 3 s";
    // 179 + 61 = 240 frames: the 180 of the pause, then the 60 that the lines take before the
    // button unlocks, as after any other win.
    h.frames(61);
    EXPECT_TRUE(m_scene->getBottomBar()->getSpinButton()->isEnabled());
}

TEST_F(AfricaSlotsSceneTest, ASpinDuringTheLineCycleDropsEverythingOfTheLastSpin) {
    openEmpty();
    spinOn("spin_africa_win");
    ASSERT_GE(untilLanded(), 0);
    // Past the unlock at 60 frames and still within the repeating line, so the new spin interrupts
    // a running cycle.
    h.frames(90);
    ASSERT_TRUE(m_scene->getBottomBar()->getSpinButton()->isEnabled());
    answer("spin_africa_nowin");
    tapSpin();
    EXPECT_EQ(liftedCells(), 0);
    EXPECT_FALSE(m_scene->isLineAnimating());
    // More than three periods of the 60-frame cycle, so a repeat left scheduled by the last spin
    // would have drawn its line again.
    h.frames(200);
    EXPECT_EQ(liftedCells(), 0) << "the old line does not come back";
    ASSERT_TRUE(answered());
}

TEST_F(AfricaSlotsSceneTest, AutoSpinChainsSpinsUntilTheCoinsRunShort) {
    openEmpty();
    answerAlways("spin_africa_nowin");
    tap(m_scene->getBottomBar()->getSpinButton(), 72);
    EXPECT_EQ(played("sound/bee.mp3"), 1);
    ASSERT_EQ(m_scene->spinState().status, StatusAutoSpin);
    EXPECT_EQ(m_scene->getShowType(), ShowTypeAutoSpin);
    ASSERT_TRUE(answered());
    ASSERT_GE(untilLanded(), 0);
    // Read after the landing, so it already holds the first answer's credits and the next charge
    // can be measured from it.
    const std::int64_t before = dc()->getCoin();
    // The next answer leaves 500 coins.
    server.setDefault(kSpinPath, testnet::Response::json(oneRecord(kBoard, "", 500)));
    h.frames(119);
    EXPECT_FALSE(rolling());
    h.frames(1);
    EXPECT_TRUE(rolling()) << "120 frames after the last line";
    EXPECT_EQ(dc()->getCoin(), before - 1000);

    // The coin store after its lines, auto-spin off.
    ASSERT_TRUE(answered());
    // The answer left 500 coins, less than the 1000 of a spin, so the chain ends in the store and
    // not in a third spin.
    ASSERT_GE(untilLanded(), 0);
    h.frames(5);
    EXPECT_NE(h.find<StoreDialog>(), nullptr) << h.sceneTree();
    EXPECT_EQ(m_scene->spinState().status, StatusNormal);
    EXPECT_EQ(m_scene->getShowType(), ShowTypeSpin);
    EXPECT_TRUE(m_scene->getBottomBar()->getSpinButton()->isEnabled());
}

TEST_F(AfricaSlotsSceneTest, HoldingTheAutoSpinButtonEndsAutoSpinAfterTheRunningSpin) {
    openEmpty();
    answerAlways("spin_africa_nowin");
    tap(m_scene->getBottomBar()->getSpinButton(), 72);
    ASSERT_TRUE(answered());
    tap(m_scene->getBottomBar()->getAutoSpinButton(), 61);
    // The status changes with the hold itself, while the reels of the running spin still have to
    // land.
    EXPECT_EQ(m_scene->spinState().status, StatusNormal);
    ASSERT_GE(untilLanded(), 0);
    // Auto-spin would start its next spin 120 frames after the lines, and the server would answer
    // it, so one request after 200 frames proves that none was started.
    h.frames(200);
    EXPECT_EQ(server.requestsTo(kSpinPath).size(), 1u) << "no next spin";
    EXPECT_TRUE(m_scene->getBottomBar()->getSpinButton()->isEnabled());
}

TEST_F(AfricaSlotsSceneTest, LineCellsOutsideTheBoardAreLeftOutAndTheRestShow) {
    struct Case {
        const char* name;
        const char* line;
        int lifted;
    };
    // `winLine` gives the row for each reel and `lineChoose` marks the reels that count. A cell is
    // lifted when its reel has both entries, the mark is 1 and the row is 0 to 2. Row 3 on reel 1
    // leaves reels 0 and 2, so 2; the long choice marks reels 0 to 2 and a sixth entry that has no
    // reel, so 3.
    const Case cases[] = {
        {"a two-cell line", R"("winLine":[0,0],"lineChoose":[1,1,1,1,1])", 2},
        {"a row below the board", R"("winLine":[0,3,0,0,0],"lineChoose":[1,1,1,0,0])", 2},
        {"a row above the board", R"("winLine":[-1,0,0,0,0],"lineChoose":[1,1,1,0,0])", 2},
        {"a short choice", R"("winLine":[0,0,0,0,0],"lineChoose":[1,1])", 2},
        {"a long choice", R"("winLine":[0,0,0,0,0,0],"lineChoose":[1,1,1,0,0,1])", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        openEmpty();
        answerJson(
            R"({"status":"ok","result":{"account":{"credits":999100},"data":[{"win":100,"total_win":100,"matrix":)" +
            std::string(kBoard) + R"(,"combinations":[{"win":100,)" + c.line + "}]}]}}");
        tapSpin();
        ASSERT_TRUE(answered());
        ASSERT_GE(untilLanded(), 0);
        h.frames(150);  // past a possible five-of-a-kind pause
        EXPECT_EQ(liftedCells(), c.lifted);
    }
}

TEST_F(AfricaSlotsSceneTest, OddCellsAndMissingScattersStillLand) {
    struct Case {
        const char* name;
        std::string answer;
    };
    const Case cases[] = {
        {"no scatter matrix", oneRecord(kBoard)},
        {"a short scatter matrix", oneRecord(kBoard, R"("scatter_matrix":[[1]],"scatter_choose":[[1,1]])")},
        {"a cell that is text", oneRecord(R"([[1,"x",3],[4,5,6],[7,8,9],[1,2,3],[4,5,6]])")},
        {"an id of no symbol", oneRecord("[[1,12,3],[4,5,6],[7,8,9],[1,2,3],[4,5,6]]")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        openEmpty();
        answerJson(c.answer);
        tapSpin();
        ASSERT_TRUE(answered());
        eng::Audio::getInstance()->clearCalls();
        ASSERT_GE(untilLanded(), 0);
        // The odd answer is played as a normal spin, not turned away as a failed request.
        EXPECT_EQ(h.find<ConnectionErrorDialog>(), nullptr);
        EXPECT_EQ(playedPrefix("sound/reel_sound/reel_special_stop"),
                  c.name == std::string("a short scatter matrix") ? 1 : 0);
        // Each reel makes one stop sound, and a scatter's special sound takes the place of the
        // plain one. The short matrix marks only reel 0, row 0, so it gives 1 + 4; the others give
        // 0 + 5.
        EXPECT_EQ(
            played("sound/reel_sound/reel_stop.mp3") + playedPrefix("sound/reel_sound/reel_special_stop"), 5);
        h.frames(40);
        EXPECT_TRUE(m_scene->getBottomBar()->getSpinButton()->isEnabled());
    }
}

TEST_F(AfricaSlotsSceneTest, TheLobbyButtonWhileTheAnswerIsHeldCancelsIt) {
    openEmpty();
    testnet::Mode held;
    held.hold = true;
    server.loopback().setMode(kSpinPath, held);
    tapSpin();
    // Waits until the request has reached the server, so that leaving cancels a request under way
    // and not one still to be sent.
    ASSERT_TRUE(server.loopback().waitForRequests(1, std::chrono::seconds(5)));
    h.tap(m_scene->getBottomBar()->getLobbyButton());
    h.frames(15);
    EXPECT_TRUE(onMachineList());
    server.loopback().resetModes();
    // The answer is let go only after the scene was left, so a late delivery has its chance to
    // reach the old scene before the checks.
    server.loopback().release();
    ASSERT_TRUE(h.settle(10.0));
    h.frames(30);
    // The machine list may show a dialog of its own; the machine heard nothing.
    EXPECT_FALSE(h.log().contains("requestFinished"));
    EXPECT_EQ(m_scene->getSpinAPI(), nullptr);
    EXPECT_FALSE(h.log().contains("onSlotsMachineStoped"));
}

TEST_F(AfricaSlotsSceneTest, ComingBackFromTheDoubleUpGameShowsTheAmountAtOnce) {
    openOn(history("history_africa_one"), 5000);
    // Reads the shown number, not the target, so a count starting from 0 would fail here.
    EXPECT_EQ(m_scene->getBottomBar()->getWinLabel()->getShownValue(), 5000);
    EXPECT_EQ(symbolAt(3, 0), "africa_item_wild.png") << "the board of the last record";
}

}  // namespace

namespace {

TEST_F(AfricaSlotsSceneTest, ThePayTableButtonShowsThePagesAndTheNextSpinClosesThem) {
    openEmpty();
    ThemedPaytableLayer* pages = m_scene->getPaytableLayer();
    ASSERT_NE(pages, nullptr);
    EXPECT_EQ(pages->getParent(), m_scene.get());
    EXPECT_FALSE(pages->isShown()) << "kept empty over the board";
    h.tap(m_scene->getBottomBar()->getPaytableButton());
    EXPECT_EQ(played("sound/click.mp3"), 1);
    ASSERT_TRUE(pages->isShown());
    EXPECT_EQ(pages->getPageIndex(), 0);
    // Closed and opened again, so the spin below has open pages to close and the button is seen to
    // work a second time.
    pages->dismiss();
    answer("spin_africa_nowin");
    h.tap(m_scene->getBottomBar()->getPaytableButton());
    ASSERT_TRUE(pages->isShown());
    tapSpin();
    EXPECT_FALSE(pages->isShown());
    ASSERT_TRUE(answered());
}

}  // namespace
