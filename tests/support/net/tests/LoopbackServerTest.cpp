// The loopback servers seen from a plain libcurl client, set up the way the game sets its handles up:
// no signals, verification on, the test CA as the bundle.
#include <curl/curl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "LoopbackServer.h"

namespace testnet {
// Readable parameter names in gtest's output.
void PrintTo(Scheme s, std::ostream* os) {
    *os << (s == Scheme::Https ? "https" : "http");
}
}  // namespace testnet

using namespace std::chrono_literals;
using testnet::Encoding;
using testnet::Fields;
using testnet::LoopbackServer;
using testnet::Mode;
using testnet::Request;
using testnet::Response;
using testnet::Scheme;

namespace {

using Clock = std::chrono::steady_clock;

// One part of a multipart body. Both data and filename are given to libcurl with data's explicit
// size, so data may hold zero bytes, while a non-empty filename is what turns the part into a file
// upload.
struct Part {
    std::string name;
    std::string data;
    std::string filename;  // empty: a plain field
};

// What the client asks for.
struct Call {
    // The fields default to empty, and an empty POST is still a real POST: perform() then sends a
    // body of length 0 instead of falling back to GET.
    Call(std::string m, std::string p, std::string fields = std::string())
        : method(std::move(m)), path(std::move(p)), postFields(std::move(fields)) {}
    // Works on a copy, so a call can be built in one expression inside a table of cases and the
    // original stays as it was.
    Call withHeader(std::string line) const {
        Call c = *this;
        c.headers.push_back(std::move(line));
        return c;
    }
    Call withParts(std::vector<Part> p) const {
        Call c = *this;
        c.parts = std::move(p);
        return c;
    }

    // perform() acts on HEAD and POST alone; other text leaves libcurl's default, GET. A call with
    // parts goes out as POST whatever stands here.
    std::string method;  // GET, HEAD or POST
    std::string path;
    std::string postFields;
    std::vector<Part> parts;  // POST as multipart when not empty
    std::vector<std::string> headers;
    // Limits the whole transfer, not just the connect or a silent stretch, so a slow but steady
    // answer can hit it too.
    long timeoutMs = 5000;
    const char* acceptEncoding = nullptr;  // "" asks for every coding libcurl decodes
    // 0 leaves the option unset, so no Range header is sent.
    curl_off_t resumeFrom = 0;
    // Written without the unit, which libcurl adds: "10-19" goes out as "Range: bytes=10-19".
    // nullptr sends no header.
    const char* range = nullptr;
    // Not owned: the text must stay valid until perform() has run.
    const char* caFile = testnet::caFile();
    std::string host;      // pinned to 127.0.0.1 with CURLOPT_RESOLVE; empty: the address itself
    size_t bodyLimit = 0;  // the client hangs up once the body would pass this; 0: no limit
};

// What the client saw.
struct Result {
    CURLcode code = CURLE_OK;
    long status = 0;
    std::string body;
    std::vector<std::string> headers;  // lower-case lines without the line end
    // Calls of onBody that were accepted. Pieces sent separately can reach the client joined
    // together, so tests put only a lower bound on this.
    int writes = 0;
    // Starts at a value libcurl does not report: it gives -1 for an unknown length, and 0 or more
    // otherwise. The range test uses -2 in its table for "do not check".
    curl_off_t contentLength = -2;
    std::chrono::milliseconds elapsed{0};
    // Copied from the Call because onBody is handed nothing but the Result.
    size_t bodyLimit = 0;

    // Expects the name in lower case, as the stored lines are; the value comes back in lower case
    // too. The first match wins: "content-length: 64" gives "64". A missing header and an empty
    // one both give "", so use hasHeader() to tell them apart.
    std::string header(const std::string& name) const {
        const std::string prefix = name + ":";
        for (const auto& h : headers) {
            if (h.compare(0, prefix.size(), prefix) == 0) {
                // Searching from the end of the prefix skips the blanks after the colon; npos
                // means that nothing but blanks follows.
                const auto start = h.find_first_not_of(' ', prefix.size());
                return start == std::string::npos ? std::string() : h.substr(start);
            }
        }
        return std::string();
    }
    bool hasHeader(const std::string& name) const {
        const std::string prefix = name + ":";
        for (const auto& h : headers) {
            if (h.compare(0, prefix.size(), prefix) == 0) return true;
        }
        return false;
    }
};

// Lowers the whole line, value included, so that lookups need no case-insensitive compare.
// Expected header values in the tests must therefore be written in lower case.
std::string lowerLine(const char* data, size_t n) {
    std::string line(data, n);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
    // std::tolower is undefined for negative values other than EOF, and a plain char above 0x7F
    // may be negative, hence the cast to unsigned char first.
    for (char& c : line) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return line;
}

// libcurl's write callback. Returning fewer bytes than were offered makes libcurl abort with
// CURLE_WRITE_ERROR, which is how the client hangs up. The piece that would pass the limit is
// dropped whole, so the body never grows beyond it: with a limit of 100 and 96 bytes stored, a
// piece of 8 is refused and 96 remain.
size_t onBody(char* data, size_t size, size_t n, void* user) {
    auto* r = static_cast<Result*>(user);
    if (r->bodyLimit > 0 && r->body.size() + size * n > r->bodyLimit) return 0;
    r->body.append(data, size * n);
    ++r->writes;
    return size * n;
}

// Called once for each header line. The status line and the blank line at the end are stored as
// well, but they match no "name:" prefix and so do not disturb the lookups.
size_t onHeader(char* data, size_t size, size_t n, void* user) {
    static_cast<Result*>(user)->headers.push_back(lowerLine(data, size * n));
    return size * n;
}

// One easy handle; kept across calls it keeps its connection, as the game's shared handles do.
class Client {
public:
    Client() {
        // Clients are also created on Background threads, so the global set-up goes through one
        // flag shared by all instances and runs exactly once, before the first handle exists.
        static std::once_flag once;
        std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
        m_curl = curl_easy_init();
    }
    // Also closes the connection the handle kept open.
    ~Client() { curl_easy_cleanup(m_curl); }
    // A copy would share the raw handle and clean it up twice.
    Client(const Client&) = delete;
    Client& operator=(const Client&) = delete;

