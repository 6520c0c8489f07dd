/*
 * Drives eng::Audio and checks the two things it keeps from the same calls: a list of call
 * records, held while recording is on, and the playback state (music track, live effects,
 * volumes), which follows the calls with recording on or off. The fixture puts two small files in
 * a temporary folder, makes that folder the search path of the shared FileUtils and turns
 * recording on, so a record can tell whether its file was found. The last test works on the shared
 * Audio instance without the fixture, so its file names resolve to nothing.
 */
#include "services/Audio.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "TempDir.h"

using testing_support::TempDir;
#include "services/FileUtils.h"

namespace {

class AudioTest : public ::testing::Test {
protected:
    // The folder has to exist before the streams open: an ofstream that cannot open its file fails
    // silently, and the fileExists checks would then fail far from the cause. Three bytes of text
    // are enough, since the tests look at whether a file exists and not at its sound.
    void SetUp() override {
        std::filesystem::create_directories(m_res.file("sound"));
        std::ofstream(m_res.file("sound/spin.mp3")) << "id3";
        std::ofstream(m_res.file("sound/lobby_bg.mp3")) << "id3";
        eng::FileUtils::getInstance()->setSearchPaths({m_res.path()});
        audio.setRecording(true);
    }
    // FileUtils is shared by the whole process, so without this reset later tests would go on
    // searching this test's temporary folder.
    void TearDown() override { eng::FileUtils::getInstance()->reset(); }

    TempDir m_res;
    eng::Audio audio;
};

// The reset between the two loops must not restart the ids: 500 before and 500 after give 1000
// distinct values, and 0 is not among them.
TEST_F(AudioTest, EffectIdsAreUniqueAndNonZero) {
    std::set<unsigned> ids;
    for (int i = 0; i < 500; ++i) ids.insert(audio.playEffect("sound/spin.mp3"));
    audio.reset();
    for (int i = 0; i < 500; ++i) ids.insert(audio.playEffect("sound/spin.mp3", true));
    EXPECT_EQ(ids.size(), 1000u);
    EXPECT_EQ(ids.count(0), 0u);
}

TEST_F(AudioTest, EveryCallIsRecordedWithWhetherItsFileExists) {
    audio.setEffectsVolume(0.5f);
    audio.playBackgroundMusic("sound/lobby_bg.mp3", true);
    unsigned hit = audio.playEffect("sound/spin.mp3", false, 1.5f, -0.5f, 0.8f);
    // A missing file is no error to the caller: the call still gets an id and a record, and only
    // fileExists tells it from a hit.
    unsigned miss = audio.playEffect("sound/no_such.mp3", true);
    audio.stopEffect(hit);
    audio.stopBackgroundMusic(true);

    auto calls = audio.calls();
    ASSERT_EQ(calls.size(), 6u);
    EXPECT_EQ(calls[0].op, "setEffectsVolume");
    EXPECT_EQ(calls[0].effectsVolume, 0.5f);

    EXPECT_EQ(calls[1].op, "playBackgroundMusic");
    EXPECT_EQ(calls[1].file, "sound/lobby_bg.mp3");
    EXPECT_TRUE(calls[1].fileExists);
    EXPECT_TRUE(calls[1].loop);
    EXPECT_EQ(calls[1].musicVolume, 1.0f);

    EXPECT_EQ(calls[2].op, "playEffect");
    EXPECT_EQ(calls[2].id, hit);
    EXPECT_TRUE(calls[2].fileExists);
    EXPECT_FALSE(calls[2].loop);
    EXPECT_EQ(calls[2].pitch, 1.5f);
    EXPECT_EQ(calls[2].pan, -0.5f);
    EXPECT_EQ(calls[2].gain, 0.8f);
    // Each record carries the volumes in force when the call was made, so the 0.5 set before the
    // first play shows up here too.
    EXPECT_EQ(calls[2].effectsVolume, 0.5f);

    EXPECT_EQ(calls[3].id, miss);
    EXPECT_EQ(calls[3].file, "sound/no_such.mp3");
    EXPECT_FALSE(calls[3].fileExists);
    EXPECT_TRUE(calls[3].loop);

    EXPECT_EQ(calls[4].op, "stopEffect");
    EXPECT_EQ(calls[4].id, hit);
    // stopEffect was given only an id, so the file name in its record comes from the effect
    // started under that id.
    EXPECT_EQ(calls[4].file, "sound/spin.mp3");
    EXPECT_EQ(calls[5].op, "stopBackgroundMusic");
    EXPECT_TRUE(calls[5].releaseData);

    audio.clearCalls();
    EXPECT_TRUE(audio.calls().empty());
}

TEST_F(AudioTest, MusicFollowsPauseResumeStopAndRewind) {
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    audio.pauseBackgroundMusic();  // nothing playing: stays stopped
    EXPECT_FALSE(audio.isBackgroundMusicPaused());

    audio.playBackgroundMusic("sound/lobby_bg.mp3", true);
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    EXPECT_EQ(audio.musicFile(), "sound/lobby_bg.mp3");
    EXPECT_TRUE(audio.isMusicLooping());

    audio.pauseBackgroundMusic();
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    EXPECT_TRUE(audio.isBackgroundMusicPaused());
    audio.resumeBackgroundMusic();
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());

