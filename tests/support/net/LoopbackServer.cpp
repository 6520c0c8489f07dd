#include "LoopbackServer.h"

#include <arpa/inet.h>
#include <dirent.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <climits>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <map>
#include <mutex>
#include <regex>
#include <thread>

#include <httplib.h>

#include "../TsanSuppressions.h"

namespace testnet {

namespace {

constexpr const char* kHost = "127.0.0.1";
// Stalled and trickling answers each hold a worker, and so does every idle keep-alive connection.
constexpr std::size_t kWorkers = 32;
// Clients that share connections (one CURLSH for the process) send many requests on one.
constexpr std::size_t kKeepAliveMax = 1000;
constexpr int kBacklog = 1024;
// What an endless answer repeats when its body is empty.
constexpr std::size_t kEndlessPiece = 64 * 1024;

void warn(const char* what, const std::string& detail) {
    // Not the engine's log: tests assert on the engine's log lines, and this is the test's own server.
    std::fprintf(stderr, "testnet: %s%s%s\n", what, detail.empty() ? "" : ": ", detail.c_str());
}

std::string lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

bool sameName(const std::string& a, const std::string& b) {
    return a.size() == b.size() && lower(a) == lower(b);
}

std::string trim(const std::string& s) {
    const auto first = s.find_first_not_of(" \t");
    if (first == std::string::npos) return std::string();
    const auto last = s.find_last_not_of(" \t");
    return s.substr(first, last - first + 1);
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Form and query decoding: '+' is a space, %XX a byte; a broken escape stays as it is.
std::string decodeComponent(const std::string& s) {
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '+') {
            out += ' ';
        } else if (s[i] == '%' && i + 2 < s.size() && hexDigit(s[i + 1]) >= 0 && hexDigit(s[i + 2]) >= 0) {
            out += static_cast<char>(hexDigit(s[i + 1]) * 16 + hexDigit(s[i + 2]));
            i += 2;
        } else {
            out += s[i];
        }
    }
    return out;
}

Fields parseUrlEncoded(const std::string& text) {
    Fields fields;
    std::size_t start = 0;
    while (start <= text.size()) {
        auto end = text.find('&', start);
        if (end == std::string::npos) end = text.size();
        const std::string item = text.substr(start, end - start);
        if (!item.empty()) {
            const auto eq = item.find('=');
            if (eq == std::string::npos) {
                fields.emplace_back(decodeComponent(item), std::string());
            } else {
                fields.emplace_back(decodeComponent(item.substr(0, eq)),
                                    decodeComponent(item.substr(eq + 1)));
            }
        }
        start = end + 1;
    }
    return fields;
}

std::string firstValue(const Fields& fields, const std::string& name) {
    for (const auto& f : fields) {
        if (f.first == name) return f.second;
    }
    return std::string();
}

// Whether an Accept-Encoding header allows `coding` (a listed coding with q=0 does not).
bool acceptsCoding(const std::string& header, const std::string& coding) {
    std::size_t start = 0;
    while (start < header.size()) {
        auto end = header.find(',', start);
        if (end == std::string::npos) end = header.size();
        const std::string item = header.substr(start, end - start);
        const auto semi = item.find(';');
        if (sameName(trim(item.substr(0, semi)), coding)) {
            if (semi == std::string::npos) return true;
            const std::string params = lower(item.substr(semi + 1));
            const auto q = params.find("q=");
            return q == std::string::npos || std::strtod(params.c_str() + q + 2, nullptr) > 0.0;
        }
        start = end + 1;
    }
    return false;
}

bool compressBody(const std::string& in, Encoding encoding, std::string& out) {
    if (in.size() > UINT_MAX) return false;
    z_stream zs{};
    // 15 window bits give the zlib format HTTP calls "deflate"; +16 gives gzip.
    const int windowBits = encoding == Encoding::Gzip ? 15 + 16 : 15;
    if (deflateInit2(&zs, Z_DEFAULT_COMPRESSION, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
        return false;
    }
    out.resize(deflateBound(&zs, static_cast<uLong>(in.size())) + 32);
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
    zs.avail_in = static_cast<uInt>(in.size());
    zs.next_out = reinterpret_cast<Bytef*>(&out[0]);
    zs.avail_out = static_cast<uInt>(out.size());
    const int rc = deflate(&zs, Z_FINISH);
    out.resize(zs.total_out);
    deflateEnd(&zs);
    return rc == Z_STREAM_END;
}

bool parseNumber(const std::string& s, std::size_t& value) {
    if (s.empty() || s.size() > 18) return false;
    value = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + static_cast<std::size_t>(c - '0');
    }
    return true;
}

enum class RangeKind { None, Satisfiable, Unsatisfiable };

// One "bytes=" range against a body of `size` bytes. Anything else (several ranges, another unit,
// a malformed spec) is None: the server may ignore a Range it does not serve.
RangeKind parseRange(const std::string& header, std::size_t size, std::size_t& first, std::size_t& last) {
    const std::string value = trim(header);
    if (value.size() < 6 || lower(value.substr(0, 6)) != "bytes=") return RangeKind::None;
    const std::string spec = trim(value.substr(6));
    if (spec.find(',') != std::string::npos) return RangeKind::None;
    const auto dash = spec.find('-');
    if (dash == std::string::npos) return RangeKind::None;
    const std::string from = trim(spec.substr(0, dash));
    const std::string to = trim(spec.substr(dash + 1));
    std::size_t a = 0;
    std::size_t b = 0;
    if (from.empty()) {  // "-N": the last N bytes
        if (!parseNumber(to, b)) return RangeKind::None;
        if (b == 0 || size == 0) return RangeKind::Unsatisfiable;
        first = size - std::min(b, size);
        last = size - 1;
        return RangeKind::Satisfiable;
    }
    if (!parseNumber(from, a)) return RangeKind::None;
    if (to.empty()) {
        b = SIZE_MAX;
    } else if (!parseNumber(to, b) || b < a) {
        return RangeKind::None;
    }
    if (a >= size) return RangeKind::Unsatisfiable;
    first = a;
    last = std::min(b, size - 1);
    return RangeKind::Satisfiable;
}

Response rangeAnswer(const std::string& bytes, const Request& req, bool ignoreRange) {
    Response res;
    res.contentType = "application/octet-stream";
    res.headers.emplace_back("Accept-Ranges", "bytes");
    std::size_t first = 0;
    std::size_t last = 0;
    const RangeKind kind =
        ignoreRange || req.range.empty() ? RangeKind::None : parseRange(req.range, bytes.size(), first, last);
    if (kind == RangeKind::Unsatisfiable) {
        res.status = 416;
        res.headers.emplace_back("Content-Range", "bytes */" + std::to_string(bytes.size()));
    } else if (kind == RangeKind::Satisfiable) {
        res.status = 206;
        res.headers.emplace_back("Content-Range", "bytes " + std::to_string(first) + "-" +
                                                      std::to_string(last) + "/" +
                                                      std::to_string(bytes.size()));
        res.body = bytes.substr(first, last - first + 1);
    } else {
        res.body = bytes;
    }
    return res;
}

// Shuts down every socket bound to our port: the server side of each connection, so that workers
// waiting on an idle keep-alive connection or a slow client end at once, and the listening socket should
// httplib's listen loop not have closed it. httplib offers no hook on its accepted sockets; they are
// found among the process's descriptors by their local address (a client's socket has its own port).
void dropSockets(int port) {
    DIR* dir = opendir("/proc/self/fd");
    if (dir == nullptr) return;
    std::vector<int> fds;
    while (dirent* entry = readdir(dir)) {
        char* end = nullptr;
        const long fd = std::strtol(entry->d_name, &end, 10);
        if (end != entry->d_name && *end == '\0' && fd != dirfd(dir)) fds.push_back(static_cast<int>(fd));
    }
    closedir(dir);
    for (int fd : fds) {
        sockaddr_in local{};
        socklen_t len = sizeof(local);
        if (getsockname(fd, reinterpret_cast<sockaddr*>(&local), &len) != 0 || local.sin_family != AF_INET ||
            ntohs(local.sin_port) != port || local.sin_addr.s_addr != htonl(INADDR_LOOPBACK)) {
            continue;
        }
        shutdown(fd, SHUT_RDWR);
    }
}

// Put on httplib's request once our handler has it, so that the error handler records only the
// requests httplib answers by itself (a Range it cannot parse, a malformed request line).
constexpr const char* kHandledMark = "TESTNET_HANDLED";

struct Route {
    Handler handler;
    std::shared_ptr<const std::string> bytes;  // serveBytes
};

struct PatternRoute {
    std::string method;
    std::string pattern;
    std::regex regex;
    Handler handler;
};

}  // namespace

