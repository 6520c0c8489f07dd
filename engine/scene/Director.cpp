#include "scene/Director.h"

#include <cmath>

#include "base/Log.h"
#include "base/MainThread.h"
#include "base/ReleasePool.h"
#include "render/Renderer.h"
#include "scene/ActionManager.h"
#include "scene/Scene.h"
#include "scene/Transition.h"
#include "services/SettingsStore.h"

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

void Director::dropNextScene() {
    m_next.reset();
}

void Director::leaveRunningScene() {
    // A transition still playing hands over first, so both of its scenes leave.
    if (auto* transition = dynamic_cast<Transition*>(m_running.get())) endTransition(transition);
    if (!m_running) return;
    RefPtr<Scene> old = std::move(m_running);
    old->onExitTransitionDidStart();
    old->onExit();
    old->cleanup();
}

void Director::endTransition(Transition* transition) {
    // The incoming scene entered when the transition began; it is now the one
    // shown, and the outgoing scene and the transition itself leave.
    RefPtr<Scene> leaving = std::move(m_running);  // the transition, let go once it has left
    m_running = transition->getInScene();
    transition->finishHandOver();
    transition->onExit();
    transition->cleanup();
}

void Director::applyNextScene() {
    // A transition that played to its end, or that a newer change overrides,
    // ends here, before the newer change starts from its incoming scene.
    if (auto* transition = dynamic_cast<Transition*>(m_running.get())) {
        if (transition->isFinished() || m_next) endTransition(transition);
    }
    RefPtr<Scene> next = std::move(m_next);
    if (!next) return;
    auto* nextTransition = dynamic_cast<Transition*>(next.get());
    if ((nextTransition ? nextTransition->getInScene() : next.get()) == m_running.get()) {
        // Already shown: leaving and entering it again would only stop its work.
        return;
    }

    RefPtr<Scene> old = std::move(m_running);
    m_running = next;
    if (nextTransition) {
        // The outgoing scene stays on stage until the transition ends.
        nextTransition->setOutScene(old.get());
        old.reset();
        next->onEnter();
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
    // The frame's saved settings go to the writer as one file; the frame does not wait for the disk.
    SettingsStore::getInstance()->writeSaved();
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

std::string Director::describeShownTree() const {
    Scene* scene = m_running.get();
    if (!scene) return "(no running scene)\n";
    std::string tree = scene->describeTree();
    if (auto* transition = dynamic_cast<Transition*>(scene)) {
        if (Scene* out = transition->getOutScene()) tree += out->describeTree(1);
        if (Scene* in = transition->getInScene()) tree += in->describeTree(1);
    }
    return tree;
}

}  // namespace eng
