/*
 * Turns sound names into file names and passes them to the audio player. Effects end in playSound,
 * which returns the id that stopSound needs, and numbered sounds reach it through playVariant.
 * Music has no id: the name kept by playMusic stands for it until stopMusic clears it. The volume
 * calls leave that name alone.
 */
#include "widgets/SoundManager.h"

#include "services/Audio.h"
#include "util/DataCenter.h"
#include "util/Singleton.h"
#include "util/Util.h"

namespace {

constexpr const char* kExtension = ".mp3";
constexpr int kRollSpecialVariants = 5;
constexpr unsigned int kSpinBgVariants = 6;

eng::Audio* audio() {
    return eng::Audio::getInstance();
}

std::string withExtension(const char* name) {
    // Building a string from a null pointer is undefined, so null becomes an empty name.
    return std::string(name ? name : "") + kExtension;
}

}  // namespace

SoundManager* SoundManager::getInstance() {
    return Singleton<SoundManager>::getInstance();
}

void SoundManager::playMusic(const char* name, bool loop) {
    // Stored without the extension, so isMusicPlaying must be given the same bare name. It is
    // stored whether or not the player manages to start the file.
    m_music = name ? name : "";
    audio()->playBackgroundMusic(withExtension(name), loop);
}

void SoundManager::pauseMusic() {
    audio()->pauseBackgroundMusic();
}

void SoundManager::resumeMusic() {
    audio()->resumeBackgroundMusic();
}

void SoundManager::stopMusic() {
    m_music.clear();
    audio()->stopBackgroundMusic();
}

bool SoundManager::isMusicPlaying(const char* name) const {
    // With nothing remembered, a null or empty name matches.
    return m_music == (name ? name : "");
}

void SoundManager::setMusicVolume(float volume) {
    // With the switch off the request is dropped, not kept for later.
    if (!Singleton<DataCenter>::getInstance()->isMusic()) return;
    audio()->setBackgroundMusicVolume(volume);
}

unsigned int SoundManager::playSound(const char* name, bool loop) {
    return audio()->playEffect(withExtension(name), loop);
}

void SoundManager::stopSound(unsigned int id) {
    // 0 is what a sound that never played answers; it names no effect.
    if (id == 0) return;
    audio()->stopEffect(id);
}

void SoundManager::closeEffect() {
    audio()->setEffectsVolume(0);
}

void SoundManager::openEffect() {
    audio()->setEffectsVolume(1.0f);
}

void SoundManager::closeMusic() {
    audio()->setBackgroundMusicVolume(0);
}

void SoundManager::openMusic() {
    // Does not read the stored switch, so the caller must decide whether music may be heard.
    audio()->setBackgroundMusicVolume(1.0f);
}

// The stem must not be null. "sound/spin_bg/spin_bg_" with variant 4 plays
// "sound/spin_bg/spin_bg_4.mp3".
unsigned int SoundManager::playVariant(const char* stem, unsigned int variant, bool loop) {
    const std::string name = std::string(stem) + std::to_string(variant);
    return playSound(name.c_str(), loop);
}

unsigned int SoundManager::playRollSpecial(int index) {
    // Checked before the cast, since -1 would turn into a huge unsigned number. The 0 returned is
    // one stopSound ignores.
    if (index < 0 || index >= kRollSpecialVariants) return 0;
    return playVariant("sound/reel_sound/reel_special_stop_", static_cast<unsigned int>(index), false);
}

unsigned int SoundManager::playRollStop() {
    return playSound("sound/reel_sound/reel_stop", false);
}

unsigned int SoundManager::playTinyWin() {
    // The mask keeps the two lowest bits, giving variants 0 to 3: a random 7 plays 3. The other
    // wins masked with 3u work alike.
    return playVariant("sound/win_sound/tiny_win/tiny_win_sound_", Util::randNum() & 3u, false);
}

unsigned int SoundManager::playSmallWin() {
    return playVariant("sound/win_sound/small_win/small_win_sound_", Util::randNum() & 3u, false);
}

unsigned int SoundManager::playMiddleWin() {
    return playVariant("sound/win_sound/middle_win/middle_win_sound_", Util::randNum() & 3u, false);
}

unsigned int SoundManager::playHighWin() {
    return playVariant("sound/win_sound/high_win/high_win_sound_", Util::randNum() & 3u, false);
}

unsigned int SoundManager::playBigWin() {
    const unsigned int variant = Util::randNum() & 1u;
    // An even random number plays variant 0 once, an odd one loops variant 1. The caller must keep
    // the id, as stopSound needs it to end the loop.
    return playVariant("sound/win_sound/big_win_sound_", variant, variant == 1);
}

unsigned int SoundManager::playSpin() {
    return playSound("sound/spin", false);
}

unsigned int SoundManager::playSpinBg() {
    // The remainder gives 0 to 5, so 13 plays variant 1. Keep the id here too, because the sound
    // loops.
    return playVariant("sound/spin_bg/spin_bg_", Util::randNum() % kSpinBgVariants, true);
}

unsigned int SoundManager::playCollectionFly() {
    return playSound("sound/ticket_fly", false);
}

unsigned int SoundManager::playWinCollection() {
    return playSound("sound/win_collection", false);
}

unsigned int SoundManager::playCollectionFinish() {
    return playSound("sound/collection_finish", false);
}

unsigned int SoundManager::playNoCoins() {
    return playSound("sound/you_need_more_coins", false);
}

unsigned int SoundManager::playNoGems() {
    return playSound("sound/you_need_more_gems", false);
}

unsigned int SoundManager::playClick() {
    return playSound("sound/click", false);
}
