/*
 * Takes request records on the main thread, performs them one at a time on a detached worker
 * thread and brings each result back to the main thread. send() copies the record into a job,
 * workerLoop() turns the job into a result, queueResult() stores it and arms one main-thread step,
 * and dispatchOne() wraps it in a response for the caller's callback. m_pending counts a request
 * from send() to dispatchOne(), whatever its outcome, and cancelAllForExit() runs the main-thread
 * queue until that count is zero or its time is up.
 */
#include "network/HttpClient.h"

#include <chrono>
#include <cstdio>
#include <exception>
#include <memory>
#include <thread>
#include <utility>

#include "base/Log.h"
#include "base/MainThread.h"
#include "base/Scheduler.h"
#include "network/CurlSession.h"
#include "network/HttpSettings.h"
#include "network/LogRedaction.h"
#include "scene/Director.h"

namespace {

// Where a transfer's body goes, and how much of it may come.
struct BodySink {
    std::vector<char>* body = nullptr;
    size_t limit = 0;
    bool tooLong = false;
};

// libcurl's write callback: returning less than the chunk's length makes the transfer fail, so
// each refusal below returns 0. tooLong tells perform() that the limit was the reason.
size_t appendBody(char* data, size_t size, size_t count, void* user) {
    auto* sink = static_cast<BodySink*>(user);
    if (size != 0 && count > SIZE_MAX / size) return 0;
    const size_t length = size * count;
    // The body never grows past the limit, so the subtraction cannot wrap. With a limit of 10 and
    // 8 bytes held, a chunk of 2 fits and a chunk of 3 ends the transfer.
    if (length > sink->limit - sink->body->size()) {
        sink->tooLong = true;
        return 0;
    }
    try {
        sink->body->insert(sink->body->end(), data, data + length);
    } catch (...) {
        return 0;  // out of memory: a write error, not an exception through libcurl
    }
    return length;
}

bool readable(const std::string& path) {
    FILE* f = path.empty() ? nullptr : std::fopen(path.c_str(), "rb");
    if (!f) return false;
    std::fclose(f);
    return true;
}

}  // namespace

HttpClient* HttpClient::getInstance() {
    static HttpClient* client = new HttpClient();
    return client;
}

// A time-out of 10 gives a GET 10 seconds and a POST the default 60, since only a GET's own value
// is used. An upload gets 600, and a GET with 0 or -1 keeps 60.
HttpClient::TransferLimits HttpClient::limitsFor(HttpRequest::Type type, int requestTimeoutSeconds) {
    TransferLimits limits;
    switch (type) {
        case HttpRequest::kTypeGet:
            limits.followRedirects = true;
            if (requestTimeoutSeconds > 0) limits.timeoutSeconds = requestTimeoutSeconds;
            break;
        case HttpRequest::kTypeUpload:
            limits.timeoutSeconds = kUploadTimeoutSeconds;
            break;
        default:
            break;
    }
    return limits;
}

void HttpClient::send(HttpRequest* request) {
    ENG_CHECK_MAIN_THREAD();
    if (!request) return;
    request->retain();  // passes to the response
    // Counted before the worker is started, so that a failed start, which also goes through
    // dispatchOne(), takes the count down again.
    ++m_pending;
    Job job;
    job.request = request;
    job.type = request->getRequestType();
    job.url = request->getUrl();
    job.data = request->getRequestData();
    job.headers = request->getHeaders();
    job.uploadFieldName = request->getUploadFieldName();
    job.uploadFilePath = request->getUploadFilePath();
    job.timeout = request->getTimeout();
    job.maxAnswerBytes = HttpSettings::maxAnswerBytes();
    // Set before the worker exists, because the worker reads this pointer in queueResult() without
    // a lock.
    if (!m_scheduler) m_scheduler = eng::Director::getInstance()->getScheduler();
    // A failed start leaves m_workerStarted false, so the next send() tries again. The failure
    // reaches the caller through the response queue, not from inside send().
    if (!m_workerStarted && !startWorker()) {
        Result failed;
        failed.request = request;
        failed.url = job.url;
        failed.error = "cannot start the HTTP client's worker thread";
        queueResult(std::move(failed));
        return;
    }
    {
        std::lock_guard<std::mutex> lock(m_requestMutex);
        m_requests.push_back(std::move(job));
    }
    m_requestReady.notify_one();
}

bool HttpClient::startWorker() {
    try {
        std::thread([this] { workerLoop(); }).detach();
    } catch (const std::exception& e) {
        eng::log("HttpClient: cannot start the worker thread: %s", e.what());
        return false;
    }
    m_workerStarted = true;
    return true;
}

