/*
 * Puts the engine's process-wide singletons into a known state for one test, lets the test step
 * frames, send input and search the node tree, then checks what is left behind. Since those
 * singletons are shared, only one harness should be alive at a time: a second would reset the
 * first one's director, settings and clock. Input goes straight to the dispatchers between frames,
 * whereas results from workers need a wait in real time followed by a frame. The destructor
 * reports orphaned work and failures while the scene still exists, then shuts the engine down and
 * counts live objects.
 */
#include "Harness.h"

#include "TsanSuppressions.h"

#include <cxxabi.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <thread>
#include <unordered_set>

#include "art/ArtManifest.h"
#include "art/FrameCache.h"
#include "art/NineSlice.h"
#include "art/ResourceLog.h"
#include "art/Sprite.h"
#include "art/SpriteBatch.h"
#include "art/TextureCache.h"
#include "base/InFlight.h"
#include "base/MainThread.h"
#include "base/Random.h"
#include "base/Ref.h"
#include "base/ReleasePool.h"
#include "base/Scheduler.h"
#include "input/Keyboard.h"
#include "input/Keypad.h"
#include "lua/Shutdown.h"
#include "scene/ActionManager.h"
#include "scene/TouchDispatcher.h"
#include "scene/Transition.h"
#include "services/FileUtils.h"
#include "services/Notifier.h"
#include "text/BitmapLabel.h"
#include "text/TextLabel.h"

// Every program with a harness links this file (see TsanSuppressions.h).
QH_DEFINE_TSAN_SUPPRESSIONS

