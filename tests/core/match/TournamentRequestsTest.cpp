// The tournament server's requests: where each factory sends its GET, with what time-out and log
// line, outside values kept inside one path segment; and how their answers decode, a refusal, a
// wrong type or a missing object reading as the documented defaults.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "MachineFixture.h"
#include "base/Ref.h"
#include "match/GetLastRankApi.h"
#include "match/GetNotificationAPI.h"
#include "match/GetRankAPI.h"
#include "match/GetTourByIDApi.h"
#include "match/MatchAPI.h"

namespace {

using testing_support::MachineServer;

// Counts how often a request reports back. Each case has its own, so a count of 1 belongs to that
// case's request alone.
struct Caller : ZQHTTPRequestDelegate {
    void requestFinished(ZQHTTPRequest*) override { ++finished; }
    void requestFailed(ZQHTTPRequest*) override { ++failed; }
    int finished = 0;
    int failed = 0;
};

class TournamentRequestsTest : public testing_support::MachineFixture {};

TEST_F(TournamentRequestsTest, EachFactorySendsItsGetBelowTheTournamentBase) {
    // One factory with what is expected of it. The player is a parameter of make so that the same
    // factory can be called with an ordinary id and with an odd one; the factories that send no
    // player ignore it.
    struct Case {
        const char* what;
        std::function<BaseNetworkRequest*(Caller*, const std::string& player)> make;
        std::string path;  // below "/tour", with the player "100001"
        const char* logPrefix;
    };
    // The game is 7, the tournament 12 and the last notice seen 41, three different numbers, so
    // that swapped arguments show up in the path. An empty logPrefix only asks that the URL is
    // somewhere in the log.
    const std::vector<Case> cases = {
        {"current global", [](Caller* c, const std::string&) { return MatchAPI::createCurrentGlobal(c, 7); },
         "/leaderboards/tournament/game/7", "URL->"},
        {"last global", [](Caller* c, const std::string&) { return MatchAPI::createLastGlobal(c, 7); },
         "/leaderboards/lastTournament/game/7", "URL->"},
        {"current satellite",
         [](Caller* c, const std::string& p) { return MatchAPI::createCurrentSatellite(c, 7, p); },
         "/leaderboards/satelliteTournament/game/7/player/100001", "URL->"},
        {"last satellite",
         [](Caller* c, const std::string& p) { return MatchAPI::createLastSatellite(c, 7, p); },
         "/leaderboards/lastSatelliteTournament/game/7/player/100001", "URL->"},
        {"ranks", [](Caller* c, const std::string& p) { return GetRankAPI::create(c, 7, p); },
         "/leaderboards/ranks/game/7/player/100001", "URL->"},
        {"last result", [](Caller* c, const std::string& p) { return GetLastRankApi::create(c, 7, p); },
         "/leaderboards/lastrank/game/7/player/100001", ""},
        {"result by id", [](Caller* c, const std::string& p) { return GetTourByIDApi::create(c, 7, 12, p); },
         "/leaderboards/getRank/game/7/player/100001/tournamentId/12", ""},
        {"win notice", [](Caller* c, const std::string&) { return GetNotificationAPI::create(c, 7, 41); },
         "/notification/latest/game/7/last/41", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Cleared for each case, so that a line left by an earlier one cannot satisfy the check
        // below.
        h.log().clear();
        Caller caller;
        eng::RefPtr<BaseNetworkRequest> request(c.make(&caller, "100001"));
        ASSERT_NE(request.get(), nullptr);
        const std::string url = server.url(MachineServer::tourPath(c.path));
        EXPECT_EQ(request->getUrl(), url);
        EXPECT_EQ(request->getTimeoutMs(), 10000);
        // Checked before start, so the line has to be written while the request is created.
        EXPECT_TRUE(h.log().contains(c.logPrefix + url));
        request->start();
        ASSERT_TRUE(h.settle(10.0));
        const auto received = server.requestsTo(MachineServer::tourPath(c.path));
        ASSERT_EQ(received.size(), 1u);
        EXPECT_EQ(received[0].method, "GET");
        // The server has no answer set for these paths and refuses. A refusal is still a completed
        // transfer: the caller hears requestFinished, and only isDecoded tells that there is
        // nothing to use.
        EXPECT_EQ(caller.finished, 1);
        EXPECT_FALSE(request->isDecoded) << "the server's refusal";

        // A player id from outside stays one segment of the path.
        if (c.path.find("100001") == std::string::npos) continue;
        // The plus becomes %2B and the slash %2F. Left as it is, the slash would split the id into
        // two segments and change the route. This request is never started, as only its URL
        // matters.
        eng::RefPtr<BaseNetworkRequest> odd(c.make(&caller, "p+1/x"));
        ASSERT_NE(odd.get(), nullptr);
        EXPECT_NE(odd->getUrl().find("/player/p%2B1%2Fx"), std::string::npos) << odd->getUrl();
    }
}

// Bodies the request base parses, each decoded by a fresh request.
template <class T>
eng::RefPtr<T> decoded(T* request, const std::string& body) {
    // The reference is taken before decoding and returned to the test, which reads the results
    // from the request itself. decodeText is called directly, so no server and no delegate take
    // part.
    eng::RefPtr<T> kept(request);
    kept->decodeText(body);
    return kept;
}

TEST_F(TournamentRequestsTest, LeaderboardsDecodeTheirRowsInAnswerOrder) {
    // The rows differ on purpose: the second sends its id as a number, and the third sends a rank
    // of its own and its winnings as text.
    const std::string running =
        R"({"status":"ok","tournament":{"gameId":7,"tournamentId":12,"jackpot":50000000,"ended":false,)"
        R"("rewarded":false,"startTime":100,"endTime":3700,"serverTime":200,"ranking":[)"
        R"({"playerId":"1","playerName":"A","prize":0.15,"avatarId":"http://x/a.png","totalWinnings":9},)"
        R"({"playerId":2,"playerName":"B","prize":0.1,"totalWinnings":1099511627776},)"
        R"({"playerId":"3","playerName":"C","rank":7,"prize":0.05,"totalWinnings":"9000"}]}})";
    auto global = decoded(MatchAPI::createCurrentGlobal(nullptr, 7), running);
    ASSERT_TRUE(global->isDecoded);
    MatchInfo board = global->getMatchInfo();
    ASSERT_EQ(board.ranking.size(), 3u);
    // In this running board a row's prize is a share of the jackpot, so 0.15 goes to prizeRate and
    // the amount stays 0. In the ended board further down it is an amount, and the rate stays 0.
    EXPECT_FLOAT_EQ(board.ranking[0].prizeRate, 0.15f);
    EXPECT_EQ(board.ranking[0].prize, 0);
    // A leaderboard avatar sent with http is turned into https.
    EXPECT_EQ(board.ranking[0].avatarId, "https://x/a.png");
    EXPECT_EQ(board.ranking[0].mod, CurrentGlobal);
    EXPECT_EQ(board.ranking[1].playerId, "2");
    // The value needs more than 32 bits: cut to 32, 2^40 would read as 0.
    EXPECT_EQ(board.ranking[1].totalWinnings, 1099511627776LL) << "2^40 exact";
    EXPECT_EQ(board.ranking[2].totalWinnings, 0) << "a text is no number";
    // Ranks are counted from 1 by position in the answer, so the third row gets 3 although it
    // sends 7. Reordering the rows while decoding would change the places.
    EXPECT_EQ((std::vector<int>{board.ranking[0].rank, board.ranking[1].rank, board.ranking[2].rank}),
              (std::vector<int>{1, 2, 3}))
        << "the row's own rank is not read";
    EXPECT_EQ(board.jackpot, 50000000);
    EXPECT_EQ(board.endTime, 3700);
    EXPECT_EQ(board.serverTime, 200);
    // Times come as numbers or as text, and each form fills its own fields. Here they are numbers,
    // so the text stays empty; in the ended board "JAN 4" fills startTimeText and startTime stays
    // 0.
    EXPECT_TRUE(board.startTimeText.empty());

    const std::string ended =
        R"({"status":"ok","tournament":{"tournamentId":11,"ended":true,"startTime":"JAN 4","endTime":"JAN 6",)"
        R"("ranking":[{"playerId":"1","prize":6000000000}, "a string row", 5]}})";
    auto last = decoded(MatchAPI::createLastSatellite(nullptr, 7, "100001"), ended);
    ASSERT_TRUE(last->isDecoded);
    board = last->getMatchInfo();
    ASSERT_EQ(board.ranking.size(), 1u) << "elements that are no objects are skipped";
    // 6000000000 is above the largest unsigned 32-bit value, 4294967295, so the amount has to be
    // read as 64 bits.
    EXPECT_EQ(board.ranking[0].prize, 6000000000LL);
    EXPECT_FLOAT_EQ(board.ranking[0].prizeRate, 0);
    EXPECT_EQ(board.ranking[0].mod, LastSatellite);
    EXPECT_EQ(board.startTimeText, "JAN 4");
    EXPECT_EQ(board.endTimeText, "JAN 6");
    EXPECT_EQ(board.startTime, 0);
    EXPECT_EQ(board.endTime, 0);

    // Missing or wrongly typed parts read as empty, and the answer still counts.
    for (const char* body :
         {R"({"status":"ok","tournament":{"ranking":[]}})", R"({"status":"ok"})",
          R"({"status":"ok","tournament":[1,2]})", R"({"status":"ok","tournament":{"ranking":{}}})"}) {
        SCOPED_TRACE(body);
        auto empty = decoded(MatchAPI::createCurrentGlobal(nullptr, 7), body);
        EXPECT_TRUE(empty->isDecoded);
        EXPECT_TRUE(empty->getMatchInfo().ranking.empty());
    }

    // A refusal is not decoded, but its code and message are kept for the caller in getFailInfo.
    auto refused = decoded(MatchAPI::createCurrentGlobal(nullptr, 7), MachineServer::kTourRefusal);
    EXPECT_FALSE(refused->isDecoded);
    EXPECT_EQ(refused->getFailInfo().code, 3);
    EXPECT_EQ(refused->getFailInfo().msg, "none");
}

TEST_F(TournamentRequestsTest, UnusableAnswersAreNotDecodedByAnyRequest) {
    // The bodies are no JSON, a refusal, a maintenance notice, JSON that is no object, and nothing
    // at all. The refusal carries a rank with a prize, which must not be read once the status is
    // not ok.
    for (const char* body : {"<html>busy</html>", R"({"status":"error","rank":{"prize":5}})",
                             R"({"status":"maintance","maintance_time":60})", "[]", ""}) {
        SCOPED_TRACE(body);
        EXPECT_FALSE(decoded(MatchAPI::createCurrentGlobal(nullptr, 7), body)->isDecoded);
        EXPECT_FALSE(decoded(GetRankAPI::create(nullptr, 7, "100001"), body)->isDecoded);
        auto last = decoded(GetLastRankApi::create(nullptr, 7, "100001"), body);
        EXPECT_FALSE(last->isDecoded);
        EXPECT_EQ(last->getLastRank().playerName, "Guest10086") << "the record stays as new";
        auto byId = decoded(GetTourByIDApi::create(nullptr, 7, 12, "100001"), body);
        EXPECT_FALSE(byId->isDecoded);
        // None of these bodies has the refusal code that isTouring looks for, so it stays false.
        EXPECT_FALSE(byId->isTouring());
        auto notice = decoded(GetNotificationAPI::create(nullptr, 7, 0), body);
        EXPECT_FALSE(notice->isDecoded);
        // The interval keeps its default of 60, so a poller still has a wait to use after an
        // unusable answer.
        EXPECT_EQ(notice->getNextTime(), 60);
    }
    // One of the bodies above announced a maintenance_time of 60, spelled as the server sends it,
    // and the shared value still has to be 0.
    EXPECT_EQ(dc()->maintanceTime, 0) << "a tournament answer says nothing of maintenance";
}

TEST_F(TournamentRequestsTest, ResultsAndRanksReadTheirObjects) {
    const std::string result =
        R"({"status":"ok","rank":{"tournamentId":12,"rank":1,"prize":1099511627776,"totalWinnings":"9000",)"
        R"("playerId":100001,"playerName":"Ann","avatarId":"http://x/a.png","startTime":"JAN 4","endTime":"JAN 6"}})";
    // Both requests read the same "rank" object, so one body serves for the two, and the loop
    // holds them to the same values.
    auto byId = decoded(GetTourByIDApi::create(nullptr, 7, 12, "100001"), result);
    auto last = decoded(GetLastRankApi::create(nullptr, 7, "100001"), result);
    for (const LastRank& r : {byId->getLastRank(), last->getLastRank()}) {
        EXPECT_EQ(r.tournamentId, 12);
        EXPECT_EQ(r.prize, 1099511627776LL);
        // The winnings came as the text "9000", which reads as 0, while the player id came as a
        // number and becomes text.
        EXPECT_EQ(r.totalWinnings, 0);
        EXPECT_EQ(r.playerId, "100001");
        EXPECT_EQ(r.avatarId, "https://x/a.png");
        EXPECT_EQ(r.startTime, "JAN 4");
        // The body names no game, so this 7 is the one the request was created with.
        EXPECT_EQ(r.gameId, 7);
    }
    EXPECT_TRUE(byId->isDecoded);
    EXPECT_EQ(dc()->getCoin(), 1000000) << "decoding pays nothing";

    struct Refusal {
        const char* body;
        bool touring;
    };
    // Only the number 1005 makes isTouring true. The same code as text, another code or no code
    // leaves it false, and none of the four answers is decoded.
    for (const Refusal& r :
         {Refusal{R"({"status":"error","code":1005})", true},
          Refusal{R"({"status":"error","code":"1005"})", false},
          Refusal{R"({"status":"error","code":4})", false}, Refusal{R"({"status":"error"})", false}}) {
        SCOPED_TRACE(r.body);
        auto refused = decoded(GetTourByIDApi::create(nullptr, 7, 12, "100001"), r.body);
        EXPECT_FALSE(refused->isDecoded);
        EXPECT_EQ(refused->isTouring(), r.touring);
    }

    // With the objects missing or of the wrong type the answer still counts as decoded. isDecoded
    // alone therefore does not prove a result: an empty player id or a tournament id of 0 shows
    // that there was none.
    for (const char* body : {R"({"status":"ok"})", R"({"status":"ok","rank":"x","satelliteRank":[1]})"}) {
        SCOPED_TRACE(body);
        auto empty = decoded(GetTourByIDApi::create(nullptr, 7, 12, "100001"), body);
        EXPECT_TRUE(empty->isDecoded);
        EXPECT_EQ(empty->getLastRank().playerId, "");
        EXPECT_EQ(empty->getLastRank().tournamentId, 0);
        auto ranks = decoded(GetRankAPI::create(nullptr, 7, "100001"), body);
        EXPECT_TRUE(ranks->isDecoded);
        EXPECT_EQ(ranks->getGlobalRank().rank, 0);
        EXPECT_EQ(ranks->getSatelliteRank().playerId, "");
    }

    // The two objects are read apart, each with its own rank (4 and 2). The times and the active
    // flag are sent with the satellite's only.
    auto ranks = decoded(GetRankAPI::create(nullptr, 7, "100001"),
                         R"({"status":"ok","rank":{"rank":4,"totalWinnings":1099511627776,"prize":7},)"
                         R"("satelliteRank":{"rank":2,"startTime":5,"endTime":9,"active":true,"gameId":7}})");
    EXPECT_EQ(ranks->getGlobalRank().rank, 4);
    EXPECT_EQ(ranks->getGlobalRank().totalWinnings, 1099511627776LL);
    EXPECT_EQ(ranks->getSatelliteRank().rank, 2);
    EXPECT_EQ(ranks->getSatelliteRank().endTime, 9);
    EXPECT_TRUE(ranks->getSatelliteRank().active);
}

TEST_F(TournamentRequestsTest, AWinNoticeTakesItsDefaultsAndAnIntervalThatCanBeWaitedFor) {
    auto full = decoded(GetNotificationAPI::create(nullptr, 7, 0),
                        R"({"status":"ok","next":5,"notification":{"userId":"9","playerName":"Bob",)"
                        R"("avatarId":"http://x/b.png","winning":1234567,"notificationId":42,"gameId":7}})");
    ASSERT_TRUE(full->isDecoded);
    const WinInfoNotification n = full->getInfo();
    EXPECT_EQ(n.userId, "9");
    EXPECT_EQ(n.playerName, "Bob");
    // Unlike the avatars of the leaderboards and results, this address is not turned into https.
    EXPECT_EQ(n.avatarId, "http://x/b.png") << "kept as sent";
    EXPECT_EQ(n.winning, 1234567);
    EXPECT_EQ(n.notificationId, 42);
    EXPECT_EQ(full->getNextTime(), 5);

    // A notification that is no object reads like a missing one: the answer counts as decoded and
    // each field takes its default.
    auto bare = decoded(GetNotificationAPI::create(nullptr, 7, 0), R"({"status":"ok","notification":"x"})");
    ASSERT_TRUE(bare->isDecoded);
    EXPECT_EQ(bare->getInfo().playerName, "unknown");
    EXPECT_EQ(bare->getInfo().userId, "000000");
    EXPECT_EQ(bare->getInfo().winning, 0);
    EXPECT_EQ(bare->getNextTime(), 60);
    // Each text is put into the body as it stands, so "0" becomes a number and the quoted x a JSON
    // string. Zero or a negative interval would be over at once, which is why they fall back to 60
    // like the wrong types.
    for (const char* next : {"0", "-3", "\"x\"", "null"}) {
        SCOPED_TRACE(next);
        auto odd = decoded(GetNotificationAPI::create(nullptr, 7, 0),
                           std::string(R"({"status":"ok","next":)") + next + "}");
        EXPECT_EQ(odd->getNextTime(), 60) << "no poll every frame";
    }
}

}  // namespace
