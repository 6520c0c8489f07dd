// The HTTP request layer's cost against the loopback HTTPS server:
// - BM_CurlFloor: the floor, a bare libcurl loop reusing one easy handle with the test CA, 200 GETs of
//   a 1 KB answer back to back;
// - BM_SequentialGets: 200 GETs through ZQHTTPRequest (start, per-frame polls, requestFinished), each
//   next to one GET of the floor's kind, so both see the same machine load; goal: median per request
//   <= 3x the floor's median;
// - BM_HundredInOneFrame: 100 requests started in one frame all complete, and the process's thread
//   count and heap come back to where they were.
// Each benchmark runs once and reports its figures as counters (times in microseconds).
#include <benchmark/benchmark.h>
#include <curl/curl.h>
#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "LoopbackServer.h"
#include "base/InFlight.h"
#include "base/MainThread.h"
#include "base/Ref.h"
#include "base/ReleasePool.h"
#include "network/HttpSettings.h"
#include "network/ZQHTTPRequest.h"
#include "scene/Director.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kSequential = 200;
constexpr int kBurst = 100;
constexpr float kFrame = 1.0f / 60.0f;

// A lobby-like answer of about 1 KB.
std::string answer() {
    std::string body = "{\"status\":\"ok\",\"result\":{\"coins\":123456789,\"level\":17,\"games\":[";
    for (int i = 0; body.size() < 1000; ++i) {
        if (i) body += ',';
        body += "{\"gameId\":" + std::to_string(i) + ",\"name\":\"machine" + std::to_string(i) + "\"}";
    }
    return body + "]}}";
}

struct Env {
    Env() : server(testnet::Scheme::Https), body(answer()) {
        server.on("GET", "/answer",
                  [this](const testnet::Request&) { return testnet::Response::json(body); });
        eng::markMainThread();
        HttpSettings::setCaBundlePath(testnet::caFile());
    }
    testnet::LoopbackServer server;
    std::string body;
};

Env& env() {
    static Env* e = new Env();
    return *e;
}

double micros(Clock::duration d) {
    return std::chrono::duration<double, std::micro>(d).count();
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

double percentile(std::vector<double> v, double p) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size())))];
}

long statusField(const char* name) {
    std::ifstream in("/proc/self/status");
    std::string line;
    const std::string prefix = std::string(name) + ":";
    while (std::getline(in, line)) {
        if (line.rfind(prefix, 0) == 0) return std::stol(line.substr(prefix.size()));
    }
    return -1;
}
long threadCount() {
    return statusField("Threads");
}
long rssKb() {
    return statusField("VmRSS");
}
long heapKb() {
    return static_cast<long>(mallinfo2().uordblks / 1024);
}

// Open sockets of the process, both ends of every loopback connection included (the server runs here).
long openSockets() {
    long n = 0;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd", ec)) {
        std::error_code linkError;
        const std::string target = std::filesystem::read_symlink(entry.path(), linkError).string();
        if (target.rfind("socket:", 0) == 0) ++n;
    }
    return n;
}

size_t collect(char* data, size_t size, size_t count, void* user) {
    static_cast<std::string*>(user)->append(data, size * count);
    return size * count;
}

struct Waiter final : ZQHTTPRequestDelegate {
    void requestFinished(ZQHTTPRequest* r) override {
        ++finished;
        if (r->getResponseStatusCode() != 200 || r->getResponseString() != *expected) ++bad;
    }
    void requestFailed(ZQHTTPRequest*) override { ++failed; }
    int finished = 0;
    int failed = 0;
    int bad = 0;
    const std::string* expected = nullptr;
};

CURL* floorHandle(const std::string& url, std::string* body) {
    CURL* h = curl_easy_init();
    curl_easy_setopt(h, CURLOPT_URL, url.c_str());
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(h, CURLOPT_CAINFO, testnet::caFile());
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, collect);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, body);
    return h;
}

double g_tightFloorMedianUs = 0;

// The floor on its own: 200 GETs back to back on one reused handle.
void BM_CurlFloor(benchmark::State& state) {
    Env& e = env();
    for (auto _ : state) {
        std::string body;
        CURL* h = floorHandle(e.server.url("/answer"), &body);
        std::vector<double> times;
        int bad = 0;
        for (int i = 0; i < kSequential; ++i) {
            body.clear();
            const auto t0 = Clock::now();
            const CURLcode rc = curl_easy_perform(h);
            times.push_back(micros(Clock::now() - t0));
            if (rc != CURLE_OK || body != e.body) ++bad;
        }
        curl_easy_cleanup(h);
        g_tightFloorMedianUs = median(times);
        state.counters["median_us"] = g_tightFloorMedianUs;
        state.counters["p90_us"] = percentile(times, 0.9);
        state.counters["bad"] = bad;
    }
}