    // Runs one call to its end on the calling thread. The server is read only for its scheme and
    // port while the URL is built, not during the transfer; the stop test depends on this when it
    // destroys the server under a running call.
    Result perform(const LoopbackServer& server, const Call& call) {
        // Clears every option of the previous call, including pointers to its Result and freed
        // lists, yet keeps the live connections. That lets a second call reuse the connection
        // without inheriting settings.
        curl_easy_reset(m_curl);
        Result r;
        r.bodyLimit = call.bodyLimit;
        const std::string scheme = server.baseUrl().substr(0, server.baseUrl().find(':'));
        const std::string host = call.host.empty() ? "127.0.0.1" : call.host;
        const std::string url = scheme + "://" + host + ":" + std::to_string(server.port()) + call.path;
        curl_slist* resolve = nullptr;
        if (!call.host.empty()) {
            // An entry reads "host:port:address". The name stays in the URL, so TLS checks the
            // certificate against it, while the connection goes to the loopback address without a
            // DNS query.
            resolve = curl_slist_append(
                resolve, (call.host + ":" + std::to_string(server.port()) + ":127.0.0.1").c_str());
            curl_easy_setopt(m_curl, CURLOPT_RESOLVE, resolve);
        }
        // Stays null when the call adds no headers; setting and freeing a null list are both fine
        // for libcurl.
        curl_slist* headers = nullptr;
        for (const auto& h : call.headers) headers = curl_slist_append(headers, h.c_str());
        curl_mime* mime = nullptr;

        // Keeps libcurl from using signals for time-outs, which would not be sound with calls
        // running on several threads.
        curl_easy_setopt(m_curl, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(m_curl, CURLOPT_URL, url.c_str());
        curl_easy_setopt(m_curl, CURLOPT_TIMEOUT_MS, call.timeoutMs);
        curl_easy_setopt(m_curl, CURLOPT_CAINFO, call.caFile);
        curl_easy_setopt(m_curl, CURLOPT_WRITEFUNCTION, onBody);
        // r lives on this stack frame. That works because curl_easy_perform() blocks until the
        // last callback and the next call starts with a reset.
        curl_easy_setopt(m_curl, CURLOPT_WRITEDATA, &r);
        curl_easy_setopt(m_curl, CURLOPT_HEADERFUNCTION, onHeader);
        curl_easy_setopt(m_curl, CURLOPT_HEADERDATA, &r);
        curl_easy_setopt(m_curl, CURLOPT_HTTPHEADER, headers);
        // Besides sending HEAD, this tells libcurl not to wait for a body even though the answer
        // may carry a Content-Length.
        if (call.method == "HEAD") curl_easy_setopt(m_curl, CURLOPT_NOBODY, 1L);
        if (call.method == "POST" && call.parts.empty()) {
            // Must come before the fields: COPYPOSTFIELDS uses the size already set to know how
            // much to copy.
            curl_easy_setopt(m_curl, CURLOPT_POSTFIELDSIZE_LARGE,
                             static_cast<curl_off_t>(call.postFields.size()));
            curl_easy_setopt(m_curl, CURLOPT_COPYPOSTFIELDS, call.postFields.c_str());
        }
        if (!call.parts.empty()) {
            // Parts make a multipart body; libcurl writes the boundary and the Content-Type
            // itself.
            mime = curl_mime_init(m_curl);
            for (const auto& p : call.parts) {
                curl_mimepart* part = curl_mime_addpart(mime);
                curl_mime_name(part, p.name.c_str());
                curl_mime_data(part, p.data.data(), p.data.size());
                if (!p.filename.empty()) curl_mime_filename(part, p.filename.c_str());
            }
            curl_easy_setopt(m_curl, CURLOPT_MIMEPOST, mime);
        }
        // Left unset for nullptr, in which case libcurl sends no Accept-Encoding and hands over
        // the body undecoded. An empty string is a different request, so the test is on the
        // pointer and not on the text.
        if (call.acceptEncoding != nullptr)
            curl_easy_setopt(m_curl, CURLOPT_ACCEPT_ENCODING, call.acceptEncoding);
        // Unlike a plain range, a resume makes libcurl insist on a partial answer: a 200 with the
        // whole file ends in CURLE_RANGE_ERROR.
        if (call.resumeFrom > 0) curl_easy_setopt(m_curl, CURLOPT_RESUME_FROM_LARGE, call.resumeFrom);
        if (call.range != nullptr) curl_easy_setopt(m_curl, CURLOPT_RANGE, call.range);

        const auto start = Clock::now();
        r.code = curl_easy_perform(m_curl);
        r.elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start);
        // Stays 0 when no status line arrived, for example after a time-out during a stall or a
        // failed TLS handshake.
        curl_easy_getinfo(m_curl, CURLINFO_RESPONSE_CODE, &r.status);
        curl_easy_getinfo(m_curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &r.contentLength);

        // Freed only now because the handle reads the parts and both lists during the transfer.
        // Each of the three may be null.
        curl_mime_free(mime);
        curl_slist_free_all(headers);
        curl_slist_free_all(resolve);
        return r;
    }

private:
    CURL* m_curl = nullptr;
};

// A new handle for each call means a new connection, closed on return. Tests of connection reuse
// must hold a Client themselves.
Result fetch(const LoopbackServer& server, const Call& call) {
    Client client;
    return client.perform(server, call);
}

// A call on a thread of its own, for answers the test holds back or stops.
class Background {
public:
    // The call is copied into the thread, but the server is held by reference and must live until
    // the request has reached it. Waiting for that request is enough, since the URL has been built
    // by then.
    Background(const LoopbackServer& server, const Call& call)
        : m_thread([this, &server, call] {
              Result r = fetch(server, call);
              std::lock_guard<std::mutex> lock(m_mutex);
              // Stored before the flag is raised, so whoever sees done() as true can rely on the
              // result being there.
              m_result = r;
              m_done = true;
          }) {}
    // Needed when a failed ASSERT leaves the test before join(): destroying a thread that is still
    // joinable ends the program. The wait is bounded by the call's time-out.
    ~Background() {
        if (m_thread.joinable()) m_thread.join();
    }
    bool done() const { return m_done; }
    // Meant to be called once. A second call would find the thread no longer joinable and
    // std::thread::join() would throw.
    Result join() {
        m_thread.join();
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_result;
    }

private:
    std::mutex m_mutex;
    Result m_result;
    std::atomic<bool> m_done{false};
    // Has to stay the last member. Members are built in the order they are declared and the thread
    // starts at once, so the mutex, result and flag it writes must already exist.
    std::thread m_thread;
};

// Letters A to Z over and over, so a byte's value follows from its position and a lost, repeated
// or shifted piece shows up in a compare. pattern(64) is two alphabets plus A to L; bytes 10 to 19
// are "KLMNOPQRST".
std::string pattern(size_t n) {
    std::string s;
    for (size_t i = 0; i < n; ++i) s += static_cast<char>('A' + i % 26);
    return s;
}

// Becomes the suffix of the test name, where gtest accepts only letters, digits and underscores.
std::string schemeName(const testing::TestParamInfo<Scheme>& info) {
    return info.param == Scheme::Https ? "Https" : "Http";
}

// --------------------------------------------------------------------------------------------------

TEST(LoopbackServer, RecordsWhatTheClientSentAndHandsItToTheRoute) {
    LoopbackServer server;
    ASSERT_TRUE(server.running());
    // The route runs on a server thread while the test's own thread waits inside libcurl, so
    // access to the list is locked.
    std::mutex seenMutex;
    std::vector<Request> seen;
    // Keeps a copy of what the route was given and answers with the decoded "who", so both
    // directions can be checked.
    auto echo = [&](const Request& r) {
        std::lock_guard<std::mutex> lock(seenMutex);
        seen.push_back(r);
        return Response::json("{\"who\":\"" + r.queryValue("who") + "\"}");
    };
    server.on("GET", "/spin", echo);
    server.on("POST", "/login", echo);

    const std::string longValue(20000, 'x');  // beyond httplib's own 8 KB limit on url-encoded forms
    // The length is given because the text contains zero bytes; without it the string would end at
    // the first of them.
    const std::string picture("\x89PNG\r\n\x1a\n\0\0\x01", 11);
    struct Case {
        const char* name;
        Call call;
        // Run twice for each case: on the server's record and on the request handed to the route,
        // which must agree.
        std::function<void(const Request&)> check;
    } cases[] = {
        {"GET with a query and a header",
         Call("GET", "/spin?who=a%20b&n=1&flag&plus=1+2&who=c").withHeader("X-Token: t1"),
         [](const Request& r) {
             EXPECT_EQ(r.method, "GET");
             EXPECT_EQ(r.path, "/spin");
             EXPECT_EQ(r.rawQuery, "who=a%20b&n=1&flag&plus=1+2&who=c");
             // Decoding turns both %20 and '+' into a blank, a name without '=' gets an empty
             // value, and repeated names are kept in order. queryValue() then returns the first
             // "who", "a b" and not "c".
             EXPECT_EQ(r.query,
                       (Fields{{"who", "a b"}, {"n", "1"}, {"flag", ""}, {"plus", "1 2"}, {"who", "c"}}));
             EXPECT_EQ(r.queryValue("who"), "a b");
             // Sent as "X-Token": header lookup ignores case.
             EXPECT_EQ(r.header("x-token"), "t1");
             EXPECT_TRUE(r.hasHeader("Host"));
             EXPECT_FALSE(r.hasHeader("REMOTE_ADDR"));  // httplib's own, not sent
             EXPECT_TRUE(r.body.empty());
             EXPECT_FALSE(r.tls);
         }},
        {"POST of a form in name order with a trailing '&'", Call("POST", "/login", "a=1%261&b=two%20words&"),
         [](const Request& r) {
             EXPECT_EQ(r.method, "POST");
             EXPECT_EQ(r.body, "a=1%261&b=two%20words&");
             // The body is split at '&' before it is decoded, so the %26 in "1%261" becomes part
             // of the value "1&1". The trailing '&' adds no empty field.
             EXPECT_EQ(r.form, (Fields{{"a", "1&1"}, {"b", "two words"}}));
             EXPECT_EQ(r.header("Content-Type"), "application/x-www-form-urlencoded");
             EXPECT_TRUE(r.query.empty());
         }},
        {"POST of a long form", Call("POST", "/login", "big=" + longValue),
         [&](const Request& r) { EXPECT_EQ(r.formValue("big"), longValue); }},
        {"POST of an empty body", Call("POST", "/login", ""),
         [](const Request& r) {
             EXPECT_EQ(r.header("Content-Length"), "0");
             EXPECT_TRUE(r.body.empty());
             EXPECT_TRUE(r.form.empty());
         }},
        {"POST of raw JSON", Call("POST", "/login", "{\"k\":1}").withHeader("Content-Type: application/json"),
         [](const Request& r) {
             EXPECT_EQ(r.body, "{\"k\":1}");
             // Only form bodies are parsed into fields; JSON stays in the raw body.
             EXPECT_TRUE(r.form.empty());
         }},
        {"multipart upload of a file",
         Call("POST", "/login?token=T").withParts({{"nick", "Ann", ""}, {"file_42", picture, "avatar.png"}}),
         [&](const Request& r) {
             // A part with a filename goes to files and not to form, and the query is still parsed
             // alongside a multipart body.
             EXPECT_EQ(r.form, (Fields{{"nick", "Ann"}}));
             ASSERT_EQ(r.files.size(), 1u);
             ASSERT_NE(r.file("file_42"), nullptr);
             EXPECT_EQ(r.file("file_42")->filename, "avatar.png");
             EXPECT_EQ(r.file("file_42")->content, picture);
             EXPECT_EQ(r.queryValue("token"), "T");
         }},
        {"HEAD on a GET route", Call("HEAD", "/spin?who=h"),
         [](const Request& r) {
             // The GET route serves the request, but the method is recorded as it was sent.
             EXPECT_EQ(r.method, "HEAD");
             EXPECT_EQ(r.path, "/spin");
         }},
    };

    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server.clearRequests();
        {
            // The lock is confined to this block. Were it still held during fetch(), the route
            // would wait for it and the call would run into its time-out.
            std::lock_guard<std::mutex> lock(seenMutex);
            seen.clear();
        }
        const Result res = fetch(server, c.call);
        ASSERT_EQ(res.code, CURLE_OK) << curl_easy_strerror(res.code);
        EXPECT_EQ(res.status, 200);
        // Exactly one request: the client did not repeat it, and the clearing above removed those
        // of earlier cases.
        ASSERT_EQ(server.requestCount(), 1u);
        c.check(server.requests().at(0));
        std::lock_guard<std::mutex> lock(seenMutex);
        ASSERT_EQ(seen.size(), 1u);
        c.check(seen.at(0));
    }
    server.clearRequests();
    EXPECT_EQ(fetch(server, Call("GET", "/spin?who=Zoe")).body, "{\"who\":\"Zoe\"}");
    EXPECT_EQ(server.requestCount("/spin"), 1u);
    EXPECT_EQ(server.requestCount("/login"), 0u);
}

