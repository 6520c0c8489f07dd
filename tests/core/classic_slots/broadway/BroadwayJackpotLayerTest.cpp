// Broadway's jackpot award overlay on its base: one coin batch filled fifteen coins a tick, the
// particles' timing, a count that lands exactly on 64-bit prizes, the failed checks of a second show
// and of a closing without a callback, and a collect press in the middle of the count.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "../celebrations/CelebrationFixture.h"
#include "art/Sprite.h"
#include "art/SpriteBatch.h"
#include "classic_slots/broadway/BroadwayJackpotLayer.h"
#include "text/BitmapLabel.h"
#include "ui/Particles.h"
#include "widgets/ZQButton.h"

using namespace celebration_test;

namespace {

// Plays the award overlay alone on the harness stage, one frame at a time, and reads back its
// coins, its count and its way of closing. Each test creates an overlay with a prize, calls
// show(), steps frames, then looks at the overlay or searches the stage for it. The callback
// handed to create() writes into m_calls whether the overlay was still on stage when it ran, which
// ties the callback to the removal. The overlay pointers are raw, so once a closing has finished
// only onStage() is asked.
class BroadwayJackpotLayerTest : public CelebrationTest {
protected:
    BroadwayJackpotLayer* onStage() { return m_h.find<BroadwayJackpotLayer>(); }
    eng::CallFunc* note(const std::string& what) {
        return eng::CallFunc::create([this, what] { m_calls.push_back(what + (onStage() ? " on stage" : " gone")); });
    }
    std::vector<std::string> m_calls;
};

// Coins are counted as the difference across a single frame, so whatever the batch holds straight
// after show() does not matter.
TEST_F(BroadwayJackpotLayerTest, FifteenCoinsATickInOneBatchUnderParticlesOfItsLength) {
    BroadwayJackpotLayer* overlay = BroadwayJackpotLayer::create(250000, 3.0f, note("done"));
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(overlay->getAmountLabel()->getString(), "--");
    overlay->show();
    ASSERT_EQ(onStage(), overlay);
    eng::Particles* particles = m_h.find<eng::Particles>(overlay);
    ASSERT_NE(particles, nullptr);
    EXPECT_FLOAT_EQ(particles->getLife(), 2.0f);
    EXPECT_FLOAT_EQ(particles->getDuration(), 3.0f);
    EXPECT_EQ(overlay->getFrame()->getPosition(), eng::Vec2(480, 370));
    const std::vector<eng::SpriteBatch*> batches = m_h.findAll<eng::SpriteBatch>(overlay);
    ASSERT_EQ(batches.size(), 1u) << "the rain draws together";
    EXPECT_EQ(batches[0]->getResourceName(), "ui/coin_anim.png");
    size_t before = batches[0]->getChildrenCount();
    m_h.frames(1);
    EXPECT_EQ(batches[0]->getChildrenCount() - before, 15u);
    before = batches[0]->getChildrenCount();
    m_h.frames(1);
    EXPECT_EQ(batches[0]->getChildrenCount() - before, 15u);
    m_h.frames(60);
    EXPECT_EQ(overlay->getDimmer()->getOpacity(), 100);
}

// 16777217 is 2^24 + 1, the first whole number a float cannot hold, and 3000000001 is past signed
// 32 bits; the prize of 1 covers a count with almost nothing to climb.
TEST_F(BroadwayJackpotLayerTest, TheCountLandsExactlyOnPrizesAFloatWouldMiss) {
    for (const std::int64_t prize : {std::int64_t{16777217}, std::int64_t{3000000001}, std::int64_t{1}}) {
        SCOPED_TRACE(prize);
        BroadwayJackpotLayer* overlay = BroadwayJackpotLayer::create(prize, 3.0f, note("done"));
        ASSERT_NE(overlay, nullptr);
        overlay->show();
        m_h.frames(130);
        EXPECT_EQ(overlay->getShown(), static_cast<double>(prize));
        const std::string digits = std::to_string(prize);
        std::string grouped;
        for (size_t i = 0; i < digits.size(); ++i) {
            // A comma goes in wherever the digits left are a multiple of three: 16777217 has
            // eight, so commas fall before indexes 2 and 5, giving 16,777,217.
            if (i > 0 && (digits.size() - i) % 3 == 0) grouped += ",";
            grouped += digits[i];
        }
        EXPECT_EQ(overlay->getAmountLabel()->getString(), "$ " + grouped);
        overlay->removeFromParent();
    }
}

TEST_F(BroadwayJackpotLayerTest, ASecondShowOnlyFailsACheck) {
    BroadwayJackpotLayer* overlay = BroadwayJackpotLayer::create(1000, 3.0f, note("done"));
    overlay->show();
    m_h.frames(10);
    // No frame runs between this reading and the last check, so any difference would come from the
    // second show() itself.
    const double shown = overlay->getShown();
    m_h.log().clear();
    overlay->show();
    EXPECT_TRUE(m_h.log().contains("Assert failed: 该Layer已经添加过了"));
    EXPECT_EQ(m_h.findAll<BroadwayJackpotLayer>().size(), 1u);
    EXPECT_EQ(m_h.findAll<eng::Particles>(overlay).size(), 1u);
    EXPECT_EQ(overlay->getShown(), shown) << "the count goes on from where it was";
}

TEST_F(BroadwayJackpotLayerTest, CollectClosesAtOnceEvenMidCountAndWithoutACallbackItStillLeaves) {
    struct Case {
        const char* name;
        bool callback;
        int collectAt;  // frames after the show
    };
    // The first case collects a quarter of the way through a count of 120 frames, the second 30
    // frames after it has ended.
    for (const Case& c : {Case{"mid count", true, 30}, Case{"no callback", false, 150}}) {
        SCOPED_TRACE(c.name);
        m_calls.clear();
        BroadwayJackpotLayer* overlay = BroadwayJackpotLayer::create(90000, 3.0f, c.callback ? note("done") : nullptr);
        overlay->show();
        m_h.frames(c.collectAt);
        m_h.log().clear();
        const double before = overlay->getShown();
        m_h.tap(overlay->getCollectButton());
        EXPECT_FALSE(overlay->getCollectButton()->isEnabled()) << "no second press";
        // The failed check is tied to the missing callback alone: a press with a callback must log
        // none.
        EXPECT_EQ(m_h.log().contains("Assert failed: "), !c.callback);
        m_h.frames(30);
        // Collected at frame 30 and read again at 60, the count still has half its way to go; in
        // the other case it had already landed and cannot rise.
        if (c.collectAt < 120) {
            EXPECT_GT(overlay->getShown(), before) << "the count runs on under the fade";
        }
        m_h.frames(29);
        EXPECT_NE(onStage(), nullptr);
        m_h.frames(1);
        EXPECT_EQ(onStage(), nullptr) << "a second of fades, then gone";
        // "on stage" shows that the callback runs before the overlay is removed, so it may still
        // rely on the overlay being there.
        EXPECT_EQ(m_calls, c.callback ? std::vector<std::string>{"done on stage"} : std::vector<std::string>{});
    }
}

}  // namespace
