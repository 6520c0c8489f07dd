/*
 * Interpolates the background music volume between two values fixed when the action starts.
 * startWithTarget must run before update, since it reads the current volume and settles the end
 * value. Pausing goes through SoundManager, which keeps the remembered music name.
 */
#include "widgets/MusicFade.h"

#include "services/Audio.h"
#include "util/DataCenter.h"
#include "util/Singleton.h"
#include "widgets/SoundManager.h"

MusicFade* MusicFade::create(float duration, float volume, bool pauseAtEnd) {
    auto* fade = new MusicFade();
    fade->initWithDuration(duration);
    fade->m_target = volume;
    fade->m_pauseAtEnd = pauseAtEnd;
    fade->autorelease();
    return fade;
}

MusicFade* MusicFade::clone() const {
    return create(m_duration, m_target, m_pauseAtEnd);
}

void MusicFade::startWithTarget(eng::Node* target) {
    eng::ActionInterval::startWithTarget(target);
    // m_target is the requested volume here and hides the inherited node pointer. It stays
    // unchanged so that clone copies the request, not the adjusted m_end.
    m_start = eng::Audio::getInstance()->getBackgroundMusicVolume();
    m_end = m_target;
    // A player who switched the music off must not hear it come back: a rise counts as a fade to 0.
    if (m_end > m_start && !Singleton<DataCenter>::getInstance()->isMusic()) m_end = 0;
}

void MusicFade::update(float t) {
    eng::Audio::getInstance()->setBackgroundMusicVolume(m_start + t * (m_end - m_start));
}

void MusicFade::stop() {
    if (m_pauseAtEnd) SoundManager::getInstance()->pauseMusic();
    eng::ActionInterval::stop();
}