void HttpClient::workerLoop() {
    for (;;) {
        std::optional<Job> job;
        {
            std::unique_lock<std::mutex> lock(m_requestMutex);
            m_requestReady.wait(lock, [this] { return !m_requests.empty(); });
            job.emplace(std::move(m_requests.front()));
            m_requests.pop_front();
        }
        Result result;
        result.request = job->request;
        result.url = job->url;
        // Jobs still queued when the exit begins end here without touching the network, yet each
        // one produces a result, so that its reference and its count are settled.
        if (m_cancelling.load(std::memory_order_acquire)) {
            result.error = kCancelledForExit;
        } else {
            perform(*job, result);
        }
        queueResult(std::move(result));
        job.reset();  // its in-flight token goes once the response is queued
    }
}

int HttpClient::onProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    // A non-zero answer makes libcurl end the transfer with CURLE_ABORTED_BY_CALLBACK, which
    // perform() turns into the cancellation text.
    return static_cast<const HttpClient*>(user)->m_cancelling.load(std::memory_order_acquire) ? 1 : 0;
}

int HttpClient::cancelAllForExit(long timeoutMs) {
    ENG_CHECK_MAIN_THREAD();
    // This also covers a client that has never sent anything, whose m_scheduler is still null.
    if (m_pending == 0) return 0;
    m_cancelling.store(true, std::memory_order_release);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    // Each turn hands one response to its caller, as a frame would.
    while (m_pending > 0 && std::chrono::steady_clock::now() < deadline) {
        // Callers' callbacks run inside this call. With one transfer under way and two jobs
        // queued, three hand-overs bring the count to 0; a request that a callback sends meanwhile
        // adds to the same count.
        m_scheduler->runMainThreadQueue();
        if (m_pending > 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    m_cancelling.store(false, std::memory_order_release);
    if (m_pending > 0) eng::log("HttpClient: %d requests did not end in time for the exit", m_pending);
    return m_pending;
}

// Runs on the worker without a lock and touches only the job and the result. Each early return
// that sets an error leaves `succeed` false.
void HttpClient::perform(const Job& job, Result& out) const {
    if (job.type != HttpRequest::kTypeGet && job.type != HttpRequest::kTypePost &&
        job.type != HttpRequest::kTypeUpload) {
        out.succeed = true;  // a record of no known kind transfers nothing
        return;
    }
    CurlEasy handle = CurlSession::newHandle();
    if (!handle) {
        out.error = "cannot make a transfer handle";
        return;
    }
    CURL* h = handle.get();
    // Starts empty so that an error for which libcurl writes no text can fall back to
    // curl_easy_strerror() at the end.
    char errorBuffer[CURL_ERROR_SIZE] = {0};
    curl_easy_setopt(h, CURLOPT_ERRORBUFFER, errorBuffer);
    const TransferLimits limits = limitsFor(job.type, job.timeout);
    curl_easy_setopt(h, CURLOPT_TIMEOUT, limits.timeoutSeconds);
    curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT, limits.connectTimeoutSeconds);
    curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, limits.followRedirects ? 1L : 0L);
    curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, &HttpClient::onProgress);
    curl_easy_setopt(h, CURLOPT_XFERINFODATA, this);
    // libcurl ignores the progress function, and with it the cancellation, unless this is 0.
    curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
    CurlSlist headers;
    for (const std::string& line : job.headers) {
        // Appending returns the list's head, the same pointer once the list has a line. It is
        // therefore released before reset(), which would otherwise free the list it is about to
        // hold. A null return leaves the old list intact and skips just this header.
        curl_slist* head = curl_slist_append(headers.get(), line.c_str());
        if (!head) continue;
        (void)headers.release();
        headers.reset(head);
    }
    if (headers) curl_easy_setopt(h, CURLOPT_HTTPHEADER, headers.get());
    curl_easy_setopt(h, CURLOPT_URL, job.url.c_str());
    BodySink sink{&out.data, static_cast<size_t>(job.maxAnswerBytes)};
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, appendBody);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, &sink);
    // An announced length past the limit fails at once; appendBody counts what actually arrives.
    curl_easy_setopt(h, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(job.maxAnswerBytes));

    // libcurl does not copy the form, so it is declared out here to outlive the transfer.
    CurlMime form;
    if (job.type == HttpRequest::kTypeGet) {
        curl_easy_setopt(h, CURLOPT_HTTPGET, 1L);
    } else if (job.type == HttpRequest::kTypePost) {
        curl_easy_setopt(h, CURLOPT_POST, 1L);
        // The explicit length lets the body contain zero bytes. libcurl reads the data from the
        // job itself during the transfer, and an empty body passes "" because a null pointer would
        // make libcurl ask its read callback for data.
        curl_easy_setopt(h, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(job.data.size()));
        curl_easy_setopt(h, CURLOPT_POSTFIELDS, job.data.empty() ? "" : job.data.data());
    } else {
        if (!readable(job.uploadFilePath)) {
            out.error = "cannot read the upload file";
            return;
        }
        form.reset(curl_mime_init(h));
        curl_mimepart* part = form ? curl_mime_addpart(form.get()) : nullptr;
        if (!part || curl_mime_name(part, job.uploadFieldName.c_str()) != CURLE_OK ||
            curl_mime_filedata(part, job.uploadFilePath.c_str()) != CURLE_OK) {
            out.error = "cannot build the upload form";
            return;
        }
        curl_easy_setopt(h, CURLOPT_MIMEPOST, form.get());
    }

    CURLcode rc = curl_easy_perform(h);
    long status = 0;
    curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &status);
    // libcurl reports status 0 when no answer arrived, which the caller sees as -1.
    out.status = status > 0 ? static_cast<int>(status) : -1;
    // An announced length over the limit gives CURLE_FILESIZE_EXCEEDED, while a refusal by
    // appendBody() gives a write error; both end up as the same failure.
    if (sink.tooLong || rc == CURLE_FILESIZE_EXCEEDED) {
        rc = CURLE_FILESIZE_EXCEEDED;
        std::snprintf(errorBuffer, sizeof errorBuffer, "the answer body passes the limit of %lld bytes",
                      job.maxAnswerBytes);
        // What came of it is of no use to the caller: it does not cross to the main thread.
        std::vector<char>().swap(out.data);
    } else if (rc == CURLE_ABORTED_BY_CALLBACK) {
        std::snprintf(errorBuffer, sizeof errorBuffer, "%s", kCancelledForExit);
    } else if (rc == CURLE_OK && status != 200) {
        // Any status but 200 is a failure, a 204 or a POST's 302 included, but the body and the
        // status still reach the caller.
        rc = CURLE_HTTP_RETURNED_ERROR;
        std::snprintf(errorBuffer, sizeof errorBuffer, "HTTP status %ld", status);
    }
    if (rc != CURLE_OK) {
        out.error = errorBuffer[0] != '\0' ? errorBuffer : curl_easy_strerror(rc);
    } else {
        out.succeed = true;
    }
}

