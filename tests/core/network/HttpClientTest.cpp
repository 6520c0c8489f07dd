// The game's HTTP client: one worker, requests strictly in the order sent, one response per frame on
// the main thread, success only with status 200.
#include <cstdio>
#include <fstream>

#include "NetTestSupport.h"
#include "network/HttpClient.h"

using namespace nettest;
using testnet::Mode;
using testnet::Request;
using testnet::Response;

namespace {

// onResponse fills this by position, so a field added or moved here has to move there too. The
// values are copies, which lets the tests read them long after the callback has returned.
struct Seen {
    std::string tag;
    bool succeed;
    int status;
    std::string body;
    std::string error;
    std::uint64_t frame;
    bool onMainThread;
};

class Receiver : public eng::Ref {
public:
    explicit Receiver(testing_support::Harness& harness) : m_harness(harness) {}
    void onResponse(HttpClient* client, HttpResponse* response) {
        EXPECT_EQ(client, HttpClient::getInstance());
        seen.push_back({response->getHttpRequest()->getTag(), response->isSucceed(),
                        response->getResponseCode(), response->getResponseString(),
                        response->getErrorBuffer(), m_harness.frameCount(), eng::isMainThread()});
    }
    std::vector<Seen> seen;

private:
    testing_support::Harness& m_harness;
};

class HttpClientTest : public NetFixture {
protected:
    HttpClientTest() : receiver(new Receiver(h)) {}
    // The receiver refers to the harness h of the base class, which is built before it and
    // destroyed only after this body has run.
    ~HttpClientTest() override { receiver->release(); }

    // Builds a request without sending it. All requests report to the one receiver, so the tag is
    // what tells their responses apart.
    HttpRequest* request(HttpRequest::Type type, const std::string& url, const std::string& tag) {
        HttpRequest* r = HttpRequest::create();
        r->setRequestType(type);
        r->setUrl(url);
        r->setTag(tag);
        r->setResponseCallback(receiver, &Receiver::onResponse);
        return r;
    }
    std::string writeFile(const std::string& name, const std::string& content) {
        const std::string path = h.writableDir() + name;
        // The temporary stream closes at the end of this statement, so the whole file is written
        // before a request is given its path.
        std::ofstream(path, std::ios::binary) << content;
        return path;
    }