// ---------------------------------------------------------------------------------------------------

bool Request::hasHeader(const std::string& name) const {
    for (const auto& h : headers) {
        if (sameName(h.first, name)) return true;
    }
    return false;
}

std::string Request::header(const std::string& name) const {
    for (const auto& h : headers) {
        if (sameName(h.first, name)) return h.second;
    }
    return std::string();
}

std::string Request::queryValue(const std::string& name) const {
    return firstValue(query, name);
}

std::string Request::formValue(const std::string& name) const {
    return firstValue(form, name);
}

const UploadedFile* Request::file(const std::string& name) const {
    for (const auto& f : files) {
        if (f.name == name) return &f;
    }
    return nullptr;
}

Response Response::json(std::string body, int status) {
    Response r;
    r.status = status;
    r.contentType = "application/json";
    r.body = std::move(body);
    return r;
}

Response Response::text(std::string body, int status) {
    Response r;
    r.status = status;
    r.contentType = "text/plain";
    r.body = std::move(body);
    return r;
}

Response Response::html(std::string body, int status) {
    Response r;
    r.status = status;
    r.contentType = "text/html";
    r.body = std::move(body);
    return r;
}

// ---------------------------------------------------------------------------------------------------

struct LoopbackServer::Impl {
    Scheme scheme = Scheme::Http;
    Limits limits;
    std::unique_ptr<httplib::Server> server;
    std::thread listener;
    int port = 0;
    std::atomic<bool> running{false};
    std::atomic<bool> stopping{false};