// The floor and the request layer take turns, one GET each, so both see the same machine load.
void BM_SequentialGets(benchmark::State& state) {
    Env& e = env();
    eng::Director* director = eng::Director::getInstance();
    const std::string url = e.server.url("/answer");
    for (auto _ : state) {
        // The floor: a bare libcurl handle, reused, with the same CA bundle.
        std::string floorBody;
        CURL* floor = floorHandle(url, &floorBody);
        int floorBad = 0;

        Waiter waiter;
        waiter.expected = &e.body;
        std::vector<double> floorTimes;
        std::vector<double> times;
        std::vector<double> frames;
        for (int i = 0; i < kSequential; ++i) {
            floorBody.clear();
            auto t0 = Clock::now();
            const CURLcode rc = curl_easy_perform(floor);
            floorTimes.push_back(micros(Clock::now() - t0));
            if (rc != CURLE_OK || floorBody != e.body) ++floorBad;

            const int before = waiter.finished + waiter.failed;
            t0 = Clock::now();
            ZQHTTPRequest::createWithUrl(&waiter, url.c_str(), ZQHTTPRequest::kMethodGet)->start();
            int polls = 0;
            while (waiter.finished + waiter.failed == before) {
                director->mainLoop(kFrame);  // the poll runs once per frame
                ++polls;
            }
            times.push_back(micros(Clock::now() - t0));
            frames.push_back(polls);
        }
        curl_easy_cleanup(floor);
        // Let the last worker hand over its end.
        while (eng::inFlightCount() > 0) std::this_thread::yield();
        director->mainLoop(kFrame);

        const double floorMedian = median(floorTimes);
        const double med = median(times);
        state.counters["floor_median_us"] = floorMedian;
        state.counters["floor_p90_us"] = percentile(floorTimes, 0.9);
        state.counters["median_us"] = med;
        state.counters["p90_us"] = percentile(times, 0.9);
        state.counters["x_floor"] = floorMedian > 0 ? med / floorMedian : 0;
        state.counters["x_tight_floor"] = g_tightFloorMedianUs > 0 ? med / g_tightFloorMedianUs : 0;
        state.counters["frames_median"] = median(frames);
        state.counters["failed"] = waiter.failed;
        state.counters["bad"] = waiter.bad + floorBad;
        std::printf(
            "ZQHTTPRequest median %.1f us per request, floor %.1f us taking turns: %.2fx, floor %.1f us "
            "back to back: %.2fx (goal <= 3x)\n",
            med, floorMedian, floorMedian > 0 ? med / floorMedian : 0.0, g_tightFloorMedianUs,
            g_tightFloorMedianUs > 0 ? med / g_tightFloorMedianUs : 0.0);
    }
}

struct BurstResult {
    int finished = 0;
    int failed = 0;
    int bad = 0;
    long peakThreads = 0;
    double wallMs = 0;
};

BurstResult burst(Env& e) {
    eng::Director* director = eng::Director::getInstance();
    const std::string url = e.server.url("/answer");
    Waiter waiter;
    waiter.expected = &e.body;
    BurstResult result;
    const auto t0 = Clock::now();
    for (int i = 0; i < kBurst; ++i) {
        ZQHTTPRequest::createWithUrl(&waiter, url.c_str(), ZQHTTPRequest::kMethodGet)->start();
    }
    const auto deadline = t0 + std::chrono::seconds(30);
    while (waiter.finished + waiter.failed < kBurst && Clock::now() < deadline) {
        result.peakThreads = std::max(result.peakThreads, threadCount());
        director->mainLoop(kFrame);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    result.wallMs = micros(Clock::now() - t0) / 1000;
    while (eng::inFlightCount() > 0 && Clock::now() < deadline) std::this_thread::yield();
    director->mainLoop(kFrame);
    result.finished = waiter.finished;
    result.failed = waiter.failed;
    result.bad = waiter.bad;
    e.server.clearRequests();  // the server's record of requests is not the client's memory
    return result;
}

// Detached workers leave shortly after their last hand-over.
long settledThreads(long target) {
    const auto deadline = Clock::now() + std::chrono::seconds(5);
    long n = threadCount();
    while (n > target && Clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        n = threadCount();
    }
    return n;
}

void BM_HundredInOneFrame(benchmark::State& state) {
    Env& e = env();
    for (auto _ : state) {
        // First bursts warm what a burst leaves behind for good: connections kept in the shared cache,
        // malloc's per-thread arenas, the C library's cache of thread stacks.
        burst(e);
        settledThreads(0);
        burst(e);
        const long threadsBefore = settledThreads(0);
        const long rssBefore = rssKb();
        const long heapBefore = heapKb();
        const long socketsBefore = openSockets();
        const std::int64_t liveBefore = eng::Ref::liveCount();

        const BurstResult r = burst(e);

        const long threadsAfter = settledThreads(threadsBefore);
        const long rssAfter = rssKb();
        const long heapAfter = heapKb();
        const long socketsAfter = openSockets();
        state.counters["completed"] = r.finished;
        state.counters["failed"] = r.failed;
        state.counters["lost"] = kBurst - r.finished - r.failed;
        state.counters["bad"] = r.bad;
        state.counters["wall_ms"] = r.wallMs;
        state.counters["threads_before"] = static_cast<double>(threadsBefore);
        state.counters["threads_peak"] = static_cast<double>(r.peakThreads);
        state.counters["threads_after"] = static_cast<double>(threadsAfter);
        state.counters["heap_kb_before"] = static_cast<double>(heapBefore);
        state.counters["heap_kb_after"] = static_cast<double>(heapAfter);
        state.counters["rss_kb_before"] = static_cast<double>(rssBefore);
        state.counters["rss_kb_after"] = static_cast<double>(rssAfter);
        state.counters["sockets_before"] = static_cast<double>(socketsBefore);
        state.counters["sockets_after"] = static_cast<double>(socketsAfter);
        state.counters["live_objects_delta"] = static_cast<double>(eng::Ref::liveCount() - liveBefore);
        std::printf(
            "100 in one frame: %d completed, %d failed, %d lost in %.0f ms; threads %ld -> peak %ld -> %ld; "
            "heap %ld KB -> %ld KB; RSS %ld KB -> %ld KB; open sockets %ld -> %ld\n",
            r.finished, r.failed, kBurst - r.finished - r.failed, r.wallMs, threadsBefore, r.peakThreads,
            threadsAfter, heapBefore, heapAfter, rssBefore, rssAfter, socketsBefore, socketsAfter);
    }
}

BENCHMARK(BM_CurlFloor)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SequentialGets)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HundredInOneFrame)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
