// The request base against a real server: which answers reach the request class's decoding, what the
// decoded flag says when the caller hears of it, and who is told of failures and cancels.

#include "Files.h"
#include "NetTestSupport.h"
#include "network/BaseNetworkRequest.h"
#include "util/ServerJson.h"

using namespace network_test;
using testnet::Mode;
using testnet::Request;
using testnet::Response;

namespace {

using testing_support::fixture;

// A request class as the lobby requests are written: it reads its results through the typed readers
// and clears the decoded flag for a status other than "ok".
class AccountRequest : public BaseNetworkRequest {
public:
    using BaseNetworkRequest::decode;

    static AccountRequest* create(ZQHTTPRequestDelegate* delegate, const std::string& url) {
        return make<AccountRequest>(delegate, url, kMethodGet, 20, nullptr);
    }

    // Reads from answer(), the value the base has parsed by then; body is the raw text, kept to
    // compare with what the server sent. isDecoded must already be true on entry, since this
    // override can clear it but does not set it.
    void decode(std::string body) override {
        ++decodeCalls;
        decodedBody = body;
        const Json::Value& answer = this->answer();
        status = ServerJson::getString(answer, "status");
        // A missing status counts as not "ok" too, so the answers [] and 42 are decoded once yet
        // leave the flag false. The reads below still run then and give their fallbacks.
        if (status != "ok") isDecoded = false;
        const Json::Value& result = ServerJson::member(answer, "result");
        coins = ServerJson::getInt64(result, "coins", -1);
        level = ServerJson::getInt(result, "level");
        name = ServerJson::getString(result, "name", "?");
        firstWin = ServerJson::getInt(ServerJson::element(ServerJson::member(answer, "data"), 0), "win");
    }

    // The start values equal the readers' fallbacks, so coins of -1 and a level of 0 look the same
    // whether decode never ran or found nothing; decodeCalls tells the two apart.
    int decodeCalls = 0;
    std::string decodedBody;
    std::string status;
    std::int64_t coins = -1;
    int level = 0;
    std::string name = "?";
    int firstWin = 0;
};

// Records what the caller sees, at the moment it is told.
struct Caller final : ZQHTTPRequestDelegate {
    // Copies the flag and the count at the moment of the call: read after settle() instead, they
    // would look the same even if the decoding had come after the caller was told.
    void requestFinished(ZQHTTPRequest* request) override {
        auto* account = static_cast<AccountRequest*>(request);
        events.push_back("finished");
        decodedWhenTold = account->isDecoded;
        decodeCallsWhenTold = account->decodeCalls;
    }
    void requestFailed(ZQHTTPRequest*) override { events.push_back("failed"); }

