// The Linux host: starts a Java VM with the desktop Java side, which loads libgamecore.so as the app
// does on a device, hands the core a 960x640 drawing surface (which launches it) and runs the frame
// loop at the director's interval on the real clock. Standard input sends the app to the background
// and back, prints the scene's node tree and touches the screen with a finger (see hostUsage). On the
// way out the engine is taken down and the engine objects still alive are counted: the exit code is
// 0 only when none is left.
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "AppDelegate.h"
#include "Finger.h"
#include "FrameStats.h"
#include "HostOptions.h"
#include "HostWindow.h"
#include "JavaHost.h"
#include "StdinCommands.h"
#include "art/ArtManifest.h"
#include "base/Clock.h"
#include "base/Log.h"
#include "base/MainThread.h"
#include "base/Ref.h"
#include "lua/Shutdown.h"
#include "render/Renderer.h"
#include "scene/Director.h"
#include "services/FileUtils.h"
#include "util/AppConfig.h"
#include "util/DataCenter.h"
#include "util/Singleton.h"
#include "util/Util.h"

namespace {

constexpr int kSurfaceWidth = 960;
constexpr int kSurfaceHeight = 640;
// A frame after a stall (a long launch, a stop in a debugger) does not jump the game ahead.
constexpr double kMaxFrameSeconds = 0.25;

// What the commands on standard input work on between frames.
struct CommandState {
    Finger finger;
    long frames = 0;
    // A "wait" holds the commands after it until this moment (host clock).
    double waitUntil = 0;
    // What the frames cost, counted with --frame-stats.
    FrameStats frameStats;
    bool countFrames = false;
    bool drawing = false;
};

void printFrameStats(const CommandState& state) {
    std::printf("%s\n", state.frameStats.report(state.drawing).c_str());
    std::fflush(stdout);
}

void printTree(long frame) {
    std::printf("host: scene tree at frame %ld\n%s", frame,
                eng::Director::getInstance()->describeShownTree().c_str());
    std::fflush(stdout);
}

// Answers false when the loop should end.
bool runCommand(const std::string& command, CommandState& state, double now) {
    AppDelegate* app = AppDelegate::getInstance();
    eng::log("host: %s", command.c_str());
    std::string error;
    double seconds = 0;
    if (command == "background" || command == "bg") {
        if (app) app->applicationDidEnterBackground();
    } else if (command == "foreground" || command == "fg") {
        if (app) app->applicationWillEnterForeground();
    } else if (command == "surface") {
        AppDelegate::surfaceCreated(kSurfaceWidth, kSurfaceHeight);
    } else if (command == "tree") {
        printTree(state.frames);
    } else if (command == "frame-stats") {
        // The frames so far, then a fresh count: a run can measure one part of itself.
        if (state.countFrames) {
            printFrameStats(state);
            state.frameStats = FrameStats();
        } else {
            eng::log("host: frames are counted with --frame-stats");
        }
    } else if (command == "wait" || command.rfind("wait ", 0) == 0) {
        if (command.size() > 5 && parseSeconds(command.c_str() + 5, seconds)) {
            state.waitUntil = now + seconds;
        } else {
            eng::log("host: wait needs a number of seconds");
        }
    } else if (state.finger.start(command, error)) {
        // The gesture runs over the next frames.
    } else if (!error.empty()) {
        eng::log("host: %s", error.c_str());
    } else if (command == "quit" || command == "exit") {
        return false;
    } else {
        eng::log(
            "host: unknown command \"%s\" (background, foreground, surface, tree, frame-stats, tap X Y, "
            "hold X Y SECONDS, drag X1 Y1 X2 Y2, wait S, quit)",
            command.c_str());
    }
    return true;
}

// Every Nth frame as DIR/frame-NNNNNN.png.
void writeEveryNth(const HostOptions& options, long frame) {
    if (options.screenshotEvery <= 0 || frame % options.screenshotEvery != 0) return;
    char name[32];
    std::snprintf(name, sizeof name, "/frame-%06ld.png", frame);
    eng::Director::getInstance()->renderToPng(options.screenshotDir + name);
}

// What the process would free when it ends: the application first, then the engine.
void takeEngineDown() {
    AppDelegate::shutdown();
    eng::shutdown();
}

}  // namespace

