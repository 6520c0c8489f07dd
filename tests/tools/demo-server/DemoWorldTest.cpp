// The demo lobby's world on a loopback server of the test's own, seen from a plain libcurl client:
// the routes that name a player by a path segment are one route each, however many logins come.
#include <curl/curl.h>
#include <gtest/gtest.h>
#include <json/json.h>
#include <malloc.h>

#include <sstream>
#include <string>

#include "DemoWorld.h"
#include "LoopbackServer.h"

namespace {

const char* const kSecret = "Qh7secret0signing1key2for3tests4";

struct Answer {
    long status = 0;
    std::string body;
    Json::Value json;
};

// One handle for every request: one connection, as the game's shared handles keep.
class Client {
public:
    explicit Client(std::string base) : m_base(std::move(base)), m_curl(curl_easy_init()) {}
    ~Client() { curl_easy_cleanup(m_curl); }
    Client(const Client&) = delete;
    Client& operator=(const Client&) = delete;

    Answer get(const std::string& path) { return perform(path, nullptr); }
    Answer post(const std::string& path, const std::string& form) { return perform(path, &form); }

    // The guest login of device `uid`, signed as the game signs it.
    Answer guestLogin(const std::string& uid) {
        const std::string key =
            demo::md5Hex(std::string(kSecret) + ",uid=" + uid + ",appVer=622,device=test");
        return post("/player/create", "uid=" + uid + "&appVer=622&device=test&key=" + key);
    }

private:
    static size_t keep(char* data, size_t size, size_t count, void* user) {
        static_cast<std::string*>(user)->append(data, size * count);
        return size * count;
    }
    Answer perform(const std::string& path, const std::string* form) {
        Answer a;
        curl_easy_reset(m_curl);
        const std::string url = m_base + path;
        curl_easy_setopt(m_curl, CURLOPT_URL, url.c_str());
        curl_easy_setopt(m_curl, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(m_curl, CURLOPT_TIMEOUT, 20L);
        curl_easy_setopt(m_curl, CURLOPT_WRITEFUNCTION, &Client::keep);
        curl_easy_setopt(m_curl, CURLOPT_WRITEDATA, &a.body);
        if (form) curl_easy_setopt(m_curl, CURLOPT_POSTFIELDS, form->c_str());
        if (curl_easy_perform(m_curl) == CURLE_OK)
            curl_easy_getinfo(m_curl, CURLINFO_RESPONSE_CODE, &a.status);
        Json::CharReaderBuilder reader;
        std::istringstream in(a.body);
        std::string errors;
        if (!Json::parseFromStream(reader, in, &a.json, &errors)) a.json = Json::Value();
        return a;
    }

    std::string m_base;
    CURL* m_curl;
};

class DemoWorldTest : public ::testing::Test {
protected:
    DemoWorldTest() { world.install(); }

    // Bounded as the demo program bounds its server, so what stays in memory is the world's.
    static testnet::Limits demoLimits() {
        testnet::Limits limits;
        limits.maxBodyBytes = 1024 * 1024;
        limits.keptRequests = 300;
        limits.keptBodyBytes = 4096;
        return limits;
    }

    testnet::LoopbackServer server{testnet::Scheme::Http, demoLimits()};
    demo::DemoWorld world{server, kSecret, server.baseUrl()};
    Client client{server.baseUrl()};
};

// Every login gives the player a new token. The user info, the last rank, the name change, the
// avatar upload and the player's picture are routed by pattern and find the player per request, so
// thousands of logins of one device and of new ones leave the server with the routes it started
// with, and only the newest token is taken.
TEST_F(DemoWorldTest, ThousandsOfLoginsAddNoRouteAndOnlyTheNewestTokenIsTaken) {
    ASSERT_TRUE(server.running());
    const Answer first = client.guestLogin("device-0");
    ASSERT_EQ(first.json["status"].asString(), "ok") << first.body;
    const std::string id = std::to_string(first.json["playerId"].asInt64());
    const std::string oldToken = first.json["token"].asString();
    const std::size_t routes = server.routeCount();

    int refused = 0;
    Json::Value last;
    for (int i = 1; i <= 3000; ++i) {
        // One device over and over, and now and then a new player.
        const Answer login = client.guestLogin(i % 10 == 0 ? "device-" + std::to_string(i) : "device-0");
        refused += login.json["status"].asString() != "ok";
        if (i % 10 != 0) last = login.json;
    }
    EXPECT_EQ(refused, 0);
    EXPECT_EQ(server.routeCount(), routes);
    ASSERT_EQ(std::to_string(last["playerId"].asInt64()), id);
    const std::string token = last["token"].asString();
    ASSERT_NE(token, oldToken);

    struct Case {
        std::string path;
        long status;
        const char* outcome;  // the answer's "status", or "" for a body that is no JSON
    };
    const Case cases[] = {
        {"/user/getUserInfo/playerId/" + id + "/token/" + token, 200, "ok"},
        {"/user/getUserInfo/playerId/" + id + "/token/" + oldToken, 200, "error"},
        {"/user/getUserInfo/playerId/100999/token/" + token, 200, "error"},
        {"/user/updateName/token/" + token + "/name/Reel%20Queen", 200, "ok"},
        {"/user/updateName/token/" + oldToken + "/name/Ada", 200, "error"},
        {"/user/updateName/token/" + token + "/name/Somebody", 404, ""},
        // The tournament still runs: the player is found and told so.
        {"/tour/leaderboards/lastrank/game/7/player/" + id, 200, "error"},
        {"/avatars/" + id + ".png", 200, ""},
        {"/avatars/" + id + "_1.png", 404, ""},
        {"/avatars/100999.png", 404, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const Answer a = client.get(c.path);
        EXPECT_EQ(a.status, c.status) << a.body;
        EXPECT_EQ(a.json.isObject() ? a.json["status"].asString() : "", c.outcome) << a.body;
    }
    EXPECT_EQ(client.get("/user/getUserInfo/playerId/" + id + "/token/" + token).json["name"].asString(),
              "Reel Queen");
    EXPECT_EQ(client.get("/tour/leaderboards/lastrank/game/7/player/" + id).json["code"].asInt(), 1005);
    EXPECT_EQ(client.post("/avatars/upload/token/" + oldToken, "x=1").json["code"].asInt(), 401);
    EXPECT_EQ(client.post("/avatars/upload/token/" + token, "x=1").json["msg"].asString(),
              "no picture in the upload");
    EXPECT_EQ(server.routeCount(), routes);
}

// One device logging in again and again keeps one player: past the first few hundred logins (the
// server's bounded request log filled, the connection's buffers made) the heap in use stays where
// it was over thousands more, the client's allocations included.
TEST_F(DemoWorldTest, ThousandsOfLoginsOfOneDeviceLeaveTheHeapFlat) {
    ASSERT_TRUE(server.running());
    auto logIns = [this](int count) {
        int refused = 0;
        for (int i = 0; i < count; ++i)
            refused += client.guestLogin("device-0").json["status"].asString() != "ok";
        return refused;
    };
    ASSERT_EQ(logIns(500), 0);
    const size_t before = mallinfo2().uordblks;
    ASSERT_EQ(logIns(2500), 0);
    const size_t after = mallinfo2().uordblks;
    // A login's routes, kept, would be about 4 KB each: 10 MB here.
    EXPECT_LT(after, before + 256 * 1024) << "heap in use: " << before << " bytes, then " << after;
}

}  // namespace
