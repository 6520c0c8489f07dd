#include "scene/Director.h"

#include <cmath>

#include "base/Log.h"
#include "base/MainThread.h"
#include "base/ReleasePool.h"
#include "render/Renderer.h"
#include "scene/ActionManager.h"
#include "scene/Scene.h"
#include "scene/Transition.h"

namespace eng {

Director* Director::getInstance() {
    // Lives until the process ends; never destroyed, so nodes released late still find it.
    static Director* instance = new Director();
    return instance;
}

Director::Director() : m_actionManager(new ActionManager()) {
    markMainThread();
}

void Director::runWithScene(Scene* scene) {
    ENG_CHECK_MAIN_THREAD();
    ENG_ASSERT(scene != nullptr, "runWithScene: scene is null");
    if (!scene) return;
    if (m_running) {
        replaceScene(scene);
        return;
    }
    if (auto* transition = dynamic_cast<Transition*>(scene)) {
        // Nothing to leave: the incoming scene runs at once.
        scene = transition->getInScene();
        if (!scene) return;
    }
    scene->retain();
    m_running = scene;
    m_running->onEnter();
    m_running->onEnterTransitionDidFinish();
}

void Director::replaceScene(Scene* scene) {
    ENG_CHECK_MAIN_THREAD();
    ENG_ASSERT(scene != nullptr, "replaceScene: scene is null");
    if (!scene) return;
    if (!m_running) {
        runWithScene(scene);
        return;
    }
    scene->retain();
    if (m_next) m_next->release();
    m_next = scene;
}

void Director::dropNextScene() {
    if (!m_next) return;
    Scene* next = m_next;
    m_next = nullptr;
    next->release();
}

void Director::leaveRunningScene() {
    // A transition still playing hands over first, so both of its scenes leave.
    if (auto* transition = dynamic_cast<Transition*>(m_running)) endTransition(transition);
    if (!m_running) return;
    Scene* old = m_running;
    m_running = nullptr;
    old->onExitTransitionDidStart();
    old->onExit();
    old->cleanup();
    old->release();
}

void Director::endTransition(Transition* transition) {
    // The incoming scene entered when the transition began; it is now the one
    // shown, and the outgoing scene and the transition itself leave.
    Scene* in = transition->getInScene();
    in->retain();
    m_running = in;
    transition->finishHandOver();
    transition->onExit();
    transition->cleanup();
    transition->release();
}

void Director::applyNextScene() {
    // A transition that played to its end, or that a newer change overrides,
    // ends here, before the newer change starts from its incoming scene.
    if (auto* transition = dynamic_cast<Transition*>(m_running)) {
        if (transition->isFinished() || m_next) endTransition(transition);
    }
    Scene* next = m_next;
    m_next = nullptr;
    if (!next) return;
    Scene* old = m_running;
    auto* nextTransition = dynamic_cast<Transition*>(next);
    if ((nextTransition ? nextTransition->getInScene() : next) == old) {
        // Already shown: leaving and entering it again would only stop its work.
        next->release();
        return;
    }

    if (nextTransition) {
        // The outgoing scene stays on stage until the transition ends.
        nextTransition->setOutScene(old);
        m_running = next;  // takes over the reference
        if (old) old->release();
        next->onEnter();
        return;
    }
    m_running = next;
    if (old) {
        old->onExitTransitionDidStart();
        old->onExit();
        old->cleanup();
        old->release();
    }
    next->onEnter();
    next->onEnterTransitionDidFinish();
}

void Director::pause() {
    m_paused = true;
}
void Director::resume() {
    m_paused = false;
}
void Director::stopAnimation() {
    m_animating = false;
}
void Director::startAnimation() {
    m_animating = true;
}
void Director::end() {
    m_endPending = true;
}

void Director::mainLoop(float dt) {
    ENG_CHECK_MAIN_THREAD();
    if (m_endPending) {
        m_endPending = false;
        dropNextScene();
        leaveRunningScene();
        // What the leaving scenes asked for is not shown either.
        dropNextScene();
        m_ended = true;
        ReleasePool::current().drain();
        return;
    }
    if (!m_animating || m_ended) return;
    m_dt = dt;
    ++m_frames;
    mainScheduler()->runMainThreadQueue();
    if (!m_paused) {
        m_actionManager->update(dt);
        mainScheduler()->update(dt);
    }
    applyNextScene();
    ++m_drawStamp;
    m_drawCounter = 0;
    if (m_drawingWanted) {
        const int w = static_cast<int>(std::lround(m_winSize.width));
        const int h = static_cast<int>(std::lround(m_winSize.height));
        if (!m_renderer || m_renderer->width() != w || m_renderer->height() != h)
            m_renderer = std::make_unique<Renderer>(w, h);
        m_renderer->beginFrame();
        m_painting = true;
    }
    if (m_running) m_running->visit();
    if (m_painting) {
        m_painting = false;
        m_renderer->endFrame();
    }
    ReleasePool::current().drain();
}

bool Director::renderToPng(const std::string& path) const {
    if (!m_renderer || m_renderer->framesDrawn() == 0) {
        log("Director: no frame drawn, no picture written to %s", path.c_str());
        return false;
    }
    return m_renderer->writePng(path);
}

void Director::reset() {
    ENG_CHECK_MAIN_THREAD();
    dropNextScene();
    leaveRunningScene();
    dropNextScene();
    m_actionManager->removeAllActions();
    mainScheduler()->unscheduleAll();
    mainScheduler()->runMainThreadQueue();
    ReleasePool::current().drain();
    m_paused = false;
    m_animating = true;
    m_ended = false;
    m_endPending = false;
    m_winSize = Size(960, 640);
    m_drawingWanted = false;
    m_renderer.reset();
    m_animationInterval = 1.0 / 60;
    m_frames = 0;
    m_dt = 0;
}

}  // namespace eng
