/*
 * Carries one HTTP request from its settings through a blocking libcurl transfer on a detached
 * worker thread to callbacks on the main thread. Settings go into the curl handle or into members
 * while the request is idle; start() freezes them, and runTransfer() adds the form and headers and
 * performs the transfer while the static callbacks fill the body and header fields. The outcome
 * comes back twice: as an atomic state, and as onWorkerFinished() queued to the main thread, which
 * opens the results to the getters. update() waits for both, except after a cancel, then reports
 * once to the delegate and the script handler. A file-wide list of requests and a count of workers
 * let the exit wait for everything still running.
 */
#include "network/ZQHTTPRequest.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <thread>
#include <utility>

#include "base/Assert.h"
#include "base/Create.h"
#include "base/InFlight.h"
#include "base/Log.h"
#include "base/Scheduler.h"
#include "network/CurlSession.h"
#include "network/HttpSettings.h"
#include "network/LogRedaction.h"

namespace {

// A function-local static is built on first use, so hooks can be set during static initialisation
// too. Until then its three pointers are null, and each caller tests the one it needs.
ZQHTTPRequest::ScriptHooks& hooks() {
    static ZQHTTPRequest::ScriptHooks h;
    return h;
}

// Requests whose worker has not handed them back yet. Main thread only.
std::vector<ZQHTTPRequest*>& inFlight() {
    // Allocated once and not freed, so the list still exists while other statics are destroyed at
    // exit.
    static std::vector<ZQHTTPRequest*>* requests = new std::vector<ZQHTTPRequest*>();
    return *requests;
}

// Worker threads that have not returned yet: after its hand-over a worker still cleans up its
// handle, which the exit waits for too.
std::atomic<int>& workersRunning() {
    static std::atomic<int> count{0};
    return count;
}

// Removing a request that is not in the list changes nothing.
void forget(ZQHTTPRequest* request) {
    std::vector<ZQHTTPRequest*>& requests = inFlight();
    requests.erase(std::remove(requests.begin(), requests.end(), request), requests.end());
}

// These names reach the script handler as its event name, so scripts depend on their spelling.
const char* stateName(int state) {
    switch (state) {
        case ZQHTTPRequest::kStateCompleted:
            return "completed";
        case ZQHTTPRequest::kStateCancelled:
            return "cancelled";
        case ZQHTTPRequest::kStateFailed:
            return "failed";
        default:
            return "unknown";
    }
}

// A year: a bound that keeps the conversion to milliseconds defined for any float.
constexpr float kMaxTimeoutSeconds = 365.0f * 24 * 3600;

// Lets a unique_ptr own the FILE, so saveResponseData() closes it on every return path.
struct FileCloser {
    void operator()(FILE* f) const { std::fclose(f); }
};

// The getters return references, so "no answer" needs a string that outlives the call. It is not
// freed, which keeps such a reference valid during exit as well.
const std::string& emptyText() {
    static const std::string* empty = new std::string();
    return *empty;
}

const std::vector<std::string>& emptyLines() {
    static const std::vector<std::string>* empty = new std::vector<std::string>();
    return *empty;
}

}  // namespace

// The body buffer comes from realloc, so it must go back through free, not delete.
void ZQHTTPRequest::FreeDeleter::operator()(char* p) const {
    std::free(p);
}

// Replaces the whole set: a hook left null in h is switched off, even if it was set before.
void ZQHTTPRequest::setScriptHooks(const ScriptHooks& h) {
    hooks() = h;
}
const ZQHTTPRequest::ScriptHooks& ZQHTTPRequest::scriptHooks() {
    return hooks();
}

ZQHTTPRequest* ZQHTTPRequest::createWithUrl(ZQHTTPRequestDelegate* delegate, const char* url, int method) {
    return eng::createWith<ZQHTTPRequest>(&ZQHTTPRequest::initWithDelegate, delegate, url, method);
}

ZQHTTPRequest* ZQHTTPRequest::createWithUrlLua(int handler, const char* url, int method) {
    return eng::createWith<ZQHTTPRequest>(&ZQHTTPRequest::initWithListener, handler, url, method);
}

// The delegate is kept as a plain pointer without a reference. It must outlive the request's
// callbacks, or be detached with cancel().
bool ZQHTTPRequest::initWithDelegate(ZQHTTPRequestDelegate* delegate, const char* url, int method) {
    m_delegate = delegate;
    return initWithUrl(url, method);
}

