#pragma once
// One HTTP(S) request, carried out by libcurl on a worker thread of its own and reported on the main
// thread by a poll that runs once per frame.
//
// Threads: everything here is main-thread only except the transfer itself. The worker touches only the
// transfer handle, the response fields and the state, publishes the final state with a compare-and-swap
// from "in progress" (so a cancel that came first stays cancelled), and then hands its end to the main
// thread. The reference start() took is given back only after that, and the result getters answer
// nothing before it.
#include <atomic>
#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/Create.h"
#include "base/Ref.h"

struct lua_State;
class ZQHTTPRequest;

// Receives a request's outcome; every operation does nothing by default. All three are called on the
// main thread. Nothing is deleted through this interface.
class ZQHTTPRequestDelegate {
public:
    virtual void requestFinished(ZQHTTPRequest*) {}
    virtual void requestFailed(ZQHTTPRequest*) {}
    // Bytes received so far and bytes expected (download mode only), at most once per frame.
    virtual void requestProgress(ZQHTTPRequest*, long, long) {}

protected:
    ~ZQHTTPRequestDelegate() = default;
};

class ZQHTTPRequest : public eng::Ref {
public:
    static constexpr int kMethodGet = 0;
    static constexpr int kMethodPost = 1;

    static constexpr int kEncodingGzip = 1;
    static constexpr int kEncodingDeflate = 2;

    static constexpr int kStateIdle = 0;
    static constexpr int kStateCleared = 1;
    static constexpr int kStateInProgress = 2;
    static constexpr int kStateCompleted = 3;
    static constexpr int kStateCancelled = 4;
    static constexpr int kStateFailed = 5;

    static constexpr long kDefaultTimeoutMs = 10000;
    static constexpr int kBufferStep = 32768;
    // The length query answers within this, whatever the server does.
    static constexpr long kLengthQueryTimeoutMs = 10000;

    // The Lua host fills these in; until then a script handler is kept but never called.
    struct ScriptHooks {
        // Calls handler `handler` with one table {name = eventName, request = request}.
        void (*callHandler)(int handler, const char* eventName, ZQHTTPRequest* request) = nullptr;
        // Pushes the bytes as one Lua string; answers the number of values pushed.
        int (*pushString)(lua_State* state, const char* data, std::size_t length) = nullptr;
        // Drops the handler's reference when the request goes away.
        void (*releaseHandler)(int handler) = nullptr;
    };
    static void setScriptHooks(const ScriptHooks& hooks);
    static const ScriptHooks& scriptHooks();

    // New requests belong to the current frame's release pool; null when libcurl cannot make a handle.
    [[nodiscard]] static ZQHTTPRequest* createWithUrl(ZQHTTPRequestDelegate* delegate, const char* url,
                                                      int method);
    [[nodiscard]] static ZQHTTPRequest* createWithUrlLua(int handler, const char* url, int method);

    [[nodiscard]] bool initWithDelegate(ZQHTTPRequestDelegate* delegate, const char* url, int method);
    [[nodiscard]] bool initWithListener(int handler, const char* url, int method);
    [[nodiscard]] bool initWithUrl(const char* url, int method);

    // --- settings, for an idle request
    void setRequestUrl(const char* url);
    void addRequestHeader(const char* line);
    void addPOSTValue(const char* name, const char* value);
    void setPOSTData(const char* data);
    void setAcceptEncoding(int encoding);
    // Whole seconds (the fraction dropped); below 1 means no time-out.
    void setTimeout(float seconds);
    // On: asks the address's length at once (blocking) and reports progress against it.
    void setIsDownload(bool isDownload);

    // --- running
    // An answer body longer than HttpSettings::maxAnswerBytes() (read here) ends the transfer as a
    // failure with libcurl's CURLE_FILESIZE_EXCEEDED.
    void start();
    void cancel();

    // --- results, once the request has completed
    int getState() const { return m_state.load(std::memory_order_acquire); }
    int getErrorCode() const;
    const std::string& getErrorMessage() const;
    long getResponseStatusCode() const;
    std::string getResponseString() const;
    // A copy of the body bytes (getResponseLength() of them) that the caller owns; null when empty.
    std::unique_ptr<unsigned char[]> getResponseData() const;
    int getResponseLength() const;
    int getResponseDataLua(lua_State* state) const;
    const std::vector<std::string>& getResponseHeaders() const;
    int saveResponseData(const char* path) const;

    // The app's exit: cancels every transfer still running (no delegate hears of it, as after any
    // cancel) and waits, at most `timeoutMs`, for their workers to hand the requests back and end,
    // so none is left holding a request or a handle when the engine goes. Main thread; it runs the hand-overs
    // workers queued meanwhile. Answers how many transfers were still out when the wait ran out.
    static int cancelAllForExit(long timeoutMs);
    // Transfers started and not yet handed back by their workers. Main thread.
    static int transfersInFlight();

    // The length of the resource at `url` by a body-less request on the calling thread (it blocks):
    // the content length, or -1 when the answer gives none, is not a success or does not arrive.
    static int getDownloadFileLenth(const char* url);

    ZQHTTPRequestDelegate* getDelegate() const { return m_delegate; }
    int getScriptHandler() const { return m_scriptHandler; }
    const std::string& getUrl() const { return m_url; }
    // The whole-transfer time-out the transfer is given, in milliseconds (0: none).
    long getTimeoutMs() const { return m_timeoutMs; }
    bool isDownload() const { return m_isDownload; }
    int getExpectedLength() const { return m_expectedLength; }

    // The per-frame poll.
    void update(float dt) override;

protected:
    friend class eng::Creation;
    ZQHTTPRequest();
    ~ZQHTTPRequest() override;

private:
    bool checkIdle(const char* operation) const;
    bool checkFinished(const char* operation) const;
    // What the request holds is readable once no worker writes it any more.
    bool readable() const { return m_workerFinished || getState() == kStateIdle; }
    // libcurl's handle and callbacks; libcurl's types stay in the .cpp files.
    struct Transfer;
    // Runs on the worker; hands the finished handle over to `finished` for cleaning up.
    void runTransfer(Transfer& finished);
    void onWorkerFinished();
    void deliverProgress();
    void failWithoutWorker(int code, const char* message);

    struct FreeDeleter {
        void operator()(char* p) const;
    };

    std::unique_ptr<Transfer> m_transfer;
    ZQHTTPRequestDelegate* m_delegate = nullptr;
    int m_scriptHandler = 0;
    std::atomic<int> m_state{kStateIdle};
    int m_errorCode = 0;
    std::string m_errorMessage;
    std::string m_errorDetail;  // libcurl's error buffer, for the log line
    std::map<std::string, std::string> m_form;
    std::vector<std::string> m_requestHeaders;
    long m_responseStatus = 0;
    std::vector<std::string> m_responseHeaders;
    std::unique_ptr<char, FreeDeleter> m_buffer;
    int m_bufferCapacity = 0;
    int m_responseLength = 0;
    bool m_isDownload = false;
    int m_expectedLength = 0;
    std::string m_url;
    std::string m_transferUrl;  // what the handle is sent to; setRequestUrl changes only this
    long m_timeoutMs = kDefaultTimeoutMs;
    // The body limit this transfer was started with, and whether the server passed it (worker only
    // until the hand-over).
    long long m_maxBodyBytes = 0;
    bool m_bodyTooLong = false;

    // Main thread only: the worker has handed its end over; the results are readable.
    bool m_workerFinished = false;
    // Progress figures, written by the worker and read by the poll.
    std::atomic<long> m_progressLatest{0};
    long m_progressReported = 0;
};
