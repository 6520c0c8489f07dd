#pragma once
// Runs the frame loop: worker hand-over, actions and timers, scene changes,
// drawing, and the release pool, in that order.
#include <cstdint>
#include <memory>
#include <string>

#include "base/Geometry.h"
#include "base/Scheduler.h"

namespace eng {

class ActionManager;
class Renderer;
class Scene;
class Transition;

class Director {
public:
    static Director* getInstance();

    Scheduler* getScheduler() { return mainScheduler(); }
    ActionManager* getActionManager() { return m_actionManager; }

    // The first scene runs at once (onEnter and entrance-finished inside the call).
    void runWithScene(Scene* scene);
    // Takes effect in the scene-change step of the next frame; with nothing
    // running yet it behaves like runWithScene. The last request before that
    // step wins. A transition still playing then ends at once (its outgoing
    // scene leaves, its incoming one is shown) and the new change starts from
    // there, so every scene that stops being shown leaves exactly once.
    void replaceScene(Scene* scene);
    Scene* getRunningScene() const { return m_running.get(); }
    Scene* getNextScene() const { return m_next.get(); }
    // The running scene's node tree, for a person to read (Node::describeTree); during a transition
    // the scene it leaves and the one it brings follow under it.
    std::string describeShownTree() const;

    // A paused director runs no actions and no timers; it still draws.
    void pause();
    void resume();
    bool isPaused() const { return m_paused; }
    // While stopped, frames do nothing at all (the app is in the background).
    void stopAnimation();
    void startAnimation();
    bool isAnimating() const { return m_animating; }
    // Leaves the running scene at the next frame; the host then exits.
    void end();
    bool isEnded() const { return m_ended; }

    Size getWinSize() const { return m_winSize; }
    void setWinSize(const Size& size) { m_winSize = size; }
    Vec2 getVisibleOrigin() const { return Vec2(0, 0); }
    Size getVisibleSize() const { return m_winSize; }
    double getAnimationInterval() const { return m_animationInterval; }
    void setAnimationInterval(double seconds) { m_animationInterval = seconds; }

    // One frame, in the order the engine's README gives; it ends by handing the settings saved
    // during the frame to their writer.
    void mainLoop(float dt);
    std::uint64_t getTotalFrames() const { return m_frames; }
    float getDeltaTime() const { return m_dt; }

    // Drawing order bookkeeping for input: nodes stamp themselves when drawn.
    int nextDrawOrder() { return m_drawCounter++; }
    std::uint64_t getDrawFrameStamp() const { return m_drawStamp; }

    // Drawing into pixels, off until asked for. While on, each frame's visit
    // paints the tree into a picture of the window's size; a change takes
    // effect at the next frame's drawing step.
    void setDrawingEnabled(bool enabled) { m_drawingWanted = enabled; }
    bool isDrawingEnabled() const { return m_drawingWanted; }
    // The renderer while a frame is being painted, null otherwise.
    Renderer* getRenderer() const { return m_painting ? m_renderer.get() : nullptr; }
    // The renderer holding the last frame drawn (null before any).
    Renderer* getLastFrame() const { return m_renderer.get(); }
    // Writes the last frame drawn as a PNG; false (logged) when there is none
    // or the file cannot be written.
    bool renderToPng(const std::string& path) const;

    // Leaves every scene, cancels all actions and timers and drains the pool;
    // the director is as new afterwards (tests, shutdown).
    void reset();

private:
    Director();
    ~Director() = delete;
    void applyNextScene();
    void endTransition(Transition* transition);
    void dropNextScene();
    void leaveRunningScene();

    ActionManager* m_actionManager;
    RefPtr<Scene> m_running;
    RefPtr<Scene> m_next;
    bool m_paused = false;
    bool m_animating = true;
    bool m_ended = false;
    bool m_endPending = false;
    Size m_winSize{960, 640};
    double m_animationInterval = 1.0 / 60;
    std::uint64_t m_frames = 0;
    float m_dt = 0;
    int m_drawCounter = 0;
    std::uint64_t m_drawStamp = 1;
    bool m_drawingWanted = false;
    bool m_painting = false;
    std::unique_ptr<Renderer> m_renderer;
};

}  // namespace eng
