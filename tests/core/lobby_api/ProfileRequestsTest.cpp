// Tournament info, user info, the name change, the error-log upload and the avatar display.
#include <cstdio>
#include <filesystem>

#include "ArtFixtures.h"
#include "LobbyTestSupport.h"
#include "art/Sprite.h"
#include "lobby_api/GetTournamentInfoAPI.h"
#include "lobby_api/GetUserInfoAPI.h"
#include "lobby_api/PostLuaErrLogAPI.h"
#include "lobby_api/ProfileAPI.h"
#include "lua/LuaEngine.h"
#include "services/FileUtils.h"
#include "services/Notifier.h"

using namespace lobbytest;
using testnet::Mode;
using testnet::Request;
using testnet::Response;

namespace {

// The suites below are aliases of this one fixture, so each of their tests starts with a freshly
// reset DataCenter and a logged-in player.
class ProfileFixture : public LobbyFixture {
protected:
    // Runs after the base constructor has reset DataCenter; the other way round, the reset would
    // wipe the login. The token set here, "tok/+ &=9", contains characters that need encoding and
    // must appear in addresses as tok%2F%2B%20%26%3D9.
    ProfileFixture() { loggedIn(); }
};

// Counts notifications. It derives from eng::Ref because the notifier calls a member function on
// such an object. The test keeps it on the stack, so it has to be unregistered before it goes out
// of scope.
struct Counter : eng::Ref {
    void onPost(eng::Ref*) { ++count; }
    int count = 0;
};

using TournamentInfoTest = ProfileFixture;

TEST_F(TournamentInfoTest, AsksWithTheTokenAndDecodesEachStatus) {
    std::string body = fixture("tournament_info_in_progress.json");
    server.on("GET", "/api/app/lobby.getTournamentInfo",
              [&](const Request&) { return Response::json(body); });
    Caller caller;
    GetTournamentInfoAPI* request = GetTournamentInfoAPI::create(&caller);
    // Holds a reference from before the start, so the request can still be asked for its results
    // after it has finished.
    eng::RefPtr<GetTournamentInfoAPI> keep(request);
    send(request);
    ASSERT_EQ(server.requestCount(), 1u);
    // Compares the raw query, since a decoded one would not show how the token was escaped. The
    // log check that follows expects the same address with the token masked as ***.
    EXPECT_EQ(server.requests()[0].rawQuery, "token=tok%2F%2B%20%26%3D9&version=622&device=1");
    EXPECT_TRUE(
        logHolds("GetTournamentInfoAPI -> " + server.url("/api/app/lobby.getTournamentInfo?token=***")));
    EXPECT_TRUE(caller.decoded);
    EXPECT_EQ(request->getCode(), 1);
    const Tournament t = request->getTournamentInfo();
    EXPECT_EQ(t.gameId, 7);
    EXPECT_EQ(t.tournamentId, 31);
    EXPECT_EQ(t.jackPot, 5000000000LL);
    EXPECT_EQ(t.endTime, 1767229200);
    EXPECT_EQ(t.startTime, 1767222000);
    // The server's time lies 3600 after the start and 3600 before the end, which fits a tournament
    // that has not ended.
    EXPECT_EQ(t.tourServerTime, 1767225600);
    EXPECT_FALSE(t.ended);
    EXPECT_TRUE(logHolds("progress"));

    GetTournamentInfoAPI* champion = GetTournamentInfoAPI::create(nullptr);
    // Decoded directly, without a server. Code 2 fills the champion and leaves the tournament at
    // its defaults, just as code 0 further down leaves both empty.
    champion->decodeText(fixture("tournament_info_champion.json"));
    EXPECT_TRUE(champion->isDecoded);
    EXPECT_EQ(champion->getCode(), 2);
    EXPECT_EQ(champion->getChampionInfo().playerId, "888");
    EXPECT_EQ(champion->getChampionInfo().playerName, "Queen");
    EXPECT_EQ(champion->getChampionInfo().tournamentId, 0);
    EXPECT_EQ(champion->getTournamentInfo().tournamentId, 0);

    GetTournamentInfoAPI* none = GetTournamentInfoAPI::create(nullptr);
    none->decodeText(R"({"status": "ok", "tournamentStatus": 0})");
    EXPECT_TRUE(none->isDecoded);
    EXPECT_EQ(none->getCode(), 0);
    EXPECT_EQ(none->getTournamentInfo().tournamentId, 0);
    EXPECT_EQ(none->getChampionInfo().playerId, "");
    EXPECT_TRUE(logHolds("no match"));

    // A refused answer gives code 0, the same as "no tournament", so only isDecoded tells the two
    // apart. Here an error answer counts as not decoded, unlike in the login request.
    for (const std::string& bad :
         {fixture("server_answer_error.json"), std::string("oops"), std::string("[1]")}) {
        GetTournamentInfoAPI* error = GetTournamentInfoAPI::create(nullptr);
        error->decodeText(bad);
        EXPECT_FALSE(error->isDecoded) << bad;
        EXPECT_EQ(error->getCode(), 0);
    }
}

using UserInfoTest = ProfileFixture;

TEST_F(UserInfoTest, AsksByPathAndFillsThePlayerOnlyForAnOkAnswer) {
    std::string body = fixture("user_info_ok.json");
    // The values travel percent-encoded inside the path.
    const std::string path = "/user/getUserInfo/playerId/123456/token/tok/+ &=9";
    // The route is registered with the plain text, while the target checked below is the encoded
    // one. The slash inside the token has to travel as %2F, or it would split the token into two
    // path segments. The handler reads the body by reference, so the later cases only assign a new
    // one.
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
    // The first body has usable values but no status, so a missing status must be refused just
    // like an error.
    const Case cases[] = {
        {R"({"credits": 1, "name": "x"})", false},  // no status
        {fixture("server_answer_error.json"), false},
        {"not json", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        body = c.body;
        dc()->name = "kept";
        Caller again;
        send(GetUserInfoAPI::create(&again));
        // The transfer itself worked, so the caller hears "finished" even for a body that was
        // refused. Whether the content was usable is told by isDecoded alone.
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
    // The balance drops from 6000000000 to 7, which shows that this answer was applied and that
    // the empty name below comes from it.
    EXPECT_EQ(dc()->getCoin(), 7);
    EXPECT_EQ(dc()->name, "");
}

using NameChangeTest = ProfileFixture;

TEST_F(NameChangeTest, TheNameTravelsPercentEncodedAndOnlyAnOkAnswerWithStatus200ChangesIt) {
    const std::string name = "Lucky Ann & Co";
    const std::string path = "/user/updateName/token/tok/+ &=9/name/" + name;
    Response answer = Response::json(fixture("name_change_ok.json"));
    // Returns whatever the answer variable holds when the request arrives, so one route serves all
    // the cases.
    server.on("GET", path, [&](const Request&) { return answer; });
    Counter counter;
    eng::Notifier::getInstance()->addObserver(&counter, &Counter::onPost, "update_name");

    struct Case {
        const char* what;
        Response answer;
        std::string nameAfter;
        int posts;
    };
    // The HTTP 500 row carries the same body as the first one. It shows that a good JSON status is
    // not enough and that the HTTP status counts too. A refused change keeps the old name and
    // posts nothing.
    const Case cases[] = {
        {"ok", Response::json(fixture("name_change_ok.json")), "Lucky Ann & Co", 1},
        {"ok with the server's spelling", Response::json(R"({"status": "ok", "name": "Lucky Ann"})"),
         "Lucky Ann", 1},
        // An "ok" that carries no name took the name asked for.
        {"ok without a name", Response::json(R"({"status": "ok"})"), "Lucky Ann & Co", 1},
        {"ok with a name that is not text", Response::json(R"({"status": "ok", "name": 7})"),
         "Lucky Ann & Co", 1},
        {"HTTP 500 with an ok body", Response::json(fixture("name_change_ok.json"), 500), "old", 0},
        {"an error answer", Response::json(fixture("server_answer_error.json")), "old", 0},
        {"not JSON", Response::text("fine"), "old", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Forgets the earlier cases' requests, so that a count of 1 and the first entry both
        // belong to this case.
        server.clearRequests();
        answer = c.answer;
        dc()->name = "old";
        counter.count = 0;
        // The call takes no delegate. The test therefore waits until the harness has settled and
        // reads the outcome from the player's name and the posted notifications.
        Singleton<ProfileAPI>::getInstance()->updateName(name);
        ASSERT_TRUE(h.settle(10));
        ASSERT_EQ(server.requestCount(), 1u);
        EXPECT_EQ(server.requests()[0].target,
                  "/user/updateName/token/tok%2F%2B%20%26%3D9/name/Lucky%20Ann%20%26%20Co");
        EXPECT_EQ(dc()->name, c.nameAfter);
        EXPECT_EQ(counter.count, c.posts);
    }
    // The notifier is shared and would otherwise keep a pointer to a local object that is about to
    // go.
    eng::Notifier::getInstance()->removeAllObservers(&counter);
    // Looks for the start of the token in its encoded form, which is how it would appear if the
    // address were logged.
    EXPECT_TRUE(logNeverHolds("tok%2F"));
}

using ErrorLogTest = ProfileFixture;

TEST_F(ErrorLogTest, TheSavedLogIsSentAsOneLineAndRemovedOnlyAfterTheServerTookIt) {
    // Read by reference in the handler, so changing it to 200 later makes the same route accept
    // the second upload.
    int status = 500;
    server.on("POST", "/records/upclientlog",
              [&](const Request&) { return Response::json("{\"status\":\"ok\"}", status); });
    const std::string saved = m_dir.file("errLog");
    // The stream is a temporary that closes at the end of this statement, so the text is fully on
    // disk before the upload reads it.
    std::ofstream(saved) << "line 1 \"quoted\"\nline 2 & more";

    // A failed upload keeps the log for the next launch.
    Caller failed;
    send(PostLuaErrLogAPI::createFromFile(&failed, saved));
    // An answer of 500 still arrives as "finished", because the transfer succeeded. Only the file
    // that is still there shows that the upload was not accepted.
    EXPECT_EQ(failed.events, std::vector<std::string>{"finished"});
    EXPECT_TRUE(std::filesystem::exists(saved));

    status = 200;
    // Sent without a caller, so removing the file cannot depend on anyone listening.
    send(PostLuaErrLogAPI::createFromFile(nullptr, saved));
    EXPECT_FALSE(std::filesystem::exists(saved));
    ASSERT_EQ(server.requestCount(), 2u);
    const Request r = server.requests()[1];
    EXPECT_EQ(r.method, "POST");
    // The line break inside the log is escaped as \n within the JSON text, which keeps the record
    // on one line. The single real line break is the one that ends it. The keys come in
    // alphabetical order.
    EXPECT_EQ(r.formValue("log"),
              "{\"appVer\":622,\"device\":1,\"errLog\":\"line 1 \\\"quoted\\\"\\nline 2 & more\",\"uid\":\"" +
                  PlatformAPI::getUUID() + "\"}\n");
    EXPECT_TRUE(logHolds(server.url("/records/upclientlog")));

    // Nothing to send without a saved log.
    EXPECT_EQ(PostLuaErrLogAPI::createFromFile(nullptr, saved), nullptr);
}

using AvatarTest = ProfileFixture;

TEST_F(AvatarTest, ACachedPictureTakesTheSpritesSizeAlongItsLongerSideAndAMissingOneIsAskedFor) {
    // The avatar folder is the engine's own when the Java side names none; the search path finds it.
    // The profile passes the player's avatar address, as the login answer gives it; the picture is
    // cached under the address's file name.
    eng::FileUtils::getInstance()->addSearchPath(m_dir.path() + "/");
    // The cached name is the address's file name with ".avatar" added. The query and the fragment
    // of the address used below, ?v=2#top, are not part of it.
    ASSERT_TRUE(testing_support::art::writePng(m_dir.file("123456.png.avatar"), 200, 100));
    ASSERT_TRUE(testing_support::art::writePng(m_dir.file("tall.png"), 100, 100));
    eng::Sprite* sprite = eng::Sprite::create(m_dir.file("tall.png"));
    ASSERT_NE(sprite, nullptr);
    // An off-centre anchor with two different values, so a reset to the default or a swap of x and
    // y would be noticed.
    sprite->setAnchorPoint(eng::Vec2(0.25f, 0.75f));
    Singleton<ProfileAPI>::getInstance()->showAvatar("https://avatars.example.test/a/123456.png?v=2#top",
                                                     sprite, false);
    // The new picture is wider than high, so the width decides: 100 shown before, divided by 200
    // now, gives 0.5.
    EXPECT_FLOAT_EQ(sprite->getScale(), 0.5f);
    EXPECT_FLOAT_EQ(sprite->getContentSize().width, 200);
    EXPECT_FLOAT_EQ(sprite->getAnchorPoint().x, 0.25f);
    EXPECT_FLOAT_EQ(sprite->getAnchorPoint().y, 0.75f);

    // A bare avatar id is its own file name.
    ASSERT_TRUE(testing_support::art::writePng(m_dir.file("123.avatar"), 100, 200));
    Singleton<ProfileAPI>::getInstance()->showAvatar("123", sprite, false);
    // This picture is higher than wide, so the height decides. The old one was 100 high at scale
    // 0.5, which is 50 on screen, and 50 / 200 gives 0.25.
    EXPECT_FLOAT_EQ(sprite->getScale(), 0.25f);  // 200 high where 100 were shown at 0.5
    EXPECT_FLOAT_EQ(sprite->getContentSize().height, 200);

    // Missing, or an address whose file name is not one plain segment (never a path outside the
    // avatar folder): left alone, or handed to the scripts as it is when a download is wanted.
    eng::LuaEngine* lua = eng::LuaEngine::getInstance();
    // Puts a recorder in the place of the scripts' download function. Each address asked for is
    // appended to a list that the later Lua asserts inspect.
    ASSERT_TRUE(lua->executeString(
        "asked = {} GameAPI = {downloadAvatar = function(url) asked[#asked + 1] = url end}"));
    // A trap: ".." with ".avatar" added is exactly this file name. If the last part of the address
    // were used unchecked, this 400 by 400 picture would be found and the sprite's size would
    // change.
    ASSERT_TRUE(testing_support::art::writePng(m_dir.file("...avatar"), 400, 400));
    const std::string missing = "https://avatars.example.test/a/456.png";
    for (const std::string& url : {missing, std::string("https://avatars.example.test/a/.."),
                                   std::string("https://avatars.example.test/a/")}) {
        SCOPED_TRACE(url);
        Singleton<ProfileAPI>::getInstance()->showAvatar(url, sprite, false);
        EXPECT_FLOAT_EQ(sprite->getScale(), 0.25f);
        EXPECT_FLOAT_EQ(sprite->getContentSize().height, 200);
    }
    Singleton<ProfileAPI>::getInstance()->showAvatar(missing, sprite, true);
    // A failed Lua assert makes executeString() return false, which is how the result gets back to
    // C++. The count of 1 also proves that the calls without a wanted download asked for nothing.
    ASSERT_TRUE(lua->executeString("assert(#asked == 1 and asked[1] == '" + missing + "')"));
    Singleton<ProfileAPI>::getInstance()->showAvatar("https://avatars.example.test/a/..", sprite, true);
    ASSERT_TRUE(
        lua->executeString("assert(#asked == 2 and asked[2] == 'https://avatars.example.test/a/..')"));
    // An empty address is never handed to the scripts, even when a download is wanted, so the
    // count stays at 2.
    Singleton<ProfileAPI>::getInstance()->showAvatar("", sprite, true);
    ASSERT_TRUE(lua->executeString("assert(#asked == 2)"));
    // Ends the engine that holds this test's own asked and GameAPI globals.
    eng::LuaEngine::shutdown();
}

}  // namespace
