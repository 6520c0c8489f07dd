/*
 * Accepts connections on one loopback port and copies bytes both ways to another port, without
 * looking at them. start() binds and listens before it launches the accept thread, which gives
 * each client a detached thread with a target connection of its own. The stop flag ends them: both
 * loops wait at most 200 ms in poll before they look at it again, and the flag is never cleared.
 */
#include "PortRelay.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace demo {

namespace {

sockaddr_in loopback(int port) {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<uint16_t>(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return a;
}

// Copies what is readable on `from` to `to`; false when `from` is done or either side failed.
bool pump(int from, int to) {
    char buffer[65536];
    // Zero is the peer's orderly end; relay() then closes both sockets, so one side's end finishes
    // both directions.
    const ssize_t n = ::recv(from, buffer, sizeof buffer, 0);
    if (n <= 0) return false;
    ssize_t sent = 0;
    while (sent < n) {
        // send may take only part of the bytes, hence the loop; MSG_NOSIGNAL turns a vanished peer
        // into an error instead of a process-killing SIGPIPE.
        const ssize_t w = ::send(to, buffer + sent, static_cast<size_t>(n - sent), MSG_NOSIGNAL);
        if (w <= 0) return false;
        sent += w;
    }
    return true;
}

}  // namespace

PortRelay::~PortRelay() {
    stop();
}

bool PortRelay::start(int port, int targetPort) {
    m_target = targetPort;
    m_listen = ::socket(AF_INET, SOCK_STREAM, 0);
    if (m_listen < 0) return false;
    const int yes = 1;
    ::setsockopt(m_listen, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in a = loopback(port);
    if (::bind(m_listen, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(m_listen, 64) != 0) {
        std::fprintf(stderr, "demo: cannot listen on 127.0.0.1:%d: %s\n", port, std::strerror(errno));
        ::close(m_listen);
        m_listen = -1;
        return false;
    }
    m_acceptor = std::thread([this] { acceptLoop(); });
    return true;
}

void PortRelay::stop() {
    // The exchange lets the destructor follow an explicit stop() harmlessly.
    if (m_stopping->exchange(true)) return;
    if (m_listen >= 0) ::shutdown(m_listen, SHUT_RDWR);
    // Joining before the close keeps the accept thread from using a descriptor number already
    // released.
    if (m_acceptor.joinable()) m_acceptor.join();
    if (m_listen >= 0) ::close(m_listen);
    m_listen = -1;
}

void PortRelay::acceptLoop() {
    while (!m_stopping->load()) {
        pollfd p{m_listen, POLLIN, 0};
        if (::poll(&p, 1, 200) <= 0) continue;
        const int client = ::accept(m_listen, nullptr, nullptr);
        if (client < 0) continue;
        // Connections end with their peers (or within a poll interval of a stop).
        std::thread(relay, client, m_target, std::shared_ptr<const std::atomic<bool>>(m_stopping)).detach();
    }
}

void PortRelay::relay(int client, int targetPort, std::shared_ptr<const std::atomic<bool>> stopping) {
    const int server = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a = loopback(targetPort);
    if (server < 0 || ::connect(server, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
        if (server >= 0) ::close(server);
        ::close(client);
        return;
    }
    pollfd fds[2] = {{client, POLLIN, 0}, {server, POLLIN, 0}};
    while (!stopping->load()) {
        if (::poll(fds, 2, 200) < 0) break;
        // Hangups and errors also go to pump(), so bytes still queued are passed on before recv
        // reports the end.
        if ((fds[0].revents & (POLLIN | POLLHUP | POLLERR)) && !pump(client, server)) break;
        if ((fds[1].revents & (POLLIN | POLLHUP | POLLERR)) && !pump(server, client)) break;
    }
    ::close(server);
    ::close(client);
}

}  // namespace demo
