// The user-info request: the address by path and the player filled from an ok answer.
#include "LobbyTestSupport.h"
#include "lobby_api/GetUserInfoAPI.h"

using namespace lobby_api_test;
using testnet::Request;
using testnet::Response;

namespace {

class UserInfoTest : public LobbyFixture {
protected:
    UserInfoTest() { loggedIn(); }
};

TEST_F(UserInfoTest, AsksByPathAndFillsThePlayerOnlyForAnOkAnswer) {
    std::string body = fixture("lobby_api/user_info_ok.json");
    // The values travel percent-encoded inside the path.
    const std::string path = "/user/getUserInfo/playerId/123456/token/tok/+ &=9";
    server.on("GET", path, [&](const Request&) { return Response::json(body); });
    dc()->playerId = "123456";
    Caller caller;
    send(GetUserInfoAPI::create(&caller));
    ASSERT_EQ(server.requestCount(), 1u);
    EXPECT_EQ(server.requests()[0].target, "/user/getUserInfo/playerId/123456/token/tok%2F%2B%20%26%3D9");
    EXPECT_TRUE(caller.decoded);
    EXPECT_EQ(dc()->getCoin(), 6000000000LL);
    EXPECT_EQ(dc()->playerId, "123456");
    EXPECT_EQ(dc()->name, "Ann Server");
    EXPECT_TRUE(logNeverHolds("tok%2F"));

    struct Case {
        std::string body;
        bool decoded;
    };
    const Case cases[] = {
        {R"({"credits": 1, "name": "x"})", false},  // no status
        {fixture("network/server_answer_error.json"), false},
        {"not json", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        body = c.body;
        dc()->name = "kept";
        Caller again;
        send(GetUserInfoAPI::create(&again));
        EXPECT_EQ(again.events, std::vector<std::string>{"finished"});
        EXPECT_EQ(again.decoded, c.decoded);
        EXPECT_EQ(dc()->name, "kept");
    }
    EXPECT_TRUE(logHolds("GetUserInfoAPI decode failed"));

    // An "ok" answer without a name leaves the player with the name it gave: none.
    body = R"({"status": "ok", "credits": 7, "playerId": "123456"})";
    dc()->name = "kept";
    Caller nameless;
    send(GetUserInfoAPI::create(&nameless));
    EXPECT_TRUE(nameless.decoded);
    EXPECT_EQ(dc()->getCoin(), 7);
    EXPECT_EQ(dc()->name, "");
}

}  // namespace