// Handler 0 stands for no handler. The request takes over the handler's reference and gives it
// back in the destructor.
bool ZQHTTPRequest::initWithListener(int handler, const char* url, int method) {
    m_scriptHandler = handler;
    return initWithUrl(url, method);
}

// The callbacks are static because libcurl takes plain function pointers; the request itself
// arrives as the user pointer. Besides the request's own instance, each worker has a local one
// that receives the finished handle.
struct ZQHTTPRequest::Transfer {
    CurlEasy handle;

    static size_t onBody(char* data, size_t size, size_t count, void* user);
    static size_t onHeader(char* data, size_t size, size_t count, void* user);
    static int onProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t);
};

// The Transfer exists for the request's whole life, so other methods test only its handle, which
// can be empty.
ZQHTTPRequest::ZQHTTPRequest() : m_transfer(new Transfer()) {}

bool ZQHTTPRequest::initWithUrl(const char* url, int method) {
    ENG_ASSERT(url, "initWithUrl - invalid url");
    // A null address becomes an empty one, since building a std::string from null is undefined.
    m_url = url ? url : "";
    m_transferUrl = m_url;
    m_isDownload = false;
    m_expectedLength = 0;
    m_transfer->handle = CurlSession::newHandle();
    if (!m_transfer->handle) return false;
    CURL* h = m_transfer->handle.get();
    // libcurl copies string options, so the handle does not depend on m_url staying unchanged.
    curl_easy_setopt(h, CURLOPT_URL, m_url.c_str());
    curl_easy_setopt(h, CURLOPT_USERAGENT, "libcurl");
    curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, kDefaultTimeoutMs);
    m_timeoutMs = kDefaultTimeoutMs;
    if (method == kMethodPost) {
        // A POST without fields still sends its (empty) body.
        curl_easy_setopt(h, CURLOPT_POST, 1L);
        curl_easy_setopt(h, CURLOPT_COPYPOSTFIELDS, "");
    }
    return true;
}

// start() holds a reference until the hand-over, so this does not run while a worker uses the
// request. The handle is still set here only for a request that was not started: otherwise
// runTransfer() moved it away or failWithoutWorker() reset it.
ZQHTTPRequest::~ZQHTTPRequest() {
    m_state.store(kStateCleared, std::memory_order_relaxed);
    m_buffer.reset();
    m_bufferCapacity = 0;
    m_responseLength = 0;
    m_transfer->handle.reset();
    if (m_scriptHandler != 0 && hooks().releaseHandler) hooks().releaseHandler(m_scriptHandler);
}

// No code sets the state back to idle, so a request runs at most once. Refusing changes after
// start() matters because the worker reads the form, the headers and the handle without a lock.
bool ZQHTTPRequest::checkIdle(const char* operation) const {
    ENG_FAIL_IF(m_state.load(std::memory_order_acquire) != kStateIdle,
                (std::string(operation) + " - request not idle").c_str(), false);
    return true;
}

// The assertion reports a call made too early or after a failure, but the result follows
// readable(). A failed request that was handed over therefore still gives whatever body and
// headers had arrived, while one whose worker is still writing gives nothing.
bool ZQHTTPRequest::checkFinished(const char* operation) const {
    const bool completed = m_workerFinished && getState() == kStateCompleted;
    if (!completed) {
        const std::string message = std::string(operation) + " - request not completed";
        ENG_ASSERT(false, message.c_str());
    }
    return readable();
}

void ZQHTTPRequest::setRequestUrl(const char* url) {
    if (!checkIdle("setRequestUrl")) return;
    ENG_FAIL_IF_VOID(!url, "setRequestUrl - invalid url");
    m_transferUrl = url;
    if (m_transfer->handle) curl_easy_setopt(m_transfer->handle.get(), CURLOPT_URL, url);
}

void ZQHTTPRequest::addRequestHeader(const char* line) {
    if (!checkIdle("addRequestHeader")) return;
    ENG_FAIL_IF_VOID(!line, "addRequestHeader - invalid header");
    m_requestHeaders.emplace_back(line);
}

