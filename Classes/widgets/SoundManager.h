#pragma once
// The game's one way to the audio player: it remembers the music playing, puts ".mp3" after every
// name and knows the shared game sounds with their random variants. The player's volumes carry the
// player's sound switches (set by the login scene and the settings dialog); only setMusicVolume reads
// the stored music switch. Main thread only; reached through Singleton<SoundManager>.
#include <string>

template <class T>
class Singleton;

class SoundManager {
public:
    static SoundManager* getInstance();

    // --- music: one channel
    void playMusic(const char* name, bool loop);
    void pauseMusic();
    void resumeMusic();
    // Forgets the remembered name and stops.
    void stopMusic();
    // Whether `name` is the remembered music; paused music still counts.
    bool isMusicPlaying(const char* name) const;
    // Only while the stored music switch is on.
    void setMusicVolume(float volume);

    // --- effects; each answers the effect id (0 when nothing played)
    unsigned int playSound(const char* name, bool loop);
    void stopSound(unsigned int id);

    void closeEffect();
    void openEffect();
    void closeMusic();
    void openMusic();

    // --- the shared game sounds
    // "reel_special_stop_" 0 to 4; any other number plays nothing.
    unsigned int playRollSpecial(int index);
    unsigned int playRollStop();
    unsigned int playTinyWin();
    unsigned int playSmallWin();
    unsigned int playMiddleWin();
    unsigned int playHighWin();
    // Variant 0 once, or variant 1 looping (the celebration stops it).
    unsigned int playBigWin();
    unsigned int playSpin();
    // One of six, always looping.
    unsigned int playSpinBg();
    unsigned int playCollectionFly();
    unsigned int playWinCollection();
    unsigned int playCollectionFinish();
    unsigned int playNoCoins();
    unsigned int playNoGems();
    unsigned int playClick();

    const std::string& currentMusic() const { return m_music; }

private:
    friend class Singleton<SoundManager>;
    SoundManager() = default;

    unsigned int playVariant(const char* stem, unsigned int variant, bool loop);

    std::string m_music;
};
