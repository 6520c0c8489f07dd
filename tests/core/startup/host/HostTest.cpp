// The host program as a user runs it: a real JVM, the project's start-up script and framework, the
// frame loop on the real clock, commands on standard input, and a clean exit with no engine object
// left. Under AddressSanitizer the host also runs with leak detection on (the JVM's own allocations
// aside).
#include <curl/curl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "ButtonScript.h"
#include "DemoProcess.h"
#include "LoopbackServer.h"
#include "TempDir.h"

extern char** environ;

namespace {

struct HostRun {
    int exitCode = -1;  // -1: killed or did not start
    std::string output;
};

// Runs the host with `args`, writes `input` to its standard input `inputDelaySeconds` after the start
// and closes it, and collects its standard output and error until it exits (killed after
// `timeoutSeconds`).
HostRun runHost(const std::vector<std::string>& args, const std::string& input, double timeoutSeconds = 120,
                double inputDelaySeconds = 0) {
    HostRun run;
    int in[2];
    int out[2];
    if (::pipe(in) != 0 || ::pipe(out) != 0) return run;

    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        if (std::strncmp(*e, "ASAN_OPTIONS=", 13) != 0 && std::strncmp(*e, "LSAN_OPTIONS=", 13) != 0 &&
            std::strncmp(*e, "QH_", 3) != 0) {
            env.emplace_back(*e);
        }
    }
    env.emplace_back("ASAN_OPTIONS=handle_segv=0:allow_user_segv_handler=1:detect_leaks=1");
    env.emplace_back(std::string("LSAN_OPTIONS=suppressions=") + QH_HOST_LSAN_SUPPRESSIONS);
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(&e[0]);
    envp.push_back(nullptr);

    std::vector<std::string> argvText{QH_HOST_PROGRAM};
    argvText.insert(argvText.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : argvText) argv.push_back(&a[0]);
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDERR_FILENO);
    posix_spawn_file_actions_addclose(&actions, in[1]);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    pid_t pid = 0;
    int rc = ::posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(in[0]);
    ::close(out[1]);
    if (rc != 0) {
        ::close(in[1]);
        ::close(out[0]);
        run.output = "cannot start " + argvText[0] + ": " + std::strerror(rc);
        return run;
    }
    const auto started = std::chrono::steady_clock::now();
    const auto writeAt = started + std::chrono::duration<double>(inputDelaySeconds);
    bool written = false;
    auto writeInput = [&] {
        if (!input.empty()) (void)!::write(in[1], input.data(), input.size());
        ::close(in[1]);
        written = true;
    };
    if (inputDelaySeconds <= 0) writeInput();

    const auto deadline = started + std::chrono::duration<double>(timeoutSeconds);
    bool killed = false;
    for (;;) {
        const auto now = std::chrono::steady_clock::now();
        if (!written && now >= writeAt) writeInput();
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now);
        if (left.count() <= 0) {
            ::kill(pid, SIGKILL);
            killed = true;
            break;
        }
        if (!written) {
            left = std::min(left, std::chrono::duration_cast<std::chrono::milliseconds>(writeAt - now) +
                                      std::chrono::milliseconds(1));
        }
        pollfd fd{out[0], POLLIN, 0};
        if (::poll(&fd, 1, static_cast<int>(left.count())) <= 0) continue;
        char buffer[4096];
        ssize_t n = ::read(out[0], buffer, sizeof buffer);
        if (n <= 0) break;
        run.output.append(buffer, static_cast<size_t>(n));
    }
    ::close(out[0]);
    if (!written) ::close(in[1]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (!killed && WIFEXITED(status)) run.exitCode = WEXITSTATUS(status);
    return run;
}