    audio.stopBackgroundMusic();
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    audio.resumeBackgroundMusic();  // a stopped track does not resume
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    // Rewind, unlike resume, starts a stopped track again, so the stopped player has to remember
    // its file.
    audio.rewindBackgroundMusic();
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());

    // Volumes are clamped to the range 0 to 1: 1.7 is stored as 1.0 and -0.2 as 0.0.
    audio.setBackgroundMusicVolume(1.7f);
    EXPECT_EQ(audio.getBackgroundMusicVolume(), 1.0f);
    audio.setEffectsVolume(-0.2f);
    EXPECT_EQ(audio.getEffectsVolume(), 0.0f);
}

TEST_F(AudioTest, EffectsKeepTheirPauseStateUntilStopped) {
    unsigned spin = audio.playEffect("sound/spin.mp3", true);
    // The fixture never creates coin.mp3; an effect whose file is missing still counts as live.
    unsigned coin = audio.playEffect("sound/coin.mp3");
    unsigned spin2 = audio.playEffect("sound/spin.mp3");
    audio.pauseEffect(coin);
    // The copy held in live does not follow later calls, so it is fetched again after each change.
    // Effects stand in it in the order they were played: spin, coin, spin2.
    auto live = audio.liveEffects();
    ASSERT_EQ(live.size(), 3u);
    EXPECT_EQ(live[0].id, spin);
    EXPECT_TRUE(live[0].loop);
    EXPECT_FALSE(live[0].paused);
    EXPECT_TRUE(live[1].paused);

    audio.pauseAllEffects();
    audio.resumeEffect(spin);
    live = audio.liveEffects();
    EXPECT_FALSE(live[0].paused);
    EXPECT_TRUE(live[1].paused);
    EXPECT_TRUE(live[2].paused);
    audio.resumeAllEffects();
    for (const auto& e : audio.liveEffects()) EXPECT_FALSE(e.paused);

    // Unloading goes by file name and takes both spin effects, the looping one and the plain one,
    // which leaves only coin.
    audio.unloadEffect("sound/spin.mp3");
    live = audio.liveEffects();
    ASSERT_EQ(live.size(), 1u);
    EXPECT_EQ(live[0].id, coin);
    audio.stopEffect(spin2);  // already gone: recorded, nothing else
    audio.stopAllEffects();
    EXPECT_TRUE(audio.liveEffects().empty());
}

TEST_F(AudioTest, LongSessionStaysBoundedAndKeepsLoopingEffects) {
    unsigned reelLoop = audio.playEffect("sound/spin.mp3", true);
    // With the looping effect first this makes kMaxCalls + 11 calls, so the 11 oldest records go.
    // The live list is capped as well, but the loop stays at its front although it is the oldest
    // entry: one-shot effects make room, loops do not.
    for (size_t i = 0; i < eng::Audio::kMaxCalls + 10; ++i) audio.playEffect("sound/coin.mp3");
    auto live = audio.liveEffects();
    EXPECT_EQ(live.size(), eng::Audio::kMaxLiveEffects);
    EXPECT_EQ(live.front().id, reelLoop);
    auto calls = audio.calls();
    EXPECT_EQ(calls.size(), eng::Audio::kMaxCalls);
    EXPECT_EQ(calls.back().id, live.back().id);
}

TEST_F(AudioTest, WithoutRecordingNoCallIsKeptAndThePlayerStillFollowsThem) {
    audio.playEffect("sound/spin.mp3");
    audio.setRecording(false);
    EXPECT_TRUE(audio.calls().empty()) << "turning recording off drops the records";
    // A long session of a game: nothing kept per call.
    const unsigned reelLoop = audio.playEffect("sound/spin.mp3", true);
    audio.playBackgroundMusic("sound/lobby_bg.mp3", true);
    for (int i = 0; i < 5000; ++i) audio.playEffect("sound/coin.mp3");
    audio.pauseBackgroundMusic();
    EXPECT_TRUE(audio.calls().empty());
    EXPECT_TRUE(audio.isBackgroundMusicPaused());
    EXPECT_EQ(audio.musicFile(), "sound/lobby_bg.mp3");
    EXPECT_EQ(audio.liveEffects().size(), eng::Audio::kMaxLiveEffects);
    EXPECT_EQ(audio.liveEffects().front().id, reelLoop);

    // Recording starts from an empty list: the calls made while it was off are not filled in, so
    // the resume is the single record.
    audio.setRecording(true);
    audio.resumeBackgroundMusic();
    ASSERT_EQ(audio.calls().size(), 1u);
    EXPECT_EQ(audio.calls()[0].op, "resumeBackgroundMusic");
    EXPECT_TRUE(audio.calls()[0].fileExists);
}

TEST(AudioSingleton, ResetSilencesEverything) {
    eng::Audio* audio = eng::Audio::getInstance();
    audio->playBackgroundMusic("sound/a.mp3");
    audio->playEffect("sound/b.mp3", true);
    // A value other than the default 1.0, so the last check shows that reset restores the volume.
    audio->setBackgroundMusicVolume(0.3f);
    audio->reset();
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    EXPECT_TRUE(audio->liveEffects().empty());
    EXPECT_TRUE(audio->calls().empty());
    EXPECT_EQ(audio->getBackgroundMusicVolume(), 1.0f);
}

}  // namespace
