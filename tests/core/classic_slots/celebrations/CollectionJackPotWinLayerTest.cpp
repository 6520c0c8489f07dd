// The jackpot-pool overlay: the pool's title, its coins a frame (one count step each), a count
// that ends exactly on the 64-bit amount, the collect press that fades out and runs the callback,
// and the failed checks on a second show and an unknown kind.
#include "CelebrationFixture.h"
#include "art/Sprite.h"
#include "classic_slots/celebrations/CollectionJackPotWinLayer.h"
#include "text/TextLabel.h"
#include "ui/Particles.h"
#include "widgets/ZQButton.h"

using namespace celebration_test;

namespace {

// Checks the overlay through the coins in its sprite batch and the text of its label. Each coin is
// one count step, so the kind sets the speed of the count as well as the density of the rain: more
// coins a frame reach the same amount sooner.
class CollectionJackPotWinLayerTest : public CelebrationTest {
protected:
    CollectionJackPotWinLayer* layer() { return m_h.find<CollectionJackPotWinLayer>(); }
    std::string amount() { return layer() ? layer()->getAmountLabel()->getString() : "<gone>"; }
    // The coins in the batch after one more frame.
    size_t coinsAddedByAFrame(CollectionJackPotWinLayer* pool) {
        // The search stays below the given pool, so another layer's batch cannot be counted.
        eng::Node* batch = m_h.find<eng::SpriteBatch>(pool);
        const size_t before = batch->getChildrenCount();
        m_h.frames(1);
        // This is the net change, so it equals the coins added only while none leaves the batch in
        // the same frame. The tests call it in the first frames of the rain, before coins have had
        // time to fall.
        return batch->getChildrenCount() - before;
    }
    std::vector<std::string> m_calls;
};

TEST_F(CollectionJackPotWinLayerTest, AGrandPoolRainsTwentyFiveCoinsAndEndsExactlyOnTheAmount) {
    CollectionJackPotWinLayer* pool = CollectionJackPotWinLayer::create();
    ASSERT_NE(pool, nullptr);
    EXPECT_TRUE(m_h.log().contains("width=960.00, height=640.00"));
    // The label holds a placeholder until a show gives it an amount.
    EXPECT_EQ(pool->getAmountLabel()->getString(), "--");
    pool->showJackPot(3, 123456789, 5.0f, nullptr);
    EXPECT_EQ(pool->getTitle()->getResourceName(), "jackpot_grand.png");
    const eng::Size board = pool->getBoard()->getContentSize();
    EXPECT_EQ(pool->getTitle()->getPosition(), eng::Vec2(board.width / 2, board.height / 2 + 60));
    EXPECT_EQ(played("sound/bonus_coins.mp3"), 1);
    EXPECT_NE(pool->getSoundId(), 0u);
    EXPECT_EQ(m_h.find<eng::Particles>()->getLife(), 4.0f);

    // 4 s of counting is 240 steps. At 25 a frame, nine frames make 225 steps, about 115.7 million
    // and still short; the tenth would make 250, so the count stops on the amount itself.
    EXPECT_EQ(coinsAddedByAFrame(pool), 25u);
    m_h.frames(8);
    EXPECT_NE(amount(), "$ 123,456,789");
    m_h.frames(1);  // frame 10
    EXPECT_EQ(amount(), "$ 123,456,789");
    EXPECT_EQ(pool->getShown(), 123456789.0);
    m_h.frames(120);
    EXPECT_EQ(amount(), "$ 123,456,789");
    EXPECT_EQ(m_h.find<eng::SpriteBatch>(pool)->getChildrenCount(), 0u)
        << "the rain stopped with the count and every coin has fallen";
    EXPECT_EQ(pool->getDimmer()->getOpacity(), 100);
}

TEST_F(CollectionJackPotWinLayerTest, EachKindRainsItsCoinsAndAnUnknownKindFailsACheck) {
    struct Case {
        int kind;
        const char* title;
        size_t coins;
    };
    // Kinds 9 and 0 lie on either side of the known ones: both fall back to five coins and get no
    // title.
    for (const Case& c : {Case{1, "jackpot_mini.png", 10}, Case{2, "jackpot_minor.png", 15},
                          Case{4, "jackpot_max.png", 20}, Case{5, "jackpot_major.png", 15},
                          Case{6, "jackpot_mega.png", 20}, Case{9, nullptr, 5}, Case{0, nullptr, 5}}) {
        SCOPED_TRACE(c.kind);
        // Without this, the failed check of one unknown kind would still be in the log and satisfy
        // the next.
        m_h.log().clear();
        CollectionJackPotWinLayer* pool = CollectionJackPotWinLayer::create();
        // The large amount and long time keep the count running: 29 s is 1740 steps, far more than
        // one frame's coins, so the rain is not cut short while it is counted.
        pool->showJackPot(c.kind, 1000000000000LL, 30.0f, nullptr);
        if (c.title) {
            ASSERT_NE(pool->getTitle(), nullptr);
            EXPECT_EQ(pool->getTitle()->getResourceName(), c.title);
        } else {
            EXPECT_EQ(pool->getTitle(), nullptr);
            EXPECT_TRUE(m_h.log().contains("rank=" + std::to_string(c.kind)));
            EXPECT_TRUE(m_h.log().contains("Assert failed: 出现了非法的type"));
            EXPECT_TRUE(m_h.log().contains("function:setTitle"));
        }
        EXPECT_EQ(coinsAddedByAFrame(pool), c.coins);
        pool->removeFromParent();
    }
}

TEST_F(CollectionJackPotWinLayerTest, ASecondShowFailsACheckAndChangesNothing) {
    CollectionJackPotWinLayer* pool = CollectionJackPotWinLayer::create();
    pool->showJackPot(1, 5000, 5.0f, nullptr);
    m_h.log().clear();
    eng::Audio::getInstance()->clearCalls();
    // Another valid kind with another title, so the title kept below proves that the second show
    // was dropped. Unlike the big-win layer's test, this one also expects a failed check in the
    // log.
    pool->showJackPot(6, 9000, 5.0f, nullptr);
    EXPECT_TRUE(m_h.log().contains("Assert failed: 该Layer已经添加过了"));
    EXPECT_TRUE(m_h.log().contains("function:showJackPot"));
    EXPECT_EQ(pool->getTitle()->getResourceName(), "jackpot_mini.png");
    EXPECT_TRUE(m_h.audioCalls().empty());
}

TEST_F(CollectionJackPotWinLayerTest, CollectMidCountFadesOutThenRunsTheCallbackAndLeaves) {
    CollectionJackPotWinLayer* pool = CollectionJackPotWinLayer::create();
    // 1740 steps at 25 a frame need 70 frames. The 3 before the press and the 60 of the fade stay
    // below that, so the count is still running throughout.
    pool->showJackPot(3, 1000000000000LL, 30.0f,
                      eng::CallFunc::create([this] { m_calls.push_back(layer() ? "on stage" : "gone"); }));
    const unsigned celebration = pool->getSoundId();
    m_h.frames(3);
    m_h.tap(pool->getCollectButton());
    // The button goes off at once, so a second press cannot start another fade or run the callback
    // twice.
    EXPECT_FALSE(pool->getCollectButton()->isEnabled());
    EXPECT_GT(coinsAddedByAFrame(pool), 0u) << "the rain goes on while the board fades";
    // With the frame used to count coins this makes 59, one short of the end of the fade. Here the
    // dimmer fades along with the board.
    m_h.frames(58);
    EXPECT_TRUE(m_calls.empty());
    EXPECT_LT(pool->getDimmer()->getOpacity(), 10);
    EXPECT_LT(pool->getBoard()->getOpacity(), 10);
    m_h.frames(1);
    EXPECT_EQ(m_calls, std::vector<std::string>{"on stage"});
    EXPECT_EQ(layer(), nullptr);
    EXPECT_TRUE(stopped(celebration)) << "leaving the stage stops the sound";
}

TEST_F(CollectionJackPotWinLayerTest, ALengthOfOneSecondOrNoneReachesTheAmountInOneFrame) {
    for (float seconds : {1.0f, 0.25f, -2.0f, std::numeric_limits<float>::quiet_NaN()}) {
        SCOPED_TRACE(seconds);
        CollectionJackPotWinLayer* pool = CollectionJackPotWinLayer::create();
        // This is 2^53 + 1, the first whole number a double cannot hold: it would round to
        // 9,007,199,254,740,992. The final text must therefore come from the integer and not from
        // the running total.
        pool->showJackPot(1, 9007199254740993LL, seconds, nullptr);
        EXPECT_EQ(m_h.find<eng::Particles>(pool)->getLife(), 0.0f);
        m_h.frames(1);
        EXPECT_EQ(amount(), "$ 9,007,199,254,740,993") << "the 64-bit amount itself, not its double";
        pool->removeFromParent();
    }
}

}  // namespace