int main(int argc, char** argv) {
    HostOptions options;
    options.resources = QH_HOST_RESOURCES;
    options.classPath = QH_HOST_CLASS_PATH;
    options.coreLibrary = QH_HOST_CORE_LIBRARY;
    std::string error;
    if (!parseHostOptions(argc, argv, options, error)) {
        std::fprintf(stderr, "host: %s\n%s", error.c_str(), hostUsage());
        return 2;
    }
    if (options.help) {
        std::fputs(hostUsage(), stdout);
        return 0;
    }

    eng::markMainThread();
    if (!options.config.empty()) ::setenv("QH_CONFIG", options.config.c_str(), 1);
    eng::FileUtils* files = eng::FileUtils::getInstance();
    files->setSearchPaths({options.resources});
    // The game's art is not on this machine: with the sizes its pictures would have, the screens'
    // placeholders lay out as the pictures would.
    const std::string artSizes = options.resources + "/art_sizes.json";
    if (std::filesystem::is_regular_file(artSizes) &&
        eng::ArtManifest::getInstance().loadFromFile(artSizes)) {
        eng::log("host: art sizes from %s", artSizes.c_str());
    }
    if (!options.writable.empty()) files->setWritablePath(options.writable);

    // What the desktop Java side answers for the device's folders and id (its table stays empty).
    const std::string writable = files->getWritablePath();
    std::vector<std::string> answers{"quillhaven.U.getExtPath=" + writable,
                                     "quillhaven.U.getAvatarPath=" + writable,
                                     "quillhaven.U.getUUID=desktop-host"};
    // The sandbox store is a setting of the desktop Java side: it learns it before it starts.
    AppConfig* config = Singleton<AppConfig>::getInstance();
    // What is missing is logged; only the store settings matter here.
    static_cast<void>(config->load(AppConfig::pathFromEnvironment()));
    if (config->sandboxStore()) {
        answers.push_back("quillhaven.sandbox_store=true");
        answers.push_back("quillhaven.sandbox_store_key=" + config->sandboxStoreKey());
        answers.push_back("quillhaven.ca_bundle=" + config->caBundlePath());
    }
    if (!startJavaHost(options.classPath, options.coreLibrary, answers)) return 1;

    // The core's single objects live as long as the process, by design: made before the count
    // starts, so what is alive at the end is only what should have gone.
    eng::Director* director = eng::Director::getInstance();
    Singleton<DataCenter>::getInstance();
    Singleton<Util>::getInstance();
    const std::int64_t liveAtStart = eng::Ref::liveCount();

    const bool drawing = options.window || !options.screenshot.empty() || options.screenshotEvery > 0;
    director->setDrawingEnabled(drawing);
    if (options.screenshotEvery > 0) {
        std::error_code ignored;
        std::filesystem::create_directories(options.screenshotDir, ignored);
    }
    HostWindow window;
    if (options.window) window.open(kSurfaceWidth, kSurfaceHeight, "Quillhaven");
    eng::RealClock clock;
    CommandState state;
    state.countFrames = options.frameStats;
    state.drawing = drawing;
    const HostWindow::Callbacks windowCallbacks{[&] { runCommand("background", state, clock.now()); },
                                                [&] { runCommand("foreground", state, clock.now()); }};

    AppDelegate::surfaceCreated(kSurfaceWidth, kSurfaceHeight);

    StdinCommands commands;
    // Commands run in order: one that arrives while a gesture or a wait runs waits its turn.
    std::deque<std::string> queued;
    const double start = clock.now();
    double last = start;
    double next = start;
    long& frames = state.frames;
    bool running = true;
    while (running) {
        for (std::string& command : commands.poll()) queued.push_back(std::move(command));
        while (running && !queued.empty() && !state.finger.busy() && clock.now() >= state.waitUntil) {
            const std::string command = std::move(queued.front());
            queued.pop_front();
            running = runCommand(command, state, clock.now());
            // Time spent away is not game time.
            last = clock.now();
        }
        if (!running) break;
        if (!window.pumpEvents(windowCallbacks)) {
            eng::log("host: window closed");
            break;
        }

        const double now = clock.now();
        const double dt = std::min(std::max(now - last, 0.0), kMaxFrameSeconds);
        last = now;
        runJavaDue();
        state.finger.step(frames + 1);
        const auto frameStart = std::chrono::steady_clock::now();
        director->mainLoop(static_cast<float>(dt));
        if (state.countFrames)
            state.frameStats.add(
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - frameStart)
                    .count());
        ++frames;
        if (eng::Renderer* frame = director->getLastFrame()) window.present(frame->surface());
        writeEveryNth(options, frames);

        if (director->isEnded()) break;
        if (options.frames >= 0 && frames >= options.frames) break;
        if (options.seconds >= 0 && clock.now() - start >= options.seconds) break;

        const double interval = director->getAnimationInterval();
        next += interval > 0 ? interval : AppDelegate::kFrameInterval;
        const double wait = next - clock.now();
        if (wait > 0) {
            std::this_thread::sleep_for(std::chrono::duration<double>(wait));
        } else {
            next = clock.now();  // late: carry on from now rather than rush to catch up
        }
    }

    if (options.printTree) printTree(frames);
    if (state.countFrames) printFrameStats(state);
    state.finger.cancel();
    if (!options.screenshot.empty() && director->renderToPng(options.screenshot))
        eng::log("host: last frame written to %s", options.screenshot.c_str());
    window.close();
    takeEngineDown();
    const std::int64_t left = eng::Ref::liveCount() - liveAtStart;
    eng::log("host: %ld frames in %.2f s; %lld engine objects left", frames, clock.now() - start,
             static_cast<long long>(left));
    return left == 0 ? 0 : 3;
}
