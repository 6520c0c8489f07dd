#pragma once
// The test harness: a director on a manual clock with a 960x640 window.
// Frames advance only when a test says so; the live-object count must be back
// to where it started when the harness goes away.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "TempDir.h"
#include "base/Clock.h"
#include "base/Log.h"
#include "scene/Director.h"
#include "scene/Node.h"
#include "scene/Scene.h"
#include "services/Audio.h"
#include "services/MessageBox.h"
#include "services/SettingsStore.h"

namespace testing_support {

class Harness {
public:
    static constexpr float kFrame = 1.0f / 60.0f;
    // A fixed start for the wall clock, so dates in tests are repeatable.
    static constexpr std::int64_t kWallStartMs = 1767225600000;  // 2026-01-01 00:00:00 UTC

    Harness();
    ~Harness();
    Harness(const Harness&) = delete;
    Harness& operator=(const Harness&) = delete;

    eng::Director& director() { return *eng::Director::getInstance(); }
    eng::Scene* runningScene() { return director().getRunningScene(); }

    // Runs n frames of 1/60 s; the wall clock moves with them.
    void frames(int n);
    // Runs round(seconds * 60) frames.
    void advance(double seconds);
    // Frames run since the harness started.
    std::uint64_t frameCount() const { return m_frames; }
    // Waits in real time (without running frames) until no worker holds an
    // in-flight token. False when the timeout passed.
    bool waitIdle(double timeoutSeconds = 10.0);
    // waitIdle, then runs one frame (which takes the results). False when the
    // timeout passed.
    bool settle(double timeoutSeconds = 10.0);
    // Moves the wall clock without running frames.
    void jumpWall(double ms);

    // Runs `scene` as the first scene (at once).
    void run(eng::Scene* scene);

    // --- input, dispatched at once between frames (window coordinates).
    // Down and up at the node's centre in world space.
    void tap(eng::Node* node);
    void touchDown(const eng::Vec2& p, int id = 0);
    void touchMove(const eng::Vec2& p, int id = 0);
    void touchUp(const eng::Vec2& p, int id = 0);
    void touchCancel(const eng::Vec2& p, int id = 0);
    // Down at `from`, moves in steps of at most `step` px, up at `to`.
    void drag(const eng::Vec2& from, const eng::Vec2& to, float step = 10, bool release = true, int id = 0);
    static eng::Vec2 centreOf(eng::Node* node);
    void back();
    // Types into the attached text field; "\n" ends the input as on a device.
    void type(const std::string& text);
    void deleteBackward();
    void closeKeyboard();
    bool keyboardOpen() const;

    // Depth-first search of the running scene.
    eng::Node* findNode(const std::function<bool(eng::Node*)>& pred, eng::Node* root = nullptr);
    template <class T>
    T* find(eng::Node* root = nullptr) {
        return static_cast<T*>(findNode([](eng::Node* n) { return dynamic_cast<T*>(n) != nullptr; }, root));
    }
    template <class T>
    std::vector<T*> findAll(eng::Node* root = nullptr) {
        std::vector<T*> out;
        collect(root ? root : runningScene(), [&](eng::Node* n) {
            if (auto* t = dynamic_cast<T*>(n)) out.push_back(t);
        });
        return out;
    }

    // The first node made from this art (sprite, nine-slice, batch, bitmap label).
    eng::Node* findByResource(const std::string& name, eng::Node* root = nullptr);
    // The first text or bitmap label showing exactly this text.
    eng::Node* findByText(const std::string& text, eng::Node* root = nullptr);

    const eng::LogCapture& log() const { return m_log; }
    eng::LogCapture& log() { return m_log; }

    // A fresh writable folder per harness; the settings file lives in it.
    const std::string& writableDir() const { return m_dir; }
    eng::SettingsStore& settings() { return *eng::SettingsStore::getInstance(); }
    // What a restarted app would read: the settings file as last flushed, once
    // every write saved so far is done.
    std::unique_ptr<eng::SettingsStore> flushedSettings();
    // Recorded from the harness's start (the game itself records none).
    std::vector<eng::AudioCall> audioCalls() { return eng::Audio::getInstance()->calls(); }
    std::vector<eng::MessageBoxRecord> messageBoxes() { return eng::shownMessageBoxes(); }
    // The seed the harness gave the C library's random numbers and the game's generator.
    unsigned randomSeed() const { return m_seed; }
    std::int64_t liveAtStart() const { return m_liveAtStart; }

    // Text of the running scene's tree (both scenes during a transition), printed when a test fails.
    std::string sceneTree();

    // The last frame drawn as a PNG in the writable folder ("name" or
    // "name.png"); its path, or empty when nothing was drawn yet.
    std::string screenshot(const std::string& name);
    // Where a failing test's last frame is written, next to the tree print:
    // $QH_TEST_SCREENSHOTS (or ./test-screenshots) / Suite.Test.png.
    static std::string failureScreenshotPath();

    // Timers, per-frame updates and actions whose node is not in the tree of
    // the running scene (both scenes of a transition, and a scene waiting for
    // the next frame's change, count as in it): one line per node naming it
    // and what it still has. Work on targets that are not nodes is not
    // listed. The harness fails a test that ends with any, since resetting
    // the director would otherwise hide them.
    std::vector<std::string> orphanedWork();

private:
    static void resetArt();
    void collect(eng::Node* root, const std::function<void(eng::Node*)>& fn);

    eng::LogCapture m_log;
    TempDir m_tmp;
    std::string m_dir;  // m_tmp with a slash at the end
    unsigned m_seed = 0;
    std::int64_t m_liveAtStart = 0;
    std::uint64_t m_frames = 0;
};

}  // namespace testing_support