class HostTest : public ::testing::Test {
protected:
    HostTest() {
        std::ofstream settings(m_dir.file("settings.json"));
        settings << R"({"lobby_root": "https://lobby.test/",)"
                 << R"( "signing_secret": "Qh7secret0signing1key2for3tests4",)"
                 << R"( "texture_key": "00112233445566778899aabbccddeeff"})";
    }
    std::vector<std::string> commonArgs() const {
        return {"--writable", m_dir.path() + "/", "--config", m_dir.file("settings.json")};
    }

    // The arguments of a run whose start-up script shows one button (ButtonScript.h).
    std::vector<std::string> buttonArgs() {
        std::filesystem::create_directories(m_dir.file("res/scripts"));
        std::ofstream(m_dir.file("res/scripts/main.lua")) << testing_support::buttonStartupScript();
        std::vector<std::string> args = commonArgs();
        args.insert(args.end(), {"--res", m_dir.file("res")});
        return args;
    }

    testing_support::TempDir m_dir;
};

std::vector<std::string> linesOf(const std::string& output) {
    std::vector<std::string> lines;
    std::istringstream in(output);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The events the button logged, in order, with repeats of one event folded into one entry and
// counted.
struct ButtonEvents {
    std::vector<std::string> names;
    std::vector<int> counts;
};
ButtonEvents buttonEvents(const std::string& output) {
    ButtonEvents events;
    for (const std::string& line : linesOf(output)) {
        const size_t at = line.find("button ");
        if (at == std::string::npos || line.find("button ready") != std::string::npos) continue;
        const std::string name = line.substr(at + 7);
        if (!events.names.empty() && events.names.back() == name) {
            ++events.counts.back();
        } else {
            events.names.push_back(name);
            events.counts.push_back(1);
        }
    }
    return events;
}

// The frames the finger went down and up on, in order.
std::vector<long> fingerFrames(const std::string& output) {
    std::vector<long> frames;
    for (const std::string& line : linesOf(output)) {
        if (line.find("host: finger down at") == std::string::npos &&
            line.find("host: finger up at") == std::string::npos)
            continue;
        frames.push_back(std::atol(line.c_str() + line.rfind("frame ") + 6));
    }
    return frames;
}

TEST_F(HostTest, Runs120FramesWithTheProjectsScriptAndExitsCleanly) {
    std::vector<std::string> args = commonArgs();
    args.insert(args.end(), {"--frames", "120"});

    const HostRun run = runHost(args, "");

    EXPECT_EQ(run.exitCode, 0) << run.output;
    for (const char* line :
         {"LOAD LUA FILE: ", "/scripts/main.lua", "core started: ", "login scene opened", "jni:initAppLovin",
          "host: art sizes from ", "host: 120 frames in ", "; 0 engine objects left"}) {
        EXPECT_NE(run.output.find(line), std::string::npos) << line << "\n" << run.output;
    }
    for (const char* problem :
         {"[LUA ERROR]", "AppConfig: no ", "texture key", "Sanitizer", "Assert failed", "frame stats"}) {
        EXPECT_EQ(run.output.find(problem), std::string::npos) << problem << "\n" << run.output;
    }
}

TEST_F(HostTest, StandardInputSendsTheAppToTheBackgroundAndBack) {
    std::vector<std::string> args = commonArgs();
    args.insert(args.end(), {"--seconds", "60"});

    const HostRun run = runHost(args, "background\nforeground\nsurface\nquit\n");

    EXPECT_EQ(run.exitCode, 0) << run.output;
    const size_t background = run.output.find("app in the background");
    const size_t foreground = run.output.find("app back in the foreground");
    ASSERT_NE(background, std::string::npos) << run.output;
    ASSERT_NE(foreground, std::string::npos) << run.output;
    EXPECT_LT(background, foreground);
    EXPECT_NE(run.output.find("host: quit"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("LOAD LUA FILE: ", run.output.find("host: surface")), std::string::npos)
        << "a new surface does not launch again\n"
        << run.output;
}

TEST_F(HostTest, QuitWhileARequestWaitsForAServerThatNeverAnswersExitsCleanly) {
    testnet::LoopbackServer server;
    ASSERT_TRUE(server.running());
    testnet::Mode never;
    never.hold = true;
    server.setMode(never);
    // A start-up script of its own: it starts a request without a time-out to that server.
    std::filesystem::create_directories(m_dir.file("res/scripts"));
    std::ofstream(m_dir.file("res/scripts/main.lua"))
        << "local request = ZQHTTPRequest:createWithUrlLua(function(event)\n"
        << "    eng.log('request ' .. event.name)\n"
        << "end, '" << server.url("/lobby") << "', 0)\n"
        << "request:setTimeout(0)\n"
        << "request:start()\n"
        << "eng.log('request started')\n";
    std::vector<std::string> args = commonArgs();
    args.insert(args.end(), {"--res", m_dir.file("res"), "--seconds", "60"});

    const HostRun run = runHost(args, "quit\n", 60, 5.0);

    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(server.requestCount("/lobby"), 1u);
    for (const char* line : {"request started", "host: quit", "; 0 engine objects left"}) {
        EXPECT_NE(run.output.find(line), std::string::npos) << line << "\n" << run.output;
    }
    EXPECT_EQ(run.output.find("request completed"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("did not end in time"), std::string::npos) << run.output;
    // The loop ran until the quit, and the exit did not wait long for the transfer.
    const size_t at = run.output.find(" frames in ");
    ASSERT_NE(at, std::string::npos) << run.output;
    const double seconds = std::atof(run.output.c_str() + at + std::strlen(" frames in "));
    EXPECT_GE(seconds, 4.0) << run.output;
    EXPECT_LT(seconds, 5.0 + 3.0) << run.output;
    RecordProperty("host_seconds", std::to_string(seconds));
}

TEST_F(HostTest, TapAndDragAreFingerTouchesOverFramesAndTheTreeShowsTheScene) {
    std::vector<std::string> args = buttonArgs();
    args.insert(args.end(), {"--seconds", "60", "--print-tree"});

    const HostRun run = runHost(args,
                                "wait 0.2\ntree\ntap 480 320\ndrag 480 320 900 600\ntap 10 10\n"
                                "tap 1\ndrag 1 2 3 x\nwait soon\nquit\n");

    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("; 0 engine objects left"), std::string::npos) << run.output;
    // The tree on request and at the end, each holding the button where the script put it.
    const size_t asked = run.output.find("host: scene tree at frame");
    const size_t quit = run.output.find("host: quit");
    ASSERT_NE(asked, std::string::npos) << run.output;
    ASSERT_NE(quit, std::string::npos) << run.output;
    const size_t atEnd = run.output.find("host: scene tree at frame", quit);
    ASSERT_NE(atEnd, std::string::npos) << "--print-tree\n" << run.output;
    for (size_t tree : {asked, atEnd}) {
        const size_t button = run.output.find("eng::PushButton tag=", tree);
        ASSERT_NE(button, std::string::npos) << run.output;
        const std::string line = run.output.substr(button, run.output.find('\n', button) - button);
        EXPECT_NE(line.find("pos=(480.0,320.0) size=(200.0,100.0)"), std::string::npos) << line;
    }

    // The tap presses and releases the button; the drag leaves it on the way, move by move; the
    // tap beside it reaches nothing.
    const ButtonEvents events = buttonEvents(run.output);
    EXPECT_EQ(events.names,
              (std::vector<std::string>{"touch down", "touch-up inside", "touch down", "drag inside",
                                        "drag exit", "drag outside", "touch-up outside"}))
        << run.output;
    if (events.counts.size() == 7u) {
        EXPECT_GE(events.counts[3], 3) << "moves inside the button, one a frame";
        EXPECT_GE(events.counts[5], 10) << "moves outside it";
    }
    // A tap is held 6 frames; the drag of 505 px moves 20 px a frame: 26 moves, then the lift.
    const std::vector<long> frames = fingerFrames(run.output);
    ASSERT_EQ(frames.size(), 6u) << run.output;
    EXPECT_EQ(frames[1] - frames[0], 6);
    EXPECT_EQ(frames[3] - frames[2], 27);
    EXPECT_EQ(frames[5] - frames[4], 6);
    EXPECT_GT(frames[2], frames[1]);
    EXPECT_LT(run.output.rfind("host: finger up"), quit) << "quit waits for the gesture before it";

    for (const char* refused : {"host: tap needs X Y", "host: drag: \"x\" is not a number",
                                "host: wait needs a number of seconds"}) {
        EXPECT_NE(run.output.find(refused), std::string::npos) << refused << "\n" << run.output;
    }
}

TEST_F(HostTest, HoldKeepsTheFingerDownForItsSecondsOfFrames) {
    std::vector<std::string> args = buttonArgs();
    args.insert(args.end(), {"--seconds", "60"});

    const HostRun run = runHost(args,
                                "wait 0.2\nhold 480 320 1.2\nhold 480 320 0.01\nhold 10 10 0.5\n"
                                "hold 480 320\nhold 480 320 0\nhold 480 320 601\nhold 1 2 x\nquit\n");

    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("; 0 engine objects left"), std::string::npos) << run.output;
    // The button is pressed once per hold on it and released inside only when the hold ends; the
    // hold beside it reaches nothing.
    const ButtonEvents events = buttonEvents(run.output);
    EXPECT_EQ(events.names,
              (std::vector<std::string>{"touch down", "touch-up inside", "touch down", "touch-up inside"}))
        << run.output;
    // 1.2 s is 72 frames down; the shortest hold still lasts a frame; the one beside it 30.
    const std::vector<long> frames = fingerFrames(run.output);
    ASSERT_EQ(frames.size(), 6u) << run.output;
    EXPECT_EQ(frames[1] - frames[0], 72);
    EXPECT_EQ(frames[3] - frames[2], 1);
    EXPECT_EQ(frames[5] - frames[4], 30);
    EXPECT_GT(frames[2], frames[1]) << "one hold after the other";
    EXPECT_LT(run.output.rfind("host: finger up"), run.output.find("host: quit"));

    for (const char* refused :
         {"host: hold needs X Y SECONDS", "host: hold: the seconds must be above 0 and at most 600",
          "host: hold: \"x\" is not a number"}) {
        EXPECT_NE(run.output.find(refused), std::string::npos) << refused << "\n" << run.output;
    }
    EXPECT_EQ(run.output.find("unknown command \"hold"), std::string::npos) << run.output;
}

TEST_F(HostTest, EndingInTheMiddleOfADragCancelsTheTouch) {
    std::vector<std::string> args = buttonArgs();
    args.insert(args.end(), {"--frames", "90"});

    // The drag would take 250 frames.
    const HostRun run = runHost(args, "drag 480 320 5480 320\n");

    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("host: finger lifted mid-gesture, the touch cancelled"), std::string::npos)
        << run.output;
    const ButtonEvents events = buttonEvents(run.output);
    ASSERT_FALSE(events.names.empty()) << run.output;
    EXPECT_EQ(events.names.front(), "touch down");
    EXPECT_EQ(events.names.back(), "cancel") << run.output;
    EXPECT_NE(run.output.find("host: 90 frames in "), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("; 0 engine objects left"), std::string::npos) << run.output;
}

