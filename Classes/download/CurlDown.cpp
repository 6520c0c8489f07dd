/*
 * Fetches one file in time-limited slices, each appended to what is already on disk.
 * downloadControler() learns the remote length, derives the path, claims it against other
 * transfers and then loops over download(), judging a slice mainly by the file's size before and
 * after it. During a slice libcurl calls onWrite and onProgress, which share the open file, the
 * resume offset and the write-failure flag with download(). The retry policy and the set of
 * claimed paths are process-wide, each behind its own mutex. A stopped transfer ends without
 * reporting success or an error.
 */
#include "download/CurlDown.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <set>
#include <thread>

#include "base/Log.h"
#include "network/CurlSession.h"
#include "network/LogRedaction.h"
#include "util/SafePath.h"

namespace {

struct Policy {
    std::mutex mutex;
    CurlDown::RetryPolicy value;
};

Policy& policy() {
    static Policy* p = new Policy();  // read by detached workers until the process ends
    return *p;
}

// Files being written by a transfer: a second transfer of the same file waits, so a download
// stopped a moment ago cannot append to the file its successor resumes.
struct BusyFiles {
    std::mutex mutex;
    std::condition_variable freed;
    std::set<std::string> paths;
};

BusyFiles& busyFiles() {
    // Never freed, so a worker that gives up its claim while the process ends still finds a live
    // mutex.
    static BusyFiles* b = new BusyFiles();
    return *b;
}

class FileClaim {
public:
    // Waits for the file while the transfer is not stopped.
    FileClaim(const std::string& path, const CurlDown& down) : m_path(path) {
        BusyFiles& busy = busyFiles();
        std::unique_lock<std::mutex> lock(busy.mutex);
        while (busy.paths.count(path) != 0) {
            if (down.isStopped()) return;
            // A stop does not signal this condition, so the wait is timed: a stopped waiter
            // notices within about 20 ms and leaves with m_held false.
            busy.freed.wait_for(lock, std::chrono::milliseconds(20));
        }
        busy.paths.insert(path);
        m_held = true;
    }
    ~FileClaim() {
        // A claim that never got the path must not erase it, because the entry belongs to another
        // transfer.
        if (!m_held) return;
        BusyFiles& busy = busyFiles();
        {
            std::lock_guard<std::mutex> lock(busy.mutex);
            busy.paths.erase(m_path);
        }
        // Notified after the lock is released, so a woken waiter can take it at once. All are
        // woken because they may be waiting for different paths.
        busy.freed.notify_all();
    }
    FileClaim(const FileClaim&) = delete;
    FileClaim& operator=(const FileClaim&) = delete;
    bool held() const { return m_held; }

private:
    std::string m_path;
    bool m_held = false;
};

// Adds a slash only where one is missing: "a" and "a/" with "f.zip" both give "a/f.zip", and an
// empty folder gives "f.zip".
std::string joinPath(const std::string& folder, const std::string& name) {
    if (folder.empty() || folder.back() == '/') return folder + name;
    return folder + "/" + name;
}

}  // namespace

struct CurlDown::Callbacks {
    static size_t onWrite(char* data, size_t size, size_t count, void* user);
    static int onProgress(void* user, curl_off_t, curl_off_t received, curl_off_t, curl_off_t);
};

void CurlDown::setRetryPolicy(const RetryPolicy& value) {
    std::lock_guard<std::mutex> lock(policy().mutex);
    policy().value = value;
}

CurlDown::RetryPolicy CurlDown::retryPolicy() {
    std::lock_guard<std::mutex> lock(policy().mutex);
    return policy().value;
}

CurlDown::CurlDown() : m_sliceTimeout(kDefaultSliceSeconds) {}

// The path is only the folder until downloadControler() appends the file name; until then the
// local length reads as 0, because a folder is not a regular file.
CurlDown::CurlDown(const std::string& url, const std::string& folder)
    : m_path(folder), m_folder(folder), m_url(url), m_sliceTimeout(kSliceSeconds) {}

CurlDown::~CurlDown() {
    if (m_file) std::fclose(m_file);
}

