// The sound manager as the audio player records it: the files and loops of the named sounds, the
// random variants drawn from the game's generator, the remembered music and the stored music switch.
#include <map>
#include <string>

#include "WidgetsFixture.h"
#include "widgets/SoundManager.h"

using namespace widgets_test;

namespace {

// Drives the shared SoundManager and reads back what reached eng::Audio, either from its list of
// recorded calls or from its volumes. The tests clear that list before a step, make the manager
// play or stop something, then filter the list by operation name with callsOf. The manager and the
// player are both singletons that outlive a single test, so SetUp brings them back to a known
// state first.
class SoundManagerTest : public WidgetTest {
protected:
    // The music is stopped first, because the manager remembers its name from an earlier test. The
    // player is reset last, so that a stop made here cannot add to the single stopBackgroundMusic
    // call that the music test expects.
    void SetUp() override {
        WidgetTest::SetUp();
        sound()->stopMusic();
        eng::Audio::getInstance()->reset();
    }
    static SoundManager* sound() { return SoundManager::getInstance(); }
};

TEST_F(SoundManagerTest, EachNamedSoundPlaysItsFileWithItsLoop) {
    struct Case {
        // A pointer to a member function, so that one loop can call each named sound through
        // (sound()->*c.play)().
        unsigned int (SoundManager::*play)();
        const char* file;
    };
    const Case cases[] = {
        {&SoundManager::playRollStop, "sound/reel_sound/reel_stop.mp3"},
        {&SoundManager::playSpin, "sound/spin.mp3"},
        {&SoundManager::playCollectionFly, "sound/ticket_fly.mp3"},
        {&SoundManager::playWinCollection, "sound/win_collection.mp3"},
        {&SoundManager::playCollectionFinish, "sound/collection_finish.mp3"},
        {&SoundManager::playNoCoins, "sound/you_need_more_coins.mp3"},
        {&SoundManager::playNoGems, "sound/you_need_more_gems.mp3"},
        {&SoundManager::playClick, "sound/click.mp3"},
    };
    for (const Case& c : cases) {
        // Clearing here leaves just this sound's call in the list, which the size check below
        // depends on.
        eng::Audio::getInstance()->clearCalls();
        const unsigned int id = (sound()->*c.play)();
        const auto calls = callsOf("playEffect");
        ASSERT_EQ(calls.size(), 1u) << c.file;
        EXPECT_EQ(calls[0].file, c.file);
        EXPECT_FALSE(calls[0].loop) << c.file;
        EXPECT_EQ(calls[0].id, id);
        EXPECT_NE(id, 0u);
    }

    // The special reel stops are numbered 0 to 4, and the number goes straight into the file name:
    // 3 gives reel_special_stop_3.mp3.
    for (int n = 0; n < 5; ++n) {
        eng::Audio::getInstance()->clearCalls();
        sound()->playRollSpecial(n);
        const auto calls = callsOf("playEffect");
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].file, "sound/reel_sound/reel_special_stop_" + std::to_string(n) + ".mp3");
    }
    eng::Audio::getInstance()->clearCalls();
    // The numbers just outside 0 to 4 play nothing and return 0. Stopping id 0 is likewise no call
    // at all, so a caller may pass such a result on to stopSound.
    EXPECT_EQ(sound()->playRollSpecial(5), 0u);
    EXPECT_EQ(sound()->playRollSpecial(-1), 0u);
    sound()->stopSound(0);
    EXPECT_TRUE(m_h.audioCalls().empty()) << "nothing played and nothing stopped";

    // The path has no extension and the loop flag comes from the caller, unlike the named sounds
    // above. The id returned is what stopSound hands to the player.
    const unsigned int id = sound()->playSound("sound/bonus_coins", true);
    sound()->stopSound(id);
    const auto stops = callsOf("stopEffect");
    ASSERT_EQ(stops.size(), 1u);
    EXPECT_EQ(stops[0].id, id);
    EXPECT_TRUE(callsOf("playEffect").at(0).loop);
}