TEST(LoopbackServer, AnswersWhatTheRouteOrTheModeSays) {
    LoopbackServer server;
    ASSERT_TRUE(server.running());
    server.on("POST", "/created", [](const Request&) { return Response::json("{\"status\":\"ok\"}", 201); });
    server.on("GET", "/broken", [](const Request&) {
        Response r = Response::text("boom", 500);
        r.headers.emplace_back("X-Reason", "test");
        // The length check below proves that this value is dropped: for "boom" the client must see
        // 4.
        r.headers.emplace_back("Content-Length", "999");  // the server's to set
        return r;
    });
    server.on("GET", "/ok", [](const Request&) { return Response::json("{}"); });
    server.on("GET", "/proxied", [](const Request&) { return Response::json("{}"); });
    // An answer in a mode replaces that of the route, here like a proxy failing in front of a
    // working service.
    Mode gateway;
    gateway.answer = Response::html("<html>Bad gateway</html>", 502);
    server.setMode("/proxied", gateway);

    struct Case {
        const char* name;
        Call call;
        long status;
        const char* body;
        const char* contentType;
    };
    const Case routed[] = {
        {"a route's own status", {"POST", "/created", "x=1"}, 201, "{\"status\":\"ok\"}", "application/json"},
        {"a route's server error", {"GET", "/broken"}, 500, "boom", "text/plain"},
        {"no route", {"GET", "/nowhere"}, 404, "no route for GET /nowhere", "text/plain"},
        {"no route for the method", {"POST", "/ok", "x=1"}, 404, "no route for POST /ok", "text/plain"},
        {"a path's mode answers for the route",
         {"GET", "/proxied"},
         502,
         "<html>Bad gateway</html>",
         "text/html"},
    };
    for (const auto& c : routed) {
        SCOPED_TRACE(c.name);
        const Result res = fetch(server, c.call);
        ASSERT_EQ(res.code, CURLE_OK) << curl_easy_strerror(res.code);
        EXPECT_EQ(res.status, c.status);
        EXPECT_EQ(res.body, c.body);
        EXPECT_EQ(res.header("content-type"), c.contentType);
        EXPECT_EQ(res.contentLength, static_cast<curl_off_t>(std::string(c.body).size()));
    }
    EXPECT_EQ(fetch(server, Call("GET", "/broken")).header("x-reason"), "test");

    // A server-wide mode covers every path without a mode of its own, routed or not.
    Mode down;
    down.answer = Response::text("maintenance", 503);
    server.setMode(down);
    // A default mode is still a mode of its own, so it shields /ok from the server-wide 503.
    server.setMode("/ok", Mode());
    // /created has only a POST route, so this GET would be a 404 if the mode did not come first.
    EXPECT_EQ(fetch(server, Call("GET", "/created")).status, 503);
    EXPECT_EQ(fetch(server, Call("GET", "/nowhere")).body, "maintenance");
    EXPECT_EQ(fetch(server, Call("GET", "/ok")).status, 200);
    // The path's own 502 is still in force and beats the later server-wide mode.
    EXPECT_EQ(fetch(server, Call("GET", "/proxied")).status, 502);
    // Drops the server-wide mode and those of the paths together, so the route itself answers
    // again.
    server.resetModes();
    EXPECT_EQ(fetch(server, Call("GET", "/proxied")).status, 200);
}