// The fields are only collected here; runTransfer() encodes them. Adding a name again replaces its
// value, and a null value is sent as an empty one.
void ZQHTTPRequest::addPOSTValue(const char* name, const char* value) {
    if (!checkIdle("addPOSTValue")) return;
    ENG_FAIL_IF_VOID(!name, "addPOSTValue - invalid key");
    m_form[name] = value ? value : "";
}

// Raw data and form fields exclude each other, and the later call wins: this clears the form,
// while a field added afterwards makes runTransfer() replace this body. The length comes from
// strlen, so data ends at its first zero byte.
void ZQHTTPRequest::setPOSTData(const char* data) {
    if (!checkIdle("setPOSTData")) return;
    ENG_FAIL_IF_VOID(!data, "setPOSTData - invalid post data");
    m_form.clear();
    if (!m_transfer->handle) return;
    curl_easy_setopt(m_transfer->handle.get(), CURLOPT_POST, 1L);
    // The size has to be set before CURLOPT_COPYPOSTFIELDS, because libcurl uses it at that moment
    // to decide how many bytes to copy.
    curl_easy_setopt(m_transfer->handle.get(), CURLOPT_POSTFIELDSIZE_LARGE,
                     static_cast<curl_off_t>(std::strlen(data)));
    curl_easy_setopt(m_transfer->handle.get(), CURLOPT_COPYPOSTFIELDS, data);
}

void ZQHTTPRequest::setAcceptEncoding(int encoding) {
    if (!checkIdle("setAcceptEncoding")) return;
    // Any value other than the two constants asks for an unencoded body. With this option libcurl
    // also decodes the answer, so the buffer and its length hold decoded bytes.
    const char* name = encoding == kEncodingGzip      ? "gzip"
                       : encoding == kEncodingDeflate ? "deflate"
                                                      : "identity";
    if (m_transfer->handle) curl_easy_setopt(m_transfer->handle.get(), CURLOPT_ACCEPT_ENCODING, name);
}

void ZQHTTPRequest::setTimeout(float seconds) {
    if (!checkIdle("setTimeout")) return;
    // For example, 2.9 becomes 2 and then 2000 ms. NaN fails the comparison below and stays 0,
    // like anything under one second.
    long whole = 0;
    if (seconds >= 1.0f)
        whole = static_cast<long>(seconds < kMaxTimeoutSeconds ? seconds : kMaxTimeoutSeconds);
    m_timeoutMs = whole * 1000;
    if (m_transfer->handle) curl_easy_setopt(m_transfer->handle.get(), CURLOPT_TIMEOUT_MS, m_timeoutMs);
}

void ZQHTTPRequest::setIsDownload(bool isDownload) {
    if (!checkIdle("setIsDownload")) return;
    m_isDownload = isDownload;
    // A failed query gives -1, which the test in onBody() treats as "no progress to report"; the
    // download itself still runs.
    if (isDownload) m_expectedLength = getDownloadFileLenth(m_url.c_str());
}