// The player's road as the demo plays it: the project's start-up script against the demo lobby
// server as a process logs in as a guest, shows the machine list and opens the lobby's pages.
TEST_F(HostTest, TheDemoServersGuestReachesTheLobbyPagesThroughTheMachineList) {
    testing_support::DemoProcess demo{QH_DEMO_SERVER,
                                      m_dir.file("server.log"),
                                      {},
                                      {"--seed", "7", "--client-config", m_dir.file("client.json")}};
    ASSERT_TRUE(demo.started());
    ASSERT_FALSE(demo.listeningRoot(std::chrono::seconds(20)).empty()) << "the server did not start";
    std::filesystem::create_directories(m_dir.file("writable"));

    const HostRun run = runHost({"--config", m_dir.file("client.json"), "--writable",
                                 m_dir.file("writable") + "/", "--seconds", "14", "--print-tree"},
                                "");

    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("; 0 engine objects left"), std::string::npos) << run.output;
    const size_t tree = run.output.rfind("host: scene tree at frame");
    ASSERT_NE(tree, std::string::npos) << run.output;
    const std::string shown = run.output.substr(tree);
    EXPECT_NE(shown.find("LobbyScene "), std::string::npos) << shown;
    // Five pages of 1136 px on the strip, 21 machines on them and the rest of the last page coming.
    EXPECT_NE(shown.find("size=(5680.0,640.0)"), std::string::npos) << shown;
    // Each machine's icon carries its slot index as its tag; the empty slots after the last one do
    // not. The script machine's slot shows the coming-soon picture until its icon has arrived.
    size_t machines = 0;
    size_t built = 0;
    size_t empty = 0;
    for (const std::string& line : linesOf(shown)) {
        if (line.find("res=slots_icon_") == std::string::npos) continue;
        if (line.find("tag=-1 ") != std::string::npos) {
            ++empty;
            continue;
        }
        ++machines;
        built += line.find("res=slots_icon_comingsoon.png") == std::string::npos;
    }
    EXPECT_EQ(machines, 21u) << shown;
    EXPECT_EQ(built, 20u) << shown;
    EXPECT_EQ(empty, 4u) << shown;

    std::ifstream in(m_dir.file("server.log"));
    const std::string log((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    size_t at = 0;
    for (const char* request :
         {"player/create", "lobbyConfigure.reskin", "gettimeuntilbonus", "getMysteryGift"}) {
        const size_t next = log.find(request, at);
        ASSERT_NE(next, std::string::npos) << request << " in order\n" << log;
        at = next;
    }
    EXPECT_EQ(run.output.find("Unable to reach game server"), std::string::npos) << run.output;
}

TEST_F(HostTest, TheDemoServersZeusDownloadsOpensItsMachineAndAutoSpins) {
    testing_support::DemoProcess demo{QH_DEMO_SERVER,
                                      m_dir.file("server.log"),
                                      {},
                                      {"--seed", "7", "--client-config", m_dir.file("client.json")}};
    ASSERT_TRUE(demo.started());
    ASSERT_FALSE(demo.listeningRoot(std::chrono::seconds(20)).empty()) << "the server did not start";
    const std::string writable = m_dir.file("writable") + "/";
    std::filesystem::create_directories(writable);

    // The lobby opens with the free-coins advert, closed at its top right corner. Zeus is the fourth
    // icon of the first page: one tap downloads it, the next opens it, and the spin button held past
    // a second starts auto-spin. The first spin opens the ticket event's start dialog, whose button
    // lets auto-spin go on; when it opens follows the boards and the host's clock, which a loaded
    // machine slows, so the button is tapped by its picture once it shows; so is the free-spin
    // banner, should the boards bring one.
    const HostRun run = runHost(
        {"--config", m_dir.file("client.json"), "--writable", writable, "--seconds", "40", "--print-tree"},
        "wait 9\ntap 950 600\nwait 1\ntap 691 270\nwait 6\ntap 691 270\nwait 6\n"
        "whenever ui/touch_to_start.png\nhold 880 60 1.2\n"
        "tap zeus_collection_start_button.png 20\nwait 6\n");

    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("; 0 engine objects left"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("downloadRes: zeus"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("progress = "), std::string::npos) << "the percent is logged";
    EXPECT_NE(run.output.find("LobbyPage:onDownloadFinished"), std::string::npos) << run.output;
    size_t listed = 0;
    for (const std::string& line : linesOf(run.output))
        listed += line.rfind(writable + "zeus/", 0) == 0 ? 1 : 0;
    EXPECT_EQ(listed, 29u) << "every listed file looked for, and found";
    EXPECT_NE(run.output.find("id : 4"), std::string::npos) << run.output;
    EXPECT_TRUE(std::filesystem::exists(writable + "zeus/zeus.pvr.ccz"));
    EXPECT_FALSE(std::filesystem::exists(writable + "zeus.zip")) << "the archive goes once unpacked";

    // Spins on the server's balance, each landing and going on to the next, no connection error.
    std::ifstream in(m_dir.file("server.log"));
    const std::string log((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    size_t spins = 0;
    for (size_t at = log.find("zeus.spin?"); at != std::string::npos; at = log.find("zeus.spin?", at + 1))
        ++spins;
    EXPECT_GE(spins, 2u) << "auto-spin goes on by itself\n" << log;
    EXPECT_NE(run.output.find("onSlotsMachineStoped"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("host: zeus_collection_start_button.png shows at"), std::string::npos)
        << run.output;
    EXPECT_EQ(run.output.find("Unable to reach game server"), std::string::npos) << run.output;
    const size_t tree = run.output.rfind("host: scene tree at frame");
    ASSERT_NE(tree, std::string::npos) << run.output;
    EXPECT_NE(run.output.find("ZeusSlotsScene", tree), std::string::npos) << run.output.substr(tree);
}

// The body of a GET of `url` (the demo server over plain HTTP); empty when it fails.
std::string plainGet(const std::string& url) {
    std::string body;
    CURL* curl = curl_easy_init();
    if (!curl) return body;
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, 10L);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, +[](char* data, size_t size, size_t count, void* out) {
        static_cast<std::string*>(out)->append(data, size * count);
        return size * count;
    });
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &body);
    if (curl_easy_perform(curl) != CURLE_OK) body.clear();
    curl_easy_cleanup(curl);
    return body;
}

// The guest opens the demo's script machine Gold (the first slot of the fifth page): its package
// downloads with one tap and opens with the next; five taps on its spin button spin on the server,
// whose balance the machine shows; its lobby button goes back to the machine list.
TEST_F(HostTest, TheDemoServersGoldOpensFromItsScriptsSpinsOnTheServersBalanceAndGoesBack) {
    testing_support::DemoProcess demo{QH_DEMO_SERVER,
                                      m_dir.file("server.log"),
                                      {},
                                      {"--seed", "7", "--http", "--client-config", m_dir.file("client.json")}};
    ASSERT_TRUE(demo.started());
    const std::string root = demo.listeningRoot(std::chrono::seconds(20));
    ASSERT_FALSE(root.empty()) << "the server did not start";
    const std::string writable = m_dir.file("writable") + "/";
    std::filesystem::create_directories(writable);

    std::string taps = "wait 9\ntap 950 600\nwait 1\n";
    for (int page = 0; page < 4; ++page) taps += "tap 910 320\nwait 1\n";
    taps += "tap 54 270\nwait 6\ntap 54 270\nwait 6\n";
    for (int spin = 0; spin < 5; ++spin) taps += "tap 820 70\nwait 3\n";
    taps += "tree\ntap 110 70\nwait 4\n";
    const HostRun run = runHost(
        {"--config", m_dir.file("client.json"), "--writable", writable, "--seconds", "60", "--print-tree"}, taps);

    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_TRUE(std::filesystem::exists(writable + "goldlua/gold.zip")) << run.output;
    std::ifstream in(m_dir.file("server.log"));
    const std::string log((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    size_t spins = 0;
    for (size_t at = log.find("gold.spin?"); at != std::string::npos; at = log.find("gold.spin?", at + 1)) ++spins;
    EXPECT_EQ(spins, 5u) << log;
    EXPECT_NE(log.find("gold.gethistory?"), std::string::npos) << log;
    EXPECT_EQ(run.output.find("slots.loadSlot: "), std::string::npos) << run.output;

    // The balance the machine showed before the lobby button is the server's.
    const size_t shown = run.output.find("host: scene tree at frame");
    ASSERT_NE(shown, std::string::npos) << run.output;
    const size_t label = run.output.find("tag=1001 ", shown);
    ASSERT_NE(label, std::string::npos) << run.output.substr(shown);
    const size_t text = run.output.find("text=\"", label) + 6;
    std::string digits;
    for (size_t i = text; i < run.output.size() && run.output[i] != '"'; ++i) {
        if (run.output[i] != ',') digits += run.output[i];
    }
    const std::string ranking = plainGet(root + "api/app/fastMatch.getRankInfo?uid=100001");
    const std::string credits = "\"credits\":" + digits + ",";
    EXPECT_NE(ranking.find(credits), std::string::npos) << digits << " against " << ranking;
    EXPECT_NE(digits, "2000000") << "the spins moved it";

    // Back on the machine list, then the lobby.
    const size_t last = run.output.rfind("host: scene tree at frame");
    ASSERT_NE(last, shown);
    EXPECT_EQ(run.output.find("tag=1001 ", last), std::string::npos) << run.output.substr(last);
    EXPECT_NE(run.output.find("LobbyScene ", last), std::string::npos) << run.output.substr(last);
}

// "tap PICTURE" taps a node by the picture the tree shows, once it has shown and stopped moving,
// and holds the commands after it until then: the login against a host that cannot be reached
// opens the connection-error dialog, which pops in; its OK button (350, 230) is tapped once the
// dialog stands, and OK ends the app. A picture that never shows is given up at its seconds.
TEST_F(HostTest, TapPictureTapsWhatTheTreeShowsOnceItStands) {
    std::vector<std::string> args = commonArgs();
    args.insert(args.end(), {"--seconds", "30"});

    const HostRun run = runHost(args,
                                "tap no_such_picture.png 0.5\ntap ui/dialog/error/ok_btn.png 0\n"
                                "tap ui/dialog/error/ok_btn.png 20\ntap 10 10\n");

    EXPECT_EQ(run.exitCode, 0) << run.output;
    const size_t givenUp = run.output.find("host: no_such_picture.png did not show within 0.5 s; not tapped");
    const size_t refused =
        run.output.find("host: tap ui/dialog/error/ok_btn.png: the seconds must be above 0");
    const size_t shows = run.output.find("host: ui/dialog/error/ok_btn.png shows at (350, 230)");
    const size_t down = run.output.find("host: finger down at (350, 230)");
    ASSERT_NE(givenUp, std::string::npos) << run.output;
    ASSERT_NE(refused, std::string::npos) << run.output;
    ASSERT_NE(shows, std::string::npos) << run.output;
    ASSERT_NE(down, std::string::npos) << run.output;
    EXPECT_LT(givenUp, shows);
    EXPECT_LT(shows, down);
    EXPECT_EQ(run.output.find("finger down at (10, 10)"), std::string::npos) << "OK ended the app first";
    EXPECT_NE(run.output.find("; 0 engine objects left"), std::string::npos) << run.output;
}

// "whenever PICTURE" taps the picture when it shows, while the commands after it go on: here the
// connection-error dialog opens during a wait, and its OK, tapped there, ends the app before the
// wait is over. A "whenever" without its picture is refused.
TEST_F(HostTest, WheneverTapsAPictureWhenItShowsWhileTheCommandsGoOn) {
    std::vector<std::string> args = commonArgs();
    args.insert(args.end(), {"--seconds", "30"});

    const HostRun run = runHost(args, "whenever\nwhenever ui/dialog/error/ok_btn.png\nwait 25\ntap 10 10\n");

    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("host: whenever needs one picture"), std::string::npos) << run.output;
    const size_t shows = run.output.find("host: ui/dialog/error/ok_btn.png shows at (350, 230)");
    ASSERT_NE(shows, std::string::npos) << run.output;
    EXPECT_NE(run.output.find("host: finger down at (350, 230)", shows), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("finger down at (10, 10)"), std::string::npos) << "OK ended the app first";
}

// Piped, what goes to standard output (a script's io.write, the core's prints) comes a line at a
// time: the script's line arrives while the host runs, before its last log line, not when it exits.
TEST_F(HostTest, ItsStandardOutputComesALineAtATimeWhenPiped) {
    std::vector<std::string> args = buttonArgs();
    std::ofstream(m_dir.file("res/scripts/main.lua"), std::ios::app)
        << "io.write('script: a line on standard output\\n')\n";
    args.insert(args.end(), {"--frames", "60"});

    const HostRun run = runHost(args, "");

    EXPECT_EQ(run.exitCode, 0) << run.output;
    const size_t line = run.output.find("script: a line on standard output\n");
    const size_t last = run.output.find("host: 60 frames in ");
    ASSERT_NE(line, std::string::npos) << run.output;
    ASSERT_NE(last, std::string::npos) << run.output;
    EXPECT_LT(line, last) << run.output;
}

// --frame-stats ends the run with one line of figures, whether the frames are painted or not.
TEST_F(HostTest, FrameStatsPrintTheFramesMeanP99AndOverBudgetAtExit) {
    struct Case {
        const char* drawing;
        std::vector<std::string> extra;
    };
    const Case cases[] = {{"off", {}}, {"on", {"--screenshot", m_dir.file("last.png")}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("drawing ") + c.drawing);
        std::vector<std::string> args = commonArgs();
        args.insert(args.end(), {"--frames", "90", "--frame-stats"});
        args.insert(args.end(), c.extra.begin(), c.extra.end());

        const HostRun run = runHost(args, "");

        EXPECT_EQ(run.exitCode, 0) << run.output;
        const size_t at = run.output.find("host: frame stats: ");
        ASSERT_NE(at, std::string::npos) << run.output;
        long frames = -1;
        double mean = -1;
        double p99 = -1;
        long over = -1;
        char drawing[8] = "";
        ASSERT_EQ(
            std::sscanf(run.output.c_str() + at,
                        "host: frame stats: frames %ld mean_ms %lf p99_ms %lf over_16.7ms %ld drawing %7s",
                        &frames, &mean, &p99, &over, drawing),
            5)
            << run.output.substr(at, 200);
        EXPECT_EQ(frames, 90);
        EXPECT_GT(mean, 0.0);
        // Of 90 frames the 99th percentile is the slowest, so no lower than the mean.
        EXPECT_GE(p99, mean);
        EXPECT_GE(over, 0);
        EXPECT_LE(over, frames);
        EXPECT_STREQ(drawing, c.drawing);
    }
}

// The command prints the frames so far and counts afresh, so one part of a run is measured alone.
TEST_F(HostTest, TheFrameStatsCommandReportsTheFramesSoFarAndStartsAFreshCount) {
    std::vector<std::string> args = commonArgs();
    args.insert(args.end(), {"--frames", "90", "--frame-stats"});

    const HostRun run = runHost(args, "wait 0.5\nframe-stats\n");

    EXPECT_EQ(run.exitCode, 0) << run.output;
    std::vector<long> counts;
    for (const std::string& line : linesOf(run.output)) {
        long frames = -1;
        if (std::sscanf(line.c_str(), "host: frame stats: frames %ld", &frames) == 1)
            counts.push_back(frames);
    }
    ASSERT_EQ(counts.size(), 2u) << run.output;
    EXPECT_GT(counts[0], 0);
    EXPECT_GT(counts[1], 0);
    EXPECT_EQ(counts[0] + counts[1], 90);
}

TEST_F(HostTest, ABadOptionIsRefusedWithTheUsage) {
    const HostRun run = runHost({"--frames", "many"}, "");

    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.output.find("--frames needs a whole number"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("usage: quillhaven_host"), std::string::npos) << run.output;
}

}  // namespace