    Receiver* receiver;
};

TEST_F(HttpClientTest, OnlyStatus200IsASuccess) {
    server.on("GET", "/avatar.png", [](const Request&) { return Response::text("PNGDATA"); });
    server.on("GET", "/gone", [](const Request&) { return Response::text("nope", 404); });
    HttpClient::getInstance()->send(request(HttpRequest::kTypeGet, server.url("/avatar.png"), "ok"));
    settle();
    HttpClient::getInstance()->send(request(HttpRequest::kTypeGet, server.url("/gone?token=SECRET"), "404"));
    settle();
    HttpClient::getInstance()->send(
        request(HttpRequest::kTypeGet, "http://127.0.0.1:" + std::to_string(closedPort()) + "/x", "closed"));
    settle();
    ASSERT_EQ(receiver->seen.size(), 3u);
    EXPECT_TRUE(receiver->seen[0].succeed);
    EXPECT_EQ(receiver->seen[0].status, 200);
    EXPECT_EQ(receiver->seen[0].body, "PNGDATA");
    // An answer with status 404 keeps its status and body though it failed, while a refused
    // connection has no status and shows -1. Both carry an error text.
    EXPECT_FALSE(receiver->seen[1].succeed);
    EXPECT_EQ(receiver->seen[1].status, 404);
    EXPECT_EQ(receiver->seen[1].body, "nope");
    EXPECT_FALSE(receiver->seen[1].error.empty());
    EXPECT_FALSE(receiver->seen[2].succeed);
    EXPECT_EQ(receiver->seen[2].status, -1);
    EXPECT_FALSE(receiver->seen[2].error.empty());
    for (const Seen& s : receiver->seen) EXPECT_TRUE(s.onMainThread) << s.tag;
    EXPECT_TRUE(h.log().contains("HttpClient: request failed: " + server.url("/gone?token=***")));
    EXPECT_FALSE(h.log().contains("SECRET"));
}

TEST_F(HttpClientTest, ARecordOfNoKnownTypeSucceedsWithoutATransfer) {
    HttpRequest* r = request(HttpRequest::kTypeUnknown, server.url("/never"), "none");
    // The unknown type is also what a fresh request has, so one sent without setRequestType makes
    // no transfer and is still reported as a success, with an empty body.
    EXPECT_EQ(HttpRequest::create()->getRequestType(), HttpRequest::kTypeUnknown);
    HttpClient::getInstance()->send(r);
    settle();
    ASSERT_EQ(receiver->seen.size(), 1u);
    EXPECT_TRUE(receiver->seen[0].succeed);
    EXPECT_EQ(receiver->seen[0].body, "");
    EXPECT_EQ(server.requestCount(), 0u);
}

TEST_F(HttpClientTest, RequestsSentTogetherRunInOrderAndAnswerOnSuccessiveFrames) {
    server.on("GET", "/a1", [](const Request&) { return Response::text("one"); });
    server.on("GET", "/a2", [](const Request&) { return Response::text("two"); });
    server.on("POST", "/up", [](const Request&) { return Response::json("{\"status\":\"ok\"}"); });
    const std::string picture = writeFile("pick.png", "picture bytes");
    HttpRequest* upload = request(HttpRequest::kTypeUpload, server.url("/up"), "upload");
    upload->setUploadFile("file_77", picture);
    HttpClient::getInstance()->send(request(HttpRequest::kTypeGet, server.url("/a1"), "avatar1"));
    HttpClient::getInstance()->send(request(HttpRequest::kTypeGet, server.url("/a2"), "avatar2"));
    HttpClient::getInstance()->send(upload);
    // Waits for the worker and then runs one frame: all three transfers are over, yet one response
    // has been handed out. Each further frame hands out one more, and the three frames at the end
    // show that nothing is delivered twice.
    settle();
    ASSERT_EQ(receiver->seen.size(), 1u);
    h.frames(1);
    ASSERT_EQ(receiver->seen.size(), 2u);
    h.frames(1);
    ASSERT_EQ(receiver->seen.size(), 3u);
    h.frames(3);
    ASSERT_EQ(receiver->seen.size(), 3u);
    EXPECT_EQ(receiver->seen[0].tag, "avatar1");
    EXPECT_EQ(receiver->seen[1].tag, "avatar2");
    EXPECT_EQ(receiver->seen[2].tag, "upload");
    EXPECT_EQ(receiver->seen[1].frame, receiver->seen[0].frame + 1);
    EXPECT_EQ(receiver->seen[2].frame, receiver->seen[1].frame + 1);
    // The server's own list shows the order on the wire, which the order of delivery alone would
    // not prove.
    const std::vector<Request> got = server.requests();
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0].path, "/a1");
    EXPECT_EQ(got[1].path, "/a2");
    EXPECT_EQ(got[2].path, "/up");
}

TEST_F(HttpClientTest, AnUploadSendsTheFileAsAMultipartPartNamedAsGiven) {
    std::string content(70000, '\0');
    // Since 13 is odd, the products run through all 256 byte values before repeating: 0, 13, 26
    // and so on, with i = 20 giving 260, cut to 4. The file therefore holds zero bytes and line
    // ends, and an upload that stopped at a zero or converted line ends would show.
    for (size_t i = 0; i < content.size(); ++i) content[i] = static_cast<char>(i * 13);
    const std::string picture = writeFile("avatar.jpg", content);
    server.on("POST", "/token/abc", [](const Request&) { return Response::json("{\"status\":\"ok\"}"); });
    HttpRequest* upload = request(HttpRequest::kTypeUpload, server.url("/token/abc"), "upload");
    upload->setUploadFile("file_skin1_42", picture);
    upload->setHeaders({"X-Game: quillhaven"});
    HttpClient::getInstance()->send(upload);
    settle();
    ASSERT_EQ(receiver->seen.size(), 1u);
    EXPECT_TRUE(receiver->seen[0].succeed);
    ASSERT_EQ(server.requestCount(), 1u);
    const Request got = server.requests()[0];
    EXPECT_EQ(got.method, "POST");
    EXPECT_EQ(got.header("X-Game"), "quillhaven");
    EXPECT_NE(got.header("Content-Type").find("multipart/form-data"), std::string::npos);
    // The part is found by the field name given to setUploadFile; its file name is the last piece
    // of the path, without the directory.
    const testnet::UploadedFile* part = got.file("file_skin1_42");
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(part->filename, "avatar.jpg");
    EXPECT_TRUE(part->content == content);
}