void ZQHTTPRequest::start() {
    if (!checkIdle("start")) return;
    eng::Scheduler* scheduler = eng::mainScheduler();
    retain();  // the transfer's reference, given back once the worker is done with the request
    // Set before the handle is tested, because failWithoutWorker() moves the state to failed only
    // from "in progress".
    m_state.store(kStateInProgress, std::memory_order_release);
    if (!m_transfer->handle) {
        failWithoutWorker(CURLE_FAILED_INIT, "no transfer handle");
    } else {
        CURL* h = m_transfer->handle.get();
        // The body is an int long with its zero byte; whatever the setting, it stays below that.
        m_maxBodyBytes = std::min<long long>(HttpSettings::maxAnswerBytes(), INT_MAX - 1);
        // An announced length past the limit fails before any of the body is taken; the body callback
        // counts what actually arrives (decoded, and without any announced length).
        curl_easy_setopt(h, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(m_maxBodyBytes));
        curl_easy_setopt(h, CURLOPT_HTTP_CONTENT_DECODING, 1L);
        curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, &Transfer::onBody);
        curl_easy_setopt(h, CURLOPT_WRITEDATA, this);
        curl_easy_setopt(h, CURLOPT_HEADERFUNCTION, &Transfer::onHeader);
        curl_easy_setopt(h, CURLOPT_HEADERDATA, this);
        curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, &Transfer::onProgress);
        curl_easy_setopt(h, CURLOPT_XFERINFODATA, this);
        // libcurl leaves the progress callback uncalled by default. Without this line a cancel
        // could not end a running transfer.
        curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
        // Taken here, before the worker may even run, so a test waiting for real I/O sees it at once.
        eng::InFlightToken token;
        inFlight().push_back(this);
        try {
            // Counted before the thread exists, so the exit cannot see zero while a worker is just
            // starting. The catch below takes the count back.
            workersRunning().fetch_add(1, std::memory_order_relaxed);
            std::thread([this, scheduler, token = std::move(token)] {
                Transfer finished;
                runTransfer(finished);
                // The last touch of the request on this thread. The handle, no longer the request's,
                // is cleaned up after the hand-over so the answer does not wait for it; the token goes
                // last.
                scheduler->performInMainThread([this] { onWorkerFinished(); });
                finished.handle.reset();
                workersRunning().fetch_sub(1, std::memory_order_release);
            }).detach();
        } catch (const std::exception& e) {
            eng::log("HTTP request: cannot start a transfer thread: %s", e.what());
            workersRunning().fetch_sub(1, std::memory_order_relaxed);
            forget(this);
            failWithoutWorker(CURLE_FAILED_INIT, "cannot start a transfer thread");
        }
    }
    // Scheduled after a failed start as well, so the failure is reported by update() and not from
    // inside start().
    scheduler->scheduleUpdate(this, 0, false);
}

// Takes the place of the worker's end and the hand-over: it stores the error, publishes the failed
// state and marks the results readable, so update() needs no special case.
void ZQHTTPRequest::failWithoutWorker(int code, const char* message) {
    m_errorCode = code;
    m_errorMessage = message;
    m_transfer->handle.reset();
    int expected = kStateInProgress;
    m_state.compare_exchange_strong(expected, kStateFailed, std::memory_order_acq_rel);
    m_workerFinished = true;
    release();  // start() retained for a transfer that will not run; the poll still holds the request
}

// Before start() or after the end the exchange fails and only the delegate is dropped. While
// running, the worker stops at its next onProgress() call. The script handler is still called,
// with "cancelled".
void ZQHTTPRequest::cancel() {
    m_delegate = nullptr;
    int expected = kStateInProgress;
    m_state.compare_exchange_strong(expected, kStateCancelled, std::memory_order_acq_rel);
}

// Runs on the worker while the main thread may call cancel() or poll, so it shares only atomics
// with them until the hand-over. Just the curl result decides between completed and failed; the
// HTTP status is stored but not consulted.
void ZQHTTPRequest::runTransfer(Transfer& finished) {
    CURL* h = m_transfer->handle.get();
    if (!m_form.empty()) {
        std::string body;
        // The map gives the fields in name order, and each one ends with an ampersand: a=1 and
        // b="x y" give "a=1&b=x%20y&". Any field at all turns the request into a POST, whatever
        // method it was created with.
        for (const auto& field : m_form) {
            CurlText name(curl_easy_escape(h, field.first.data(), static_cast<int>(field.first.size())));
            CurlText value(curl_easy_escape(h, field.second.data(), static_cast<int>(field.second.size())));
            if (name) body += name.get();
            body += '=';
            if (value) body += value.get();
            body += '&';
        }
        curl_easy_setopt(h, CURLOPT_POST, 1L);
        curl_easy_setopt(h, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
        // libcurl takes its own copy, which it must, since body ends with this block.
        curl_easy_setopt(h, CURLOPT_COPYPOSTFIELDS, body.c_str());
    }
    CurlSlist headers;
    for (const std::string& line : m_requestHeaders) {
        curl_slist* head = curl_slist_append(headers.get(), line.c_str());
        // A failed append leaves the earlier list intact, so the transfer goes on without this one
        // line. On success the old pointer is released first, because the returned head is
        // normally the same list and reset() would free it.
        if (!head) continue;
        (void)headers.release();
        headers.reset(head);
    }
    curl_easy_setopt(h, CURLOPT_HTTPHEADER, headers.get());
    char detail[CURL_ERROR_SIZE] = {0};
    curl_easy_setopt(h, CURLOPT_ERRORBUFFER, detail);

    // Blocks until the transfer ends; the body, header and progress callbacks run on this thread
    // inside the call.
    CURLcode rc = curl_easy_perform(h);

    long status = 0;
    curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &status);
    m_responseStatus = status;
    // The handle outlives this call and the request: nothing of either may stay reachable from it.
    curl_easy_setopt(h, CURLOPT_ERRORBUFFER, nullptr);
    curl_easy_setopt(h, CURLOPT_HTTPHEADER, nullptr);
    curl_easy_setopt(h, CURLOPT_NOPROGRESS, 1L);
    curl_easy_setopt(h, CURLOPT_XFERINFODATA, nullptr);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, nullptr);
    curl_easy_setopt(h, CURLOPT_HEADERDATA, nullptr);
    finished.handle = std::move(m_transfer->handle);  // the request's field is empty from here on
    headers.reset();
    // onBody() refuses a body by returning 0, which libcurl reports as a plain write error. The
    // flag tells that case apart from a failed allocation.
    if (m_bodyTooLong || rc == CURLE_FILESIZE_EXCEEDED) {
        // libcurl's own code for a body past its size limit, whichever of the two checks saw it.
        rc = CURLE_FILESIZE_EXCEEDED;
        std::snprintf(detail, sizeof detail, "the answer body passes the limit of %lld bytes",
                      m_maxBodyBytes);
    }
    m_errorCode = static_cast<int>(rc);
    if (rc == CURLE_OK) {
        m_errorMessage.clear();
    } else {
        m_errorMessage = curl_easy_strerror(rc);
        m_errorDetail = detail;
    }
    // If cancel() changed the state first, the exchange fails and the result stored above does not
    // alter the outcome.
    int expected = kStateInProgress;
    m_state.compare_exchange_strong(expected, rc == CURLE_OK ? kStateCompleted : kStateFailed,
                                    std::memory_order_acq_rel, std::memory_order_acquire);
}

