// The Linux host: starts a Java VM with the desktop Java side, which loads libgamecore.so as the app
// does on a device, hands the core a 960x640 drawing surface (which launches it) and runs the frame
// loop at the director's interval on the real clock. Standard input sends the app to the background
// and back, prints the scene's node tree and touches the screen with a finger (see hostUsage). On the
// way out the engine is taken down and the engine objects still alive are counted: the exit code is
// 0 only when none is left.
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "AppDelegate.h"
#include "Finger.h"
#include "FrameStats.h"
#include "HostOptions.h"
#include "HostWindow.h"
#include "JavaHost.h"
#include "ShownPicture.h"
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

// A picture is tapped once it has stayed in place this many frames: a dialog that pops in or a
// panel that slides shows its buttons moving first.
constexpr int kSteadyFrames = 10;
// A "whenever" picture still shown after its tap is tapped again once it has stood this long more
// (a tap that came while its button was not yet taking touches).
constexpr int kRetapFrames = 60;

// A picture looked for in the shown tree, frame by frame.
struct PictureWatch {
    std::string picture;
    // Where it showed in the frames before, and for how many frames it stayed there.
    eng::Vec2 at;
    int steadyFrames = 0;
    // The frames it must stand before its tap.
    int framesNeeded = kSteadyFrames;

    PictureWatch() = default;
    explicit PictureWatch(std::string name) : picture(std::move(name)) {}

    bool empty() const { return picture.empty(); }
    // True when, this frame, the picture has stood in place its frames: tap it at `at`.
    bool standsStill() {
        eng::Vec2 now;
        const bool shown = findShownPicture(picture, now);
        const bool still =
            shown && steadyFrames > 0 && std::fabs(now.x - at.x) < 0.5f && std::fabs(now.y - at.y) < 0.5f;
        steadyFrames = !shown ? 0 : still ? steadyFrames + 1 : 1;
        at = now;
        return steadyFrames >= framesNeeded;
    }
};

void tapAt(Finger& finger, const eng::Vec2& at) {
    std::string ignored;
    finger.start("tap " + std::to_string(at.x) + " " + std::to_string(at.y), ignored);
}

// What the commands on standard input work on between frames.
struct CommandState {
    Finger finger;
    long frames = 0;
    // A "wait" holds the commands after it until this moment (host clock).
    double waitUntil = 0;
    // A "tap PICTURE" holds them until the picture shows and is tapped, or until `awaitUntil`.
    PictureWatch awaited;
    double awaitUntil = 0;
    double awaitSeconds = 0;
    // The "whenever PICTURE" pictures, tapped each time they show while the commands go on.
    std::vector<PictureWatch> standing;
    // What the frames cost, counted with --frame-stats.
    FrameStats frameStats;
    bool countFrames = false;
    bool drawing = false;
};

// The seconds a "tap PICTURE" waits for its picture unless it names others.
constexpr double kDefaultAwaitSeconds = 30;

// "tap PICTURE [SECONDS]": a tap whose first word is no number names a picture as the tree shows it
// ("res=..."). False when `command` is no such tap; false with `error` set when its seconds are bad.
bool startAwaitedTap(const std::string& command, CommandState& state, double now, std::string& error) {
    if (command.rfind("tap ", 0) != 0) return false;
    const std::string rest = command.substr(4);
    const size_t space = rest.find(' ');
    const std::string picture = rest.substr(0, space);
    char* end = nullptr;
    static_cast<void>(std::strtod(picture.c_str(), &end));
    if (picture.empty() || *end == '\0') return false;  // "tap X Y", the finger's
    double seconds = kDefaultAwaitSeconds;
    if (space != std::string::npos && (!parseSeconds(rest.c_str() + space + 1, seconds) || seconds <= 0 ||
                                       seconds > Finger::kMaxHoldSeconds)) {
        error = "tap " + picture + ": the seconds must be above 0 and at most 600";
        return true;
    }
    state.awaited = PictureWatch(picture);
    state.awaitSeconds = seconds;
    state.awaitUntil = now + seconds;
    return true;
}

// Taps the awaited picture once it shows; gives up on it at its time.
void stepAwaitedTap(CommandState& state, double now) {
    PictureWatch& awaited = state.awaited;
    if (awaited.empty() || state.finger.busy()) return;
    if (awaited.standsStill()) {
        eng::log("host: %s shows at (%.0f, %.0f)", awaited.picture.c_str(), awaited.at.x, awaited.at.y);
        tapAt(state.finger, awaited.at);
        awaited = PictureWatch{};
    } else if (now >= state.awaitUntil) {
        eng::log("host: %s did not show within %g s; not tapped", awaited.picture.c_str(),
                 state.awaitSeconds);
        awaited = PictureWatch{};
    }
}

// Taps each "whenever" picture that has come to stand, whatever the commands are doing; one
// standing still after its tap is tapped again a second later.
void stepStandingTaps(CommandState& state) {
    for (PictureWatch& watch : state.standing) {
        if (state.finger.busy()) return;
        if (!watch.standsStill()) {
            if (watch.steadyFrames == 0) watch.framesNeeded = kSteadyFrames;
            continue;
        }
        eng::log("host: %s shows at (%.0f, %.0f)", watch.picture.c_str(), watch.at.x, watch.at.y);
        tapAt(state.finger, watch.at);
        watch.steadyFrames = 0;
        watch.framesNeeded = kRetapFrames;
    }
}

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
    } else if (command == "whenever" || command.rfind("whenever ", 0) == 0) {
        const std::string picture = command.size() > 9 ? command.substr(9) : "";
        if (picture.empty() || picture.find(' ') != std::string::npos) {
            eng::log("host: whenever needs one picture");
        } else {
            state.standing.emplace_back(picture);
        }
    } else if ((startAwaitedTap(command, state, now, error) && error.empty()) ||
               (error.empty() && state.finger.start(command, error))) {
        // A picture's tap waits for it (stepAwaitedTap); a gesture runs over the next frames.
    } else if (!error.empty()) {
        eng::log("host: %s", error.c_str());
    } else if (command == "quit" || command == "exit") {
        return false;
    } else {
        eng::log(
            "host: unknown command \"%s\" (background, foreground, surface, tree, frame-stats, tap X Y, "
            "tap PICTURE [SECONDS], whenever PICTURE, hold X Y SECONDS, drag X1 Y1 X2 Y2, wait S, quit)",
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
    // Piped (into a file, a pager, a test), standard output would be block-buffered: what the core
    // and its scripts print there would arrive in bursts, seconds late and out of step with the log
    // on standard error. It goes a line at a time, as on a terminal.
    std::setvbuf(stdout, nullptr, _IOLBF, BUFSIZ);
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
        stepAwaitedTap(state, clock.now());
        stepStandingTaps(state);
        while (running && !queued.empty() && !state.finger.busy() && state.awaited.empty() &&
               clock.now() >= state.waitUntil) {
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