    std::vector<std::string> events;
    bool decodedWhenTold = false;
    int decodeCallsWhenTold = -1;
};

std::string nested(int depth) {
    return std::string(depth, '[') + std::string(depth, ']');
}

using BaseNetworkRequestTest = NetFixture;

TEST_F(BaseNetworkRequestTest, OnlyAnswersThatParseReachTheDecodingAndTheCallerHearsAfterIt) {
    const std::string ok = fixture("network/server_answer_ok.json");
    std::string body;
    // The handler holds body by reference, so a new text assigned in the loop changes what the
    // route answers without registering it again.
    server.on("GET", "/answer", [&](const Request&) { return Response::json(body); });
    struct Case {
        const char* what;
        std::string body;
        int decodeCalls;
        bool decoded;
        std::int64_t coins;
        int level;
    };
    // Changes the first place where from occurs, which has to exist: otherwise find gives npos and
    // std::string::replace throws std::out_of_range, so a fixture edited out of step with the
    // table stops the test.
    auto replaced = [](std::string s, const std::string& from, const std::string& to) {
        s.replace(s.find(from), from.size(), to);
        return s;
    };
    auto replace = [&](const std::string& from, const std::string& to) { return replaced(ok, from, to); };
    // Rows with 0 decode calls hold texts the parse refuses. In the others the flag follows status
    // alone, so a wrong type costs only its own field: 2147483648 is one past the int range, so
    // level becomes 0 while coins is still read, and 9223372036854775808 is one past int64, so
    // coins becomes -1 while level stays 7. The NUL row gives its length, 16, because a plain C
    // string would end at the NUL.
    const Case cases[] = {
        {"the fixture", ok, 1, true, 123456789012, 7},
        {"an HTML error page", "<html><body>502 Bad Gateway</body></html>", 0, false, -1, 0},
        {"an empty body", "", 0, false, -1, 0},
        {"trailing garbage", ok + "}garbage", 0, false, -1, 0},
        {"two values", ok + ok, 0, false, -1, 0},
        {"1001-deep nesting", nested(1001), 0, false, -1, 0},
        {"a NUL inside", std::string("{\"status\":\"ok\"\0}", 16), 0, false, -1, 0},
        {"an array", "[]", 1, false, -1, 0},
        {"a bare number", "42", 1, false, -1, 0},
        {"comments around it", "/* lobby */ " + ok + " // end", 1, true, 123456789012, 7},
        {"wrong types", replaced(replace("123456789012", "\"123\""), "\"level\": 7", "\"level\": true"), 1,
         true, -1, 0},
        {"a level of 2^31", replace("\"level\": 7", "\"level\": 2147483648"), 1, true, 123456789012, 0},
        {"coins of 2^63", replace("123456789012", "9223372036854775808"), 1, true, -1, 7},
        {"result not an object", replace("\"result\": {", "\"ignored\": {"), 1, true, -1, 0},
        {"maintenance", fixture("network/server_answer_maintenance.json"), 1, false, -1, 0},
        {"an error answer", fixture("network/server_answer_error.json"), 1, false, -1, 0},
        {"deep but allowed", "{\"status\":\"ok\",\"deep\":" + nested(200) + "}", 1, true, -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        body = c.body;
        Caller caller;
        AccountRequest* request = AccountRequest::create(&caller, server.url("/answer"));
        ASSERT_NE(request, nullptr);
        EXPECT_EQ(request->getTimeoutMs(), 20000);
        // Keeps the request alive over the frame that settle() runs, so its fields can be read
        // after the caller was told; release() below gives this reference back.
        request->retain();
        request->start();
        settle();
        // A body that does not parse is still a finished transfer: the caller hears "finished" and
        // has to look at isDecoded.
        EXPECT_EQ(caller.events, std::vector<std::string>{"finished"});
        EXPECT_EQ(caller.decodeCallsWhenTold, c.decodeCalls);
        EXPECT_EQ(caller.decodedWhenTold, c.decoded);
        EXPECT_EQ(request->coins, c.coins);
        EXPECT_EQ(request->level, c.level);
        if (c.decodeCalls == 1) {
            EXPECT_TRUE(request->decodedBody == c.body) << "decode got another text";
        }
        request->release();
    }
}

TEST_F(BaseNetworkRequestTest, TypedReadsOfTheFixtureGiveItsValues) {
    AccountRequest* request = AccountRequest::create(nullptr, "http://127.0.0.1:1/");
    request->decodeText(fixture("network/server_answer_ok.json"));
    EXPECT_TRUE(request->isDecoded);
    EXPECT_EQ(request->status, "ok");
    EXPECT_EQ(request->name, "Ann");
    EXPECT_EQ(request->firstWin, 40);
}

TEST_F(BaseNetworkRequestTest, AFailedTransferGoesStraightToTheCaller) {
    Caller caller;
    AccountRequest* request =
        AccountRequest::create(&caller, "http://127.0.0.1:" + std::to_string(closedPort()) + "/answer");
    request->retain();
    request->start();
    settle();
    EXPECT_EQ(caller.events, std::vector<std::string>{"failed"});
    EXPECT_EQ(request->decodeCalls, 0);
    EXPECT_FALSE(request->isDecoded);
    request->release();
}

TEST_F(BaseNetworkRequestTest, ACancelledRequestNeitherDecodesNorTellsItsCaller) {
    Mode hold;
    hold.hold = true;
    hold.stall = 8s;
    server.setMode("/answer", hold);
    server.on("GET", "/answer", [](const Request&) { return Response::json("{\"status\":\"ok\"}"); });
    Caller caller;
    AccountRequest* request = AccountRequest::create(&caller, server.url("/answer"));
    request->retain();
    request->start();
    // Waiting until the server has the request makes sure the cancel meets a transfer under way
    // and not one that has yet to start.
    ASSERT_TRUE(server.waitForRequests(1, 5000ms));
    request->cancel();
    // The 5 seconds allowed are fewer than the 8 of the stall. The extra frame gives a notice
    // still queued for the main thread its chance to arrive before the events are checked.
    settle(5);
    h.frames(1);
    EXPECT_TRUE(caller.events.empty());
    EXPECT_EQ(request->decodeCalls, 0);
    request->release();
}

TEST_F(BaseNetworkRequestTest, WithoutACallerTheAnswerIsStillDecoded) {
    server.on("GET", "/answer", [](const Request&) { return Response::json("{\"status\":\"ok\"}"); });
    AccountRequest* request = AccountRequest::create(nullptr, server.url("/answer"));
    request->retain();
    request->start();
    settle();
    EXPECT_EQ(request->decodeCalls, 1);
    EXPECT_TRUE(request->isDecoded);
    request->release();
}

}  // namespace