void ZQHTTPRequest::onWorkerFinished() {
    // Must come before release(), which may destroy the request and would leave a dangling pointer
    // in the list.
    forget(this);
    m_workerFinished = true;
    release();  // the transfer's reference; this may be the last one
}

int ZQHTTPRequest::transfersInFlight() {
    return static_cast<int>(inFlight().size());
}

int ZQHTTPRequest::cancelAllForExit(long timeoutMs) {
    // A copy: a cancel changes nothing in the list, but the hand-overs below do.
    const std::vector<ZQHTTPRequest*> running = inFlight();
    // The copied pointers are used only here, before the queue runs: each listed request still has
    // the reference from start(), and a hand-over may drop the last one.
    for (ZQHTTPRequest* request : running) request->cancel();
    eng::Scheduler* scheduler = eng::mainScheduler();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        // The workers end at their transfer's next progress report and queue their hand-over.
        scheduler->runMainThreadQueue();
        // Both tests are needed: the list empties at the hand-over, but the worker cleans up its
        // curl handle after that. The acquire pairs with the worker's release when it lowers the
        // count.
        const bool done = inFlight().empty() && workersRunning().load(std::memory_order_acquire) == 0;
        // Tested after the queue has run, so even a time-out of 0 handles the hand-overs already
        // waiting.
        if (done || std::chrono::steady_clock::now() >= deadline) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    const int left = transfersInFlight();
    if (left > 0) eng::log("HTTP request: %d transfers did not end in time for the exit", left);
    return left;
}

