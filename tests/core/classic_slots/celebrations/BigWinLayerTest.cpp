// The big-win celebration: the title and sound by the number of amounts, a count that reaches the
// last amount in the planned length minus 1 s, a hold, the exit and the callback; a tap from 2 s
// after the start jumps to the end.
#include "CelebrationFixture.h"
#include "art/Sprite.h"
#include "classic_slots/celebrations/BigWinLayer.h"
#include "text/BitmapLabel.h"
#include "ui/Particles.h"
#include "util/Util.h"

using namespace celebration_test;

namespace {

// Runs the layer on the fixture's stage and checks it by frame counts, taking 60 frames as one
// second. The layer is looked up afresh at each check instead of being kept as a pointer, because
// it removes itself at the end of the celebration. The tests never add it to a scene, as it goes
// on stage by itself.
class BigWinLayerTest : public CelebrationTest {
protected:
    BigWinLayer* layer() { return m_h.find<BigWinLayer>(); }
    // The "<gone>" text stands in once the layer has left, so a late check fails with a readable
    // value instead of reading through a null pointer.
    std::string amount() { return layer() ? layer()->getAmountLabel()->getString() : "<gone>"; }
    // The stage is searched when the callback runs, not when it is built, so the entry records
    // whether the layer was still there at that moment.
    eng::CallFunc* counted() {
        return eng::CallFunc::create([this] { m_calls.push_back(layer() ? "on stage" : "gone"); });
    }
    std::vector<std::string> m_calls;
};

TEST_F(BigWinLayerTest, TheNumberOfAmountsPicksTheTitleAndTheSound) {
    struct Case {
        std::vector<int> amounts;
        const char* title;
        const char* sound;
    };
    // No amounts count as one, and four as three: the third title serves any longer list checked
    // here.
    for (const Case& c :
         {Case{{}, "big_win_1.png", "sound/big_win.mp3"}, Case{{1000}, "big_win_1.png", "sound/big_win.mp3"},
          Case{{1000, 2000}, "super_win_1.png", "sound/super_win.mp3"},
          Case{{1000, 2000, 24000}, "mega_win_1.png", "sound/mega_win.mp3"},
          Case{{1, 2, 3, 4}, "mega_win_1.png", "sound/mega_win.mp3"}}) {
        SCOPED_TRACE(c.title + std::to_string(c.amounts.size()));
        // Each case must see only its own sound, or a repeated file would be counted twice.
        eng::Audio::getInstance()->clearCalls();
        BigWinLayer* big = BigWinLayer::create();
        ASSERT_NE(big, nullptr);
        big->showBigWin(c.amounts, 5.0f, nullptr);
        EXPECT_EQ(big->getTitle()->getResourceName(), c.title);
        EXPECT_EQ(played(c.sound), 1);
        m_h.frames(12);
        EXPECT_NE(big->getTitle()->getResourceName(), c.title) << "the title alternates its two frames";
        big->removeFromParent();
    }
}

TEST_F(BigWinLayerTest, CountsToTheLastAmountHoldsLeavesAndRunsTheCallback) {
    BigWinLayer* big = BigWinLayer::create();
    big->showBigWin({1000, 2000, 24000}, 5.0f, counted());
    // The sound is found by the start of its file name, and its id is kept because the later stop
    // is matched by id. An id of 0 would mean that no such file was played.
    const unsigned celebration = lastEffect("sound/win_sound/big_win_sound_");
    ASSERT_NE(celebration, 0u);
    auto* particles = m_h.find<eng::Particles>();
    ASSERT_NE(particles, nullptr);
    EXPECT_EQ(particles->getDuration(), 5.0f);
    EXPECT_EQ(particles->getLife(), 4.0f);
    // 5 s less 1 s is 4 s, or 240 frames, and 24000 / 240 gives 100 a frame.
    EXPECT_EQ(big->getStep(), 100.0f);
    m_h.frames(1);
    // The first frame still shows zero and adding starts with the second, so frame 101 shows 100
    // steps, or 10,000.
    EXPECT_EQ(amount(), "$ 0");
    m_h.frames(100);
    EXPECT_EQ(amount(), "$ 10,000");
    // Frame 240 has made 239 steps, 23,900; the last one falls on frame 241. The hold then lasts
    // 60 frames and the exit another 60, which puts the callback on frame 361.
    m_h.frames(139);  // frame 240
    EXPECT_EQ(amount(), "$ 23,900");
    m_h.frames(2);
    EXPECT_EQ(amount(), "$ 24,000");
    m_h.frames(60);
    EXPECT_EQ(amount(), "$ 24,000") << "held";
    EXPECT_TRUE(m_calls.empty());
    EXPECT_TRUE(stopped(celebration)) << "the exit began";
    m_h.frames(59);
    EXPECT_EQ(m_calls, std::vector<std::string>{"on stage"}) << "the callback, then the layer goes";
    EXPECT_EQ(layer(), nullptr);
}

TEST_F(BigWinLayerTest, ATapEndsTheCelebrationOnlyFromTwoSecondsAfterTheStart) {
    BigWinLayer* big = BigWinLayer::create();
    const std::int64_t start = Util::getCurrentTime();
    big->showBigWin({1000, 2000, 24000}, 5.0f, counted());
    const unsigned celebration = lastEffect("sound/win_sound/big_win_sound_");
    m_h.frames(3);
    // Moves the wall clock to exactly 1999 ms after the start, whatever time the three frames
    // took, so the first tap falls 1 ms too early.
    m_h.jumpWall(static_cast<double>(1999 - (Util::getCurrentTime() - start)));
    m_h.touchDown(eng::Vec2(480, 320));
    m_h.touchUp(eng::Vec2(480, 320));
    // Three frames make two steps of 100: the early tap changed nothing.
    EXPECT_EQ(amount(), "$ 200");
    EXPECT_FALSE(stopped(celebration));
    m_h.jumpWall(1);
    // At 2000 ms the press alone is enough: amount and sound are checked before the finger lifts.
    m_h.touchDown(eng::Vec2(480, 320));
    EXPECT_EQ(amount(), "$ 24,000");
    EXPECT_TRUE(stopped(celebration));
    m_h.touchUp(eng::Vec2(480, 320));
    // A tap skips the hold, so only the 60 frames of the exit remain before the callback.
    m_h.frames(59);
    EXPECT_TRUE(m_calls.empty());
    EXPECT_EQ(amount(), "$ 24,000");
    m_h.frames(1);
    EXPECT_EQ(m_calls, std::vector<std::string>{"on stage"});
    EXPECT_EQ(layer(), nullptr);
}

TEST_F(BigWinLayerTest, WithoutAmountsOnlyATapEndsItOnTheRunningTotal) {
    BigWinLayer* big = BigWinLayer::create();
    big->showBigWin({}, 5.0f, counted());
    // Ten seconds is twice the planned length, which shows that nothing but a tap ends a show
    // without a target.
    m_h.frames(600);
    EXPECT_EQ(amount(), "$ 0");
    EXPECT_NE(layer(), nullptr);
    m_h.touchDown(eng::Vec2(480, 320));
    m_h.touchUp(eng::Vec2(480, 320));
    EXPECT_EQ(amount(), "$ 0") << "no last amount to read";
    m_h.frames(60);
    EXPECT_EQ(m_calls, std::vector<std::string>{"on stage"});
}

TEST_F(BigWinLayerTest, ATargetOfZeroEndsOnceItIsShown) {
    // The second list shows that the last amount is the target, not the largest.
    for (const std::vector<int>& amounts : {std::vector<int>{0}, std::vector<int>{25000, 0}}) {
        SCOPED_TRACE(amounts.size());
        m_calls.clear();
        BigWinLayer* big = BigWinLayer::create();
        big->showBigWin(amounts, 5.0f, counted());
        m_h.frames(1);
        EXPECT_EQ(amount(), "$ 0");
        m_h.frames(120);
        EXPECT_EQ(m_calls, std::vector<std::string>{"on stage"}) << "held 1 s, left in 1 s";
        EXPECT_EQ(layer(), nullptr);
    }
}

TEST_F(BigWinLayerTest, ALengthOfOneSecondOrNoneCountsInOneFrame) {
    // Taking 1 s off these lengths leaves no usable time to count in, and NaN and infinity are
    // handled the same way: the particle life is 0 and the first frame shows the last amount.
    for (float seconds : {1.0f, 0.5f, 0.0f, -3.0f, std::numeric_limits<float>::quiet_NaN(),
                          std::numeric_limits<float>::infinity()}) {
        SCOPED_TRACE(seconds);
        m_calls.clear();
        BigWinLayer* big = BigWinLayer::create();
        big->showBigWin({5000, 7000}, seconds, counted());
        auto* particles = m_h.find<eng::Particles>();
        ASSERT_NE(particles, nullptr);
        EXPECT_EQ(particles->getLife(), 0.0f);
        m_h.frames(1);
        EXPECT_EQ(amount(), "$ 7,000");
        m_h.frames(120);
        EXPECT_EQ(m_calls, std::vector<std::string>{"on stage"});
        EXPECT_EQ(layer(), nullptr);
    }
}

TEST_F(BigWinLayerTest, ASecondShowWhileOnStageIsIgnored) {
    BigWinLayer* big = BigWinLayer::create();
    big->showBigWin({1000}, 5.0f, nullptr);
    // Clears the first show's sounds, so that an empty list proves the second one played nothing.
    eng::Audio::getInstance()->clearCalls();
    big->showBigWin({1000, 2000, 3000}, 5.0f, counted());
    EXPECT_EQ(big->getTitle()->getResourceName(), "big_win_1.png");
    EXPECT_TRUE(m_h.audioCalls().empty());
    // The step still belongs to the first show, 1000 / 240 or about 4.17; the second would have
    // given 3000 / 240 = 12.5.
    EXPECT_EQ(big->getStep(), 1000.0f / 240);
}

}  // namespace
