/*
 * Each poll() first drains what standard input holds into m_pending, then cuts whole lines from
 * it, so a command may arrive in pieces over several calls.
 */
#include "StdinCommands.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

namespace {

std::string trimmed(const std::string& text) {
    const char* blanks = " \t\r";
    std::size_t first = text.find_first_not_of(blanks);
    if (first == std::string::npos) return std::string();
    std::size_t last = text.find_last_not_of(blanks);
    return text.substr(first, last - first + 1);
}

}  // namespace

std::vector<std::string> StdinCommands::poll() {
    std::vector<std::string> lines;
    while (!m_closed) {
        pollfd fd{STDIN_FILENO, POLLIN, 0};
        // A timeout of 0 returns at once, so the frame loop is never held up.
        int ready = ::poll(&fd, 1, 0);
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) break;
        // POLLHUP still leads to a read, since a closed pipe can hold unread bytes; read()
        // returning 0 marks the end.
        if ((fd.revents & (POLLIN | POLLHUP)) == 0) {
            m_closed = true;  // POLLERR or POLLNVAL: nothing will come
            break;
        }
        char buffer[256];
        ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            m_closed = true;
            break;
        }
        m_pending.append(buffer, static_cast<std::size_t>(n));
    }
    // After "tap 1 2\nqu" this yields "tap 1 2" and keeps "qu" for later.
    for (std::size_t end = m_pending.find('\n'); end != std::string::npos; end = m_pending.find('\n')) {
        std::string line = trimmed(m_pending.substr(0, end));
        m_pending.erase(0, end + 1);
        if (!line.empty()) lines.push_back(line);
    }
    // At the end of input, a last line without a newline still counts.
    if (m_closed) {
        std::string last = trimmed(m_pending);
        m_pending.clear();
        if (!last.empty()) lines.push_back(last);
    }
    return lines;
}