// Returning anything but the chunk's size makes libcurl end the transfer. The buffer is always one
// zero byte longer than m_responseLength says.
size_t ZQHTTPRequest::Transfer::onBody(char* data, size_t size, size_t count, void* user) {
    auto* self = static_cast<ZQHTTPRequest*>(user);
    if (!self) return 0;
    if (size != 0 && count > SIZE_MAX / size) return 0;
    const size_t chunk = size * count;
    // Here 0 equals the size offered, so libcurl does not take it as an error.
    if (chunk == 0) return 0;
    // A server sending more than the limit ends the transfer; the limit also keeps the length an int.
    if (chunk > static_cast<unsigned long long>(self->m_maxBodyBytes - self->m_responseLength)) {
        self->m_bodyTooLong = true;
        return 0;
    }
    // With a limit of 100 and 90 bytes held, 11 more were refused above, while 10 pass and need
    // 101 with the zero byte. The limit is at most INT_MAX - 1, so this sum cannot overflow.
    const int needed = self->m_responseLength + static_cast<int>(chunk) + 1;
    if (needed > self->m_bufferCapacity) {
        // Grows in whole steps: a first chunk of 16000 needs 16001 and gets 32768; 20000 more need
        // 36001 and get 65536. Near INT_MAX it takes exactly what is needed.
        int capacity = self->m_bufferCapacity;
        while (capacity < needed)
            capacity = capacity > INT_MAX - kBufferStep ? needed : capacity + kBufferStep;
        // On failure realloc leaves the old block alone and m_buffer still owns it. On success the
        // old pointer is no longer valid, so it is released without being freed before the new one
        // is stored.
        char* grown = static_cast<char*>(std::realloc(self->m_buffer.get(), static_cast<size_t>(capacity)));
        if (!grown) return 0;
        (void)self->m_buffer.release();
        self->m_buffer.reset(grown);
        self->m_bufferCapacity = capacity;
    }
    // Progress is only recorded here; the poll reports it on the main thread.
    if (self->m_isDownload && self->m_responseLength != 0 && self->m_expectedLength > 0 &&
        self->m_responseLength <= self->m_expectedLength) {
        // This is the length before the current chunk: after three chunks of 1000 it reads 2000.
        // Relaxed order is enough, as the poll takes just this number from it and no other data.
        self->m_progressLatest.store(self->m_responseLength, std::memory_order_relaxed);
    }
    std::memcpy(self->m_buffer.get() + self->m_responseLength, data, chunk);
    self->m_responseLength += static_cast<int>(chunk);
    self->m_buffer.get()[self->m_responseLength] = '\0';
    return chunk;
}

// libcurl calls this once per header line, the status line and the closing blank line included,
// and the text has no zero byte at its end. Lines are stored with their line breaks.
size_t ZQHTTPRequest::Transfer::onHeader(char* data, size_t size, size_t count, void* user) {
    auto* self = static_cast<ZQHTTPRequest*>(user);
    if (!self) return 0;
    if (size != 0 && count > SIZE_MAX / size) return 0;
    const size_t length = size * count;
    try {
        self->m_responseHeaders.emplace_back(data, length);
    } catch (...) {
        return 0;  // out of memory: end the transfer rather than let an exception through libcurl
    }
    return length;
}

// A non-zero answer makes libcurl abort the transfer. libcurl also calls this while no data flows,
// so a cancel reaches a stalled transfer too.
int ZQHTTPRequest::Transfer::onProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    auto* self = static_cast<ZQHTTPRequest*>(user);
    return !self || self->m_state.load(std::memory_order_acquire) == kStateCancelled ? 1 : 0;
}

// Chunks arriving between two frames merge into one report, and an unchanged figure is not
// repeated. Zero means nothing was recorded yet.
void ZQHTTPRequest::deliverProgress() {
    if (!m_isDownload || !m_delegate) return;
    const long latest = m_progressLatest.load(std::memory_order_relaxed);
    if (latest == 0 || latest == m_progressReported) return;
    m_progressReported = latest;
    m_delegate->requestProgress(this, latest, m_expectedLength);
}

void ZQHTTPRequest::update(float) {
    // Read once, so the whole call acts on one state even if the worker publishes another
    // meanwhile.
    const int state = m_state.load(std::memory_order_acquire);
    if (state == kStateInProgress) {
        deliverProgress();
        return;
    }
    // A final state the worker published becomes readable with its hand-over, which the frame's
    // main-thread queue runs before the polls; a cancel is acted on at once.
    if (state != kStateCancelled && !m_workerFinished) return;

    eng::RefPtr<ZQHTTPRequest> keep(this);  // callbacks may drop every other reference
    // Unscheduled before any callback, so the outcome is reported a single time.
    eng::mainScheduler()->unscheduleUpdate(this);
    if (state == kStateFailed) {
        const std::string& why = m_errorDetail.empty() ? m_errorMessage : m_errorDetail;
        eng::log("HTTP request failed: %s (%d: %s)", LogRedaction::url(m_transferUrl).c_str(), m_errorCode,
                 why.c_str());
    }
    // Delivers a figure recorded since the last frame, so it comes before requestFinished().
    if (state == kStateCompleted) deliverProgress();
    // Read after the progress report, because that callback may have called cancel() and cleared
    // the delegate.
    if (ZQHTTPRequestDelegate* delegate = m_delegate) {
        if (state == kStateCompleted) {
            delegate->requestFinished(this);
        } else {
            // Means a real failure: a cancelled request has no delegate left to reach this.
            delegate->requestFailed(this);
        }
    }
    if (m_scriptHandler != 0 && hooks().callHandler)
        hooks().callHandler(m_scriptHandler, stateName(state), this);
}