TEST_F(HttpClientTest, AnUploadOfAMissingFileFailsWithoutATransfer) {
    HttpRequest* upload = request(HttpRequest::kTypeUpload, server.url("/up"), "upload");
    // No file has this name, so the request fails before anything reaches the server, with an
    // error text rather than an empty part.
    upload->setUploadFile("file_1", h.writableDir() + "no-such-picture.png");
    HttpClient::getInstance()->send(upload);
    settle();
    ASSERT_EQ(receiver->seen.size(), 1u);
    EXPECT_FALSE(receiver->seen[0].succeed);
    EXPECT_FALSE(receiver->seen[0].error.empty());
    EXPECT_EQ(server.requestCount(), 0u);
}

TEST_F(HttpClientTest, APostSendsItsDataAsTheBody) {
    server.on("POST", "/name", [](const Request&) { return Response::json("{}"); });
    HttpRequest* post = request(HttpRequest::kTypePost, server.url("/name"), "post");
    // The text is already percent-encoded and must arrive byte for byte: encoding it again would
    // turn %20 into %2520.
    const std::string data = "name=Ann%20B&x=1";
    post->setRequestData(data.data(), data.size());
    HttpClient::getInstance()->send(post);
    settle();
    ASSERT_EQ(receiver->seen.size(), 1u);
    EXPECT_TRUE(receiver->seen[0].succeed);
    ASSERT_EQ(server.requestCount(), 1u);
    EXPECT_EQ(server.requests()[0].body, data);
}

TEST_F(HttpClientTest, TimeOutsAreThoseOfTheRequestKind) {
    // The field own is the request's own time-out in seconds. It counts for a GET alone, and there
    // only above zero: 5 gives 5, while 0 and -1 give the usual 60. A POST keeps 60 and an upload
    // 600 even with 5 set. Redirects are followed for a GET alone.
    const struct {
        HttpRequest::Type type;
        int own;
        long timeout;
        bool redirects;
    } cases[] = {
        {HttpRequest::kTypeGet, -1, 60, true},      {HttpRequest::kTypeGet, 0, 60, true},
        {HttpRequest::kTypeGet, 5, 5, true},        {HttpRequest::kTypePost, 5, 60, false},
        {HttpRequest::kTypeUpload, -1, 600, false}, {HttpRequest::kTypeUpload, 5, 600, false},
    };
    for (const auto& c : cases) {
        const HttpClient::TransferLimits limits = HttpClient::limitsFor(c.type, c.own);
        EXPECT_EQ(limits.timeoutSeconds, c.timeout) << c.type << " " << c.own;
        EXPECT_EQ(limits.connectTimeoutSeconds, 30) << c.type;
        EXPECT_EQ(limits.followRedirects, c.redirects) << c.type;
    }
}

TEST_F(HttpClientTest, AGetsOwnTimeOutEndsAStalledTransfer) {
    Mode stall;
    stall.stall = 3s;
    server.setMode("/slow", stall);
    server.on("GET", "/slow", [](const Request&) { return Response::text("late"); });
    HttpRequest* get = request(HttpRequest::kTypeGet, server.url("/slow"), "slow");
    // One second is well short of the 3-second stall, so the elapsed time tells which of them
    // ended the transfer: at least 1.0 means the time-out was waited for, under 3.0 that the stall
    // was not.
    get->setTimeout(1);
    const auto t0 = std::chrono::steady_clock::now();
    HttpClient::getInstance()->send(get);
    settle(6);
    const double elapsed = since(t0);
    ASSERT_EQ(receiver->seen.size(), 1u);
    EXPECT_FALSE(receiver->seen[0].succeed);
    EXPECT_GE(elapsed, 1.0);
    EXPECT_LT(elapsed, 3.0);
}

