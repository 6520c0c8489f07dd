// The Linux host: starts a Java VM with the desktop Java side, which loads libgamecore.so as the app
// does on a device, hands the core a 960x640 drawing surface (which launches it) and runs the frame
// loop at the director's interval on the real clock. Standard input sends the app to the background
// and back. On the way out the engine is taken down and the engine objects still alive are counted:
// the exit code is 0 only when none is left.
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "AppDelegate.h"
#include "HostOptions.h"
#include "HostWindow.h"
#include "JavaHost.h"
#include "StdinCommands.h"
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

// Answers false when the loop should end.
bool runCommand(const std::string& command) {
    AppDelegate* app = AppDelegate::getInstance();
    eng::log("host: %s", command.c_str());
    if (command == "background" || command == "bg") {
        if (app) app->applicationDidEnterBackground();
    } else if (command == "foreground" || command == "fg") {
        if (app) app->applicationWillEnterForeground();
    } else if (command == "surface") {
        AppDelegate::surfaceCreated(kSurfaceWidth, kSurfaceHeight);
    } else if (command == "quit" || command == "exit") {
        return false;
    } else {
        eng::log("host: unknown command \"%s\" (background, foreground, surface, quit)", command.c_str());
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
    const HostWindow::Callbacks windowCallbacks{[] { runCommand("background"); },
                                                [] { runCommand("foreground"); }};

    AppDelegate::surfaceCreated(kSurfaceWidth, kSurfaceHeight);

    StdinCommands commands;
    eng::RealClock clock;
    const double start = clock.now();
    double last = start;
    double next = start;
    long frames = 0;
    bool running = true;
    while (running) {
        for (const std::string& command : commands.poll()) {
            running = runCommand(command) && running;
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
        director->mainLoop(static_cast<float>(dt));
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

    if (!options.screenshot.empty() && director->renderToPng(options.screenshot))
        eng::log("host: last frame written to %s", options.screenshot.c_str());
    window.close();
    takeEngineDown();
    const std::int64_t left = eng::Ref::liveCount() - liveAtStart;
    eng::log("host: %ld frames in %.2f s; %lld engine objects left", frames, clock.now() - start,
             static_cast<long long>(left));
    return left == 0 ? 0 : 3;
}