// Also 0 before the hand-over, so 0 alone does not prove success; the state has to be read with
// it.
int ZQHTTPRequest::getErrorCode() const {
    return readable() ? m_errorCode : 0;
}

const std::string& ZQHTTPRequest::getErrorMessage() const {
    return readable() ? m_errorMessage : emptyText();
}

long ZQHTTPRequest::getResponseStatusCode() const {
    ENG_ASSERT(m_workerFinished && getState() == kStateCompleted, "Request not completed");
    return readable() ? m_responseStatus : 0;
}

std::string ZQHTTPRequest::getResponseString() const {
    if (!checkFinished("getResponseString") || !m_buffer) return std::string();
    // Built from the stored length, so zero bytes inside the body are kept.
    return std::string(m_buffer.get(), static_cast<size_t>(m_responseLength));
}

std::unique_ptr<unsigned char[]> ZQHTTPRequest::getResponseData() const {
    if (!checkFinished("getResponseData") || !m_buffer || m_responseLength == 0) return nullptr;
    std::unique_ptr<unsigned char[]> copy(new unsigned char[static_cast<size_t>(m_responseLength)]);
    std::memcpy(copy.get(), m_buffer.get(), static_cast<size_t>(m_responseLength));
    return copy;
}

int ZQHTTPRequest::getResponseLength() const {
    return readable() ? m_responseLength : 0;
}

int ZQHTTPRequest::getResponseDataLua(lua_State* state) const {
    const bool readable = checkFinished("getResponseDataLua");
    if (!hooks().pushString || !state) return 0;
    // An unreadable or empty answer still pushes an empty string, so the script gets a value
    // whenever the hook and the Lua state exist.
    const char* data = readable && m_buffer ? m_buffer.get() : "";
    return hooks().pushString(state, data, readable ? static_cast<size_t>(m_responseLength) : 0);
}

// The reference points into the request, so a caller that outlives the request must copy the
// lines.
const std::vector<std::string>& ZQHTTPRequest::getResponseHeaders() const {
    return checkFinished("getResponseHeaders") ? m_responseHeaders : emptyLines();
}

int ZQHTTPRequest::saveResponseData(const char* path) const {
    const bool readable = checkFinished("saveResponseData");
    // The file is opened before the answer is looked at, so an existing file is emptied even when
    // there is nothing to write. The result is the number of bytes fwrite took, which can be less
    // than the body on a full disk.
    std::unique_ptr<FILE, FileCloser> file(path ? std::fopen(path, "wb") : nullptr);
    ENG_FAIL_IF(!file, "saveResponseData - open file failure", 0);
    if (!readable || !m_buffer || m_responseLength == 0) return 0;
    return static_cast<int>(
        std::fwrite(m_buffer.get(), 1, static_cast<size_t>(m_responseLength), file.get()));
}

int ZQHTTPRequest::getDownloadFileLenth(const char* url) {
    ENG_FAIL_IF(!url, "getDownloadFileLenth - invalid url", -1);
    // Uses a separate query and leaves this class's handles alone, so it can run before a request
    // starts.
    const CurlSession::LengthAnswer answer = CurlSession::queryLength(url, kLengthQueryTimeoutMs);
    if (answer.code != CURLE_OK) {
        eng::log("HTTP length query failed: %s (%d: %s)", LogRedaction::url(url).c_str(),
                 static_cast<int>(answer.code), curl_easy_strerror(answer.code));
        return -1;
    }
    // An error page's length is not the resource's.
    if (answer.status < 200 || answer.status >= 300) return -1;
    // Lengths are kept as int here: 3000000000 does not fit and counts as unknown, as does a
    // negative length.
    if (answer.length < 0 || answer.length > INT_MAX) return -1;
    return static_cast<int>(answer.length);
}
