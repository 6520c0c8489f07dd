#pragma once
// Loopback HTTP and HTTPS servers for the tests: a real server on 127.0.0.1 with a random port, run in
// process, that records every request it receives and can be told to misbehave the way real servers do
// (stall, trickle, drop the connection, answer any status, compress, ignore Range). See README.md.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace testnet {

// Name/value pairs in the order they arrived; names may repeat.
using Fields = std::vector<std::pair<std::string, std::string>>;

// A part of a multipart body that carries a file name.
struct UploadedFile {
    std::string name;
    std::string filename;
    std::string contentType;
    std::string content;
};

// One request as the server received it.
struct Request {
    std::string method;               // "GET", "HEAD", "POST", ...
    std::string path;                 // percent-decoded, without the query
    std::string target;               // the request line's target, as sent
    std::string rawQuery;             // after the '?', as sent (empty when none)
    Fields query;                     // decoded ('+' and %XX), in order; "flag" alone gives ("flag", "")
    Fields headers;                   // as sent, grouped by name (case-insensitive)
    std::string body;                 // raw bytes; empty for multipart bodies (see form and files)
    Fields form;                      // url-encoded body fields, or multipart parts without a file name
    std::vector<UploadedFile> files;  // multipart parts with a file name
    std::string range;                // the Range header, empty when none
    int clientPort = 0;               // the client's port: requests on one connection share it
    bool tls = false;
    std::uint64_t sequence = 0;  // 1 for the first request the server received, 2 for the next...
    // A pattern route's match (see LoopbackServer::onPattern): the whole path, then each group.
    std::vector<std::string> matches;

    bool hasHeader(const std::string& name) const;            // name is case-insensitive
    std::string header(const std::string& name) const;        // first value, "" when absent
    std::string queryValue(const std::string& name) const;    // first value, "" when absent
    std::string formValue(const std::string& name) const;     // first value, "" when absent
    const UploadedFile* file(const std::string& name) const;  // nullptr when absent
};

// An answer. Content-Length and Transfer-Encoding are the server's to set; headers holding them are
// dropped. A Content-Type in headers wins over contentType.
struct Response {
    int status = 200;
    std::string contentType = "text/plain";
    Fields headers;
    std::string body;

    static Response json(std::string body, int status = 200);
    static Response text(std::string body, int status = 200);
    static Response html(std::string body, int status = 200);
};

using Handler = std::function<Response(const Request&)>;

enum class Encoding { Identity, Gzip, Deflate };

// How the server answers. A default Mode is a well-behaved server.
struct Mode {
    // Stall: send nothing for this long (0 = no stall)...
    std::chrono::milliseconds stall{0};
    // ...or until release() (bounded by `stall` when that is set too). stop() ends every stall.
    bool hold = false;

    // Trickle: send the body in pieces of this many bytes (0 = all at once) with this pause between.
    std::size_t trickleBytes = 0;
    std::chrono::milliseconds tricklePause{0};

    // Close early: announce the whole length, send this many body bytes, then drop the connection.
    std::optional<std::size_t> closeAfter;

    // Answer this instead of what the route would answer (any status, a non-JSON body, ...).
    std::optional<Response> answer;

    // Compress the body with this coding when the request's Accept-Encoding allows it.
    Encoding encoding = Encoding::Identity;

    // Send no Content-Length: the body goes chunked, and a HEAD answer carries no length.
    bool withoutLength = false;

    // serveBytes routes: answer 200 with the whole body whatever the Range header says.
    bool ignoreRange = false;

    // Endless: send the body (64 KB of "x" when it is empty) over and over, chunked and without a
    // length, with `tricklePause` between repetitions, until the client hangs up or stop().
    bool endless = false;
};

enum class Scheme { Http, Https };

// Bounds for a server that runs for long under any load (the demo lobby server). The defaults bound
// nothing: tests see every request whole.
struct Limits {
    // A request body above this many bytes is refused with 413 (and "Connection: close"); no byte of
    // it is kept and the route never sees it (0: any size). An announced one is refused before it is
    // sent when the client waits for "100 Continue", else skipped unread; a chunked one is read to its
    // end and dropped, so the connection stays in step.
    std::size_t maxBodyBytes = 0;
    // requests() keeps the newest this many (0: all of them).
    std::size_t keptRequests = 0;
    // requests() keeps this many bytes of each body, form value and uploaded file (0: all); routes
    // still get the whole request.
    std::size_t keptBodyBytes = 0;
};

class LoopbackServer {
public:
    // Binds 127.0.0.1 on a free port and starts serving at once; HTTPS uses the test certificate.
    // On failure a line goes to stderr and running() is false.
    explicit LoopbackServer(Scheme scheme = Scheme::Http, const Limits& limits = Limits());
    ~LoopbackServer();  // stops
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    bool running() const;
    int port() const;
    std::string baseUrl() const;  // "http://127.0.0.1:PORT" or "https://127.0.0.1:PORT"
    std::string url(const std::string& pathAndQuery) const;  // baseUrl() + pathAndQuery

    // Ends every stall and trickle, drops every connection and waits for the server's threads.
    // Returns promptly whatever the handlers are doing (a route handler of the test's own that never
    // returns is the exception). Call it from the test's thread, never from a handler.
    void stop();

    // Routes match the path exactly (no query). A HEAD request falls back to the GET route; a path
    // without a route answers 404. Routes may be added while the server runs.
    void on(const std::string& method, const std::string& path, Handler handler);
    // A route for every path the ECMAScript regular expression `pattern` matches whole, tried after
    // the exact routes, in the order added; the handler finds the match in Request::matches. Adding
    // a pattern again replaces its handler. One route serves paths that carry a value (a token, an
    // id), so the routes do not grow with the values clients send.
    void onPattern(const std::string& method, const std::string& pattern, Handler handler);
    // A file at `path` (GET and HEAD): honours a single Range (206 with Content-Range, 416 with
    // "bytes */SIZE" when it starts past the end); a Range it cannot read gets the whole file.
    void serveBytes(const std::string& path, std::string bytes);
    // The routes, files and pattern routes the server holds.
    std::size_t routeCount() const;

    // The mode of every path that has none of its own.
    void setMode(const Mode& mode);
    // The mode of one path, for every method.
    void setMode(const std::string& path, const Mode& mode);
    // Back to a well-behaved server on every path.
    void resetModes();
    // Ends every stall in progress (held or timed): those answers go out now. Requests that arrive
    // later stall again as their mode says, so wait for the request (waitForRequests) before releasing.
    void release();

    // Every request received (the newest Limits::keptRequests of them when that is set), oldest
    // first. Recorded on arrival, before any stall; the few that httplib answers by itself (a Range it
    // cannot parse: 416, a body above Limits::maxBodyBytes: 413) are recorded just before that answer.
    // requestCount() counts what is kept.
    std::vector<Request> requests() const;
    std::size_t requestCount() const;
    std::size_t requestCount(const std::string& path) const;
    // Waits until at least n requests have arrived; false when the timeout passed first.
    bool waitForRequests(std::size_t n, std::chrono::milliseconds timeout) const;
    void clearRequests();

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

// The test certificates, made at build time: the CA that signed the server certificate (give it to the
// client as its CA bundle), an unrelated CA (a client trusting only it must refuse the server), and the
// server's certificate (for 127.0.0.1 and localhost) and key.
const char* caFile();
const char* otherCaFile();
const char* certFile();
const char* keyFile();

}  // namespace testnet
