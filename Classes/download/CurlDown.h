#pragma once
// One resumable download, run on the calling (worker) thread: the remote length first, then short
// slices that each resume where the file on disk ends, until the file is whole or the transfer is
// stopped. Reports through a CurlDownDelegate on the same thread.
//
// A slice that fails without progress waits before the next (0.5 s, doubling to 8 s); a slice that
// brought bytes goes on at once. The transfer gives up (onError) when the file cannot be written,
// after 30 slices in a row without progress (the partial file stays for a later resume), and when the
// server keeps answering more than the remote length after one fresh start from 0.
//
// Threads: made, run and destroyed on one worker thread; setDelegate() and setStopDown() may come
// from any thread. Two transfers never write the same file at once: a second one waits for the first.
#include <atomic>
#include <chrono>
#include <cstdio>
#include <string>

#include "base/Ref.h"

class CurlDownDelegate;

class CurlDown : public eng::Ref {
public:
    enum ErrorCode {
        // The remote length could not be learned (no answer, an error status, no length).
        kErrorLengthUnknown = 1,
        // The address's last segment is not usable as a file name.
        kErrorBadFileName = 2,
        // The file could not be opened or written.
        kErrorLocalFile = 3,
        // Too many slices in a row brought nothing.
        kErrorNoProgress = 4,
        // The server's bytes do not add up to the remote length, even from a fresh start.
        kErrorLengthMismatch = 5,
    };

    struct RetryPolicy {
        std::chrono::milliseconds firstDelay{500};
        std::chrono::milliseconds maxDelay{8000};
        int maxSlicesWithoutProgress = 30;
    };
    // Process-wide; tests shorten the delays.
    static void setRetryPolicy(const RetryPolicy& policy);
    static RetryPolicy retryPolicy();

    static constexpr int kSliceSeconds = 2;
    static constexpr int kDefaultSliceSeconds = 20;
    // The length query answers within this, whatever the server does.
    static constexpr long kLengthQueryTimeoutMs = 10000;

    CurlDown();
    CurlDown(const std::string& url, const std::string& folder);
    ~CurlDown() override;

    void setDelegate(CurlDownDelegate* delegate) { m_delegate.store(delegate, std::memory_order_release); }
    // No further slice starts, the running one ends at its next progress report, a waiting retry wakes.
    void setStopDown() { m_stop.store(true, std::memory_order_release); }
    bool isStopped() const { return m_stop.load(std::memory_order_acquire); }

    // The whole transfer, on the calling thread.
    void downloadControler();

    // The remote length by a body-less request (also kept as the remote length); -1 when unknown.
    int getDownloadFileLenth();
    // The length of the file at the path; 0 when there is none.
    int getLocalFileLength() const;

    const std::string& getPath() const { return m_path; }
    const std::string& getFileName() const { return m_fileName; }
    double getRemoteLength() const { return m_remoteLength; }

private:
    enum class Slice { Ok, Failed, LocalError, RangeIgnored };

    Slice download();
    long long localLength() const;
    bool discardPartialFile();
    bool waitBeforeRetry(std::chrono::milliseconds delay);
    void notifyError(ErrorCode code);
    void notifySuccess();

    // libcurl's callbacks, defined with the transfer (libcurl's types stay in the .cpp files).
    struct Callbacks;

    std::string m_fileName;
    std::string m_path;
    std::string m_folder;
    double m_remoteLength = -1;
    std::string m_url;
    int m_sliceTimeout = kDefaultSliceSeconds;
    std::atomic<CurlDownDelegate*> m_delegate{nullptr};
    std::atomic<bool> m_stop{false};

    // The running slice: its file, where it resumed and whether the file refused a write.
    std::FILE* m_file = nullptr;
    long long m_sliceOffset = 0;
    bool m_writeFailed = false;
};

// Callbacks of a transfer, on its worker thread; all do nothing by default.
class CurlDownDelegate {
public:
    virtual void onError(CurlDown::ErrorCode) {}
    // percent: the share of the whole file on disk so far, 0 to 100.
    // The texts by value are the signatures the listeners override.
    virtual void onProgress(double, void*, std::string) {}  // NOLINT(performance-unnecessary-value-param)
    virtual void onSuccess(std::string) {}                  // NOLINT(performance-unnecessary-value-param)

protected:
    ~CurlDownDelegate() = default;
};
