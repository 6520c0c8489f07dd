#pragma once
// The audio player: one music channel and sound effects. Nothing is heard on
// this machine; while recording is on (tests turn it on), every call is
// recorded with the state it leaves, so tests see what would have played. A
// game that plays for hours keeps no records. Main thread only.
#include <cstddef>
#include <deque>
#include <map>
#include <string>
#include <vector>

namespace eng {

struct AudioCall {
    std::string op;           // the method's name, e.g. "playEffect"
    std::string file;         // as passed; empty for calls without one
    bool fileExists = false;  // through FileUtils' search paths
    bool loop = false;
    unsigned id = 0;                              // the effect the call made or named; 0 when none
    bool releaseData = false;                     // stopBackgroundMusic only
    float pitch = 1.0f, pan = 0.0f, gain = 1.0f;  // playEffect only
    float musicVolume = 1.0f;                     // both volumes as they are after the call
    float effectsVolume = 1.0f;
};

struct EffectState {
    unsigned id = 0;
    std::string file;
    bool loop = false;
    bool paused = false;
};

class Audio {
public:
    // Older records are dropped beyond this, so a long session stays bounded.
    static constexpr size_t kMaxCalls = 10000;
    // Like a mixer's channels: past this, the oldest effect that does not loop
    // counts as finished. Looping effects stay until stopped.
    static constexpr size_t kMaxLiveEffects = 64;

    static Audio* getInstance();

    Audio() = default;
    Audio(const Audio&) = delete;
    Audio& operator=(const Audio&) = delete;

    void preloadBackgroundMusic(const std::string& path);
    void playBackgroundMusic(const std::string& path, bool loop = false);
    void stopBackgroundMusic(bool releaseData = false);
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    // Starts the current music again from its beginning.
    void rewindBackgroundMusic();
    // False while paused or stopped.
    bool isBackgroundMusicPlaying() const { return m_musicState == MusicState::Playing; }
    float getBackgroundMusicVolume() const { return m_musicVolume; }
    void setBackgroundMusicVolume(float volume);  // clamped to 0..1

    // A new, non-zero id every time, never reused in the process.
    unsigned playEffect(const std::string& path, bool loop = false, float pitch = 1.0f, float pan = 0.0f,
                        float gain = 1.0f);
    void pauseEffect(unsigned id);
    void resumeEffect(unsigned id);
    void stopEffect(unsigned id);
    void pauseAllEffects();
    void resumeAllEffects();
    void stopAllEffects();
    float getEffectsVolume() const { return m_effectsVolume; }
    void setEffectsVolume(float volume);  // clamped to 0..1
    void preloadEffect(const std::string& path);
    // Also stops the effects playing that file.
    void unloadEffect(const std::string& path);

    // --- what tests read
    // Off at first: the calls made before it is turned on are not kept. Turning it off drops the records.
    void setRecording(bool on);
    bool isRecording() const { return m_recording; }
    std::vector<AudioCall> calls() const { return {m_calls.begin(), m_calls.end()}; }
    void clearCalls() { m_calls.clear(); }
    // The last music played (kept after a stop), and its state.
    const std::string& musicFile() const { return m_musicFile; }
    bool isMusicLooping() const { return m_musicLoop; }
    bool isBackgroundMusicPaused() const { return m_musicState == MusicState::Paused; }
    // Effects that are playing or paused, oldest first.
    std::vector<EffectState> liveEffects() const;

    // Silence, default volumes, no records (tests); recording stays as it is. Ids keep counting.
    void reset();

private:
    enum class MusicState { Stopped, Playing, Paused };

    AudioCall& record(const char* op, const std::string& file = std::string(), unsigned id = 0);
    void dropFinishedEffects();

    std::deque<AudioCall> m_calls;
    bool m_recording = false;
    AudioCall m_unrecorded;  // what record() fills in while recording is off
    std::string m_musicFile;
    bool m_musicLoop = false;
    MusicState m_musicState = MusicState::Stopped;
    float m_musicVolume = 1.0f;
    float m_effectsVolume = 1.0f;
    std::map<unsigned, EffectState> m_effects;  // ids grow, so this is oldest first
    unsigned m_nextId = 1;
};

}  // namespace eng
