#pragma once
// A program of the project's own (the demo lobby server) started as a process for a test, stopped
// by its id when the test ends; its standard output is read line by line.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace testing_support {

class DemoProcess {
public:
    // `program` with `args`, its standard error into `stderrPath`; the environment is this process's
    // without its QH_ variables, plus `env` ("NAME=value").
    DemoProcess(const char* program, const std::string& stderrPath, std::vector<std::string> env,
                std::vector<std::string> args = {}) {
        int out[2];
        if (::pipe(out) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        posix_spawn_file_actions_addopen(&actions, 2, stderrPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        for (char** e = environ; *e; ++e) {
            if (std::strncmp(*e, "QH_", 3) != 0) env.emplace_back(*e);
        }
        std::vector<char*> envp;
        for (std::string& e : env) envp.push_back(&e[0]);
        envp.push_back(nullptr);
        std::string name = program;
        std::vector<char*> argv{&name[0]};
        for (std::string& a : args) argv.push_back(&a[0]);
        argv.push_back(nullptr);
        if (posix_spawn(&m_pid, program, &actions, nullptr, argv.data(), envp.data()) != 0) m_pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        ::close(out[1]);
        m_out = out[0];
    }
    ~DemoProcess() {
        if (m_pid > 0) {
            ::kill(m_pid, SIGTERM);
            int status = 0;
            for (int i = 0; i < 500 && ::waitpid(m_pid, &status, WNOHANG) == 0; ++i) {
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
            if (::waitpid(m_pid, &status, WNOHANG) == 0) {
                ::kill(m_pid, SIGKILL);
                ::waitpid(m_pid, &status, 0);
            }
        }
        if (m_out >= 0) ::close(m_out);
    }

    // The next line of its standard output, within the bound.
    std::string readLine(std::chrono::milliseconds bound) {
        const auto deadline = std::chrono::steady_clock::now() + bound;
        while (m_buffer.find('\n') == std::string::npos) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0 || m_out < 0) return std::string();
            pollfd p{m_out, POLLIN, 0};
            if (::poll(&p, 1, static_cast<int>(left.count())) <= 0) continue;
            char chunk[256];
            const ssize_t n = ::read(m_out, chunk, sizeof chunk);
            if (n <= 0) return std::string();
            m_buffer.append(chunk, static_cast<size_t>(n));
        }
        const size_t end = m_buffer.find('\n');
        std::string line = m_buffer.substr(0, end);
        m_buffer.erase(0, end + 1);
        return line;
    }

    // The demo lobby server's root address from its first line ("demo lobby server listening on
    // <root>"), within the bound; empty when that line does not come.
    std::string listeningRoot(std::chrono::milliseconds bound) {
        const std::string line = readLine(bound);
        const std::string prefix = "demo lobby server listening on ";
        return line.compare(0, prefix.size(), prefix) == 0 ? line.substr(prefix.size()) : std::string();
    }

    bool started() const { return m_pid > 0; }
    // Sends it `signal`; false when it is not running.
    bool signal(int signal) const { return m_pid > 0 && ::kill(m_pid, signal) == 0; }

    // Its resident memory in KB, -1 when it cannot be read.
    long residentKb() const {
        std::ifstream in("/proc/" + std::to_string(m_pid) + "/status");
        std::string line;
        while (std::getline(in, line)) {
            if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
        }
        return -1;
    }

private:
    pid_t m_pid = -1;
    int m_out = -1;
    std::string m_buffer;
};

}  // namespace testing_support