int CurlDown::getDownloadFileLenth() {
    // Cleared first, so a failed query cannot leave the length of an earlier one behind.
    m_remoteLength = -1;
    const CurlSession::LengthAnswer answer = CurlSession::queryLength(m_url, kLengthQueryTimeoutMs);
    if (answer.code != CURLE_OK) {
        eng::log("CurlDown: length query failed: %s (%d: %s)", LogRedaction::url(m_url).c_str(),
                 static_cast<int>(answer.code), curl_easy_strerror(answer.code));
        return -1;
    }
    // An error page's length is not the file's.
    if (answer.status < 200 || answer.status >= 300) {
        eng::log("CurlDown: length query answered HTTP %ld: %s", answer.status,
                 LogRedaction::url(m_url).c_str());
        return -1;
    }
    // The result is an int, so a file above 2147483647 bytes counts as unknown, and
    // downloadControler() refuses it just as it refuses a length of 0.
    if (answer.length < 0 || answer.length > INT32_MAX) return -1;
    m_remoteLength = static_cast<double>(answer.length);
    std::printf("filesize : %0.0f bytes\n", m_remoteLength);
    return static_cast<int>(answer.length);
}

// A missing file, a failed stat and an empty file all give 0, which the transfer treats alike: it
// starts from the first byte.
long long CurlDown::localLength() const {
    struct stat st {};
    if (::stat(m_path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return 0;
    return static_cast<long long>(st.st_size);
}

int CurlDown::getLocalFileLength() const {
    const long long length = localLength();
    return length > INT32_MAX ? INT32_MAX : static_cast<int>(length);
}

// Truncates rather than deletes: the file stays in place with length 0, so the next slice opens it
// for appending and resumes at offset 0.
bool CurlDown::discardPartialFile() {
    std::FILE* f = std::fopen(m_path.c_str(), "wb");
    if (!f) return false;
    return std::fclose(f) == 0;
}

// Sleeps in steps of at most 10 ms so that a stop is noticed quickly. False means stopped, true
// that the whole delay has passed.
bool CurlDown::waitBeforeRetry(std::chrono::milliseconds delay) {
    const auto until = std::chrono::steady_clock::now() + delay;
    while (!isStopped()) {
        const auto now = std::chrono::steady_clock::now();
        if (now >= until) return true;
        std::this_thread::sleep_for(
            std::min<std::chrono::steady_clock::duration>(until - now, std::chrono::milliseconds(10)));
    }
    return false;
}

void CurlDown::notifyError(ErrorCode code) {
    if (isStopped()) return;
    // The pointer is loaded once into a local, so a delegate cleared between the test and the call
    // cannot turn it into a null call.
    if (CurlDownDelegate* d = m_delegate.load(std::memory_order_acquire)) d->onError(code);
}

void CurlDown::notifySuccess() {
    if (isStopped()) return;
    if (CurlDownDelegate* d = m_delegate.load(std::memory_order_acquire)) d->onSuccess(m_path);
}

void CurlDown::downloadControler() {
    eng::log("CurlDown::downloadControler()");
    if (isStopped()) {
        eng::log("D JUMP");
        return;
    }
    if (getDownloadFileLenth() <= 0) {
        std::printf("download file fail...\n");
        notifyError(kErrorLengthUnknown);
        return;
    }
    m_fileName = SafePath::fileNameOfUrl(m_url);
    // The name comes from the address, so it must prove to be a single plain segment before it is
    // joined to the folder.
    if (!SafePath::isPlainSegment(m_fileName)) {
        eng::log("CurlDown: the address does not end in a usable file name: %s",
                 LogRedaction::url(m_url).c_str());
        notifyError(kErrorBadFileName);
        return;
    }
    m_path = joinPath(m_folder, m_fileName);

    // Claimed before the local length is read, since a transfer still appending would make that
    // length stale. The claim lasts until this function returns, whichever way it does.
    FileClaim claim(m_path, *this);
    if (!claim.held()) {
        eng::log("STOP");
        return;
    }
    const long long remote = static_cast<long long>(m_remoteLength);
    long long local = localLength();
    // Completeness is judged by length alone: a file of the right size is reported as done without
    // requesting its content.
    if (local == remote) {
        std::printf("download file success...\n");
        notifySuccess();
        return;
    }

    // Copied once, so a policy changed during the transfer affects only later ones.
    const RetryPolicy retry = retryPolicy();
    // A file longer than the remote one, or a server that sends the whole file to a resume, gets one
    // fresh start from 0.
    bool restarted = false;
    if (local > remote) {
        eng::log("CurlDown: the partial file is longer than the remote one; starting again from 0");
        if (!discardPartialFile()) {
            notifyError(kErrorLocalFile);
            return;
        }
        restarted = true;
    }
    int idleSlices = 0;
    std::chrono::milliseconds delay = retry.firstDelay;
    for (;;) {
        if (isStopped()) {
            eng::log("STOP");
            return;
        }
        const long long before = localLength();
        const Slice slice = download();
        // download() has closed the file by now, so this length includes the bytes that were still
        // buffered.
        local = localLength();
        if (slice == Slice::LocalError) {
            notifyError(kErrorLocalFile);
            return;
        }
        // Tested before the slice's result: a slice that timed out just as the last byte arrived
        // has still completed the file.
        if (local == remote) break;
        if (isStopped()) {
            eng::log("STOP");
            return;
        }
        // With a remote length of 1000, a file that reaches 1200 is emptied and fetched again
        // once; if the second attempt also overshoots, the transfer gives up.
        if (local > remote || slice == Slice::RangeIgnored) {
            if (restarted) {
                eng::log("CurlDown: the server's file does not match its length %lld; giving up", remote);
                notifyError(kErrorLengthMismatch);
                return;
            }
            eng::log(local > remote
                         ? "CurlDown: the file grew past the remote length; starting again from 0"
                         : "CurlDown: the server ignored the resume offset; starting again from 0");
            if (!discardPartialFile()) {
                notifyError(kErrorLocalFile);
                return;
            }
            restarted = true;
            idleSlices = 0;
            delay = retry.firstDelay;
            continue;
        }
        if (local > before) {
            // A slice that brought bytes (a 2 s slice of a big file ends by its time-out) goes on at once.
            idleSlices = 0;
            delay = retry.firstDelay;
            continue;
        }
        // The count includes this slice, so with the default of 30 there are at most 29 waits in a
        // row: 0.5, 1, 2 and 4 s, then 25 of 8 s, 207.5 s in all.
        if (++idleSlices >= retry.maxSlicesWithoutProgress) {
            eng::log("CurlDown: %d slices in a row brought nothing; the partial file is kept: %s", idleSlices,
                     LogRedaction::url(m_url).c_str());
            notifyError(kErrorNoProgress);
            return;
        }
        if (!waitBeforeRetry(delay)) {
            eng::log("STOP");
            return;
        }
        delay = std::min(delay * 2, retry.maxDelay);
    }
    eng::log("before ret");
    eng::log("download ok");
    notifySuccess();
}

// Runs one slice and leaves the file closed on return. Only trouble with the local file gives
// LocalError; network failures, time-outs and stops give Failed, and the caller decides from the
// file's length whether to go on.
CurlDown::Slice CurlDown::download() {
    if (isStopped()) return Slice::Failed;
    const bool exists = ::access(m_path.c_str(), F_OK) == 0;
    // Append mode puts every write at the end of the file, which is where the resume offset read
    // below points.
    m_file = std::fopen(m_path.c_str(), exists ? "ab+" : "wb");
    if (!m_file) {
        eng::log("CurlDown: cannot open %s for writing", m_path.c_str());
        return Slice::LocalError;
    }
    std::setvbuf(m_file, nullptr, _IOFBF, 1 << 20);
    m_sliceOffset = localLength();
    m_writeFailed = false;

    // Stays in place when no handle could be made, so that case counts as a failed slice and is
    // retried.
    CURLcode rc = CURLE_FAILED_INIT;
    CurlEasy handle = CurlSession::newHandle();
    if (handle) {
        CURL* h = handle.get();
        curl_easy_setopt(h, CURLOPT_URL, m_url.c_str());
        curl_easy_setopt(h, CURLOPT_USERAGENT, "libcurl");
        curl_easy_setopt(h, CURLOPT_RESUME_FROM_LARGE, static_cast<curl_off_t>(m_sliceOffset));
        // Limits the whole slice, not just a silent connection, so a time-out is the usual end of
        // a slice of a large file.
        curl_easy_setopt(h, CURLOPT_TIMEOUT, static_cast<long>(m_sliceTimeout));
        // An error page must not end up in the file.
        curl_easy_setopt(h, CURLOPT_FAILONERROR, 1L);
        curl_easy_setopt(h, CURLOPT_BUFFERSIZE, 256L * 1024L);
        curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, &Callbacks::onWrite);
        curl_easy_setopt(h, CURLOPT_WRITEDATA, this);
        curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, &Callbacks::onProgress);
        curl_easy_setopt(h, CURLOPT_XFERINFODATA, this);
        // libcurl calls the progress function only when this is 0; without it a stop would wait
        // for the time-out.
        curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
        rc = curl_easy_perform(h);
    }
    // With a 1 MiB buffer a full disk may show only when the last bytes are flushed here, so the
    // result of closing counts as a write result.
    const bool closed = std::fclose(m_file) == 0;
    m_file = nullptr;

    const double progress =
        m_remoteLength > 0 ? static_cast<double>(m_sliceOffset) * 100.0 / m_remoteLength : 0;
    eng::log("localFileLenth = %ld, mFileLenth = %.2f, progress = %.2f%%", static_cast<long>(m_sliceOffset),
             m_remoteLength, progress);
    // Checked before the curl code, where a refused write would look like one more failed slice
    // and be retried.
    if (m_writeFailed || !closed) {
        eng::log("CurlDown: cannot write %s", m_path.c_str());
        return Slice::LocalError;
    }
    if (rc == CURLE_OK) return Slice::Ok;
    if (rc == CURLE_RANGE_ERROR) return Slice::RangeIgnored;
    // These two are expected ends, the slice's time running out and onProgress() answering a stop,
    // so they are not logged.
    if (rc != CURLE_OPERATION_TIMEDOUT && rc != CURLE_ABORTED_BY_CALLBACK) {
        eng::log("CurlDown: slice failed (%d: %s): %s", static_cast<int>(rc), curl_easy_strerror(rc),
                 LogRedaction::url(m_url).c_str());
    }
    return Slice::Failed;
}

