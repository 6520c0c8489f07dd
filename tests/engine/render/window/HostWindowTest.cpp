// The host's desktop window as a user meets it, on a virtual X display the test starts itself
// (Xvfb): clicks and keys go in through the window system (xdotool), the window is closed as a
// window manager closes it (WM_DELETE_WINDOW), and the host must exit with 0 and no engine object
// left. A host script puts a push button in the middle of the screen and a layer that takes the
// back key, and logs what reaches them.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "ButtonScript.h"
#include "TempDir.h"
#include "WindowManagerClose.h"
#include "art/Image.h"

// POSIX's list of this process's environment strings, ended by a null pointer. spawn() filters it
// into a copy and never changes it.
extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

// A pid of -1 means nothing was started, and out stays -1 unless output was captured. Whoever
// receives a Child closes out and reaps the process through waitFor(); the struct has no
// destructor that does either.
struct Child {
    pid_t pid = -1;
    int out = -1;  // standard output and error, when captured
};

// Starts a program with a filtered copy of this process's environment plus extraEnv. With capture
// set, both output streams share one pipe, so the caller reads them in the order they were
// written. A failed start is reported by a pid of -1.
Child spawn(const std::vector<std::string>& args, const std::vector<std::string>& extraEnv, bool capture,
            int keepFd = -1) {
    Child child;
    int out[2] = {-1, -1};
    if (capture && ::pipe(out) != 0) return child;
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        // These variables are dropped so that extraEnv alone decides them. A test that passes no
        // DISPLAY therefore gets a child without one, even when the tests run on a desktop.
        if (std::strncmp(*e, "DISPLAY=", 8) != 0 && std::strncmp(*e, "ASAN_OPTIONS=", 13) != 0 &&
            std::strncmp(*e, "QH_", 3) != 0)
            env.emplace_back(*e);
    }
    env.insert(env.end(), extraEnv.begin(), extraEnv.end());
    // envp holds pointers into the strings of env, so env must not grow or change from here until
    // the spawn call. The same goes for argv and argText below.
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(&e[0]);
    envp.push_back(nullptr);
    // posix_spawnp wants pointers to writable characters, which the const args cannot give, hence
    // the copy.
    std::vector<std::string> argText = args;
    std::vector<char*> argv;
    for (std::string& a : argText) argv.push_back(&a[0]);
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // A child that reads its input gets end of file at once instead of waiting on the terminal of
    // whoever runs the tests.
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    if (capture) {
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDERR_FILENO);
        posix_spawn_file_actions_addclose(&actions, out[0]);
    }
    (void)keepFd;
    // The program is looked up on PATH. posix_spawnp returns an error number and may leave the pid
    // unspecified on failure, so it is set back to -1, the value callers test for.
    if (::posix_spawnp(&child.pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) child.pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    // The parent has to close its copy of the write end: while it stays open, a read on out[0]
    // never reports end of file and the read loops below would hang.
    if (capture) {
        ::close(out[1]);
        child.out = out[0];
    }
    return child;
}

