#pragma once
// What every libcurl handle of the game has in common: the global set-up, one process-wide share object
// (connections, TLS sessions and DNS, under locks) and the options no handle goes without.
#include <curl/curl.h>

#include <memory>
#include <string>

struct CurlEasyDeleter {
    void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};
struct CurlSlistDeleter {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
struct CurlMimeDeleter {
    void operator()(curl_mime* mime) const { curl_mime_free(mime); }
};
struct CurlFreeDeleter {
    void operator()(char* text) const { curl_free(text); }
};

using CurlEasy = std::unique_ptr<CURL, CurlEasyDeleter>;
using CurlSlist = std::unique_ptr<curl_slist, CurlSlistDeleter>;
using CurlMime = std::unique_ptr<curl_mime, CurlMimeDeleter>;
using CurlText = std::unique_ptr<char, CurlFreeDeleter>;

class CurlSession {
public:
    // A new easy handle that uses the shared caches, sends no signals, speaks only HTTP(S) and
    // verifies the server's certificate and host name against the configured CA bundle.
    // Empty when libcurl cannot make one. Any thread.
    static CurlEasy newHandle();

    // What a body-less request for a resource's length found.
    struct LengthAnswer {
        CURLcode code = CURLE_FAILED_INIT;
        long status = 0;        // the HTTP status; 0 when none came
        long long length = -1;  // the announced length; -1 when there was none
    };
    // Asks for `url` without its body, within `timeoutMs`. Blocks; any thread.
    static LengthAnswer queryLength(const std::string& url, long timeoutMs);

    // libcurl's global initialisation, once per process; newHandle() calls it.
    static void initGlobal();

    CurlSession() = delete;
};
