#include "scene/Director.h"

#include "base/MainThread.h"
#include "base/ReleasePool.h"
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
    ENG_FAIL_IF_VOID(scene == nullptr, "runWithScene: scene is null");
    if (m_running) {
        replaceScene(scene);
        return;
    }
    if (auto* transition = dynamic_cast<Transition*>(scene)) {
        // Nothing to leave: the incoming scene runs at once.
        scene = transition->getInScene();
        if (!scene) return;
    }
    m_running = scene;
    m_running->onEnter();
    m_running->onEnterTransitionDidFinish();
}

void Director::replaceScene(Scene* scene) {
    ENG_CHECK_MAIN_THREAD();
    ENG_FAIL_IF_VOID(scene == nullptr, "replaceScene: scene is null");
    if (!m_running) {
        runWithScene(scene);
        return;
    }
    m_next = scene;
}

void Director::leaveRunningScene() {
    if (!m_running) return;
    RefPtr<Scene> old = std::move(m_running);
    old->onExitTransitionDidStart();
    old->onExit();
    old->cleanup();
}

void Director::applyNextScene() {
    RefPtr<Scene> next = std::move(m_next);
    RefPtr<Scene> old = std::move(m_running);
    auto* oldTransition = dynamic_cast<Transition*>(old.get());
    auto* nextTransition = dynamic_cast<Transition*>(next.get());

    m_running = next;
    if (nextTransition) {
        // The outgoing scene stays on stage until the transition ends.
        nextTransition->setOutScene(old.get());
        old.reset();
        next->onEnter();
        return;
    }
    if (oldTransition) {
        // A transition hands over: the old scene leaves, the new one is told
        // its entrance is over. The new scene entered when the transition began.
        oldTransition->finishHandOver();
        oldTransition->onExit();
        oldTransition->cleanup();
        return;
    }
    if (old) {
        old->onExitTransitionDidStart();
        old->onExit();
        old->cleanup();
        old.reset();  // gone before the new scene enters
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
        m_next.reset();
        leaveRunningScene();
        m_ended = true;
        ReleasePool::current().drain();
        return;
    }
    if (!m_animating || m_ended) return;
    m_dt = dt;
    ++m_frames;
    m_scheduler.runMainThreadQueue();
    if (!m_paused) {
        m_actionManager->update(dt);
        m_scheduler.update(dt);
    }
    if (m_next) applyNextScene();
    ++m_drawStamp;
    m_drawCounter = 0;
    if (m_running) m_running->visit();
    ReleasePool::current().drain();
}

void Director::reset() {
    ENG_CHECK_MAIN_THREAD();
    m_next.reset();
    leaveRunningScene();
    m_actionManager->removeAllActions();
    m_scheduler.unscheduleAll();
    m_scheduler.runMainThreadQueue();
    ReleasePool::current().drain();
    m_paused = false;
    m_animating = true;
    m_ended = false;
    m_endPending = false;
    m_winSize = Size(960, 640);
    m_animationInterval = 1.0 / 60;
    m_frames = 0;
    m_dt = 0;
}

}  // namespace eng