TEST_F(SoundManagerTest, RandomVariantsComeFromTheirSetsAboutEquallyOften) {
    struct Tier {
        unsigned int (SoundManager::*play)();
        const char* stem;
        int variants;
        bool loops;
    };
    const Tier tiers[] = {
        {&SoundManager::playTinyWin, "sound/win_sound/tiny_win/tiny_win_sound_", 4, false},
        {&SoundManager::playSmallWin, "sound/win_sound/small_win/small_win_sound_", 4, false},
        {&SoundManager::playMiddleWin, "sound/win_sound/middle_win/middle_win_sound_", 4, false},
        {&SoundManager::playHighWin, "sound/win_sound/high_win/high_win_sound_", 4, false},
        {&SoundManager::playSpinBg, "sound/spin_bg/spin_bg_", 6, true},
    };
    for (const Tier& tier : tiers) {
        eng::Audio::getInstance()->clearCalls();
        // With 600 draws a variant is expected about 150 times in a set of four and 100 times in a
        // set of six, so one that never turns up points to a wrong range and not to bad luck.
        for (int i = 0; i < 600; ++i) (sound()->*tier.play)();
        std::map<std::string, int> seen;
        for (const eng::AudioCall& c : callsOf("playEffect")) {
            ++seen[c.file];
            EXPECT_EQ(c.loop, tier.loops) << c.file;
        }
        // The size is checked before the loop below, because seen[...] inserts an entry for a file
        // that was not played and would inflate the count. Both checks together show that the set
        // is exactly 0 to variants - 1.
        EXPECT_EQ(static_cast<int>(seen.size()), tier.variants) << tier.stem;
        for (int v = 0; v < tier.variants; ++v)
            EXPECT_GT(seen[tier.stem + std::to_string(v) + ".mp3"], 0) << tier.stem << v;
    }

    // The big win: variant 0 plays once, variant 1 loops until the celebration stops it.
    eng::Audio::getInstance()->clearCalls();
    for (int i = 0; i < 1000; ++i) sound()->playBigWin();
    int plain = 0, looping = 0;
    for (const eng::AudioCall& c : callsOf("playEffect")) {
        if (c.file == "sound/win_sound/big_win_sound_0.mp3" && !c.loop) ++plain;
        if (c.file == "sound/win_sound/big_win_sound_1.mp3" && c.loop) ++looping;
    }
    // A sum of 1000 means that no call paired a file with the wrong loop flag. The limits of 400
    // and 600 lie more than six standard deviations (about 16 each) from the expected 500.
    EXPECT_EQ(plain + looping, 1000);
    EXPECT_GE(plain, 400);
    EXPECT_LE(plain, 600);
    EXPECT_GE(looping, 400);
    EXPECT_LE(looping, 600);
}

TEST_F(SoundManagerTest, TheRememberedMusicAndTheStoredMusicSwitch) {
    sound()->playMusic("sound/lobby_bg", true);
    ASSERT_EQ(callsOf("playBackgroundMusic").size(), 1u);
    EXPECT_EQ(callsOf("playBackgroundMusic")[0].file, "sound/lobby_bg.mp3");
    EXPECT_TRUE(callsOf("playBackgroundMusic")[0].loop);
    EXPECT_TRUE(sound()->isMusicPlaying("sound/lobby_bg"));
    EXPECT_FALSE(sound()->isMusicPlaying("sound/other"));

    sound()->pauseMusic();
    EXPECT_TRUE(sound()->isMusicPlaying("sound/lobby_bg")) << "paused music still counts";
    sound()->resumeMusic();
    EXPECT_FALSE(eng::Audio::getInstance()->isBackgroundMusicPaused());
    sound()->stopMusic();
    EXPECT_FALSE(sound()->isMusicPlaying("sound/lobby_bg"));
    EXPECT_TRUE(sound()->isMusicPlaying(""));
    EXPECT_EQ(callsOf("stopBackgroundMusic").size(), 1u);

    sound()->setMusicVolume(0.5f);
    EXPECT_FLOAT_EQ(eng::Audio::getInstance()->getBackgroundMusicVolume(), 0.5f);
    // With the stored switch off, setMusicVolume(1.0f) is ignored and the player keeps the 0.5 set
    // just before.
    dc()->setMusic(false);
    sound()->setMusicVolume(1.0f);
    EXPECT_FLOAT_EQ(eng::Audio::getInstance()->getBackgroundMusicVolume(), 0.5f) << "music is switched off";

    // The small switches set the player's volumes whatever is stored.
    sound()->closeEffect();
    sound()->closeMusic();
    EXPECT_EQ(eng::Audio::getInstance()->getEffectsVolume(), 0.0f);
    EXPECT_EQ(eng::Audio::getInstance()->getBackgroundMusicVolume(), 0.0f);
    sound()->openEffect();
    // The stored switch is still off from the step above, yet openMusic brings the player's volume
    // to 1.
    sound()->openMusic();
    EXPECT_EQ(eng::Audio::getInstance()->getEffectsVolume(), 1.0f);
    EXPECT_EQ(eng::Audio::getInstance()->getBackgroundMusicVolume(), 1.0f);
}

}  // namespace
