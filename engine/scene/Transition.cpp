#include "scene/Transition.h"

#include <algorithm>
#include <cmath>

#include "base/Assert.h"
#include "base/Create.h"
#include "render/Renderer.h"
#include "scene/Director.h"

namespace eng {

Transition* Transition::create(Kind kind, float duration, Scene* inScene) {
    ENG_FAIL_IF(inScene == nullptr, "transition without a scene", nullptr);
    auto* t = eng::create<Transition>();
    if (!t) return nullptr;
    t->m_kind = kind;
    t->m_duration = std::max(0.0f, duration);
    t->m_framesTotal = std::max(1, static_cast<int>(std::lround(t->m_duration * 60.0)));
    t->m_in = inScene;
    return t;
}

Transition::~Transition() {
    // The incoming scene is let go first.
    m_in.reset();
    m_out.reset();
}

void Transition::setOutScene(Scene* out) {
    m_out = out;
}

void Transition::onEnter() {
    Scene::onEnter();
    if (m_out) m_out->onExitTransitionDidStart();
    m_in->onEnter();
    applyProgress();
    scheduleUpdate();
}

void Transition::update(float dt) {
    if (m_finished) return;
    m_elapsed += dt;
    ++m_framesRun;
    m_progress = m_duration > 0 ? static_cast<float>(std::min(1.0, m_elapsed / m_duration)) : 1.0f;
    // At 60 frames a second the frame count decides, so the length does not
    // depend on rounding of accumulated time.
    if (m_framesRun >= m_framesTotal || m_elapsed + 1e-6 >= m_duration) {
        m_progress = 1;
        m_finished = true;
        unscheduleUpdate();
        // The director hands over in this frame's scene step; going through
        // replaceScene would override a change asked for meanwhile.
    }
    applyProgress();
}

void Transition::applyProgress() {
    const Size win = Director::getInstance()->getWinSize();
    const float p = m_progress;
    switch (m_kind) {
        case Kind::CrossFade:
            break;
        case Kind::SlideFromRight:
            m_in->setPosition(win.width * (1 - p), 0);
            if (m_out) m_out->setPosition(-win.width * p, 0);
            break;
        case Kind::SlideFromLeft:
            m_in->setPosition(-win.width * (1 - p), 0);
            if (m_out) m_out->setPosition(win.width * p, 0);
            break;
        case Kind::SlideFromTop:
            m_in->setPosition(0, win.height * (1 - p));
            if (m_out) m_out->setPosition(0, -win.height * p);
            break;
        case Kind::SlideFromBottom:
            m_in->setPosition(0, -win.height * (1 - p));
            if (m_out) m_out->setPosition(0, win.height * p);
            break;
    }
}

void Transition::visit() {
    // Both scenes are drawn while the change plays, the outgoing one first; a
    // cross-fade paints each as one picture, fading out and in.
    Renderer* renderer = Director::getInstance()->getRenderer();
    const bool fade = renderer && m_kind == Kind::CrossFade;
    if (m_out) {
        if (fade) renderer->beginGroup();
        m_out->visit();
        if (fade) renderer->endGroup(1 - m_progress);
    }
    if (fade) renderer->beginGroup();
    m_in->visit();
    if (fade) renderer->endGroup(m_progress);
}

void Transition::finishHandOver() {
    m_in->setPosition(0, 0);
    m_in->setVisible(true);
    if (m_out) {
        RefPtr<Scene> out = std::move(m_out);
        out->setPosition(0, 0);
        out->onExit();
        out->cleanup();
    }
    m_in->onEnterTransitionDidFinish();
}

}  // namespace eng
