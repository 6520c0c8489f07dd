#include "art/Animate.h"

#include <cmath>

#include "art/Sprite.h"
#include "base/Assert.h"

namespace eng {

Animate* Animate::create(Animation* animation) {
    ENG_FAIL_IF(animation == nullptr, "Animate: null animation", nullptr);
    auto* a = new Animate();
    a->m_animation = animation;
    a->initWithDuration(animation->getDuration() * static_cast<float>(animation->getLoops()));
    a->autorelease();
    return a;
}

Animate* Animate::clone() const {
    return create(m_animation.get());
}

void Animate::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_sprite = dynamic_cast<Sprite*>(target);
    m_shownIndex = -1;
    m_originalFrame.reset();
    if (m_sprite && m_animation->getRestoreOriginalFrame()) m_originalFrame = m_sprite->displayFrame();
}

void Animate::update(float t) {
    if (!m_sprite) return;
    size_t count = m_animation->getFrameCount();
    if (count == 0) return;
    long index = static_cast<long>(count) - 1;
    if (t < 1.0f) {
        unsigned loops = m_animation->getLoops() > 0 ? m_animation->getLoops() : 1;
        // Frame boundaries fall on whole units; the small bias keeps a frame
        // that is due at exactly this step from slipping to the next one
        // through float rounding of the elapsed time.
        double units = static_cast<double>(t) * loops * static_cast<double>(count) + 1e-4;
        // Within the first loop the remainder is the number itself, exactly as fmod gives it.
        const double whole = static_cast<double>(count);
        index = static_cast<long>(units >= 0 && units < whole ? units : std::fmod(units, whole));
        if (index >= static_cast<long>(count)) index = static_cast<long>(count) - 1;
    }
    if (index == m_shownIndex) return;
    m_shownIndex = index;
    m_sprite->setDisplayFrame(m_animation->getFrame(static_cast<size_t>(index)));
}

void Animate::stop() {
    if (m_sprite && m_originalFrame && m_animation->getRestoreOriginalFrame()) {
        m_sprite->setDisplayFrame(m_originalFrame.get());
    }
    m_sprite = nullptr;
    m_originalFrame.reset();
    ActionInterval::stop();
}

}  // namespace eng