// Each test of this suite runs once over HTTP and once over HTTPS.
class Misbehaviour : public testing::TestWithParam<Scheme> {};

TEST_P(Misbehaviour, StallsTricklesAndDropsAsTold) {
    LoopbackServer server(GetParam());
    ASSERT_TRUE(server.running());
    // The numbers in the cases rest on 64 bytes: 8 pieces of 8, or 4 pieces of 16.
    const std::string body = pattern(64);
    server.on("GET", "/data", [&](const Request&) { return Response::text(body); });

    auto stall = [](std::chrono::milliseconds d) {
        Mode m;
        m.stall = d;
        return m;
    };
    auto trickle = [](size_t bytes, std::chrono::milliseconds pause) {
        Mode m;
        m.trickleBytes = bytes;
        m.tricklePause = pause;
        return m;
    };
    // Cuts the connection after n body bytes. The second argument chooses whether the client was
    // promised a length or gets chunks.
    auto closeAfter = [](size_t n, bool withoutLength) {
        Mode m;
        m.closeAfter = n;
        m.withoutLength = withoutLength;
        return m;
    };
    Mode chunked;
    chunked.withoutLength = true;
    Mode trickleChunked = trickle(16, 30ms);
    trickleChunked.withoutLength = true;
    Mode endless;
    endless.endless = true;

    struct Case {
        const char* name;
        Mode mode;
        long timeoutMs;
        CURLcode code;
        std::function<void(const Result&)> check;
        // The default lets the cases leave this out; only the endless one sets it.
        size_t bodyLimit = 0;
    };
    // 4194304 bytes, which is 65536 whole copies of the 64-byte body.
    const size_t endlessLimit = 4 * 1024 * 1024;
    const Case cases[] = {
        {"a stall past the client's 1 s time-out", stall(3000ms), 1000, CURLE_OPERATION_TIMEDOUT,
         [](const Result& r) {
             // Close to the client's 1000 ms and well below the stall of 3000 ms, so it was the
             // client that gave up. Status 0 shows that not even the headers had been sent.
             EXPECT_GE(r.elapsed, 900ms);
             EXPECT_LT(r.elapsed, 2500ms);
             EXPECT_EQ(r.status, 0);
         }},
        {"a stall within the time-out", stall(300ms), 5000, CURLE_OK,
         [&](const Result& r) {
             // 10 ms below the stall, as slack for timer and rounding differences.
             EXPECT_GE(r.elapsed, 290ms);
             EXPECT_EQ(r.body, body);
         }},
        {"a trickle", trickle(8, 40ms), 5000, CURLE_OK,
         [&](const Result& r) {
             EXPECT_EQ(r.body, body);
             EXPECT_EQ(r.header("content-length"), "64");
             // Eight pieces are sent, but neighbours may arrive joined, so half of them are
             // enough.
             EXPECT_GE(r.writes, 4);
             // Eight pieces have seven pauses between them: 7 * 40 - 10 = 270 ms at the least.
             EXPECT_GE(r.elapsed, 7 * 40ms - 10ms);
         }},
        {"a trickle slower than the time-out", trickle(8, 400ms), 1000, CURLE_OPERATION_TIMEDOUT,
         [&](const Result& r) {
             // The headers and the first piece arrive before the time-out, so there is a status
             // and a correct beginning of the body, but not all of it: at 400 ms per pause, 1 s
             // has room for about three pieces.
             EXPECT_EQ(r.status, 200);
             EXPECT_GE(r.body.size(), 8u);
             EXPECT_LT(r.body.size(), body.size());
             EXPECT_EQ(r.body, body.substr(0, r.body.size()));
         }},
        {"a connection closed after 10 of 64 bytes", closeAfter(10, false), 5000, CURLE_PARTIAL_FILE,
         [&](const Result& r) {
             EXPECT_EQ(r.status, 200);
             // The full length is announced although 10 bytes follow. This gap is what lets
             // libcurl report a partial file.
             EXPECT_EQ(r.contentLength, 64);
             EXPECT_EQ(r.body, body.substr(0, 10));
         }},
        {"a chunked answer cut after 10 bytes", closeAfter(10, true), 5000, CURLE_PARTIAL_FILE,
         [&](const Result& r) { EXPECT_EQ(r.body, body.substr(0, 10)); }},
        {"an answer without a length", chunked, 5000, CURLE_OK,
         [&](const Result& r) {
             EXPECT_EQ(r.body, body);
             EXPECT_FALSE(r.hasHeader("content-length"));
             EXPECT_EQ(r.header("transfer-encoding"), "chunked");
             // -1 is libcurl's value for an unknown length; the end is marked by the last chunk
             // instead.
             EXPECT_EQ(r.contentLength, -1);
         }},
        {"a trickle without a length", trickleChunked, 5000, CURLE_OK,
         [&](const Result& r) {
             EXPECT_EQ(r.body, body);
             EXPECT_GE(r.writes, 2);
             // Four pieces of 16 bytes have three pauses: 3 * 30 - 10 = 80 ms.
             EXPECT_GE(r.elapsed, 3 * 30ms - 10ms);
         }},
        {"an endless answer, until the client hangs up after 4 MB", endless, 20000, CURLE_WRITE_ERROR,
         [&](const Result& r) {
             EXPECT_EQ(r.status, 200);
             EXPECT_FALSE(r.hasHeader("content-length"));
             // Together with the limit in onBody this places the end within the last 64 bytes
             // below 4 MB, so the client stopped because of its limit and not earlier.
             EXPECT_GT(r.body.size(), endlessLimit - body.size());
             // The answer must be the body repeated without a seam. The last slice may be shorter:
             // with 36 bytes left, size() - at limits the compare to the first 36 of the pattern.
             // In full rounds that count is larger than 64 and is cut to the body's length.
             for (size_t at = 0; at < r.body.size(); at += body.size()) {
                 ASSERT_EQ(r.body.compare(at, body.size(), body, 0, r.body.size() - at), 0) << at;
             }
         },
         endlessLimit},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server.setMode("/data", c.mode);
        server.clearRequests();
        Call call("GET", "/data");
        call.timeoutMs = c.timeoutMs;
        call.bodyLimit = c.bodyLimit;
        const Result res = fetch(server, call);
        EXPECT_EQ(res.code, c.code) << curl_easy_strerror(res.code);
        // A request counts as soon as it has arrived, even if its answer is cut or never finished.
        EXPECT_EQ(server.requestCount(), 1u);
        c.check(res);
    }
}