    mutable std::mutex mutex;                 // guards everything below
    mutable std::condition_variable changed;  // a request arrived, release(), stop()
    std::map<std::pair<std::string, std::string>, Route> routes;
    std::vector<PatternRoute> patterns;  // in the order added
    std::map<std::string, Mode> pathModes;
    Mode serverMode;
    std::uint64_t releases = 0;
    std::uint64_t received = 0;
    std::deque<Request> log;

    Impl(Scheme s, const Limits& l) : scheme(s), limits(l) {}

    bool start();
    void stop();

    Request describe(const httplib::Request& hreq) const;
    // False when the body is above limits.maxBodyBytes; none of it is kept.
    bool readBody(const httplib::Request& hreq, const httplib::ContentReader& reader, Request& req) const;
    bool bodyTooLarge(const httplib::Request& hreq) const;
    // Under mutex.
    void record(Request req);
    void serve(const httplib::Request& hreq, httplib::Response& hres, const httplib::ContentReader* reader);
    // Under mutex: the first pattern route whose pattern matches the whole path, its match put in
    // req.matches.
    bool matchPattern(Request& req, Route& route) const;
    bool stall(const Mode& mode, std::uint64_t arrivedAt);
    bool pause(std::chrono::milliseconds d);
    void encode(const Mode& mode, const Request& req, Response& res) const;
    void deliver(const Mode& mode, Response res, httplib::Response& hres);
};

