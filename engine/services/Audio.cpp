/*
 * Keeps the state a player would have: one music track and a map of effects. Calls that change
 * music, effects or volumes update that state first and then go through record(), which notes the
 * volumes as they now stand and, while recording is on, appends an entry. record() hands back a
 * reference so that the caller can fill in fields such as loop or pitch afterwards.
 */
#include "services/Audio.h"

#include <algorithm>

#include "base/MainThread.h"
#include "services/FileUtils.h"

namespace eng {
namespace {
float clampVolume(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}
}  // namespace

Audio* Audio::getInstance() {
    static Audio instance;
    return &instance;
}

void Audio::setRecording(bool on) {
    ENG_CHECK_MAIN_THREAD();
    m_recording = on;
    if (!on) m_calls.clear();
}

// The returned reference is for filling in at once: a later record() may drop the entry it points
// to or reset the scratch one. With recording off, the scratch entry is reset each time and the
// file lookup on disk is skipped.
AudioCall& Audio::record(const char* op, const std::string& file, unsigned id) {
    ENG_CHECK_MAIN_THREAD();
    if (!m_recording) {
        m_unrecorded = AudioCall();
        return m_unrecorded;
    }
    if (m_calls.size() >= kMaxCalls) m_calls.pop_front();
    AudioCall call;
    call.op = op;
    call.file = file;
    call.fileExists = !file.empty() && FileUtils::getInstance()->isFileExist(file);
    call.id = id;
    call.musicVolume = m_musicVolume;
    call.effectsVolume = m_effectsVolume;
    m_calls.push_back(std::move(call));
    return m_calls.back();
}

void Audio::preloadBackgroundMusic(const std::string& path) {
    record("preloadBackgroundMusic", path);
}

void Audio::playBackgroundMusic(const std::string& path, bool loop) {
    m_musicFile = path;
    m_musicLoop = loop;
    m_musicState = MusicState::Playing;
    record("playBackgroundMusic", path).loop = loop;
}

// The file name and loop flag stay, so rewindBackgroundMusic() can start the track again.
// releaseData is only noted in the record.
void Audio::stopBackgroundMusic(bool releaseData) {
    m_musicState = MusicState::Stopped;
    record("stopBackgroundMusic", m_musicFile).releaseData = releaseData;
}

void Audio::pauseBackgroundMusic() {
    if (m_musicState == MusicState::Playing) m_musicState = MusicState::Paused;
    record("pauseBackgroundMusic", m_musicFile);
}

// Only paused music resumes; after a stop the state remains Stopped and the call is merely
// recorded.
void Audio::resumeBackgroundMusic() {
    if (m_musicState == MusicState::Paused) m_musicState = MusicState::Playing;
    record("resumeBackgroundMusic", m_musicFile);
}

void Audio::rewindBackgroundMusic() {
    if (!m_musicFile.empty()) m_musicState = MusicState::Playing;
    record("rewindBackgroundMusic", m_musicFile).loop = m_musicLoop;
}

void Audio::setBackgroundMusicVolume(float volume) {
    m_musicVolume = clampVolume(volume);
    record("setBackgroundMusicVolume");
}

unsigned Audio::playEffect(const std::string& path, bool loop, float pitch, float pan, float gain) {
    unsigned id = m_nextId++;
    if (m_nextId == 0) m_nextId = 1;  // after four billion effects; 0 means "no effect"
    m_effects[id] = EffectState{id, path, loop, false};
    dropFinishedEffects();
    AudioCall& call = record("playEffect", path, id);
    call.loop = loop;
    call.pitch = pitch;
    call.pan = pan;
    call.gain = gain;
    return id;
}

// With ids 1 to 65 and only 1 looping, 1 is stepped over, 2 is erased, and the size of 64 ends the
// loop. If all of them loop, nothing is erased and the map stays above the limit.
void Audio::dropFinishedEffects() {
    for (auto it = m_effects.begin(); m_effects.size() > kMaxLiveEffects && it != m_effects.end();) {
        it = it->second.loop ? std::next(it) : m_effects.erase(it);
    }
}

void Audio::pauseEffect(unsigned id) {
    auto it = m_effects.find(id);
    if (it != m_effects.end()) it->second.paused = true;
    record("pauseEffect", it != m_effects.end() ? it->second.file : std::string(), id);
}

void Audio::resumeEffect(unsigned id) {
    auto it = m_effects.find(id);
    if (it != m_effects.end()) it->second.paused = false;
    record("resumeEffect", it != m_effects.end() ? it->second.file : std::string(), id);
}

void Audio::stopEffect(unsigned id) {
    auto it = m_effects.find(id);
    // Copied before the erase, which destroys the entry holding the name; an unknown id is
    // recorded with an empty name.
    std::string file = it != m_effects.end() ? it->second.file : std::string();
    if (it != m_effects.end()) m_effects.erase(it);
    record("stopEffect", file, id);
}

void Audio::pauseAllEffects() {
    for (auto& [id, effect] : m_effects) effect.paused = true;
    record("pauseAllEffects");
}

void Audio::resumeAllEffects() {
    for (auto& [id, effect] : m_effects) effect.paused = false;
    record("resumeAllEffects");
}

void Audio::stopAllEffects() {
    m_effects.clear();
    record("stopAllEffects");
}

void Audio::setEffectsVolume(float volume) {
    m_effectsVolume = clampVolume(volume);
    record("setEffectsVolume");
}

void Audio::preloadEffect(const std::string& path) {
    record("preloadEffect", path);
}

// Matches the path exactly as it was given to playEffect(), without resolving it. erase() returns
// the next entry, so the walk goes on after a removal.
void Audio::unloadEffect(const std::string& path) {
    for (auto it = m_effects.begin(); it != m_effects.end();) {
        it = it->second.file == path ? m_effects.erase(it) : std::next(it);
    }
    record("unloadEffect", path);
}

std::vector<EffectState> Audio::liveEffects() const {
    std::vector<EffectState> out;
    for (const auto& [id, effect] : m_effects) out.push_back(effect);
    return out;
}

void Audio::reset() {
    ENG_CHECK_MAIN_THREAD();
    m_calls.clear();
    m_musicFile.clear();
    m_musicLoop = false;
    m_musicState = MusicState::Stopped;
    m_musicVolume = 1.0f;
    m_effectsVolume = 1.0f;
    m_effects.clear();
}

}  // namespace eng