// Polls every 20 ms and returns the exit code, or -1 when a signal ended the process or time ran
// out. On a timeout the process is killed and reaped, so no zombie stays behind, and -1 can never
// pass for a clean exit of 0.
int waitFor(pid_t pid, double seconds) {
    const auto deadline = Clock::now() + std::chrono::duration<double>(seconds);
    for (;;) {
        int status = 0;
        if (::waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        if (Clock::now() >= deadline) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

// A virtual display of the test's own, so no desktop or xvfb-run is needed around the test.
class VirtualDisplay {
public:
    // Xvfb picks a free display number itself and writes it to the descriptor given by -displayfd,
    // which avoids clashes with displays already in use. If any step fails the name stays empty,
    // and the tests assert on that.
    VirtualDisplay() {
        int fds[2];
        if (::pipe(fds) != 0) return;
        const std::string fd = std::to_string(fds[1]);
        // The write end is inherited because pipe() does not mark it close-on-exec, so its number
        // means the same thing in the server. The parent then closes its own copy, which lets the
        // read below see end of file if the server dies early.
        Child server = spawn({"Xvfb", "-displayfd", fd, "-screen", "0", "1280x800x24", "-nolisten", "tcp"},
                             {}, false, fds[1]);
        ::close(fds[1]);
        m_pid = server.pid;
        if (m_pid < 0) {
            ::close(fds[0]);
            return;
        }
        std::string number;
        pollfd p{fds[0], POLLIN, 0};
        const auto deadline = Clock::now() + std::chrono::seconds(20);
        // The number may arrive in pieces, so reading goes on until the newline. Polling in steps
        // of 200 ms lets the 20 s deadline be checked even when nothing arrives.
        while (Clock::now() < deadline && number.find('\n') == std::string::npos) {
            if (::poll(&p, 1, 200) <= 0) continue;
            char c[16];
            ssize_t n = ::read(fds[0], c, sizeof c);
            if (n <= 0) break;
            number.append(c, static_cast<size_t>(n));
        }
        ::close(fds[0]);
        // For example, "99\n" becomes ":99". Without the newline the number could be cut short, so
        // the name is left empty.
        if (number.find('\n') != std::string::npos) m_name = ":" + number.substr(0, number.find('\n'));
    }
    ~VirtualDisplay() { stop(); }
    // May be called more than once: the pid is reset, so the destructor does nothing after an
    // explicit stop. It returns after the server has gone, by SIGKILL if SIGTERM has not worked
    // within 10 s.
    void stop() {
        if (m_pid > 0) {
            ::kill(m_pid, SIGTERM);
            waitFor(m_pid, 10);
        }
        m_pid = -1;
    }
    const std::string& name() const { return m_name; }

private:
    pid_t m_pid = -1;
    std::string m_name;
};

// Lets the shell look the program up; its exit status is 0 when the name is found.
bool onPath(const char* program) {
    const std::string command = std::string("command -v ") + program + " >/dev/null 2>&1";
    return std::system(command.c_str()) == 0;
}

// Runs a tool on the given display and returns everything it printed, errors included. Reading to
// end of file before waiting keeps the tool from blocking on a full pipe. The exit code is
// dropped, so callers judge by the text or by what the host logs afterwards.
std::string run(const std::string& display, const std::vector<std::string>& args) {
    // Bounded, so a tool that waits for ever cannot stall the test.
    std::vector<std::string> full{"timeout", "20"};
    full.insert(full.end(), args.begin(), args.end());
    Child c = spawn(full, {"DISPLAY=" + display}, true);
    std::string out;
    char buffer[512];
    for (ssize_t n; c.out >= 0 && (n = ::read(c.out, buffer, sizeof buffer)) > 0;)
        out.append(buffer, static_cast<size_t>(n));
    if (c.out >= 0) ::close(c.out);
    if (c.pid > 0) waitFor(c.pid, 20);
    return out;
}

class HostWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A skip in SetUp returns at once and GoogleTest then leaves out the test body, so a
        // machine without these tools reports skipped tests, not failed ones.
        for (const char* program : {"Xvfb", "xdotool", "timeout"}) {
            if (!onPath(program)) GTEST_SKIP() << program << " is not installed (scripts/install-deps)";
        }
        // The stream is a temporary, so the file is flushed and closed at the end of the
        // statement, before any host is started.
        std::ofstream(m_dir.file("settings.json"))
            << R"({"lobby_root": "https://lobby.test/",)"
            << R"( "signing_secret": "Qh7secret0signing1key2for3tests4",)"
            << R"( "texture_key": "00112233445566778899aabbccddeeff"})";
        std::filesystem::create_directories(m_dir.file("res/scripts"));
        std::ofstream(m_dir.file("res/scripts/main.lua")) << testing_support::buttonStartupScript();
    }
    // The value of --seconds must stay last: two tests overwrite the final element before they
    // append their own options.
    std::vector<std::string> hostArgs() const {
        return {
            QH_HOST_PROGRAM, "--writable",      m_dir.path() + "/", "--config", m_dir.file("settings.json"),
            "--res",         m_dir.file("res"), "--seconds",        "60"};
    }

    // GoogleTest builds a new fixture for each test, so settings, scripts and screenshots are not
    // shared between them.
    testing_support::TempDir m_dir;
};

TEST_F(HostWindowTest, MouseAndEscapeReachTheGameAndClosingTheWindowExitsCleanly) {
    VirtualDisplay display;
    ASSERT_FALSE(display.name().empty()) << "Xvfb did not start";

    std::vector<std::string> args = hostArgs();
    args.insert(args.end(), {"--window", "--screenshot", m_dir.file("last.png")});
    // detect_leaks=0 turns off the leak report in a build with AddressSanitizer, which could
    // otherwise change the exit code checked below. The host's own count of engine objects is
    // checked instead.
    Child host = spawn(args, {"DISPLAY=" + display.name(), "ASAN_OPTIONS=detect_leaks=0"}, true);
    ASSERT_GT(host.pid, 0);
    ::fcntl(host.out, F_SETFL, O_NONBLOCK);
    std::string output;
    // Searches all output since the start, not just what is new, so a text that has already
    // arrived succeeds at once. It gives up at the deadline or at end of file.
    auto readFor = [&](const std::string& want, double seconds) {
        const auto deadline = Clock::now() + std::chrono::duration<double>(seconds);
        while (output.find(want) == std::string::npos && Clock::now() < deadline) {
            pollfd p{host.out, POLLIN, 0};
            if (::poll(&p, 1, 100) <= 0) continue;
            char buffer[4096];
            ssize_t n = ::read(host.out, buffer, sizeof buffer);
            if (n > 0) output.append(buffer, static_cast<size_t>(n));
            if (n == 0) break;
        }
        return output.find(want) != std::string::npos;
    };
    ASSERT_TRUE(readFor("button ready", 30)) << output;
    ASSERT_TRUE(readFor("host: window open", 10)) << output;

    const std::string found =
        run(display.name(), {"xdotool", "search", "--sync", "--onlyvisible", "--class", "quillhaven_host"});
    // xdotool prints one decimal id per line and strtoul stops at the first newline. Empty output
    // or an error message that starts with a letter gives 0, which the assertion rejects.
    const unsigned long window = std::strtoul(found.c_str(), nullptr, 10);
    ASSERT_NE(window, 0u) << found;
    const std::string id = std::to_string(window);
    // The window is 960x640 at the screen's corner; the button's centre is at (480, 320) either way up.
    // The window may be shown a little before the host reads its first events: a click that
    // came too early is sent again.
    bool clicked = false;
    // At most five clicks with 3 s of waiting each; the loop stops at the first one the button
    // reports.
    for (int attempt = 0; attempt < 5 && !clicked; ++attempt) {
        run(display.name(), {"xdotool", "mousemove", "--window", id, "480", "320", "click", "1"});
        clicked = readFor("button touch-up inside", 3);
    }
    EXPECT_TRUE(clicked) << output;
    EXPECT_NE(output.find("button touch down"), std::string::npos) << output;
    // A click beside the button reaches nothing.
    const size_t ups = output.find("button touch-up inside");
    // run() returns after each tool has ended, so the click is sent before the key. The back key's
    // log line then marks the point by which a stray button event should have shown, without a
    // fixed sleep.
    run(display.name(), {"xdotool", "mousemove", "--window", id, "50", "50", "click", "1"});
    run(display.name(), {"xdotool", "key", "--window", id, "Escape"});
    EXPECT_TRUE(readFor("back key reached the layer", 10)) << output;
    // Starting one past the first touch-up finds a second one, if there is any.
    EXPECT_EQ(output.find("button touch-up inside", ups + 1), std::string::npos) << output;

    ASSERT_TRUE(sendWindowManagerClose(display.name(), window));
    EXPECT_TRUE(readFor("engine objects left", 20)) << output;
    // The script is not expected to print this byte, so the call just collects output until end of
    // file or for one second. Its result is ignored on purpose.
    readFor("\x04", 1);  // what is left of the output
    ::close(host.out);
    EXPECT_EQ(waitFor(host.pid, 20), 0) << output;
    EXPECT_NE(output.find("host: window closed"), std::string::npos) << output;
    // The leading "; " matters: without it, "10 engine objects left" would match as well.
    EXPECT_NE(output.find("; 0 engine objects left"), std::string::npos) << output;

    eng::Image shot;
    ASSERT_TRUE(shot.initWithImageFile(m_dir.file("last.png"))) << output;
    EXPECT_EQ(shot.getWidth(), 960);
    EXPECT_EQ(shot.getHeight(), 640);
}

TEST_F(HostWindowTest, ADisplayThatGoesAwayLeavesTheHostRunningHeadless) {
    VirtualDisplay display;
    ASSERT_FALSE(display.name().empty()) << "Xvfb did not start";
    std::vector<std::string> args = hostArgs();
    // Replaces the 60 of --seconds while it is still the last argument, so this must come before
    // the insert below.
    args[args.size() - 1] = "6";
    args.insert(args.end(), {"--window", "--screenshot", m_dir.file("after.png")});
    Child host = spawn(args, {"DISPLAY=" + display.name(), "ASAN_OPTIONS=detect_leaks=0"}, true);
    ASSERT_GT(host.pid, 0);
    std::string output;
    char buffer[4096];
    // Blocking reads are enough here: the loop ends when the script is ready or when the host
    // closes its output. The display must not be stopped earlier, or the host might never have
    // used it.
    for (ssize_t n; output.find("button ready") == std::string::npos &&
                    (n = ::read(host.out, buffer, sizeof buffer)) > 0;)
        output.append(buffer, static_cast<size_t>(n));
    display.stop();
    // Drains the pipe to its end, so the host cannot block on a full pipe and the checks below see
    // its complete log.
    for (ssize_t n; (n = ::read(host.out, buffer, sizeof buffer)) > 0;)
        output.append(buffer, static_cast<size_t>(n));
    ::close(host.out);
    EXPECT_EQ(waitFor(host.pid, 60), 0) << output;
    EXPECT_NE(output.find("host: the display went away, running without a window"), std::string::npos)
        << output;
    EXPECT_NE(output.find("; 0 engine objects left"), std::string::npos) << output;
    eng::Image shot;
    // The screenshot must still load although the display has gone by the time the host ends.
    EXPECT_TRUE(shot.initWithImageFile(m_dir.file("after.png"))) << output;
}

TEST_F(HostWindowTest, WithoutADisplayTheWindowIsOneLineAndTheHostRunsHeadless) {
    std::vector<std::string> args = hostArgs();
    args[args.size() - 1] = "0.5";
    args.insert(args.end(), {"--window", "--screenshot", m_dir.file("headless.png")});
    // No DISPLAY is passed, and spawn() strips an inherited one, so the host finds none on any
    // machine.
    Child host = spawn(args, {"ASAN_OPTIONS=detect_leaks=0"}, true);
    ASSERT_GT(host.pid, 0);
    std::string output;
    char buffer[4096];
    for (ssize_t n; (n = ::read(host.out, buffer, sizeof buffer)) > 0;)
        output.append(buffer, static_cast<size_t>(n));
    ::close(host.out);
    EXPECT_EQ(waitFor(host.pid, 60), 0) << output;
    EXPECT_NE(output.find("host: no display (DISPLAY is not set), running without a window"),
              std::string::npos)
        << output;
    eng::Image shot;
    ASSERT_TRUE(shot.initWithImageFile(m_dir.file("headless.png"))) << output;
    // The picture is as wide as the one taken with a window, so the size does not depend on a
    // display.
    EXPECT_EQ(shot.getWidth(), 960);
}

}  // namespace