bool LoopbackServer::Impl::start() {
    if (scheme == Scheme::Https) {
        server = std::make_unique<httplib::SSLServer>(certFile(), keyFile());
    } else {
        server = std::make_unique<httplib::Server>();
    }
    if (!server->is_valid()) {
        warn("cannot load the server certificate", std::string(certFile()) + ", " + keyFile());
        return false;
    }
    server->new_task_queue = [] { return new httplib::ThreadPool(kWorkers); };
    if (limits.maxBodyBytes > 0) {
        // httplib then skips an announced body above the limit unread and answers 413 itself; a client
        // that waits for "100 Continue" gets the 413 instead and sends nothing. Chunked bodies are
        // counted as they arrive (readBody).
        server->set_payload_max_length(limits.maxBodyBytes);
        server->set_expect_100_continue_handler(
            [this](const httplib::Request& hreq, httplib::Response& hres) {
                if (!bodyTooLarge(hreq)) return 100;
                warn("refused a request body above the limit", hreq.method + " " + hreq.path);
                hres.status = 413;
                hres.set_header("Connection", "close");
                return 413;
            });
    }
    server->set_keep_alive_max_count(kKeepAliveMax);
    // Small answers must not wait out the peer's delayed ACK.
    server->set_tcp_nodelay(true);
    // httplib listens with a backlog of 5, which drops connections when a test
    // starts many requests at once; the listening socket is widened after the bind.
    int listening = -1;
    server->set_socket_options([&listening](int fd) {
        int yes = 1;
        ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        listening = fd;
    });

    auto plain = [this](const httplib::Request& q, httplib::Response& r) { serve(q, r, nullptr); };
    auto reading = [this](const httplib::Request& q, httplib::Response& r, const httplib::ContentReader& c) {
        serve(q, r, &c);
    };
    server->Get(".*", plain);  // GET and HEAD
    server->Options(".*", plain);
    server->Post(".*", reading);
    server->Put(".*", reading);
    server->Patch(".*", reading);
    server->Delete(".*", reading);
    // httplib calls this before it writes any answer of 400 or above, ours included.
    httplib::Server::HandlerWithResponse recordUnhandled = [this](const httplib::Request& hreq,
                                                                  httplib::Response&) {
        if (!hreq.has_header(kHandledMark)) {
            Request req = describe(hreq);
            req.body = hreq.body;
            std::lock_guard<std::mutex> lock(mutex);
            record(std::move(req));
        }
        return httplib::Server::HandlerResponse::Unhandled;
    };
    server->set_error_handler(recordUnhandled);

    port = server->bind_to_any_port(kHost);
    if (port <= 0) {
        warn("cannot bind", kHost);
        return false;
    }
    if (listening >= 0 && ::listen(listening, kBacklog) != 0) warn("cannot widen the listen queue", kHost);
    // A write to a client that went away gives EPIPE rather than a signal: httplib's Server sets SIGPIPE
    // to ignored for the whole process.
    listener = std::thread([this] {
        if (!server->listen_after_bind()) warn("the server stopped listening", std::to_string(port));
    });
    // httplib's stop() does nothing before its listen loop runs; connections made meanwhile wait in the
    // backlog, so only stop() needs the loop to be running (and copes if it is not, see dropSockets).
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!server->is_running() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    running = true;
    return true;
}

void LoopbackServer::Impl::stop() {
    if (!running.exchange(false)) return;
    {
        std::lock_guard<std::mutex> lock(mutex);
        stopping = true;
    }
    changed.notify_all();                      // ends stalls and trickle pauses
    server->stop();                            // closes the listening socket
    dropSockets(port);                         // ends idle keep-alive waits, slow reads and blocked writes
    if (listener.joinable()) listener.join();  // httplib joins its workers before its listen loop returns
}

Request LoopbackServer::Impl::describe(const httplib::Request& hreq) const {
    Request req;
    req.method = hreq.method;
    req.path = hreq.path;
    req.target = hreq.target;
    const auto q = hreq.target.find('?');
    if (q != std::string::npos) req.rawQuery = hreq.target.substr(q + 1);
    req.query = parseUrlEncoded(req.rawQuery);
    for (const auto& h : hreq.headers) {
        // httplib files the peer's and its own address as headers; the client sent none of them.
        if (h.first == "REMOTE_ADDR" || h.first == "REMOTE_PORT" || h.first == "LOCAL_ADDR" ||
            h.first == "LOCAL_PORT") {
            continue;
        }
        req.headers.emplace_back(h.first, h.second);
    }
    req.range = hreq.get_header_value("Range");
    req.clientPort = hreq.remote_port;
    req.tls = scheme == Scheme::Https;
    return req;
}

bool LoopbackServer::Impl::bodyTooLarge(const httplib::Request& hreq) const {
    if (limits.maxBodyBytes == 0 || !hreq.has_header("Content-Length")) return false;
    const std::string length = trim(hreq.get_header_value("Content-Length"));
    std::size_t value = 0;
    // A length too long to parse is too large as well.
    return !parseNumber(length, value) || value > limits.maxBodyBytes;
}

void LoopbackServer::Impl::record(Request req) {
    req.sequence = ++received;
    if (limits.keptBodyBytes > 0) {
        const std::size_t keep = limits.keptBodyBytes;
        if (req.body.size() > keep) req.body.resize(keep);
        for (auto& field : req.form) {
            if (field.second.size() > keep) field.second.resize(keep);
        }
        for (auto& file : req.files) {
            if (file.content.size() > keep) file.content.resize(keep);
        }
        req.body.shrink_to_fit();
    }
    log.push_back(std::move(req));
    if (limits.keptRequests > 0) {
        while (log.size() > limits.keptRequests) log.pop_front();
    }
    changed.notify_all();
}