// Returning a count other than the one offered makes libcurl abort the slice. The failure flag is
// set only when the file itself refused the bytes.
size_t CurlDown::Callbacks::onWrite(char* data, size_t size, size_t count, void* user) {
    auto* self = static_cast<CurlDown*>(user);
    if (size != 0 && count > SIZE_MAX / size) return 0;
    const size_t length = size * count;
    if (!self || !self->m_file) return 0;
    if (std::fwrite(data, 1, length, self->m_file) != length) {
        self->m_writeFailed = true;
        return 0;
    }
    return length;
}

int CurlDown::Callbacks::onProgress(void* user, curl_off_t, curl_off_t received, curl_off_t, curl_off_t) {
    auto* self = static_cast<CurlDown*>(user);
    if (!self) return 1;
    // A stop ends the slice now rather than when its time runs out.
    if (self->isStopped()) return 1;
    if (self->m_remoteLength <= 0 || received <= 0) return 0;
    if (CurlDownDelegate* d = self->m_delegate.load(std::memory_order_acquire)) {
        // received counts this slice alone, so the offset is added: resumed at 300 of 1000 with
        // 200 received gives 50. The cap below covers a server that sends more than the announced
        // length.
        const double percent = (static_cast<double>(self->m_sliceOffset) + static_cast<double>(received)) *
                               100.0 / self->m_remoteLength;
        d->onProgress(std::min(percent, 100.0), self, self->m_path);
    }
    return 0;
}
