#pragma once
// Serves a fixed port by relaying every connection, byte for byte, to the port the loopback server
// chose for itself (it binds only free ports of its own choosing). Both ends are 127.0.0.1, and TLS
// passes through untouched.
#include <atomic>
#include <memory>
#include <thread>

namespace demo {

class PortRelay {
public:
    PortRelay() = default;
    ~PortRelay();
    PortRelay(const PortRelay&) = delete;
    PortRelay& operator=(const PortRelay&) = delete;

    // Listens on 127.0.0.1:port; false (with a line on stderr) when the port cannot be had.
    bool start(int port, int targetPort);
    void stop();

private:
    void acceptLoop();
    static void relay(int client, int targetPort, std::shared_ptr<const std::atomic<bool>> stopping);

    int m_listen = -1;
    int m_target = 0;
    // Shared with the connection threads, which may outlive the relay by a poll interval.
    std::shared_ptr<std::atomic<bool>> m_stopping = std::make_shared<std::atomic<bool>>(false);
    std::thread m_acceptor;
};

}  // namespace demo
