#pragma once
// Shared pieces of the network tests: a delegate that records what reaches it, and a fixture with the
// harness, a loopback server and the test CA as the CA bundle.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "Harness.h"
#include "LoopbackServer.h"
#include "base/MainThread.h"
#include "network/HttpSettings.h"
#include "network/ZQHTTPRequest.h"

namespace nettest {

using namespace std::chrono_literals;

struct RecordingDelegate final : ZQHTTPRequestDelegate {
    struct Progress {
        long received;
        long expected;
        bool onMainThread;
        int frame;
    };

    void requestFinished(ZQHTTPRequest* request) override {
        events.push_back("finished");
        onMainThread = onMainThread && eng::isMainThread();
        status = request->getResponseStatusCode();
        body = request->getResponseString();
        if (onFinished) onFinished(request);
    }
    void requestFailed(ZQHTTPRequest* request) override {
        events.push_back("failed");
        onMainThread = onMainThread && eng::isMainThread();
        errorCode = request->getErrorCode();
    }
    void requestProgress(ZQHTTPRequest*, long received, long expected) override {
        progress.push_back({received, expected, eng::isMainThread(), frame ? *frame : 0});
    }

    std::vector<std::string> events;
    bool onMainThread = true;
    long status = -1;
    std::string body;
    int errorCode = 0;
    std::vector<Progress> progress;
    const int* frame = nullptr;  // the test's frame counter, when progress timing matters
    std::function<void(ZQHTTPRequest*)> onFinished;
};

class NetFixture : public ::testing::Test {
protected:
    NetFixture() { HttpSettings::setCaBundlePath(testnet::caFile()); }
    ~NetFixture() override { HttpSettings::setCaBundlePath(""); }

    // Waits for every worker, then one frame; fails the test when the bound passes.
    void settle(double seconds = 10.0) { ASSERT_TRUE(h.settle(seconds)) << "a transfer did not end in time"; }

    testing_support::Harness h;
    testnet::LoopbackServer server;
};

// The answer-body limit for one test, and the default again afterwards.
struct AnswerLimit {
    explicit AnswerLimit(long long bytes) { HttpSettings::setMaxAnswerBytes(bytes); }
    ~AnswerLimit() { HttpSettings::setMaxAnswerBytes(0); }
    AnswerLimit(const AnswerLimit&) = delete;
    AnswerLimit& operator=(const AnswerLimit&) = delete;
};

// Answers around a body limit of `limit` bytes, each on a path of its own: at the limit and one byte
// past it, with and without a length; past it only once decoded (gzip, a few hundred bytes on the
// wire); and without end.
struct LimitCase {
    const char* name;
    std::string path;
    bool fits;
};
inline std::vector<LimitCase> serveAroundTheLimit(testnet::LoopbackServer& server, size_t limit) {
    const std::vector<LimitCase> cases = {
        {"at the limit, with a length", "/at", true},
        {"at the limit, chunked", "/at-chunked", true},
        {"a byte past the limit, with a length", "/over", false},
        {"a byte past the limit, chunked", "/over-chunked", false},
        {"past the limit once decoded", "/over-gzip", false},
        {"without end", "/endless", false},
    };
    const std::string at(limit, 'a');
    const std::string over(limit + 1, 'o');
    auto body = [](std::string bytes) {
        return [bytes](const testnet::Request&) { return testnet::Response::text(bytes); };
    };
    server.on("GET", "/at", body(at));
    server.on("GET", "/at-chunked", body(at));
    server.on("GET", "/over", body(over));
    server.on("GET", "/over-chunked", body(over));
    server.on("GET", "/over-gzip", body(over));
    server.on("GET", "/endless", body(std::string()));
    testnet::Mode chunked;
    chunked.withoutLength = true;
    server.setMode("/at-chunked", chunked);
    server.setMode("/over-chunked", chunked);
    testnet::Mode gzip;
    gzip.encoding = testnet::Encoding::Gzip;
    server.setMode("/over-gzip", gzip);
    testnet::Mode endless;
    endless.endless = true;
    server.setMode("/endless", endless);
    return cases;
}

// Seconds since `t0`.
inline double since(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// A port nothing listens on: a server's, after it stopped.
inline int closedPort() {
    testnet::LoopbackServer gone;
    const int port = gone.port();
    gone.stop();
    return port;
}

}  // namespace nettest