namespace testing_support {

Harness::Harness() : m_log(/*echo=*/false) {
    eng::markMainThread();
    eng::Director::getInstance()->reset();
    eng::TouchDispatcher::getInstance()->reset();
    eng::Keypad::getInstance()->reset();
    eng::Keyboard::getInstance()->reset();
    eng::Notifier::getInstance()->reset();
    eng::Audio::getInstance()->reset();
    eng::Audio::getInstance()->setRecording(true);
    eng::clearMessageBoxes();
    resetArt();

    // The trailing slash lets paths be built by plain concatenation, as for settings.json below.
    // With an empty temporary path m_dir stays empty, and such names are relative to the working
    // directory.
    if (!m_tmp.path().empty()) m_dir = m_tmp.path() + "/";
    eng::FileUtils::getInstance()->setWritablePath(m_dir);
    eng::SettingsStore::getInstance()->open(m_dir + "settings.json");

    // The value is read as a decimal number, and text that does not start with one gives seed 0.
    // Without the variable the fixed default applies, so runs repeat either way.
    const char* seed = std::getenv("QH_TEST_SEED");
    m_seed = seed ? static_cast<unsigned>(std::strtoul(seed, nullptr, 10)) : 20261227u;
    std::srand(m_seed);
    eng::seedRandom(m_seed);

    eng::WallClock::useManual(kWallStartMs);
    // Every frame is painted, so a failure can show what was on the screen.
    eng::Director::getInstance()->setDrawingEnabled(true);
    // Counted last, so that objects created by the set-up itself belong to the baseline and are
    // not taken for leaks in the destructor.
    m_liveAtStart = eng::Ref::liveCount();
}

std::string Harness::screenshot(const std::string& name) {
    std::string path = m_dir + name;
    // The size test keeps path.size() - 4 from wrapping around on a very short path. The name
    // "menu" becomes "menu.png", "menu.png" stays, and "menu.PNG" becomes "menu.PNG.png", as the
    // comparison is case-sensitive.
    if (path.size() < 4 || path.compare(path.size() - 4, 4, ".png") != 0) path += ".png";
    return director().renderToPng(path) ? path : std::string();
}

std::string Harness::failureScreenshotPath() {
    const char* folder = std::getenv("QH_TEST_SCREENSHOTS");
    std::string dir = folder && *folder ? folder : "test-screenshots";
    // The overload with an error code does not throw for file system errors. That matters because
    // the destructor calls this, and an exception leaving a destructor ends the program.
    std::error_code ignored;
    std::filesystem::create_directories(dir, ignored);
    std::string name = "screen";
    // Outside a running test there is no test info, and the file is called screen.png.
    if (const auto* info = ::testing::UnitTest::GetInstance()->current_test_info())
        name = std::string(info->test_suite_name()) + "." + info->name();
    // Parameterised tests have slashes in their names. Sizes/Grid.Fits/2 becomes
    // Sizes_Grid.Fits_2, one file in the folder instead of a path through folders that do not
    // exist.
    for (char& c : name) {
        if (c == '/' || c == '\\') c = '_';
    }
    return dir + "/" + name + ".png";
}

// The order is fixed by what each step needs: the orphan check, tree print and screenshot read the
// live scene, so they come before eng::shutdown().
Harness::~Harness() {
    const std::vector<std::string> orphans = orphanedWork();
    if (!orphans.empty()) {
        std::string text;
        for (const auto& line : orphans) text += "\n  " + line;
        ADD_FAILURE() << "work left on nodes outside the running scene (removed without clean-up, or "
                         "never added):"
                      << text;
    }
    // The failure added above counts here too, so orphaned work alone is enough to print the tree,
    // screen and log.
    if (::testing::Test::HasFailure()) {
        std::fprintf(stderr, "--- scene tree at failure ---\n%s", sceneTree().c_str());
        const std::string shot = failureScreenshotPath();
        if (director().renderToPng(shot))
            std::fprintf(stderr, "--- screen at failure: %s ---\n", std::filesystem::absolute(shot).c_str());
        std::fprintf(stderr, "--- log ---\n");
        for (const auto& line : m_log.lines()) std::fprintf(stderr, "%s\n", line.c_str());
    }
    eng::shutdown();
    // What only tests change: the art records, the settings, the folders and the clock.
    resetArt();
    eng::SettingsStore::getInstance()->reset();
    eng::FileUtils::getInstance()->reset();
    eng::WallClock::useReal();
    // Compared only after the shutdown and resets, because objects held until then would look like
    // leaks. Ending with fewer objects than at the start fails as well.
    EXPECT_EQ(eng::Ref::liveCount(), m_liveAtStart) << "engine objects leaked by the test";
}

// Runs at both ends of a harness, so a test neither inherits art records from an earlier one nor
// passes its own on.
void Harness::resetArt() {
    eng::TextureCache::getInstance()->reset();
    eng::FrameCache::getInstance()->reset();
    eng::ArtManifest::getInstance().reset();
    eng::ResourceLog::getInstance().clear();
}

eng::Node* Harness::findByResource(const std::string& name, eng::Node* root) {
    return findNode(
        [&](eng::Node* n) {
            // The first cast that succeeds decides, and later types are not tried for that node. A
            // new kind of art node needs its own line here to be found.
            if (auto* s = dynamic_cast<eng::Sprite*>(n)) return s->getResourceName() == name;
            if (auto* s = dynamic_cast<eng::NineSlice*>(n)) return s->getResourceName() == name;
            if (auto* s = dynamic_cast<eng::SpriteBatch*>(n)) return s->getResourceName() == name;
            if (auto* s = dynamic_cast<eng::BitmapLabel*>(n)) return s->getResourceName() == name;
            return false;
        },
        root);
}

eng::Node* Harness::findByText(const std::string& text, eng::Node* root) {
    return findNode(
        [&](eng::Node* n) {
            if (auto* l = dynamic_cast<eng::TextLabel*>(n)) return l->getString() == text;
            if (auto* l = dynamic_cast<eng::BitmapLabel*>(n)) return l->getString() == text;
            return false;
        },
        root);
}

std::unique_ptr<eng::SettingsStore> Harness::flushedSettings() {
    // What was saved is written off the main thread: the file as flushed is the one after those writes.
    eng::SettingsStore::getInstance()->waitWritten();
    // A second store on the same path, rather than the singleton, so the test sees what reached
    // the file and not what is held in memory.
    return std::make_unique<eng::SettingsStore>(m_dir + "settings.json");
}

void Harness::frames(int n) {
    for (int i = 0; i < n; ++i) {
        // The clock moves by 1000 / 60, about 16.67 ms, before the loop runs, so code inside the
        // frame already sees the new time.
        eng::WallClock::jump(1000.0 / 60.0);
        director().mainLoop(kFrame);
        ++m_frames;
    }
}

void Harness::advance(double seconds) {
    // Rounds to the nearest whole frame: 0.5 s gives 30 frames, 0.01 s gives 0.6 and so one, 0.005
    // s gives 0.3 and so none.
    frames(static_cast<int>(std::lround(seconds * 60.0)));
}

bool Harness::waitIdle(double timeoutSeconds) {
    using clock = std::chrono::steady_clock;
    auto deadline = clock::now() + std::chrono::duration<double>(timeoutSeconds);
    // The count is looked at before the deadline, so an idle engine returns true even with a
    // timeout of zero. Work that needs a frame to finish cannot end here, since no frames run.
    while (eng::inFlightCount() > 0) {
        if (clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

bool Harness::settle(double timeoutSeconds) {
    if (!waitIdle(timeoutSeconds)) return false;
    // Work started by this frame is not waited for, so a chain of requests needs one settle for
    // each link.
    frames(1);
    return true;
}

void Harness::jumpWall(double ms) {
    eng::WallClock::jump(ms);
}

void Harness::run(eng::Scene* scene) {
    director().runWithScene(scene);
}

eng::Vec2 Harness::centreOf(eng::Node* node) {
    const eng::Size& s = node->getContentSize();
    return node->convertToWorldSpace(eng::Vec2(s.width / 2, s.height / 2));
}

void Harness::tap(eng::Node* node) {
    // The point is taken once, so a node that moves or shrinks on the touch down still gets its
    // touch up at the same place.
    eng::Vec2 p = centreOf(node);
    touchDown(p);
    touchUp(p);
}

void Harness::touchDown(const eng::Vec2& p, int id) {
    eng::TouchDispatcher::getInstance()->touchBegan(id, p);
}
void Harness::touchMove(const eng::Vec2& p, int id) {
    eng::TouchDispatcher::getInstance()->touchMoved(id, p);
}
void Harness::touchUp(const eng::Vec2& p, int id) {
    eng::TouchDispatcher::getInstance()->touchEnded(id, p);
}
void Harness::touchCancel(const eng::Vec2& p, int id) {
    eng::TouchDispatcher::getInstance()->touchCancelled(id, p);
}

void Harness::drag(const eng::Vec2& from, const eng::Vec2& to, float step, bool release, int id) {
    touchDown(from, id);
    eng::Vec2 d = to - from;
    float len = std::sqrt(d.x * d.x + d.y * d.y);
    // Raising the step to at least 1 avoids a division by zero, and the outer max gives one move
    // even when both points are equal. A 25 px drag with step 10 gives ceil(2.5) = 3 moves, at
    // about 8.3, 16.7 and 25 px.
    int n = std::max(1, static_cast<int>(std::ceil(len / std::max(step, 1.0f))));
    for (int i = 1; i <= n; ++i) touchMove(from + d * (static_cast<float>(i) / static_cast<float>(n)), id);
    if (release) touchUp(to, id);
}

void Harness::back() {
    eng::Keypad::getInstance()->dispatchBack();
}

void Harness::type(const std::string& text) {
    eng::Keyboard::getInstance()->type(text.c_str(), static_cast<int>(text.size()));
}

void Harness::deleteBackward() {
    eng::Keyboard::getInstance()->deleteBackward();
}
void Harness::closeKeyboard() {
    eng::Keyboard::getInstance()->close();
}
bool Harness::keyboardOpen() const {
    return eng::Keyboard::getInstance()->isOpen();
}

void Harness::collect(eng::Node* root, const std::function<void(eng::Node*)>& fn) {
    if (!root) return;
    // A parent is visited before its children, which decides what "first" means for the find
    // functions. A null root, as when no scene is running, visits nothing.
    fn(root);
    for (eng::Node* child : root->getChildren()) collect(child, fn);
}

eng::Node* Harness::findNode(const std::function<bool(eng::Node*)>& pred, eng::Node* root) {
    eng::Node* found = nullptr;
    collect(root ? root : runningScene(), [&](eng::Node* n) {
        // The walk does not stop at a match: the remaining nodes are still visited, but pred is
        // not called for them.
        if (!found && pred(n)) found = n;
    });
    return found;
}

namespace {

// Adds a scene's tree, and for a transition both of its scenes.
void addShown(eng::Node* node, std::unordered_set<const eng::Node*>& shown) {
    // A node already in the set ends the walk there, so a scene reached by two ways is gone
    // through once.
    if (!node || !shown.insert(node).second) return;
    if (auto* transition = dynamic_cast<eng::Transition*>(node)) {
        addShown(transition->getOutScene(), shown);
        addShown(transition->getInScene(), shown);
    }
    // NOLINTNEXTLINE(clang-analyzer-core.CallAndMessage): node was checked at the top
    for (eng::Node* child : node->getChildren()) addShown(child, shown);
}

std::string demangled(const std::string& name) {
    int status = 0;
    // The returned buffer is allocated with malloc and belongs to the caller, hence the free
    // below. A name that cannot be demangled is returned as it was.
    char* text = abi::__cxa_demangle(name.c_str(), nullptr, nullptr, &status);
    std::string out = status == 0 && text ? text : name;
    std::free(text);
    return out;
}

// A timer's key is its name, or for a member function the function's type
// before the '#' (its address bytes follow).
std::string timerName(const std::string& key) {
    const size_t hash = key.find('#');
    return hash == std::string::npos ? key : demangled(key.substr(0, hash));
}

// The node's debug text with its class name readable.
std::string nodeName(const eng::Node* node) {
    std::string text = node->describe();
    const size_t space = text.find(' ');
    return demangled(text.substr(0, space)) + (space == std::string::npos ? "" : text.substr(space));
}

}  // namespace

std::vector<std::string> Harness::orphanedWork() {
    std::unordered_set<const eng::Node*> shown;
    addShown(director().getRunningScene(), shown);
    addShown(director().getNextScene(), shown);

    struct Work {
        bool update = false;
        std::vector<std::string> timers;
        size_t actions = 0;
    };
    // The map is sorted by address, which can differ between runs, so this list keeps the order in
    // which nodes were first met for the report.
    std::vector<eng::Node*> order;
    std::map<eng::Node*, Work> work;
    auto entry = [&](eng::Node* node) -> Work& {
        // This test must come before work[node], which creates the entry and would make each node
        // look known.
        if (!work.count(node)) order.push_back(node);
        return work[node];
    };
    for (const auto& scheduled : director().getScheduler()->scheduledWork()) {
        auto* node = dynamic_cast<eng::Node*>(scheduled.target);
        if (!node || shown.count(node)) continue;  // a request poll or other non-node target
        Work& w = entry(node);
        w.update = scheduled.hasUpdate;
        for (const auto& key : scheduled.timerKeys) w.timers.push_back(timerName(key));
    }
    eng::ActionManager* actions = director().getActionManager();
    for (eng::Node* node : actions->targets()) {
        if (shown.count(node)) continue;
        entry(node).actions = actions->numberOfRunningActionsInTarget(node);
    }

    std::vector<std::string> out;
    for (eng::Node* node : order) {
        const Work& w = work[node];
        std::string line =
            nodeName(node) + (node->getParent() ? " (under a node not shown):" : " (no parent):");
        if (w.update) line += " per-frame update;";
        for (const auto& t : w.timers) line += " timer " + t + ";";
        if (w.actions) line += " " + std::to_string(w.actions) + " action(s);";
        // Each kind of work ends in a semicolon and the last one is dropped, as in "per-frame
        // update; 2 action(s)".
        if (line.back() == ';') line.pop_back();
        out.push_back(line);
    }
    return out;
}

std::string Harness::sceneTree() {
    return director().describeShownTree();
}

}  // namespace testing_support