TEST_P(Misbehaviour, HeldAnswerGoesOutOnReleaseAndTheNextIsHeldAgain) {
    LoopbackServer server(GetParam());
    ASSERT_TRUE(server.running());
    server.on("GET", "/spin", [](const Request&) { return Response::json("{}"); });
    Mode hold;
    hold.hold = true;
    server.setMode(hold);
    // The record is not cleared between rounds, so the total to wait for is 1 and then 2. The
    // second round shows that release() lets go of the current answer without ending the hold
    // mode.
    for (size_t round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        Background client(server, Call("GET", "/spin"));
        // release() must come after the request is in, or the round would not show that it frees
        // an answer already being held.
        ASSERT_TRUE(server.waitForRequests(round, 2s));
        // Gives an answer that is not really held the time to arrive and fail the next check.
        std::this_thread::sleep_for(150ms);
        EXPECT_FALSE(client.done());
        server.release();
        const Result res = client.join();
        EXPECT_EQ(res.code, CURLE_OK) << curl_easy_strerror(res.code);
        EXPECT_EQ(res.status, 200);
    }
}

// stop() and the destructor must come back at once whatever the answer is doing.
TEST_P(Misbehaviour, StopIsPromptWhileAnswersStallOrTrickle) {
    Mode hold;
    hold.hold = true;
    Mode longStall;
    // Far longer than the limits below, so a stop that waited for the stall or for a trickle pause
    // could not pass.
    longStall.stall = 30s;
    Mode slowTrickle;
    slowTrickle.trickleBytes = 1;
    slowTrickle.tricklePause = 30s;
    Mode endless;
    endless.endless = true;
    // Paces the endless answer.
    endless.tricklePause = 20ms;
    const struct {
        const char* name;
        Mode mode;
    } cases[] = {{"held", hold},
                 {"stalled for 30 s", longStall},
                 {"trickling a byte per 30 s", slowTrickle},
                 {"sending without end", endless}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // In an optional so that reset() runs the destructor at a chosen moment, inside the timed
        // stretch.
        std::optional<LoopbackServer> server;
        server.emplace(GetParam());
        ASSERT_TRUE(server->running());
        server->on("GET", "/data", [](const Request&) { return Response::text(pattern(64)); });
        server->setMode(c.mode);
        Call call("GET", "/data");
        // Long enough that the client does not end the call itself; when it returns within 3 s,
        // the server's end was the cause.
        call.timeoutMs = 20000;
        Background client(*server, call);
        ASSERT_TRUE(server->waitForRequests(1, 2s));
        std::this_thread::sleep_for(50ms);  // let the trickle start
        const auto start = Clock::now();
        server.reset();
        EXPECT_LT(Clock::now() - start, 1500ms);
        const Result res = client.join();
        EXPECT_LT(res.elapsed, 3s);
        // How the answer ends is left open: the connection may break or the server may still send
        // a 503. A normal, complete answer is not accepted.
        EXPECT_TRUE(res.code != CURLE_OK || res.status == 503) << res.code << " " << res.status;
    }

    // An idle keep-alive connection (the client keeps its handle) does not hold stop() up either.
    LoopbackServer server(GetParam());
    ASSERT_TRUE(server.running());
    server.on("GET", "/data", [](const Request&) { return Response::text("x"); });
    // Kept across both calls, unlike in fetch(), so the connection stays open and idle when stop()
    // is called.
    Client client;
    EXPECT_EQ(client.perform(server, Call("GET", "/data")).code, CURLE_OK);
    EXPECT_EQ(client.perform(server, Call("GET", "/data")).code, CURLE_OK);
    const auto seen = server.requests();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].clientPort, seen[1].clientPort);  // one connection, reused
    const auto start = Clock::now();
    server.stop();
    EXPECT_LT(Clock::now() - start, 1s);
    EXPECT_FALSE(server.running());
    // After stop() a new request must fail, on the kept connection as well as on a new one.
    EXPECT_NE(client.perform(server, Call("GET", "/data")).code, CURLE_OK);
}

