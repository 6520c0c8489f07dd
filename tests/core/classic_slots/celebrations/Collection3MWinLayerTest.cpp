// The three-pool overlay of the scripts' machines: the count ends on the amount itself, a collect
// press in the first 2 s is ignored, a later one fades the board out and runs the callback.
#include "CelebrationFixture.h"
#include "art/Sprite.h"
#include "classic_slots/celebrations/Collection3MWinLayer.h"
#include "text/TextLabel.h"
#include "ui/Particles.h"
#include "util/Util.h"
#include "widgets/ZQButton.h"

using namespace celebration_test;

namespace {

// Drives the overlay through its count and its collect button. Two clocks matter: the count and
// the fade go by frames, while the button's 2 s wait goes by wall time, which the test moves
// separately.
class Collection3MWinLayerTest : public CelebrationTest {
protected:
    Collection3MWinLayer* layer() { return m_h.find<Collection3MWinLayer>(); }
    std::string amount() { return layer() ? layer()->getAmountLabel()->getString() : "<gone>"; }
    std::vector<std::string> m_calls;
};

TEST_F(Collection3MWinLayerTest, CountsToTheAmountAndCollectsOnlyAfterTwoSeconds) {
    Collection3MWinLayer* pool = Collection3MWinLayer::create();
    ASSERT_NE(pool, nullptr);
    EXPECT_EQ(pool->getDimmer()->getOpacity(), 127);
    // Read before the show, so the wait can be measured from its start.
    const std::int64_t start = Util::getCurrentTime();
    pool->show3MWin(WinMajor, 123457, 5.0f, eng::CallFunc::create([this] { m_calls.push_back("called"); }));
    EXPECT_EQ(pool->getTitle()->getResourceName(), "jackpot_major.png");
    eng::Node* batch = m_h.find<eng::SpriteBatch>(pool);
    m_h.frames(1);
    // This kind drops ten coins a frame, and each coin is one count step. 5 s less 1 s gives 240
    // steps, so the total is reached in 24 frames.
    EXPECT_EQ(batch->getChildrenCount(), 10u);
    m_h.frames(30);
    // Puts the press at 1999 ms, just inside the wait: it must neither log nor disable the button,
    // which has to stay usable for the later press.
    m_h.jumpWall(static_cast<double>(1999 - (Util::getCurrentTime() - start)));
    m_h.tap(pool->getCollectButton());
    EXPECT_FALSE(m_h.log().contains("hello"));
    EXPECT_TRUE(pool->getCollectButton()->isEnabled());
    m_h.frames(30);  // the count passes the amount: about 24 frames at 10 steps a frame
    EXPECT_EQ(amount(), "$ 123,457") << "the amount itself, though the total passed it";
    m_h.frames(60);
    EXPECT_EQ(amount(), "$ 123,457");
    m_h.tap(pool->getCollectButton());
    EXPECT_TRUE(m_h.log().contains("hello"));
    EXPECT_FALSE(pool->getCollectButton()->isEnabled());
    // The fade takes 60 frames, and the callback runs on the last of them. One frame earlier the
    // board is almost invisible and nothing has been called.
    m_h.frames(59);
    EXPECT_TRUE(m_calls.empty());
    EXPECT_LT(pool->getBoard()->getOpacity(), 10);
    EXPECT_EQ(pool->getDimmer()->getOpacity(), 127) << "the dimmer stays";
    m_h.frames(1);
    EXPECT_EQ(m_calls, std::vector<std::string>{"called"});
    EXPECT_EQ(layer(), nullptr);
}

TEST_F(Collection3MWinLayerTest, AnUnknownKindFailsACheckAndALengthOfOneSecondCountsInOneFrame) {
    Collection3MWinLayer* pool = Collection3MWinLayer::create();
    // 7 is not a known kind: no title is made and the check is logged, yet the sound, the coins
    // and the count go on, with five coins a frame.
    pool->show3MWin(7, 5000, 1.0f, nullptr);
    EXPECT_EQ(pool->getTitle(), nullptr);
    EXPECT_TRUE(m_h.log().contains("rank=7"));
    EXPECT_TRUE(m_h.log().contains("Assert failed: 出现了非法的type"));
    EXPECT_EQ(m_h.find<eng::Particles>(pool)->getLife(), 0.0f);
    m_h.frames(1);
    EXPECT_EQ(m_h.find<eng::SpriteBatch>(pool)->getChildrenCount(), 5u);
    EXPECT_EQ(amount(), "$ 5,000");
    // Kept before the second show, so the final check is about the sound that the first one
    // started.
    const unsigned celebration = pool->getSoundId();
    // This kind is valid, so a title would appear if the second show were carried out.
    pool->show3MWin(WinMega, 9000, 5.0f, nullptr);
    EXPECT_EQ(pool->getTitle(), nullptr) << "a second show does nothing";
    // Taking the layer off the stage early, without a collect press, must also stop its sound.
    pool->removeFromParent();
    EXPECT_TRUE(stopped(celebration));
}

}  // namespace