// The flag changes under the same lock as the queue, so at most one dispatch step is waiting: of
// three results that arrive before the next frame, only the first posts one.
void HttpClient::queueResult(Result result) {
    bool post = false;
    {
        std::lock_guard<std::mutex> lock(m_responseMutex);
        m_responses.push_back(std::move(result));
        if (!m_dispatchArmed) {
            m_dispatchArmed = true;
            post = true;
        }
    }
    if (post) m_scheduler->performInMainThread([this] { dispatchOne(); });
}

void HttpClient::dispatchOne() {
    std::optional<Result> result;
    bool more = false;
    {
        std::lock_guard<std::mutex> lock(m_responseMutex);
        if (!m_responses.empty()) {
            result.emplace(std::move(m_responses.front()));
            m_responses.pop_front();
        }
        more = !m_responses.empty();
        // Decided while the lock is held: a result that arrives later finds either a step on its
        // way or a cleared flag, and then posts its own.
        m_dispatchArmed = more;
    }
    // Queued now, this runs in the next frame: one response per frame.
    if (more) m_scheduler->performInMainThread([this] { dispatchOne(); });
    if (!result) return;
    --m_pending;

    HttpRequest* request = result->request;
    if (!result->succeed) {
        eng::log("HttpClient: request failed: %s (status %d: %s)", LogRedaction::url(result->url).c_str(),
                 result->status, result->error.c_str());
    }
    auto* response = new HttpResponse(request, result->succeed, std::move(result->data), result->status,
                                      std::move(result->error));
    request->release();  // the reference send() took now lives in the response
    // This reference points into the request, which the response keeps alive until it is released
    // after the call.
    const HttpRequest::ResponseCallback& callback = request->getCallback();
    if (request->getTarget() && callback) callback(this, response);
    response->release();
}
