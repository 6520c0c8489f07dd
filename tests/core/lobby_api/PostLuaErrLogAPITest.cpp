// The error-log upload: one line sent, the saved log removed only once the server took it.
#include <cstdio>

#include "LobbyTestSupport.h"
#include "lobby_api/PostLuaErrLogAPI.h"

using namespace lobby_api_test;
using testnet::Request;
using testnet::Response;

namespace {

class ErrorLogTest : public LobbyFixture {
protected:
    ErrorLogTest() { loggedIn(); }
};

TEST_F(ErrorLogTest, TheSavedLogIsSentAsOneLineAndRemovedOnlyAfterTheServerTookIt) {
    int status = 500;
    server.on("POST", "/records/upclientlog",
              [&](const Request&) { return Response::json("{\"status\":\"ok\"}", status); });
    const std::string saved = m_dir.file("errLog");
    std::ofstream(saved) << "line 1 \"quoted\"\nline 2 & more";

    // A failed upload keeps the log for the next launch.
    Caller failed;
    send(PostLuaErrLogAPI::createFromFile(&failed, saved));
    EXPECT_EQ(failed.events, std::vector<std::string>{"finished"});
    EXPECT_TRUE(std::filesystem::exists(saved));

    status = 200;
    send(PostLuaErrLogAPI::createFromFile(nullptr, saved));
    EXPECT_FALSE(std::filesystem::exists(saved));
    ASSERT_EQ(server.requestCount(), 2u);
    const Request r = server.requests()[1];
    EXPECT_EQ(r.method, "POST");
    EXPECT_EQ(r.formValue("log"),
              "{\"appVer\":622,\"device\":1,\"errLog\":\"line 1 \\\"quoted\\\"\\nline 2 & more\",\"uid\":\"" +
                  PlatformAPI::getUUID() + "\"}\n");
    EXPECT_TRUE(logHolds(server.url("/records/upclientlog")));

    // Nothing to send without a saved log.
    EXPECT_EQ(PostLuaErrLogAPI::createFromFile(nullptr, saved), nullptr);
}

}  // namespace