bool LoopbackServer::Impl::readBody(const httplib::Request& hreq, const httplib::ContentReader& reader,
                                    Request& req) const {
    // Without a length or chunking httplib would read until the client closes.
    const bool hasBody =
        hreq.has_header("Content-Length") ||
        lower(hreq.get_header_value("Transfer-Encoding")).find("chunked") != std::string::npos;
    if (!hasBody) return true;
    // Counts what arrives. A chunked body that passes the limit is read to its end and dropped: a
    // connection left with body bytes unread would read them as the next request, and closing it on
    // them resets it under the client before the 413 is read.
    std::size_t total = 0;
    bool tooLarge = false;
    auto keep = [&](std::size_t n) {
        total += n;
        if (limits.maxBodyBytes > 0 && total > limits.maxBodyBytes) tooLarge = true;
        return !tooLarge;
    };
    if (hreq.is_multipart_form_data()) {
        std::vector<httplib::MultipartFormData> parts;
        reader(
            [&](const httplib::MultipartFormData& part) {
                parts.push_back(part);
                return true;
            },
            [&](const char* data, std::size_t n) {
                if (keep(n) && !parts.empty()) parts.back().content.append(data, n);
                return true;
            });
        for (auto& p : parts) {
            if (p.filename.empty()) {
                req.form.emplace_back(p.name, p.content);
            } else {
                req.files.push_back(UploadedFile{p.name, p.filename, p.content_type, p.content});
            }
        }
    } else {
        reader([&](const char* data, std::size_t n) {
            if (keep(n)) req.body.append(data, n);
            return true;
        });
    }
    // An announced length above the limit: httplib skipped the body unread.
    if (bodyTooLarge(hreq)) tooLarge = true;
    if (tooLarge) {
        req.body.clear();
        req.form.clear();
        req.files.clear();
    }
    return !tooLarge;
}

void LoopbackServer::Impl::serve(const httplib::Request& hreq, httplib::Response& hres,
                                 const httplib::ContentReader* reader) {
    Request req = describe(hreq);
    bool bodyRead = true;
    if (reader != nullptr) {
        bodyRead = readBody(hreq, *reader, req);
    } else {
        req.body = hreq.body;
    }
    if (lower(req.header("Content-Type")).rfind("application/x-www-form-urlencoded", 0) == 0) {
        req.form = parseUrlEncoded(req.body);
    }

    // httplib would cut the body to the Range and compress it by itself after we answer; this server
    // decides both. The request object is httplib's own non-const local, handed to us as const.
    auto& raw = const_cast<httplib::Request&>(hreq);
    raw.ranges.clear();
    raw.headers.erase("Accept-Encoding");
    raw.set_header(kHandledMark, "1");

    Mode mode;
    Route route;
    bool routed = false;
    std::uint64_t arrivedAt = 0;
    {
        std::lock_guard<std::mutex> lock(mutex);
        record(req);
        arrivedAt = releases;
        const auto m = pathModes.find(req.path);
        mode = m != pathModes.end() ? m->second : serverMode;
        auto r = routes.find({req.method, req.path});
        if (r == routes.end() && req.method == "HEAD") r = routes.find({"GET", req.path});
        if (r != routes.end()) {
            route = r->second;
            routed = true;
        }
        if (!routed) routed = matchPattern(req, route);
    }

    if (!bodyRead) {
        // Only servers given limits refuse, and they run for long: a line on stderr says what went.
        warn("refused a request body above the limit", req.method + " " + req.path);
        hres.status = 413;
        hres.set_header("Connection", "close");
        hres.set_content("request body above " + std::to_string(limits.maxBodyBytes) + " bytes",
                         "text/plain");
        return;
    }
    if (!stall(mode, arrivedAt)) {
        hres.status = 503;
        hres.set_header("Connection", "close");
        return;
    }

    Response res;
    if (mode.answer) {
        res = *mode.answer;
    } else if (!routed) {
        res = Response::text("no route for " + req.method + " " + req.path, 404);
    } else if (route.bytes) {
        res = rangeAnswer(*route.bytes, req, mode.ignoreRange);
    } else if (route.handler) {
        res = route.handler(req);
    }
    encode(mode, req, res);
    deliver(mode, std::move(res), hres);
}

