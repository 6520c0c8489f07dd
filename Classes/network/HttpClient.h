#pragma once
// The game's second HTTP path (name change, avatar pictures, avatar upload): one client with one worker
// thread that performs queued request records one at a time, strictly in the order sent, and hands each
// response to the main thread, at most one per frame, through the engine's main-thread queue.
//
// The request queue and the response queue each have their own lock, never held together. The worker
// waits on a condition variable for work and never changes a reference count: the reference send()
// takes passes to the response, which is made and released on the main thread.
#include <curl/curl.h>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "base/InFlight.h"
#include "network/HttpRequest.h"
#include "network/HttpResponse.h"

namespace eng {
class Scheduler;
}

class HttpClient {
public:
    static constexpr long kConnectTimeoutSeconds = 30;
    static constexpr long kReadTimeoutSeconds = 60;
    static constexpr long kUploadTimeoutSeconds = 600;

    // The single client, made on first use and never destroyed.
    static HttpClient* getInstance();

    // Queues the record (retained until its response has been handed over). Main thread. An answer
    // body longer than HttpSettings::maxAnswerBytes() (read here) makes the response a failure with
    // an empty body.
    void send(HttpRequest* request);

    // What a transfer of this kind is allowed: the whole-transfer and connect time-outs in seconds and
    // whether redirects are followed. A GET's own time-out (> 0) replaces the read time-out.
    struct TransferLimits {
        long timeoutSeconds = kReadTimeoutSeconds;
        long connectTimeoutSeconds = kConnectTimeoutSeconds;
        bool followRedirects = false;
    };
    static TransferLimits limitsFor(HttpRequest::Type type, int requestTimeoutSeconds);

    // The app's exit: the transfer under way ends at its next progress report and the requests still
    // queued are not sent; each comes back to its caller as a failure (so a caller that keeps itself
    // alive for its answer lets go), and the wait for that lasts at most `timeoutMs`. Afterwards the
    // client takes requests again. Main thread; it runs the hand-overs workers queued meanwhile.
    // Answers how many requests were still out when the wait ran out.
    int cancelAllForExit(long timeoutMs);
    static constexpr const char* kCancelledForExit = "cancelled: the app is closing";

    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

private:
    HttpClient() = default;
    ~HttpClient() = delete;

    // What the worker needs of a record, copied on the main thread when it is sent.
    struct Job {
        HttpRequest* request = nullptr;
        HttpRequest::Type type = HttpRequest::kTypeUnknown;
        std::string url;
        std::vector<char> data;
        std::vector<std::string> headers;
        std::string uploadFieldName;
        std::string uploadFilePath;
        int timeout = -1;
        long long maxAnswerBytes = 0;  // HttpSettings::maxAnswerBytes() when sent
        eng::InFlightToken token;
    };
    struct Result {
        HttpRequest* request = nullptr;
        std::string url;
        bool succeed = false;
        std::vector<char> data;
        int status = -1;
        std::string error;
    };

    bool startWorker();
    void workerLoop();
    void perform(const Job& job, Result& out) const;
    static int onProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t);
    void queueResult(Result result);
    void dispatchOne();

    eng::Scheduler* m_scheduler = nullptr;
    bool m_workerStarted = false;
    int m_pending = 0;  // sent and not yet handed to their caller; main thread
    std::atomic<bool> m_cancelling{false};

    std::mutex m_requestMutex;
    std::condition_variable m_requestReady;
    std::deque<Job> m_requests;

    std::mutex m_responseMutex;
    std::deque<Result> m_responses;
    bool m_dispatchArmed = false;  // a dispatch step is queued on the main thread
};
