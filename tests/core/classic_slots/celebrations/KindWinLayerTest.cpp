// The five- and six-of-a-kind banner: 3 s on stage in the same motion, then gone; a second show
// while on stage is ignored.
#include "CelebrationFixture.h"
#include "art/Sprite.h"
#include "classic_slots/celebrations/KindWinLayer.h"

using namespace celebration_test;

namespace {

using KindWinLayerTest = CelebrationTest;

// Both banners share one motion of 180 frames: a second to come in, a second in the middle and a
// second to go out. The checks sit next to the edges of those parts, at frames 61, 119, 179 and
// 180.
TEST_F(KindWinLayerTest, TheBannerCrossesInThreeSecondsAndLeaves) {
    struct Case {
        // A pointer to the method lets both shows go through the same checks.
        void (KindWinLayer::*show)();
        const char* picture;
        const char* sound;
    };
    for (const Case& c : {Case{&KindWinLayer::show5KindWin, "ui/5_kind_win.png", "sound/five_of_kind.mp3"},
                          Case{&KindWinLayer::show6KindWin, "ui/6_kind_win.png", "sound/six_of_kind.mp3"}}) {
        SCOPED_TRACE(c.picture);
        eng::Audio::getInstance()->clearCalls();
        KindWinLayer* banner = KindWinLayer::create();
        ASSERT_NE(banner, nullptr);
        // The start is one 960-wide screen to the right of the centre, 480 + 960 = 1440, so the
        // banner is out of sight until it is shown.
        EXPECT_EQ(banner->getBanner()->getPosition(), eng::Vec2(1440, 320));
        (banner->*c.show)();
        (banner->*c.show)();
        EXPECT_EQ(banner->getBanner()->getResourceName(), c.picture);
        EXPECT_EQ(played(c.sound), 1) << "the second show is ignored";
        m_h.frames(61);
        EXPECT_EQ(banner->getBanner()->getPosition(), eng::Vec2(480, 320)) << "in the middle for a second";
        m_h.frames(58);
        EXPECT_EQ(banner->getBanner()->getPosition(), eng::Vec2(480, 320));
        // Frame 179 is the last one on stage; the layer removes itself on the next.
        m_h.frames(60);
        EXPECT_NE(m_h.find<KindWinLayer>(), nullptr);
        m_h.frames(1);
        EXPECT_EQ(m_h.find<KindWinLayer>(), nullptr);
    }
}

}  // namespace