bool LoopbackServer::Impl::matchPattern(Request& req, Route& route) const {
    auto find = [&](const std::string& method) {
        for (const PatternRoute& p : patterns) {
            std::smatch match;
            if (p.method != method || !std::regex_match(req.path, match, p.regex)) continue;
            req.matches.assign(match.begin(), match.end());
            route = Route{p.handler, nullptr};
            return true;
        }
        return false;
    };
    // A HEAD request falls back to the GET route, as for exact routes.
    return find(req.method) || (req.method == "HEAD" && find("GET"));
}

bool LoopbackServer::Impl::stall(const Mode& mode, std::uint64_t arrivedAt) {
    if (!mode.hold && mode.stall.count() <= 0) return true;
    std::unique_lock<std::mutex> lock(mutex);
    auto over = [&] { return stopping.load() || releases != arrivedAt; };
    if (mode.stall.count() > 0) {
        changed.wait_for(lock, mode.stall, over);
    } else {
        changed.wait(lock, over);
    }
    return !stopping;
}

bool LoopbackServer::Impl::pause(std::chrono::milliseconds d) {
    if (d.count() <= 0) return !stopping;
    std::unique_lock<std::mutex> lock(mutex);
    changed.wait_for(lock, d, [&] { return stopping.load(); });
    return !stopping;
}

void LoopbackServer::Impl::encode(const Mode& mode, const Request& req, Response& res) const {
    if (mode.encoding == Encoding::Identity || res.body.empty()) return;
    const std::string coding = mode.encoding == Encoding::Gzip ? "gzip" : "deflate";
    for (const auto& h : res.headers) {
        if (sameName(h.first, "Content-Encoding")) return;
    }
    res.headers.emplace_back("Vary", "Accept-Encoding");
    if (!acceptsCoding(req.header("Accept-Encoding"), coding)) return;
    std::string packed;
    if (!compressBody(res.body, mode.encoding, packed)) {
        warn("cannot compress the answer to", req.path);
        return;
    }
    res.body = std::move(packed);
    res.headers.emplace_back("Content-Encoding", coding);
}

void LoopbackServer::Impl::deliver(const Mode& mode, Response res, httplib::Response& hres) {
    hres.status = res.status;
    std::string contentType = res.contentType;
    for (const auto& h : res.headers) {
        if (sameName(h.first, "Content-Type")) {
            contentType = h.second;
        } else if (!sameName(h.first, "Content-Length") && !sameName(h.first, "Transfer-Encoding")) {
            hres.set_header(h.first, h.second);
        }
    }
    if (mode.endless) {
        auto piece = std::make_shared<const std::string>(res.body.empty() ? std::string(kEndlessPiece, 'x')
                                                                          : std::move(res.body));
        const auto gap = mode.tricklePause;
        hres.set_chunked_content_provider(
            contentType, [this, piece, gap](std::size_t offset, httplib::DataSink& sink) {
                if (offset > 0 && !pause(gap)) return false;
                if (stopping) return false;
                return sink.write(piece->data(), piece->size());  // false once the client is gone
            });
        return;
    }
    const bool shaped = mode.trickleBytes > 0 || mode.closeAfter.has_value() || mode.withoutLength;
    if (!shaped || (res.body.empty() && !mode.withoutLength)) {
        hres.set_content(res.body, contentType);
        return;
    }

    auto body = std::make_shared<const std::string>(std::move(res.body));
    const std::size_t size = body->size();
    const std::size_t limit = mode.closeAfter ? std::min(*mode.closeAfter, size) : size;
    const bool dropsEarly = limit < size;
    const std::size_t piece = mode.trickleBytes > 0 ? mode.trickleBytes : std::max<std::size_t>(size, 1);
    const auto gap = mode.trickleBytes > 0 ? mode.tricklePause : std::chrono::milliseconds(0);

    if (mode.withoutLength) {
        hres.set_chunked_content_provider(contentType, [this, body, limit, dropsEarly, piece, gap](
                                                           std::size_t offset, httplib::DataSink& sink) {
            if (offset >= limit) {
                if (dropsEarly) return false;  // no last chunk: the client sees a cut body
                sink.done();
                return true;
            }
            if (offset > 0 && !pause(gap)) return false;
            return sink.write(body->data() + offset, std::min(piece, limit - offset));
        });
        return;
    }
    hres.set_content_provider(
        size, contentType,
        [this, body, limit, piece, gap](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
            if (offset >= limit) return false;  // returning false drops the connection
            if (offset > 0 && !pause(gap)) return false;
            return sink.write(body->data() + offset, std::min({piece, length, limit - offset}));
        });
}