// The suffix comes from schemeName(), which gives names ending in /Http and /Https.
INSTANTIATE_TEST_SUITE_P(Schemes, Misbehaviour, testing::Values(Scheme::Http, Scheme::Https), schemeName);

TEST(LoopbackServer, CompressesWhenTheClientAsksForTheCoding) {
    LoopbackServer server;
    ASSERT_TRUE(server.running());
    std::string body;
    // 200 pieces of 11 characters make 2200 bytes. The text is repetitive on purpose, so that it
    // easily shrinks below the quarter, 550 bytes, demanded further down.
    for (int i = 0; i < 200; ++i) body += "{\"reel\":" + std::to_string(i % 5) + "},";
    server.on("GET", "/spin", [&](const Request&) { return Response::json(body); });

    const struct {
        const char* name;
        Encoding encoding;
        const char* accept;  // CURLOPT_ACCEPT_ENCODING; nullptr: not set
        const char* header;  // an Accept-Encoding header of the test's own; nullptr: none
        const char* coding;  // the Content-Encoding expected, "" for none
    } cases[] = {
        {"gzip asked for", Encoding::Gzip, "gzip", nullptr, "gzip"},
        {"every coding libcurl decodes", Encoding::Gzip, "", nullptr, "gzip"},
        {"deflate asked for", Encoding::Deflate, "deflate", nullptr, "deflate"},
        {"nothing asked for", Encoding::Gzip, nullptr, nullptr, ""},
        {"another coding asked for", Encoding::Gzip, "deflate", nullptr, ""},
        {"gzip refused with q=0", Encoding::Gzip, nullptr, "Accept-Encoding: gzip;q=0, identity", ""},
        {"identity mode", Encoding::Identity, "gzip", nullptr, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Mode m;
        m.encoding = c.encoding;
        server.setMode(m);
        server.clearRequests();
        Call call("GET", "/spin");
        call.acceptEncoding = c.accept;
        // Set as a plain header, not through the libcurl option, so libcurl would not decode a
        // compressed answer and a refusal the server overlooked would show in the body.
        if (c.header != nullptr) call.headers = {c.header};
        const Result res = fetch(server, call);
        ASSERT_EQ(res.code, CURLE_OK) << curl_easy_strerror(res.code);
        EXPECT_EQ(res.body, body);  // decoded by libcurl where it was encoded
        EXPECT_EQ(res.header("content-encoding"), c.coding);
        // The length the server announced, which counts the encoded bytes, whereas res.body is
        // already decoded.
        const long onTheWire = std::atol(res.header("content-length").c_str());
        if (*c.coding != '\0') {
            EXPECT_LT(onTheWire, static_cast<long>(body.size()) / 4);
        } else {
            EXPECT_EQ(onTheWire, static_cast<long>(body.size()));
        }
        ASSERT_EQ(server.requestCount(), 1u);
        // The server must have seen the header exactly when the case caused one, which confirms
        // that the cases with none test a request without it.
        EXPECT_EQ(server.requests()[0].hasHeader("Accept-Encoding"),
                  c.accept != nullptr || c.header != nullptr);
    }
}

TEST(LoopbackServer, ServesBytesWithRangesAndHead) {
    LoopbackServer server;
    ASSERT_TRUE(server.running());
    const std::string file = pattern(100);
    server.serveBytes("/machines/africa.zip", file);

    // Sends the whole file with a 200 although a range was asked for.
    Mode ignoring;
    ignoring.ignoreRange = true;
    Mode noLength;
    noLength.withoutLength = true;
    struct Case {
        const char* name;
        Mode mode;
        Call call;
        CURLcode code;
        long status;
        std::string body;
        const char* contentRange;
        // -2 means not checked, for the cases where libcurl ends the transfer in its own way.
        curl_off_t contentLength;
        const char* rangeSent;  // the Range header the server recorded
    };
    // Each case sets at most one of the two: a range as libcurl text, or a resume offset. nullptr
    // and 0 give a plain GET.
    auto get = [](const char* range, curl_off_t resumeFrom) {
        Call c("GET", "/machines/africa.zip");
        c.range = range;
        c.resumeFrom = resumeFrom;
        return c;
    };
    const Call head("HEAD", "/machines/africa.zip");
    // Ranges include both ends and count from 0, so 10-19 is 10 bytes. With 100 bytes, 90-150 is
    // cut to 90-99, "-5" means 95-99, and a resume at 40 brings the remaining 60. Several ranges
    // at once are answered with the whole file.
    const Case cases[] = {
        {"the whole file", Mode(), get(nullptr, 0), CURLE_OK, 200, file, "", 100, ""},
        {"a middle range", Mode(), get("10-19", 0), CURLE_OK, 206, file.substr(10, 10), "bytes 10-19/100", 10,
         "bytes=10-19"},
        {"a range past the end is cut", Mode(), get("90-150", 0), CURLE_OK, 206, file.substr(90),
         "bytes 90-99/100", 10, "bytes=90-150"},
        {"the last bytes", Mode(), get("-5", 0), CURLE_OK, 206, file.substr(95), "bytes 95-99/100", 5,
         "bytes=-5"},
        {"a resume", Mode(), get(nullptr, 40), CURLE_OK, 206, file.substr(40), "bytes 40-99/100", 60,
         "bytes=40-"},
        {"a range that starts past the end", Mode(), get("150-", 0), CURLE_OK, 416, "", "bytes */100", 0,
         "bytes=150-"},
        // libcurl takes 416 to a resume at the very end as "already complete".
        {"a resume of a complete file", Mode(), get(nullptr, 100), CURLE_OK, 416, "", "bytes */100", -2,
         "bytes=100-"},
        // httplib answers a Range it cannot parse by itself, before any route or mode (still recorded).
        {"a range httplib cannot parse", ignoring, get("x-y", 0), CURLE_OK, 416, "", "", 0, "bytes=x-y"},
        {"several ranges", Mode(), get("0-1,5-6", 0), CURLE_OK, 200, file, "", 100, "bytes=0-1,5-6"},
        {"a range ignored", ignoring, get("10-19", 0), CURLE_OK, 200, file, "", 100, "bytes=10-19"},
        // A client that resumes must notice a server that sends the whole file again.
        {"a resume ignored", ignoring, get(nullptr, 40), CURLE_RANGE_ERROR, 200, "", "", -2, "bytes=40-"},
        {"HEAD with a length", Mode(), head, CURLE_OK, 200, "", "", 100, ""},
        {"HEAD without a length", noLength, head, CURLE_OK, 200, "", "", -1, ""},
        {"GET without a length", noLength, get(nullptr, 0), CURLE_OK, 200, file, "", -1, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server.setMode(c.mode);
        server.clearRequests();
        const Result res = fetch(server, c.call);
        EXPECT_EQ(res.code, c.code) << curl_easy_strerror(res.code);
        EXPECT_EQ(res.status, c.status);
        EXPECT_EQ(res.body, c.body);
        EXPECT_EQ(res.header("content-range"), c.contentRange);
        if (c.contentLength != -2) {
            EXPECT_EQ(res.contentLength, c.contentLength);
        }
        ASSERT_EQ(server.requestCount(), 1u);
        // Compares the header as it was sent, so a case cannot pass just because the client left
        // the range out.
        EXPECT_EQ(server.requests()[0].range, c.rangeSent);
    }

    // Resuming slice by slice (each slice cut short after 30 bytes, as a time-out would) rebuilds the file.
    server.resetModes();
    // Starts at 33 so that the steps do not meet the end evenly: 63, 93, then the last 7 bytes,
    // three requests in all.
    std::string local = file.substr(0, 33);
    // Stops at the full size and so does not ask for a resume at the very end, which would bring a
    // 416. The check for an empty body keeps the loop from running forever.
    while (local.size() < file.size()) {
        const Result res = fetch(server, get(nullptr, static_cast<curl_off_t>(local.size())));
        ASSERT_EQ(res.code, CURLE_OK);
        ASSERT_FALSE(res.body.empty());
        // Each request asks for everything up to the end, but only the first 30 bytes are kept,
        // and the next offset follows from what is stored.
        local += res.body.substr(0, 30);
    }
    EXPECT_EQ(local, file);
}

TEST(LoopbackServer, HttpsIsVerifiedAgainstTheTestCa) {
    LoopbackServer server(Scheme::Https);
    ASSERT_TRUE(server.running());
    EXPECT_EQ(server.baseUrl(), "https://127.0.0.1:" + std::to_string(server.port()));
    // Reports what the server believes about the connection, so the body proves that the request
    // really came over TLS.
    server.on("GET", "/ping", [](const Request& r) { return Response::text(r.tls ? "tls" : "plain"); });

    const struct {
        const char* name;
        const char* ca;
        const char* host;
        CURLcode code;
    } cases[] = {
        {"the address, signed by the test CA", testnet::caFile(), "", CURLE_OK},
        {"localhost, signed by the test CA", testnet::caFile(), "localhost", CURLE_OK},
        {"a CA the client does not trust", testnet::otherCaFile(), "", CURLE_PEER_FAILED_VERIFICATION},
        {"a host name the certificate does not name", testnet::caFile(), "qh-test.invalid",
         CURLE_PEER_FAILED_VERIFICATION},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server.clearRequests();
        Call call("GET", "/ping");
        call.caFile = c.ca;
        // An empty host uses the address itself. Other names are pinned to loopback, so the
        // foreign name still reaches this server and only the certificate check can refuse it.
        call.host = c.host;
        const Result res = fetch(server, call);
        EXPECT_EQ(res.code, c.code) << curl_easy_strerror(res.code);
        if (c.code == CURLE_OK) {
            EXPECT_EQ(res.body, "tls");
            EXPECT_EQ(server.requestCount(), 1u);
        } else {
            // The client checks the certificate during the handshake, before it sends any HTTP, so
            // the server has nothing to record. The short wait leaves time for a request that
            // should not come.
            EXPECT_FALSE(server.waitForRequests(1, 100ms));  // refused before any request was sent
        }
    }
}

}  // namespace
