/*
 * Makes libcurl handles that share connections, TLS sessions and DNS results through one
 * process-wide share object, and uses such a handle for a body-less length query. The first
 * newHandle() builds the share, which runs the global initialisation before anything else, and
 * later handles reuse it. If the share object cannot be made, handles still come out with the same
 * protocol and certificate options, just without common caches.
 */
#include "network/CurlSession.h"

#include <mutex>
#include <string>

#include "base/Log.h"
#include "network/HttpSettings.h"

namespace {

// One lock per kind of shared data, so a DNS look-up does not wait for a connection hand-over.
struct Share {
    CURLSH* handle = nullptr;
    std::mutex locks[CURL_LOCK_DATA_LAST];
};

// libcurl calls this pair around its use of shared data. The data kind is the index into the lock
// array, which has a slot for each value below CURL_LOCK_DATA_LAST.
void lockShare(CURL*, curl_lock_data data, curl_lock_access, void* user) {
    static_cast<Share*>(user)->locks[data].lock();
}

void unlockShare(CURL*, curl_lock_data data, void* user) {
    static_cast<Share*>(user)->locks[data].unlock();
}

Share* makeShare() {
    CurlSession::initGlobal();
    // Never freed: detached transfer threads may use it until the process ends.
    auto* share = new Share();
    share->handle = curl_share_init();
    if (!share->handle) {
        eng::log("network: could not make the shared connection cache; handles will not share");
        return share;
    }
    // The lock functions go in before any data kind is shared, because handles on several threads
    // use the share at the same time.
    curl_share_setopt(share->handle, CURLSHOPT_LOCKFUNC, lockShare);
    curl_share_setopt(share->handle, CURLSHOPT_UNLOCKFUNC, unlockShare);
    curl_share_setopt(share->handle, CURLSHOPT_USERDATA, share);
    const curl_lock_data kinds[] = {CURL_LOCK_DATA_CONNECT, CURL_LOCK_DATA_SSL_SESSION, CURL_LOCK_DATA_DNS};
    for (curl_lock_data kind : kinds) {
        CURLSHcode rc = curl_share_setopt(share->handle, CURLSHOPT_SHARE, kind);
        if (rc != CURLSHE_OK)
            eng::log("network: cannot share data kind %d: %s", kind, curl_share_strerror(rc));
    }
    return share;
}

Share& share() {
    // The static is initialised once, even when several threads make their first handle together.
    static Share* s = makeShare();
    return *s;
}

}  // namespace

void CurlSession::initGlobal() {
    static std::once_flag once;
    std::call_once(once, [] {
        CURLcode rc = curl_global_init(CURL_GLOBAL_ALL);
        if (rc != CURLE_OK) eng::log("network: libcurl initialisation failed: %s", curl_easy_strerror(rc));
    });
}

CurlEasy CurlSession::newHandle() {
    Share& shared = share();
    CurlEasy handle(curl_easy_init());
    if (!handle) {
        eng::log("network: libcurl could not make a transfer handle");
        return handle;
    }
    CURL* h = handle.get();
    // Without this libcurl may use signals for time-outs, which does not work in a program with
    // several threads.
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    // Addresses come from server answers: nothing but HTTP(S), also after a redirect.
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
    const std::string bundle = HttpSettings::caBundlePath();
    if (!bundle.empty()) curl_easy_setopt(h, CURLOPT_CAINFO, bundle.c_str());  // libcurl copies it
    if (shared.handle) curl_easy_setopt(h, CURLOPT_SHARE, shared.handle);
    return handle;
}

// The caller has to judge the status: a 404 still gives CURLE_OK, and a 302 comes back as it is
// because redirects are not followed. When no handle can be made the code stays CURLE_FAILED_INIT.
CurlSession::LengthAnswer CurlSession::queryLength(const std::string& url, long timeoutMs) {
    LengthAnswer answer;
    CurlEasy handle = newHandle();
    if (!handle) return answer;
    CURL* h = handle.get();
    curl_easy_setopt(h, CURLOPT_URL, url.c_str());
    curl_easy_setopt(h, CURLOPT_NOBODY, 1L);
    curl_easy_setopt(h, CURLOPT_USERAGENT, "libcurl");
    curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, timeoutMs);
    answer.code = curl_easy_perform(h);
    if (answer.code != CURLE_OK) return answer;
    curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &answer.status);
    // libcurl itself reports -1 for a length the server did not announce.
    curl_off_t length = -1;
    if (curl_easy_getinfo(h, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length) == CURLE_OK)
        answer.length = static_cast<long long>(length);
    return answer;
}