// ---------------------------------------------------------------------------------------------------

LoopbackServer::LoopbackServer(Scheme scheme, const Limits& limits)
    : m_impl(std::make_unique<Impl>(scheme, limits)) {
    if (!m_impl->start()) m_impl->port = 0;
}

LoopbackServer::~LoopbackServer() {
    stop();
}

bool LoopbackServer::running() const {
    return m_impl->running;
}

int LoopbackServer::port() const {
    return m_impl->port;
}

std::string LoopbackServer::baseUrl() const {
    return std::string(m_impl->scheme == Scheme::Https ? "https://" : "http://") + kHost + ":" +
           std::to_string(m_impl->port);
}

std::string LoopbackServer::url(const std::string& pathAndQuery) const {
    return baseUrl() + pathAndQuery;
}

void LoopbackServer::stop() {
    m_impl->stop();
}

void LoopbackServer::on(const std::string& method, const std::string& path, Handler handler) {
    std::lock_guard<std::mutex> lock(m_impl->mutex);
    m_impl->routes[{method, path}] = Route{std::move(handler), nullptr};
}

void LoopbackServer::onPattern(const std::string& method, const std::string& pattern, Handler handler) {
    std::regex regex(pattern, std::regex::ECMAScript);
    std::lock_guard<std::mutex> lock(m_impl->mutex);
    for (PatternRoute& p : m_impl->patterns) {
        if (p.method == method && p.pattern == pattern) {
            p.handler = std::move(handler);
            return;
        }
    }
    m_impl->patterns.push_back(PatternRoute{method, pattern, std::move(regex), std::move(handler)});
}

std::size_t LoopbackServer::routeCount() const {
    std::lock_guard<std::mutex> lock(m_impl->mutex);
    return m_impl->routes.size() + m_impl->patterns.size();
}

void LoopbackServer::serveBytes(const std::string& path, std::string bytes) {
    std::lock_guard<std::mutex> lock(m_impl->mutex);
    m_impl->routes[{"GET", path}] = Route{nullptr, std::make_shared<const std::string>(std::move(bytes))};
}

void LoopbackServer::setMode(const Mode& mode) {
    std::lock_guard<std::mutex> lock(m_impl->mutex);
    m_impl->serverMode = mode;
}

void LoopbackServer::setMode(const std::string& path, const Mode& mode) {
    std::lock_guard<std::mutex> lock(m_impl->mutex);
    m_impl->pathModes[path] = mode;
}

void LoopbackServer::resetModes() {
    std::lock_guard<std::mutex> lock(m_impl->mutex);
    m_impl->serverMode = Mode();
    m_impl->pathModes.clear();
}

void LoopbackServer::release() {
    {
        std::lock_guard<std::mutex> lock(m_impl->mutex);
        ++m_impl->releases;
    }
    m_impl->changed.notify_all();
}

std::vector<Request> LoopbackServer::requests() const {
    std::lock_guard<std::mutex> lock(m_impl->mutex);
    return std::vector<Request>(m_impl->log.begin(), m_impl->log.end());
}

std::size_t LoopbackServer::requestCount() const {
    std::lock_guard<std::mutex> lock(m_impl->mutex);
    return m_impl->log.size();
}

std::size_t LoopbackServer::requestCount(const std::string& path) const {
    std::lock_guard<std::mutex> lock(m_impl->mutex);
    return static_cast<std::size_t>(std::count_if(m_impl->log.begin(), m_impl->log.end(),
                                                  [&](const Request& r) { return r.path == path; }));
}

bool LoopbackServer::waitForRequests(std::size_t n, std::chrono::milliseconds timeout) const {
    std::unique_lock<std::mutex> lock(m_impl->mutex);
    return m_impl->changed.wait_for(lock, timeout, [&] { return m_impl->log.size() >= n; });
}

void LoopbackServer::clearRequests() {
    std::lock_guard<std::mutex> lock(m_impl->mutex);
    m_impl->log.clear();
}

const char* caFile() {
    return TESTNET_CA_FILE;
}
const char* otherCaFile() {
    return TESTNET_OTHER_CA_FILE;
}
const char* certFile() {
    return TESTNET_CERT_FILE;
}
const char* keyFile() {
    return TESTNET_KEY_FILE;
}

}  // namespace testnet

// Every program that starts a loopback server links this file (see TsanSuppressions.h).
QH_DEFINE_TSAN_SUPPRESSIONS
