// The music fade on a running node: the volume frame by frame, the pause at its end or when it is
// stopped half-way, and the stored music switch, which a fade never overrides upwards.
#include "WidgetsFixture.h"
#include "scene/Node.h"
#include "widgets/MusicFade.h"
#include "widgets/SoundManager.h"

using namespace widgets_test;

namespace {

class MusicFadeTest : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        SoundManager::getInstance()->playMusic("sound/spin_music", true);
        audio()->setBackgroundMusicVolume(1.0f);
    }
    static eng::Audio* audio() { return eng::Audio::getInstance(); }
};

TEST_F(MusicFadeTest, AFadeOutReachesItsTargetAndPausesAtTheEnd) {
    scene()->runAction(MusicFade::create(1.0f, 0, true));
    m_h.frames(30);
    EXPECT_NEAR(audio()->getBackgroundMusicVolume(), 0.5f, 1e-4);
    EXPECT_FALSE(audio()->isBackgroundMusicPaused());
    m_h.frames(30);
    EXPECT_EQ(audio()->getBackgroundMusicVolume(), 0.0f);
    EXPECT_TRUE(audio()->isBackgroundMusicPaused());
    EXPECT_TRUE(SoundManager::getInstance()->isMusicPlaying("sound/spin_music"));
}

TEST_F(MusicFadeTest, StoppedHalfWayItKeepsTheVolumeAndStillPauses) {
    eng::Action* fade = scene()->runAction(MusicFade::create(1.0f, 0, true));
    m_h.frames(30);
    scene()->stopAction(fade);
    EXPECT_NEAR(audio()->getBackgroundMusicVolume(), 0.5f, 1e-4);
    EXPECT_TRUE(audio()->isBackgroundMusicPaused());
    m_h.frames(30);
    EXPECT_NEAR(audio()->getBackgroundMusicVolume(), 0.5f, 1e-4);

    // Without the pause flag the music goes on.
    audio()->resumeBackgroundMusic();
    scene()->runAction(MusicFade::create(0.5f, 0.2f, false));
    m_h.frames(30);
    EXPECT_NEAR(audio()->getBackgroundMusicVolume(), 0.2f, 1e-4);
    EXPECT_FALSE(audio()->isBackgroundMusicPaused());
}

TEST_F(MusicFadeTest, WithTheMusicSwitchedOffAFadeNeverRaisesTheVolume) {
    dc()->setMusic(false);
    audio()->setBackgroundMusicVolume(0);
    scene()->runAction(MusicFade::create(1.0f, 1.0f, false));
    for (int i = 0; i < 60; ++i) {
        m_h.frames(1);
        ASSERT_EQ(audio()->getBackgroundMusicVolume(), 0.0f) << "frame " << i + 1;
    }

    // A fade down is as written, switch or not.
    audio()->setBackgroundMusicVolume(0.8f);
    scene()->runAction(MusicFade::create(1.0f, 0.4f, false));
    m_h.frames(30);
    EXPECT_NEAR(audio()->getBackgroundMusicVolume(), 0.6f, 1e-4);
    m_h.frames(30);
    EXPECT_NEAR(audio()->getBackgroundMusicVolume(), 0.4f, 1e-4);

    // Switched back on, a fade up works again.
    dc()->setMusic(true);
    scene()->runAction(MusicFade::create(1.0f, 1.0f, false));
    m_h.frames(60);
    EXPECT_EQ(audio()->getBackgroundMusicVolume(), 1.0f);
}

}  // namespace
