// The tournament-info request: what it asks and how each answer is decoded.
#include "LobbyTestSupport.h"
#include "lobby_api/GetTournamentInfoAPI.h"

using namespace lobby_api_test;
using testnet::Request;
using testnet::Response;

namespace {

// Logs in first, so the request has a token to send. The test sends one request through the test
// server and decodes further bodies directly; results are read from each request's own getters.
class TournamentInfoTest : public LobbyFixture {
protected:
    TournamentInfoTest() { loggedIn(); }
};

TEST_F(TournamentInfoTest, AsksWithTheTokenAndDecodesEachStatus) {
    std::string body = fixture("lobby_api/tournament_info_in_progress.json");
    server.on("GET", "/api/app/lobby.getTournamentInfo",
              [&](const Request&) { return Response::json(body); });
    Caller caller;
    GetTournamentInfoAPI* request = GetTournamentInfoAPI::create(&caller);
    // The getters are read after send returns, so the test holds its own reference to keep the
    // request alive until then.
    eng::RefPtr<GetTournamentInfoAPI> keep(request);
    send(request);
    ASSERT_EQ(server.requestCount(), 1u);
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
    EXPECT_EQ(t.tourServerTime, 1767225600);
    // The server time 1767225600 is 3600 seconds short of the end time, which agrees with a
    // tournament still running.
    EXPECT_FALSE(t.ended);
    EXPECT_TRUE(logHolds("progress"));

    GetTournamentInfoAPI* champion = GetTournamentInfoAPI::create(nullptr);
    champion->decodeText(fixture("lobby_api/tournament_info_champion.json"));
    EXPECT_TRUE(champion->isDecoded);
    EXPECT_EQ(champion->getCode(), 2);
    EXPECT_EQ(champion->getChampionInfo().playerId, "888");
    EXPECT_EQ(champion->getChampionInfo().playerName, "Queen");
    EXPECT_EQ(champion->getChampionInfo().tournamentId, 0);
    // With code 2 the champion is filled and the tournament id stays 0, so callers should look at
    // getCode before choosing a getter.
    EXPECT_EQ(champion->getTournamentInfo().tournamentId, 0);

    GetTournamentInfoAPI* none = GetTournamentInfoAPI::create(nullptr);
    none->decodeText(R"({"status": "ok", "tournamentStatus": 0})");
    EXPECT_TRUE(none->isDecoded);
    EXPECT_EQ(none->getCode(), 0);
    EXPECT_EQ(none->getTournamentInfo().tournamentId, 0);
    EXPECT_EQ(none->getChampionInfo().playerId, "");
    EXPECT_TRUE(logHolds("no match"));

    for (const std::string& bad :
         {fixture("network/server_answer_error.json"), std::string("oops"), std::string("[1]")}) {
        GetTournamentInfoAPI* error = GetTournamentInfoAPI::create(nullptr);
        error->decodeText(bad);
        EXPECT_FALSE(error->isDecoded) << bad;
        // Code 0 also stands for an ok answer with no match, so it takes isDecoded to tell a
        // refused answer from that one.
        EXPECT_EQ(error->getCode(), 0);
    }
}

}  // namespace
