// ZQHTTPRequest against real loopback servers: what the server receives, what the delegate and the
// script handler see, and how transfers end (status, errors, time-outs, cancels, TLS).
#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <thread>

#include "NetTestSupport.h"
#include "Sanitized.h"
#include "base/Ref.h"

using namespace network_test;
using testnet::Encoding;
using testnet::LoopbackServer;
using testnet::Mode;
using testnet::Request;
using testnet::Response;
using testnet::Scheme;

namespace {

constexpr int kGet = ZQHTTPRequest::kMethodGet;
constexpr int kPost = ZQHTTPRequest::kMethodPost;

// std::tolower is defined only for EOF and unsigned char values. A plain char may be negative for
// bytes above 0x7f, so each one is cast before the call.
std::string lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Collects every value of a repeated header in the order the request lists them. Names compare
// without case, as HTTP header names do, and an absent header gives an empty vector.
std::vector<std::string> headerValues(const Request& request, const std::string& name) {
    std::vector<std::string> values;
    for (const auto& h : request.headers) {
        if (lower(h.first) == lower(name)) values.push_back(h.second);
    }
    return values;
}

// Bytes of every value, zero included, so a text-only copy would show.
std::string patternBytes(size_t n) {
    // The factor 7 is odd, so the sequence passes through all 256 byte values before it repeats:
    // index 0 gives 3, index 1 gives 10, and index 219 gives the first zero (219 * 7 + 3 = 1536 =
    // 6 * 256). Tests that look for zero bytes need more than 219 bytes.
    std::string s(n, '\0');
    for (size_t i = 0; i < n; ++i) s[i] = static_cast<char>((i * 7 + 3) & 0xff);
    return s;
}

using ZQHTTPRequestTest = NetFixture;

// --- what the server receives

TEST_F(ZQHTTPRequestTest, FormFieldsAreSentInNameOrderEscapedWithATrailingAmpersand) {
    server.on("POST", "/form", [](const Request&) { return Response::json("{}"); });
    // One row: setup runs between creation and start, and body is the exact text the server must
    // receive. The method is only what the request is created with; the loop expects a POST on the
    // wire for each row, the two GET rows included.
    struct Case {
        const char* what;
        int method;
        std::function<void(ZQHTTPRequest*)> setup;
        const char* body;
    };
    const Case cases[] = {
        {"name order", kPost,
         [](ZQHTTPRequest* r) {
             // Added in reverse, so that insertion order and name order differ and only sorting by
             // name gives "a=1&b=2&".
             r->addPOSTValue("b", "2");
             r->addPOSTValue("a", "1");
         },
         "a=1&b=2&"},
        {"space and ampersand", kPost, [](ZQHTTPRequest* r) { r->addPOSTValue("q", "x y&z"); },
         "q=x%20y%26z&"},
        {"only letters, digits and -._~ stay", kPost,
         [](ZQHTTPRequest* r) { r->addPOSTValue("k e", "-._~Az09/+=\xc3\xa9"); },
         "k%20e=-._~Az09%2F%2B%3D%C3%A9&"},
        {"a field set twice keeps the last value", kPost,
         [](ZQHTTPRequest* r) {
             // The second call replaces the first value instead of adding a second pair; otherwise
             // the body would be "a=1&a=2&".
             r->addPOSTValue("a", "1");
             r->addPOSTValue("a", "2");
         },
         "a=2&"},
        {"a null value is empty", kPost, [](ZQHTTPRequest* r) { r->addPOSTValue("a", nullptr); }, "a=&"},
        {"a POST with no fields", kPost, [](ZQHTTPRequest*) {}, ""},
        {"raw data replaces the fields", kPost,
         [](ZQHTTPRequest* r) {
             // Fields and raw data share one body, and the later call decides. Here the raw text
             // goes out as given, with no escaping and no trailing ampersand; the next row has the
             // opposite order and sends the field.
             r->addPOSTValue("a", "1");
             r->setPOSTData("raw text");
         },
         "raw text"},
        {"fields added after raw data win", kPost,
         [](ZQHTTPRequest* r) {
             r->setPOSTData("raw");
             r->addPOSTValue("a", "1");
         },
         "a=1&"},
        {"a GET with fields posts them", kGet, [](ZQHTTPRequest* r) { r->addPOSTValue("a", "1"); }, "a=1&"},
        {"raw data makes a GET a POST", kGet, [](ZQHTTPRequest* r) { r->setPOSTData("x=1"); }, "x=1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Earlier rows used the same server and path, so the log is emptied to make the count of 1
        // below speak for this row alone.
        server.clearRequests();
        RecordingDelegate delegate;
        // The test takes no reference of its own: the started transfer keeps the request alive,
        // and the pointer is not used again after settle, when the request may already be gone.
        ZQHTTPRequest* request =
            ZQHTTPRequest::createWithUrl(&delegate, server.url("/form").c_str(), c.method);
        ASSERT_NE(request, nullptr);
        c.setup(request);
        request->start();
        settle();
        // Asserted rather than expected, because the next line takes element 0 of the list.
        ASSERT_EQ(server.requestCount(), 1u);
        const Request got = server.requests()[0];
        EXPECT_EQ(got.method, "POST");
        EXPECT_EQ(got.body, c.body);
        EXPECT_EQ(delegate.events, std::vector<std::string>{"finished"});
    }
}

// The three X-Order lines are interrupted by another header, so the check covers both that
// repeated names are not merged or replaced and that their order survives. The test adds no
// User-Agent line itself, so "libcurl" is what the request sends without being told.
TEST_F(ZQHTTPRequestTest, HeaderLinesArriveInTheOrderAddedWithUserAgentLibcurl) {
    server.on("GET", "/h", [](const Request&) { return Response::json("{}"); });
    RecordingDelegate delegate;
    ZQHTTPRequest* request = ZQHTTPRequest::createWithUrl(&delegate, server.url("/h").c_str(), kGet);
    request->addRequestHeader("X-Order: first");
    request->addRequestHeader("X-Order: second");
    request->addRequestHeader("X-Other: value");
    request->addRequestHeader("X-Order: third");
    request->start();
    settle();
    ASSERT_EQ(server.requestCount(), 1u);
    const Request got = server.requests()[0];
    EXPECT_EQ(got.method, "GET");
    EXPECT_EQ(got.body, "");
    EXPECT_EQ(headerValues(got, "X-Order"), (std::vector<std::string>{"first", "second", "third"}));
    EXPECT_EQ(got.header("X-Other"), "value");
    EXPECT_EQ(got.header("User-Agent"), "libcurl");
}

// --- how transfers end

TEST_F(ZQHTTPRequestTest, TheHttpStatusDoesNotDecideOnlyTheTransferDoes) {
    // The /500 handler captures this string by reference and the table copies it as the expected
    // body, so it has to live until the last request of the test is answered.
    const std::string page = "<html><body>Internal error</body></html>";
    server.on("GET", "/500", [&](const Request&) { return Response::html(page, 500); });
    server.on("GET", "/404", [](const Request&) { return Response::text("no such thing", 404); });
    server.on("GET", "/empty", [](const Request&) { return Response::text(""); });
    server.on("GET", "/cut", [](const Request&) { return Response::text(std::string(1000, 'x')); });
    Mode cut;
    // The answer has 1000 bytes and the connection closes after 10 of them. curl then holds fewer
    // bytes than the length announced and ends with CURLE_PARTIAL_FILE, which makes this row a
    // failure of the transfer, not of the status.
    cut.closeAfter = 10;
    server.setMode("/cut", cut);
    const int closed = closedPort();
    // In the two failing rows status and body are only fillers: the loop compares them just in the
    // CURLE_OK branch. The error field picks the branch, and the event text is checked in both.
    struct Case {
        const char* what;
        std::string url;
        const char* event;
        long status;
        std::string body;
        int error;
    };
    const Case cases[] = {
        {"500 with a body", server.url("/500"), "finished", 500, page, CURLE_OK},
        {"404", server.url("/404"), "finished", 404, "no such thing", CURLE_OK},
        {"200 with no body", server.url("/empty"), "finished", 200, "", CURLE_OK},
        {"connection dropped mid-body", server.url("/cut"), "failed", -1, "", CURLE_PARTIAL_FILE},
        {"closed port", "http://127.0.0.1:" + std::to_string(closed) + "/x", "failed", -1, "",
         CURLE_COULDNT_CONNECT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RecordingDelegate delegate;
        ZQHTTPRequest* request = ZQHTTPRequest::createWithUrl(&delegate, c.url.c_str(), kGet);
        // The getters are read after the transfer has ended and let go of its references, so the
        // test needs one of its own until the release at the end of the loop.
        request->retain();
        request->start();
        settle();
        EXPECT_EQ(delegate.events, std::vector<std::string>{c.event});
        EXPECT_TRUE(delegate.onMainThread);
        EXPECT_EQ(request->getErrorCode(), c.error);
        // An error code of CURLE_OK goes with kStateCompleted whatever the HTTP status, so 500 and
        // 404 land here with their bodies intact. Code that wants to treat such a status as an
        // error has to look at the status itself.
        if (c.error == CURLE_OK) {
            EXPECT_EQ(request->getState(), ZQHTTPRequest::kStateCompleted);
            EXPECT_EQ(delegate.status, c.status);
            EXPECT_EQ(delegate.body, c.body);
            EXPECT_TRUE(request->getErrorMessage().empty());
        } else {
            EXPECT_EQ(request->getState(), ZQHTTPRequest::kStateFailed);
            // For these curl errors the message is curl's own text for the code. The answer-body
            // limit further down is logged with a text of its own.
            EXPECT_EQ(request->getErrorMessage(), curl_easy_strerror(static_cast<CURLcode>(c.error)));
        }
        request->release();
    }
}

TEST_F(ZQHTTPRequestTest, AFailureIsLoggedWithTheAddressButNotItsSecrets) {
    // Two harmless parameters and two secret ones share the query, so the test shows that only the
    // values of token and key turn into *** while bet, uid and the parameter names stay readable.
    const std::string url = "http://127.0.0.1:" + std::to_string(closedPort()) +
                            "/app/africa.spin?bet=5&uid=skin1_7&token=TOKEN-VALUE&key=SIGNATURE-VALUE";
    RecordingDelegate delegate;
    ZQHTTPRequest::createWithUrl(&delegate, url.c_str(), kGet)->start();
    settle();
    EXPECT_EQ(delegate.events, std::vector<std::string>{"failed"});
    // The port differs from run to run, so the logged address is checked in two pieces, one before
    // and one after it.
    EXPECT_TRUE(h.log().contains("HTTP request failed: http://127.0.0.1:"));
    EXPECT_TRUE(h.log().contains("/app/africa.spin?bet=5&uid=skin1_7&token=***&key=***"));
    EXPECT_FALSE(h.log().contains("TOKEN-VALUE"));
    EXPECT_FALSE(h.log().contains("SIGNATURE-VALUE"));
}

TEST_F(ZQHTTPRequestTest, ACancelBeforeTheFirstPollCallsNoDelegate) {
    server.on("GET", "/ok", [](const Request&) { return Response::json("{\"status\":\"ok\"}"); });
    RecordingDelegate delegate;
    ZQHTTPRequest* request = ZQHTTPRequest::createWithUrl(&delegate, server.url("/ok").c_str(), kGet);
    request->start();
    // No frame runs between start and cancel, so the poll on the main thread has not yet looked at
    // this request when the cancel comes.
    request->cancel();
    // The delegate is dropped inside cancel itself and not at a later frame, so no callback can
    // reach it from here on, however the worker ends.
    EXPECT_EQ(request->getDelegate(), nullptr);
    settle();
    // The extra frames give a callback that was wrongly queued the chance to arrive before the
    // list is checked.
    h.frames(3);
    EXPECT_TRUE(delegate.events.empty());
}

TEST_F(ZQHTTPRequestTest, StartingTwiceLogsAndSendsOneRequest) {
    server.on("GET", "/once", [](const Request&) { return Response::json("{}"); });
    RecordingDelegate delegate;
    ZQHTTPRequest* request = ZQHTTPRequest::createWithUrl(&delegate, server.url("/once").c_str(), kGet);
    request->start();
    // The second start must leave the running transfer alone: it only logs, and the server still
    // sees one request.
    request->start();
    EXPECT_TRUE(h.log().contains("Assert failed: start - request not idle"));
    // Setters are refused after the start too. Each refused call logs one line, so the count is 1
    // for the second start, 1 for setTimeout and 1 for addPOSTValue, 3 in all.
    request->setTimeout(3);
    request->addPOSTValue("late", "1");
    EXPECT_EQ(h.log().count(" - request not idle"), 3u);
    settle();
    EXPECT_EQ(server.requestCount(), 1u);
    // A field that had been accepted would have turned this GET into a POST, as the form table
    // shows.
    EXPECT_EQ(server.requests()[0].method, "GET");
    EXPECT_EQ(delegate.events, std::vector<std::string>{"finished"});
}

TEST_F(ZQHTTPRequestTest, ACancelEndsAStalledTransferAtItsNextProgressReport) {
    Mode stall;
    stall.hold = true;
    // The stall of 8 s lies well above the 3 s bound below, so an end within the bound comes from
    // the cancel and not from the server's answer.
    stall.stall = 8s;
    server.setMode("/stall", stall);
    server.on("GET", "/stall", [](const Request&) { return Response::json("{}"); });
    RecordingDelegate delegate;
    ZQHTTPRequest* request = ZQHTTPRequest::createWithUrl(&delegate, server.url("/stall").c_str(), kGet);
    request->retain();
    request->start();
    // Waits until the server has the request, so that the cancel meets a transfer in progress
    // rather than one that has not yet connected.
    ASSERT_TRUE(server.waitForRequests(1, 5000ms));
    const auto t0 = std::chrono::steady_clock::now();
    request->cancel();
    h.frames(1);
    // The worker may still be in its transfer: nothing of it is readable yet.
    EXPECT_EQ(request->getState(), ZQHTTPRequest::kStateCancelled);
    // Cancelled is visible at once, but the error code stays 0 and the response empty until the
    // worker has handed over its result. The same getter returns CURLE_ABORTED_BY_CALLBACK after
    // settle.
    EXPECT_EQ(request->getErrorCode(), 0);
    EXPECT_EQ(request->getResponseString(), "");
    settle(5);
    EXPECT_LT(since(t0), 3.0) << "the transfer ran on after the cancel";
    // The worker's own end did not overwrite the cancel.
    EXPECT_EQ(request->getState(), ZQHTTPRequest::kStateCancelled);
    // curl reports this code when a callback tells it to stop, which shows that the transfer was
    // ended from its progress report and not by a time-out or by the server.
    EXPECT_EQ(request->getErrorCode(), CURLE_ABORTED_BY_CALLBACK);
    EXPECT_TRUE(delegate.events.empty());
    request->release();
}

// Follows one request through its owners by counting live objects: first the pool, the transfer
// and the poll, then the worker alone, then nobody. Freeing it any earlier would leave the worker
// writing into a deleted object.
TEST_F(ZQHTTPRequestTest, ACancelledRequestIsFreedOnlyAfterItsWorkerEnded) {
    Mode stall;
    stall.hold = true;
    stall.stall = 8s;
    server.setMode("/stall", stall);
    server.on("GET", "/stall", [](const Request&) { return Response::json("{}"); });
    // Taken before the request exists, so the differences below measure this request alone.
    const std::int64_t live = eng::Ref::liveCount();
    ZQHTTPRequest* request = ZQHTTPRequest::createWithUrl(nullptr, server.url("/stall").c_str(), kGet);
    request->start();
    ASSERT_TRUE(server.waitForRequests(1, 5000ms));
    h.frames(2);  // the pool let go; the transfer's and the poll's references remain
    EXPECT_EQ(eng::Ref::liveCount(), live + 1);
    request->cancel();
    h.frames(1);  // the poll saw the cancel and let go; the worker still holds the request
    EXPECT_EQ(eng::Ref::liveCount(), live + 1);
    settle(5);
    EXPECT_EQ(eng::Ref::liveCount(), live);
}

// Four transfers that would not end by themselves are cancelled in one call, which returns only
// when their workers have handed over. One request has an outside owner and three do not, so both
// kinds of ownership pass through the exit.
TEST_F(ZQHTTPRequestTest, TheExitCancelsEveryTransferAndWaitsForItsHandOver) {
    Mode never;
    never.hold = true;
    server.setMode("/never", never);
    server.on("GET", "/never", [](const Request&) { return Response::json("{}"); });
    const std::int64_t live = eng::Ref::liveCount();
    RecordingDelegate delegate;
    ZQHTTPRequest* kept = ZQHTTPRequest::createWithUrl(&delegate, server.url("/never").c_str(), kGet);
    kept->retain();  // an owner that keeps its request past the exit's wait
    // Zero means no time limit, so a time-out cannot end the transfer and hide a cancel that does
    // not work.
    kept->setTimeout(0);
    kept->start();
    for (int i = 0; i < 3; ++i) {
        ZQHTTPRequest* other = ZQHTTPRequest::createWithUrl(&delegate, server.url("/never").c_str(), kGet);
        other->setTimeout(0);
        other->start();
    }
    // All four requests must have reached the server first; only then are there four transfers in
    // progress for the exit to end.
    ASSERT_TRUE(server.waitForRequests(4, 5000ms));
    h.frames(1);
    EXPECT_EQ(ZQHTTPRequest::transfersInFlight(), 4);

    const auto t0 = std::chrono::steady_clock::now();
    // The result 0 agrees with transfersInFlight just below: nothing is left running. The 3 s
    // bound is shorter than the wait passed in, so the call came back because the transfers had
    // ended and not because its wait ran out.
    EXPECT_EQ(ZQHTTPRequest::cancelAllForExit(5000), 0);
    RecordProperty("exit_wait_seconds", std::to_string(since(t0)));
    EXPECT_LT(since(t0), 3.0);
    EXPECT_EQ(ZQHTTPRequest::transfersInFlight(), 0);
    EXPECT_EQ(kept->getState(), ZQHTTPRequest::kStateCancelled);
    EXPECT_EQ(kept->getErrorCode(), CURLE_ABORTED_BY_CALLBACK);
    // One more frame lets the poll notice the cancelled requests and drop its references. No
    // delegate call may come from it, and afterwards only the reference held through kept is left.
    h.frames(1);
    EXPECT_TRUE(delegate.events.empty());
    kept->release();
    // Back at the starting count: the three requests without an owner are gone as well as the kept
    // one.
    EXPECT_EQ(eng::Ref::liveCount(), live);
}

// --- bodies and time-outs

struct BodySpec {
    size_t size;
    Encoding encoding;
};

// GoogleTest finds this overload through the argument's type and uses it to print the parameter;
// without it a failing case would be shown as raw bytes.
void PrintTo(const BodySpec& b, std::ostream* os) {
    *os << b.size
        << (b.encoding == Encoding::Gzip      ? " gzip"
            : b.encoding == Encoding::Deflate ? " deflate"
                                              : "");
}

class ZQHTTPRequestBodies : public NetFixture, public ::testing::WithParamInterface<BodySpec> {};

// Sends one binary body per parameter and compares what arrives through both ways of reading it,
// the delegate and getResponseData. Compressed cases must come out decoded, equal to the bytes
// before compression.
TEST_P(ZQHTTPRequestBodies, ArriveByteExact) {
    const BodySpec spec = GetParam();
    const std::string bytes = patternBytes(spec.size);
    server.on("GET", "/blob", [&](const Request&) {
        Response r;
        r.contentType = "application/octet-stream";
        r.body = bytes;
        return r;
    });
    Mode mode;
    mode.encoding = spec.encoding;
    server.setMode("/blob", mode);
    RecordingDelegate delegate;
    ZQHTTPRequest* request = ZQHTTPRequest::createWithUrl(&delegate, server.url("/blob").c_str(), kGet);
    request->retain();
    // The server mode and the request have to name the same encoding. For Identity neither setter
    // is called and the body travels as it is.
    if (spec.encoding == Encoding::Gzip) request->setAcceptEncoding(ZQHTTPRequest::kEncodingGzip);
    if (spec.encoding == Encoding::Deflate) request->setAcceptEncoding(ZQHTTPRequest::kEncodingDeflate);
    request->start();
    settle();
    ASSERT_EQ(delegate.events, std::vector<std::string>{"finished"});
    // The length counts decoded bytes: a gzip body of 1 << 20 bytes reports 1048576 here, however
    // few bytes crossed the wire.
    EXPECT_EQ(request->getResponseLength(), static_cast<int>(bytes.size()));
    // Compared with == inside EXPECT_TRUE, because EXPECT_EQ would print up to a megabyte of
    // binary data on a mismatch.
    EXPECT_TRUE(delegate.body == bytes) << "the body differs from what the server sent";
    // The caller owns this array, and it carries no size with it; the length comes from
    // getResponseLength.
    std::unique_ptr<unsigned char[]> copy = request->getResponseData();
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(std::equal(bytes.begin(), bytes.end(), reinterpret_cast<const char*>(copy.get())));
    bool compressed = false;
    for (const std::string& line : request->getResponseHeaders()) {
        // rfind with start position 0 matches only at the beginning of the line, so it serves as a
        // prefix test. The header is still listed after the body has been decoded, which lets the
        // test tell a compressed answer from a plain one; without this check the gzip rows would
        // also pass on an uncompressed answer.
        compressed = compressed || lower(line).rfind("content-encoding:", 0) == 0;
    }
    EXPECT_EQ(compressed, spec.encoding != Encoding::Identity)
        << "the server did not send what the case meant";
    request->release();
}

// 32767 and 32768 lie on the two sides of 2^15, and 1 << 20 needs many pieces to arrive.
INSTANTIATE_TEST_SUITE_P(Sizes, ZQHTTPRequestBodies,
                         ::testing::Values(BodySpec{32767, Encoding::Identity},
                                           BodySpec{32768, Encoding::Identity},
                                           BodySpec{1 << 20, Encoding::Identity},
                                           BodySpec{32767, Encoding::Gzip}, BodySpec{32768, Encoding::Gzip},
                                           BodySpec{1 << 20, Encoding::Gzip},
                                           BodySpec{1 << 20, Encoding::Deflate}));

// The seconds are cut to a whole number before they become milliseconds: 10.9 gives 10 and then
// 10000, while 0.99 gives 0. Zero and negative values also end as 0, which means no limit.
TEST_F(ZQHTTPRequestTest, TimeoutsAreWholeSecondsAndBelowOneMeanNone) {
    const struct {
        float seconds;
        long ms;
    } cases[] = {{0.5f, 0}, {0.99f, 0}, {0.0f, 0}, {-3.0f, 0}, {1.0f, 1000}, {10.9f, 10000}, {20.0f, 20000}};
    // Neither this request nor those in the loop are started, so the address is never contacted;
    // only the stored time-out is read.
    ZQHTTPRequest* fresh = ZQHTTPRequest::createWithUrl(nullptr, "http://127.0.0.1:1/", kGet);
    EXPECT_EQ(fresh->getTimeoutMs(), ZQHTTPRequest::kDefaultTimeoutMs);
    for (const auto& c : cases) {
        ZQHTTPRequest* request = ZQHTTPRequest::createWithUrl(nullptr, "http://127.0.0.1:1/", kGet);
        request->setTimeout(c.seconds);
        EXPECT_EQ(request->getTimeoutMs(), c.ms) << c.seconds;
    }
}

TEST_F(ZQHTTPRequestTest, AOneSecondTimeoutEndsAStalledTransferInTime) {
    Mode stall;
    // The stall is longer than the 1 s limit, so the time-out comes first. The elapsed time must
    // lie from 1.0 up to 3.0 s: less would mean the limit fired early, more that the transfer had
    // waited for the server.
    stall.stall = 3s;
    server.setMode("/slow", stall);
    server.on("GET", "/slow", [](const Request&) { return Response::json("{}"); });
    RecordingDelegate delegate;
    ZQHTTPRequest* request = ZQHTTPRequest::createWithUrl(&delegate, server.url("/slow").c_str(), kGet);
    request->setTimeout(1);
    const auto t0 = std::chrono::steady_clock::now();
    request->start();
    settle(6);
    const double elapsed = since(t0);
    EXPECT_EQ(delegate.events, std::vector<std::string>{"failed"});
    EXPECT_EQ(delegate.errorCode, CURLE_OPERATION_TIMEDOUT);
    EXPECT_GE(elapsed, 1.0);
    EXPECT_LT(elapsed, 3.0);
}

TEST_F(ZQHTTPRequestTest, AHalfSecondTimeoutLeavesTheTransferUnbounded) {
    Mode stall;
    // The 1.5 s stall tells the possible readings of 0.5 apart: a limit of half a second, or one
    // rounded up to a whole second, would both fail the request before the answer comes.
    stall.stall = 1500ms;
    server.setMode("/slow", stall);
    server.on("GET", "/slow", [](const Request&) { return Response::json("{\"late\":true}"); });
    RecordingDelegate delegate;
    ZQHTTPRequest* request = ZQHTTPRequest::createWithUrl(&delegate, server.url("/slow").c_str(), kGet);
    request->setTimeout(0.5f);
    request->start();
    settle(6);
    EXPECT_EQ(delegate.events, std::vector<std::string>{"finished"});
    EXPECT_EQ(delegate.body, "{\"late\":true}");
}

// --- TLS

TEST_F(ZQHTTPRequestTest, HttpsTrustsTheConfiguredCaOnly) {
    // The fixture's own server is not used here; this second one speaks HTTPS with a certificate
    // that only the test CA vouches for among the cases below.
    LoopbackServer tls(Scheme::Https);
    ASSERT_TRUE(tls.running());
    tls.on("GET", "/hello", [](const Request&) { return Response::json("{\"status\":\"ok\"}"); });
    // Accepting and refusing bundles alternate on the same host. If a connection or a loaded
    // bundle from the first row were reused, the second row would succeed; the last row shows that
    // a refusal does not stick either.
    const struct {
        const char* what;
        std::string bundle;
        bool accepted;
    } cases[] = {
        {"the test CA", testnet::caFile(), true},
        {"an unrelated CA", testnet::otherCaFile(), false},
        {"the system bundle", "", false},
        {"the test CA again", testnet::caFile(), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        HttpSettings::setCaBundlePath(c.bundle);
        RecordingDelegate delegate;
        ZQHTTPRequest::createWithUrl(&delegate, tls.url("/hello").c_str(), kGet)->start();
        settle();
        if (c.accepted) {
            EXPECT_EQ(delegate.events, std::vector<std::string>{"finished"});
            EXPECT_EQ(delegate.body, "{\"status\":\"ok\"}");
        } else {
            EXPECT_EQ(delegate.events, std::vector<std::string>{"failed"});
            // The transfer has to fail at the certificate check itself; another error, such as a
            // refused connection, would say nothing about trust.
            EXPECT_EQ(delegate.errorCode, CURLE_PEER_FAILED_VERIFICATION);
        }
    }
}

// Compares the client's port as the server saw it. Each new TCP connection normally gets another
// local port, so an equal port shows that the later requests went over the first connection
// without a new TLS handshake.
TEST_F(ZQHTTPRequestTest, RequestsToOneHostShareTheirConnection) {
    LoopbackServer tls(Scheme::Https);
    tls.on("GET", "/a", [](const Request&) { return Response::json("{}"); });
    for (int i = 0; i < 3; ++i) {
        RecordingDelegate delegate;
        ZQHTTPRequest::createWithUrl(&delegate, tls.url("/a").c_str(), kGet)->start();
        // Each transfer ends before the next begins, so its connection is idle and free to be
        // taken again; overlapping requests would need several.
        settle();
        ASSERT_EQ(delegate.events, std::vector<std::string>{"finished"});
    }
    const std::vector<Request> got = tls.requests();
    ASSERT_EQ(got.size(), 3u);
    EXPECT_TRUE(got[0].tls);
    EXPECT_EQ(got[1].clientPort, got[0].clientPort) << "a second TLS connection was opened";
    EXPECT_EQ(got[2].clientPort, got[0].clientPort) << "a third TLS connection was opened";
}

// --- the script handler

struct ScriptCall {
    int handler;
    std::string name;
    // Held as a plain address and only compared: the request may be deleted by the time the test
    // looks at it.
    const void* request;
    std::string data;
};
// The hooks record into these globals, which outlive each test, so the fixture clears them before
// every test and the table test before every case.
std::vector<ScriptCall> g_scriptCalls;
std::vector<int> g_releasedHandlers;
// Not a real Lua state, only a distinct address. It may be passed along and compared but never
// used as a Lua state.
lua_State* const kFakeState = reinterpret_cast<lua_State*>(&g_scriptCalls);

class ScriptHandlerTest : public NetFixture {
protected:
    ScriptHandlerTest() {
        g_scriptCalls.clear();
        g_releasedHandlers.clear();
        ZQHTTPRequest::ScriptHooks hooks;
        // The entry is added before the response is read, because getResponseDataLua leads to
        // pushString, which writes into the last entry. In the other order the text would land in
        // the previous call or be lost.
        hooks.callHandler = [](int handler, const char* name, ZQHTTPRequest* request) {
            g_scriptCalls.push_back({handler, name, request, ""});
            // What a script reading the answer in its handler gets.
            request->getResponseDataLua(kFakeState);
        };
        hooks.pushString = [](lua_State* state, const char* data, size_t length) {
            EXPECT_EQ(state, kFakeState);
            // Copies by length, not up to the first zero byte, so binary answers stay whole.
            if (!g_scriptCalls.empty()) g_scriptCalls.back().data.assign(data, length);
            // Lua functions return how many values they pushed; here that is one string.
            return 1;
        };
        hooks.releaseHandler = [](int handler) { g_releasedHandlers.push_back(handler); };
        ZQHTTPRequest::setScriptHooks(hooks);
    }
    // Puts empty hooks back, so that a request in a later test does not record into this fixture's
    // lists.
    ~ScriptHandlerTest() override { ZQHTTPRequest::setScriptHooks(ZQHTTPRequest::ScriptHooks()); }
};

TEST_F(ScriptHandlerTest, TheHandlerGetsTheStateThePollFinds) {
    // The length is given because the constructor from a bare literal would stop at the zero byte
    // and keep only "a". The body then checks that the script gets all three bytes.
    const std::string body("a\0b", 3);
    server.on("GET", "/ok", [&](const Request&) { return Response::text(body); });
    // A cancelled request keeps what arrived before the cancel: held, nothing has.
    Mode held;
    held.hold = true;
    held.stall = 8s;
    server.setMode("/held", held);
    server.on("GET", "/held", [&](const Request&) { return Response::text(body); });
    // The case name is also the state text the handler must receive, so the names cannot be
    // reworded freely.
    const struct {
        const char* name;
        std::string url;
        bool cancel;
        std::string data;
    } cases[] = {
        {"completed", server.url("/ok"), false, body},
        {"failed", "http://127.0.0.1:" + std::to_string(closedPort()) + "/", false, ""},
        {"cancelled", server.url("/held"), true, ""},
    };
    int handler = 40;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        g_scriptCalls.clear();
        g_releasedHandlers.clear();
        // A fresh number per case, 41 to 43, so a call or a release that belongs to an earlier
        // request cannot pass for this one.
        ++handler;
        ZQHTTPRequest* request = ZQHTTPRequest::createWithUrlLua(handler, c.url.c_str(), kGet);
        EXPECT_EQ(request->getDelegate(), nullptr);
        request->start();
        // Unlike a delegate, which hears nothing after a cancel, the script handler is still
        // called once, with "cancelled".
        if (c.cancel) request->cancel();
        // Taken while the request is surely alive; after settle it serves only for the comparison.
        const void* address = request;
        settle();
        h.frames(1);
        ASSERT_EQ(g_scriptCalls.size(), 1u);
        EXPECT_EQ(g_scriptCalls[0].handler, handler);
        EXPECT_EQ(g_scriptCalls[0].name, c.name);
        EXPECT_EQ(g_scriptCalls[0].request, address);
        EXPECT_EQ(g_scriptCalls[0].data, c.data);
        // Gone after its last callback, and its handler reference with it.
        EXPECT_EQ(g_releasedHandlers, std::vector<int>{handler});
    }
}

// --- download mode

TEST_F(ZQHTTPRequestTest, DownloadProgressReachesTheMainThreadAtMostOncePerFrame) {
    const std::string bytes = patternBytes(256 * 1024);
    server.serveBytes("/file", bytes);
    Mode trickle;
    // 256 KiB in pieces of 16384 bytes makes 16 pieces with pauses of 4 ms between them, so the
    // body spreads over many frames and gives progress something to report.
    trickle.trickleBytes = 16384;
    trickle.tricklePause = 4ms;
    server.setMode("/file", trickle);
    RecordingDelegate delegate;
    int frame = 0;
    // The delegate reads this counter when it records a progress report, which ties each report to
    // the frame it came in.
    delegate.frame = &frame;
    ZQHTTPRequest* request = ZQHTTPRequest::createWithUrl(&delegate, server.url("/file").c_str(), kGet);
    request->retain();
    // Turning download mode on sends a HEAD request and waits for its answer, so the expected
    // length is known before start. On the main thread this call therefore blocks for one round
    // trip.
    request->setIsDownload(true);
    // The length was asked at once, with a body-less request.
    EXPECT_EQ(request->getExpectedLength(), static_cast<int>(bytes.size()));
    ASSERT_EQ(server.requestCount(), 1u);
    EXPECT_EQ(server.requests()[0].method, "HEAD");
    request->start();
    const auto t0 = std::chrono::steady_clock::now();
    // Frames are driven by hand because the counter has to go up before each one; under settle
    // alone the reports would all carry the same frame number. The 10 s limit ends the loop if no
    // result ever comes.
    while (delegate.events.empty() && since(t0) < 10) {
        ++frame;
        h.frames(1);
        std::this_thread::sleep_for(1ms);  // real I/O in progress; frames keep polling meanwhile
    }
    settle();
    ASSERT_EQ(delegate.events, std::vector<std::string>{"finished"});
    EXPECT_TRUE(delegate.body == bytes);
    // With fewer than two reports the comparison with the previous one in the loop would never
    // run.
    ASSERT_GE(delegate.progress.size(), 2u);
    for (size_t i = 0; i < delegate.progress.size(); ++i) {
        const auto& p = delegate.progress[i];
        EXPECT_TRUE(p.onMainThread);
        EXPECT_EQ(p.expected, static_cast<long>(bytes.size()));
        EXPECT_GT(p.received, 0);
        EXPECT_LE(p.received, p.expected);
        if (i > 0) {
            EXPECT_GT(p.frame, delegate.progress[i - 1].frame) << "two reports in one frame";
            // Strictly more than before: a frame in which nothing new arrived makes no report.
            EXPECT_GT(p.received, delegate.progress[i - 1].received);
        }
    }
    request->release();
}

TEST_F(ZQHTTPRequestTest, WithoutAKnownLengthADownloadReportsNoProgress) {
    server.serveBytes("/file", patternBytes(100000));
    Mode noLength;
    // With this mode the HEAD answer names no length, so the expected length stays -1. Progress
    // needs a total to compare with and is left out, while the body itself still arrives whole.
    noLength.withoutLength = true;
    server.setMode("/file", noLength);
    RecordingDelegate delegate;
    ZQHTTPRequest* request = ZQHTTPRequest::createWithUrl(&delegate, server.url("/file").c_str(), kGet);
    request->setIsDownload(true);
    EXPECT_EQ(request->getExpectedLength(), -1);
    request->start();
    settle();
    EXPECT_EQ(delegate.events, std::vector<std::string>{"finished"});
    EXPECT_EQ(delegate.body.size(), 100000u);
    EXPECT_TRUE(delegate.progress.empty());
}

TEST_F(ZQHTTPRequestTest, TheLengthQueryAnswersMinusOneWhenItKnowsNoLength) {
    server.serveBytes("/sized", std::string(12345, 'z'));
    server.serveBytes("/unsized", std::string(500, 'z'));
    Mode noLength;
    noLength.withoutLength = true;
    server.setMode("/unsized", noLength);
    // Only a successful answer that names a length gives a number. The size of a 404 page is not
    // mistaken for the file's size, and a connection that fails gives the same -1.
    const struct {
        const char* what;
        std::string url;
        int length;
    } cases[] = {
        {"a length", server.url("/sized"), 12345},
        {"no length", server.url("/unsized"), -1},
        {"a 404", server.url("/missing"), -1},
        {"a closed port", "http://127.0.0.1:" + std::to_string(closedPort()) + "/x", -1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ZQHTTPRequest::getDownloadFileLenth(c.url.c_str()), c.length) << c.what;
    }
    // A null address is answered with -1 and a log line.
    EXPECT_EQ(ZQHTTPRequest::getDownloadFileLenth(nullptr), -1);
    EXPECT_TRUE(h.log().contains("getDownloadFileLenth - invalid url"));
}

// --- many at once

TEST_F(ZQHTTPRequestTest, ManyRequestsStartedInOneFrameEachGetTheirOwnAnswer) {
    server.on("GET", "/echo",
              [](const Request& r) { return Response::json("{\"n\":" + r.queryValue("n") + "}"); });
    Mode hold;
    hold.hold = true;
    hold.stall = 8s;
    server.setMode("/held", hold);
    server.on("GET", "/held", [](const Request&) { return Response::json("{}"); });
    constexpr int kCount = 40;
    // Sized once and never grown, because the requests keep pointers to its elements and a
    // reallocation would leave those dangling.
    std::vector<RecordingDelegate> delegates(kCount);
    std::vector<ZQHTTPRequest*> held;
    for (int i = 0; i < kCount; ++i) {
        // Every fourth request, i = 3, 7, up to 39, goes to the held path: 10 are cancelled and 30
        // are answered.
        const bool stalls = i % 4 == 3;
        const std::string url =
            server.url(std::string(stalls ? "/held" : "/echo") + "?n=" + std::to_string(i));
        ZQHTTPRequest* request = ZQHTTPRequest::createWithUrl(&delegates[i], url.c_str(), kGet);
        request->start();
        if (stalls) held.push_back(request);
    }
    // All 40 must be at the server before the cancels, so the 10 held ones are cut off in
    // mid-transfer while the others run beside them.
    ASSERT_TRUE(server.waitForRequests(kCount, 10000ms));
    for (ZQHTTPRequest* request : held) request->cancel();  // still alive: their transfers hold them
    settle(10);
    h.frames(1);
    for (int i = 0; i < kCount; ++i) {
        SCOPED_TRACE(i);
        if (i % 4 == 3) {
            EXPECT_TRUE(delegates[i].events.empty());
        } else {
            EXPECT_EQ(delegates[i].events, std::vector<std::string>{"finished"});
            // The server echoes the number from the query, so an answer delivered to the wrong
            // delegate shows up as a wrong n.
            EXPECT_EQ(delegates[i].body, "{\"n\":" + std::to_string(i) + "}");
        }
    }
}

// --- the answer-body limit

TEST_F(ZQHTTPRequestTest, AnAnswerBodyPastTheLimitFailsTheTransfer) {
    constexpr size_t kLimit = 100000;
    AnswerLimit limit(kLimit);
    for (const LimitCase& c : serveAroundTheLimit(server, kLimit)) {
        SCOPED_TRACE(c.name);
        RecordingDelegate delegate;
        ZQHTTPRequest* request = ZQHTTPRequest::createWithUrl(&delegate, server.url(c.path).c_str(), kGet);
        request->retain();
        request->setAcceptEncoding(ZQHTTPRequest::kEncodingGzip);
        request->start();
        settle();
        if (c.fits) {
            EXPECT_EQ(delegate.events, std::vector<std::string>{"finished"});
            // The accepted case has exactly kLimit bytes, so a body that just reaches the limit is
            // still complete; only passing it is an error.
            EXPECT_EQ(request->getResponseLength(), static_cast<int>(kLimit));
        } else {
            EXPECT_EQ(delegate.events, std::vector<std::string>{"failed"});
            EXPECT_EQ(request->getState(), ZQHTTPRequest::kStateFailed);
            EXPECT_EQ(request->getErrorCode(), CURLE_FILESIZE_EXCEEDED);
            // Nothing beyond the limit is kept even when the transfer fails.
            EXPECT_LE(request->getResponseLength(), static_cast<int>(kLimit));
            // 63 is the number behind CURLE_FILESIZE_EXCEEDED. The text names the configured limit
            // instead of curl's general message, so the log tells how large the answer was allowed
            // to be.
            EXPECT_TRUE(h.log().contains("HTTP request failed: " + server.url(c.path) +
                                         " (63: the answer body passes the limit of 100000 bytes)"));
        }
        request->release();
    }
}

// Peak resident memory (VmHWM) and resident memory now (VmRSS) of this process, in bytes.
long long procStatusBytes(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    // The colon keeps a name from matching a longer field that merely begins with it.
    const std::string name = std::string(field) + ":";
    while (std::getline(status, line)) {
        // atoll skips the blanks after the colon and stops at the unit, and the kernel gives
        // kilobytes: a line with 2048 kB returns 2097152.
        if (line.rfind(name, 0) == 0) return std::atoll(line.c_str() + name.size()) * 1024;
    }
    // Reached when the field is absent or the file cannot be read; the caller's ASSERT_GT then
    // stops the test.
    return -1;
}

using testing_support::kSanitized;

TEST_F(ZQHTTPRequestTest, AnEndlessAnswerEndsAtTheDefaultLimitInBoundedMemory) {
    // The sanitizers keep freed memory aside for a while, so only a plain build measures; they still
    // see the transfer fail.
    const long long kMax = HttpSettings::kDefaultMaxAnswerBytes;
    Mode endless;
    endless.endless = true;
    server.setMode("/endless", endless);
    server.on("GET", "/endless", [](const Request&) { return Response::text(std::string()); });
    // The peak so far is this test's start ("5": reset the high-water mark to the resident size).
    const bool peakReset = static_cast<bool>(std::ofstream("/proc/self/clear_refs") << "5" << std::flush);
    // If the reset worked, the peak restarts from the present resident size, so that is the
    // baseline. If it did not, the old peak remains, and only growth beyond it can be measured.
    const long long start = peakReset ? procStatusBytes("VmRSS") : procStatusBytes("VmHWM");
    ASSERT_GT(start, 0);

    RecordingDelegate delegate;
    ZQHTTPRequest* request = ZQHTTPRequest::createWithUrl(&delegate, server.url("/endless").c_str(), kGet);
    request->retain();
    // Leaves enough time for the size limit, not the clock, to end the transfer.
    request->setTimeout(60);
    const auto t0 = std::chrono::steady_clock::now();
    request->start();
    settle(60);
    // Read before the checks and the log texts allocate anything, since the high-water mark never
    // falls by itself.
    const long long peak = procStatusBytes("VmHWM");

    EXPECT_EQ(delegate.events, std::vector<std::string>{"failed"});
    EXPECT_EQ(request->getErrorCode(), CURLE_FILESIZE_EXCEEDED);
    EXPECT_LE(request->getResponseLength(), kMax);
    // The body must have come within 64 KiB of the limit, which rules out a transfer that broke
    // off early for another reason.
    EXPECT_GT(request->getResponseLength(), kMax - 64 * 1024) << "it ended before the limit";
    request->release();
    RecordProperty("seconds", std::to_string(since(t0)));
    RecordProperty("peak_above_start_kb", std::to_string((peak - start) / 1024));
    if (!kSanitized) {
        // The bound covers the whole process, received body included. A buffer that kept growing
        // past the limit, or several full copies of the body, would show up here.
        EXPECT_LT(peak - start, 64LL * 1024 * 1024) << "peak " << peak << ", start " << start;
    }
}

}  // namespace
