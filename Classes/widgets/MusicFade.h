#pragma once
// Moves the music volume to a target over a duration and may pause the music when it stops (at its
// end or when stopped early). It sets the player's volume directly, but never raises it while the
// stored music switch is off: a rise then counts as a fade to 0.
#include "scene/Action.h"

class MusicFade : public eng::ActionInterval {
public:
    [[nodiscard]] static MusicFade* create(float duration, float volume, bool pauseAtEnd);

    MusicFade* clone() const override;
    void startWithTarget(eng::Node* target) override;
    void update(float t) override;
    void stop() override;

private:
    MusicFade() = default;

    float m_target = 0;
    float m_start = 0;
    float m_end = 0;
    bool m_pauseAtEnd = false;
};