TEST_F(HttpClientTest, AGetFollowsRedirects) {
    server.on("GET", "/old", [&](const Request&) {
        Response r = Response::text("moved", 302);
        // The target address holds the server's port, known only at run time, hence the capture.
        // If the redirect were not followed, the 302 itself would be the result and count as a
        // failure.
        r.headers.push_back({"Location", server.url("/new")});
        return r;
    });
    server.on("GET", "/new", [](const Request&) { return Response::text("here"); });
    HttpClient::getInstance()->send(request(HttpRequest::kTypeGet, server.url("/old"), "redirect"));
    settle();
    ASSERT_EQ(receiver->seen.size(), 1u);
    EXPECT_TRUE(receiver->seen[0].succeed);
    EXPECT_EQ(receiver->seen[0].body, "here");
}

TEST_F(HttpClientTest, AnAnswerBodyPastTheLimitIsAFailureWithoutItsBody) {
    constexpr size_t kLimit = 100000;
    // Puts the default limit back when the test leaves, also through a failed ASSERT, so later
    // tests do not inherit 100000.
    AnswerLimit limit(kLimit);
    const std::vector<LimitCase> cases = serveAroundTheLimit(server, kLimit);
    for (const LimitCase& c : cases) {
        // The client asks for no coding, so the gzip route answers it plainly: past the limit too.
        HttpClient::getInstance()->send(request(HttpRequest::kTypeGet, server.url(c.path), c.name));
    }
    settle(20);
    // settle() has delivered the first of the six responses; six more frames cover the other five
    // with one to spare.
    h.frames(static_cast<int>(cases.size()));
    ASSERT_EQ(receiver->seen.size(), cases.size());
    for (size_t i = 0; i < cases.size(); ++i) {
        const Seen& seen = receiver->seen[i];
        SCOPED_TRACE(seen.tag);
        EXPECT_EQ(seen.succeed, cases[i].fits);
        // The failures report 200 as well: it is the size of the body that fails them, so a status
        // of 200 is needed for a success but is not enough.
        EXPECT_EQ(seen.status, 200);
        if (cases[i].fits) {
            EXPECT_EQ(seen.body.size(), kLimit);
        } else {
            EXPECT_EQ(seen.body, "");
            EXPECT_EQ(seen.error, "the answer body passes the limit of 100000 bytes");
        }
    }
}

TEST_F(HttpClientTest, TheExitEndsTheTransferUnderWayAndHandsEveryRequestBackAsAFailure) {
    Mode never;
    never.hold = true;
    server.setMode("/never", never);
    server.on("GET", "/never", [](const Request&) { return Response::text("late"); });
    server.on("GET", "/ok", [](const Request&) { return Response::text("ok"); });
    // Counted before the requests exist; the same number after the cancel and one more frame shows
    // that requests and responses were all given up.
    const std::int64_t live = eng::Ref::liveCount();
    for (const char* tag : {"under way", "queued 1", "queued 2"}) {
        HttpClient::getInstance()->send(request(HttpRequest::kTypeGet, server.url("/never"), tag));
    }
    // Makes sure one transfer is under way while two wait behind it, so the cancel has to deal
    // with both kinds.
    ASSERT_TRUE(server.waitForRequests(1, 5000ms));
    h.frames(1);

    const auto t0 = std::chrono::steady_clock::now();
    // All three responses are in seen as soon as this call returns, with no frame run in between,
    // unlike the usual one per frame.
    EXPECT_EQ(HttpClient::getInstance()->cancelAllForExit(5000), 0);
    EXPECT_LT(since(t0), 3.0);
    ASSERT_EQ(receiver->seen.size(), 3u);
    for (const Seen& seen : receiver->seen) {
        SCOPED_TRACE(seen.tag);
        EXPECT_FALSE(seen.succeed);
        EXPECT_EQ(seen.error, HttpClient::kCancelledForExit);
    }
    EXPECT_EQ(server.requestCount("/never"), 1u) << "a queued request was sent";
    h.frames(1);
    EXPECT_EQ(eng::Ref::liveCount(), live);

    // The client is not closed by it.
    HttpClient::getInstance()->send(request(HttpRequest::kTypeGet, server.url("/ok"), "after"));
    settle();
    ASSERT_EQ(receiver->seen.size(), 4u);
    EXPECT_TRUE(receiver->seen[3].succeed);
    EXPECT_EQ(receiver->seen[3].body, "ok");
}

}  // namespace
