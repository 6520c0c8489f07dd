// Tournament results in the lobby: a billboard's countdown running out asks for the tournament
// state; an ended tournament without a champion is asked for again 15 s later, five times at most; a
// champion brings the player's result, stored as given before it is asked for, with its prize and
// the result dialog, once per tournament; refusals and failures show nothing. Also the result
// request itself and the result dialog's content.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

#include "ArtFixtures.h"
#include "LobbyVisitFixture.h"
#include "match/GetLastRankApi.h"
#include "match/MatchMgr.h"
#include "match/TourOverDialog.h"
#include "match/TourPrize.h"
#include "services/Notifier.h"
#include "text/TextLabel.h"
#include "util/Util.h"

namespace lobby_visit {
namespace {

namespace art = testing_support::art;

// The lobby asks kRankPath for the player's last result on machine 4, and the machine's watcher
// asks kByIdPath for tournament 12 by its id. Counting requests per path therefore tells which of
// the two did the asking.
constexpr const char* kInfoPath = "/api/app/lobby.getTournamentInfo";
constexpr const char* kRankPath = "/tour/leaderboards/lastrank/game/4/player/123456";
constexpr const char* kByIdPath = "/tour/leaderboards/getRank/game/4/player/123456/tournamentId/12";

// Sets the end to the server's own time plus the seconds left, so the outcome does not depend on
// the test machine's clock: 0 is a tournament just ended, 1 is one still running.
std::string endedAnswer(long long left) {
    return mutated("lobby_api/tournament_info_in_progress.json", [left](Json::Value& v) {
        Json::Value& t = v["inProgressFeature"]["tournament"];
        t["endTime"] = Json::Int64(t["serverTime"].asInt64() + left);
    });
}

// Reports a champion for the given machine and tournament; the rest of the fixture stays as it is.
std::string championAnswer(int gameId, int tournamentId) {
    return mutated("lobby_api/tournament_info_champion.json", [=](Json::Value& v) {
        v["championFeature"]["champion"]["gameId"] = gameId;
        v["championFeature"]["champion"]["tournamentId"] = tournamentId;
    });
}

std::string rankAnswer(const std::string& playerId, long long prize) {
    Json::Value v;
    v["status"] = "ok";
    Json::Value& r = v["rank"];
    // The record says 77 whichever tournament was asked for. Tests that expect 78 or 12 in the
    // settings thereby show that the stored id does not come from this record.
    r["tournamentId"] = 77;
    r["rank"] = 3;
    r["prize"] = Json::Int64(prize);
    // Six billion does not fit in 32 bits, so a narrowing decode would show.
    r["totalWinnings"] = Json::Int64(6000000000LL);
    r["playerId"] = playerId;
    r["playerName"] = "Ann";
    r["avatarId"] = "http://127.0.0.1/a.png";
    r["startTime"] = "JAN 1";
    r["endTime"] = "JAN 7";
    return compact(v);
}

class TournamentResultsTest : public LobbyVisitFixture {
protected:
    // The handlers run on the server's threads while the test's thread changes the answers, so
    // both sides take m_mutex. The answers are read at request time, which lets a test change them
    // between two requests.
    void SetUp() override {
        LobbyVisitFixture::SetUp();
        dc()->api_tour = server.url("/tour");
        server.on("GET", kInfoPath, [this](const Request&) {
            std::lock_guard<std::mutex> lock(m_mutex);
            return Response::json(m_infoAnswer);
        });
        server.on("GET", kByIdPath, [this](const Request&) {
            std::lock_guard<std::mutex> lock(m_mutex);
            return Response::json(m_rankAnswer, m_byIdStatus);
        });
        server.on("GET", kRankPath, [this](const Request&) {
            std::lock_guard<std::mutex> lock(m_mutex);
            // Reads the settings file while the result request is being answered, to show whether
            // the tournament was already marked as given at that point.
            m_storedWhenAsked = storedTourId();
            return Response::json(m_rankAnswer, m_rankStatus);
        });
        eng::Notifier::getInstance()->addObserver(&m_payments, &Payments::paid, "PAYMENT");
    }
    void TearDown() override {
        // The notifier outlives the test and m_payments does not, so the observer has to be
        // removed before the fixture is gone.
        eng::Notifier::getInstance()->removeAllObservers(&m_payments);
        LobbyVisitFixture::TearDown();
    }

    // "game_4_tourId" in the settings file as flushed, read as the server sees it (-1: absent).
    int storedTourId() const {
        // Reads the file on disk and not the settings in memory, so an id that was set but not
        // flushed is not seen. Text that does not parse gives -1, as a missing key does.
        std::ifstream in(h.writableDir() + "settings.json");
        std::stringstream text;
        text << in.rdbuf();
        Json::Value v;
        if (!ServerJson::parse(text.str(), v)) return -1;
        return ServerJson::getInt(v, "game_4_tourId", -1);
    }

    // Changes the answer of later tournament state requests, under the lock the handler takes.
    void setInfo(const std::string& answer) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_infoAnswer = answer;
    }
    // Replaces only the body of both result answers. The status codes have no setter, so a test
    // that changes one takes the lock itself.
    void setRank(const std::string& answer) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_rankAnswer = answer;
    }

    // A countdown runs out and the answer is let in.
    void timeUp(LobbyScene* lobby) {
        // The first settle takes the tournament state answer. That answer may start a result
        // request, so one frame runs and a second settle takes the result too; with a single
        // settle the checks could run before the prize arrives.
        lobby->onMatchTimeUp();
        ASSERT_TRUE(h.settle());
        h.frames(1);
        ASSERT_TRUE(h.settle());
    }

    struct Payments : eng::Ref {
        // Notices that carry an object are counted apart, because a tournament prize has to be
        // announced without one.
        void paid(eng::Ref* object) {
            ++count;
            if (object) ++withObject;
        }
        int count = 0;
        int withObject = 0;
    };

    std::mutex m_mutex;
    std::string m_infoAnswer;
    std::string m_rankAnswer = rankAnswer("123456", 50000);
    int m_rankStatus = 200;
    int m_byIdStatus = 200;
    // Starts at -2, which storedTourId does not return for an absent id, so "asked with nothing
    // stored" (-1) can be told from "not asked at all".
    int m_storedWhenAsked = -2;
    Payments m_payments;
};

TEST_F(TournamentResultsTest, AnEndedTournamentWithoutAChampionIsAskedForAgainEvery15SecondsFiveTimes) {
    // Zero seconds left: an end equal to the server's time already counts as ended.
    setInfo(endedAnswer(0));
    LobbyScene* lobby = openAndSettle();
    // Each answer is let in by the test, so the 15 s count from a known frame.
    testnet::Mode held;
    held.hold = true;
    server.setMode(kInfoPath, held);
    // The only time-up of this test; each later request has to come from the retry timer. One
    // request and five retries make the six rounds of the loop.
    lobby->onMatchTimeUp();
    for (int asked = 1; asked <= 6; ++asked) {
        SCOPED_TRACE(asked);
        ASSERT_TRUE(waitFor(kInfoPath, static_cast<size_t>(asked)));
        server.release();
        ASSERT_TRUE(h.settle());
        // The line is logged for each of the six answers, the last included, although no retry
        // follows that one.
        EXPECT_EQ(h.log().count("reget tour"), static_cast<size_t>(asked));
        h.advance(14.9);
        EXPECT_EQ(server.requestCount(kInfoPath), static_cast<size_t>(asked)) << "not before 15 s";
        // Seven frames at 60 a second are about 0.117 s, so 14.9 s becomes just over 15 s and the
        // next request goes out.
        h.frames(7);
    }
    EXPECT_TRUE(h.log().contains("RETRY 1/5"));
    EXPECT_TRUE(h.log().contains("RETRY 5/5"));
    EXPECT_FALSE(h.log().contains("RETRY 6/5"));
    // Longer than one retry interval, so a sixth retry would have been sent by now.
    h.advance(16.0);
    ASSERT_TRUE(h.settle());
    EXPECT_EQ(server.requestCount(kInfoPath), 6u) << "no sixth retry";
}

TEST_F(TournamentResultsTest, ARunningTournamentAndAnUnusableAnswerAreNotAskedForAgain) {
    struct Case {
        const char* what;
        std::string answer;
        const char* logged;
        bool running;
    };
    // Only the first answer describes a running tournament. The other three are an error status, a
    // body that does not parse and a good answer with no tournament, and each must end the asking.
    const Case cases[] = {
        {"a second left", endedAnswer(1), "reset tour", true},
        {"an error status", "{\"status\":\"error\",\"tournamentStatus\":1}", "m_getTourApi not succeed",
         false},
        {"not JSON", "<html>busy</html>", "m_getTourApi not succeed", false},
        {"no tournament", "{\"status\":\"ok\",\"tournamentStatus\":0}", "no match", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Cleared before the lobby opens, so the single request counted at the end also shows that
        // opening the lobby did not ask by itself.
        server.clearRequests();
        h.log().clear();
        setInfo(c.answer);
        GameInfo africa;
        africa.gameId = 7;
        africa.name = "africa";
        dc()->gameMaps = {africa};
        LobbyScene* lobby = openAndSettle();
        timeUp(lobby);
        EXPECT_TRUE(h.log().contains(c.logged));
        EXPECT_EQ(h.findByResource("tournament_1.png", lobby->getPage()) != nullptr, c.running)
            << "the running tournament's billboard, and no other change";
        EXPECT_FALSE(h.log().contains("reget tour"));
        // Past the 15 s retry interval, so a retry wrongly scheduled by one of these answers would
        // be counted below.
        h.advance(15.5);
        ASSERT_TRUE(h.settle());
        EXPECT_EQ(server.requestCount(kInfoPath), 1u);
        EXPECT_EQ(server.requestCount(kRankPath), 0u);
    }
}

TEST_F(TournamentResultsTest, AChampionBringsThePlayersResultOncePerTournament) {
    dc()->setCoin(1000);
    GameInfo zeus;
    zeus.gameId = 4;
    zeus.name = "zeus";
    dc()->gameMaps = {zeus};
    setInfo(championAnswer(4, 77));
    LobbyScene* lobby = openAndSettle();
    // Checked before the time-up, so that the billboard found afterwards can only come from the
    // champion's answer.
    EXPECT_EQ(h.findByResource("slots_king_1.png", lobby->getPage()), nullptr);
    timeUp(lobby);
    EXPECT_NE(h.findByResource("slots_king_1.png", lobby->getPage()), nullptr) << "the champion's billboard";
    ASSERT_EQ(server.requestCount(kRankPath), 1u);
    EXPECT_EQ(m_storedWhenAsked, -1) << "given only once its result has been decoded";
    EXPECT_EQ(storedTourId(), 77) << "and then flushed";
    EXPECT_TRUE(h.log().contains("888   ,  123456"));
    // The 1,000 held before plus the prize of 50,000.
    EXPECT_EQ(dc()->getCoin(), 51000);
    EXPECT_EQ(m_payments.count, 1);
    ASSERT_EQ(h.findAll<TourOverDialog>().size(), 1u);
    TourOverDialog* dialog = h.find<TourOverDialog>();
    EXPECT_NE(h.findByText("JAN 1 ~ JAN 7", dialog), nullptr);
    EXPECT_NE(h.findByText("3", dialog), nullptr);
    EXPECT_NE(h.findByText("$ 50000", dialog), nullptr);

    // The same champion again: nothing more to give.
    timeUp(lobby);
    // The tournament state is asked for a second time, but the stored 77 stops the result request,
    // so neither balance nor dialog changes.
    EXPECT_EQ(server.requestCount(kInfoPath), 2u);
    EXPECT_EQ(server.requestCount(kRankPath), 1u);
    EXPECT_EQ(h.findAll<TourOverDialog>().size(), 1u);
    EXPECT_EQ(dc()->getCoin(), 51000);
    EXPECT_EQ(m_payments.count, 1);

    // An earlier tournament neither; a later one is asked for.
    setInfo(championAnswer(4, 76));
    timeUp(lobby);
    EXPECT_EQ(server.requestCount(kRankPath), 1u);
    setInfo(championAnswer(4, 78));
    timeUp(lobby);
    EXPECT_EQ(server.requestCount(kRankPath), 2u);
    EXPECT_EQ(h.flushedSettings()->getIntegerForKey("game_4_tourId", 0), 78);
}

// A result that did not arrive is not given: the next champion report asks for it again, and the
// answer that does arrive pays once.
TEST_F(TournamentResultsTest, ARefusedOrFailedResultShowsNothingAndIsAskedForAgain) {
    struct Case {
        const char* what;
        const char* rank;  // null: the connection is refused
        int status;
    };
    for (const Case& c :
         {Case{"an error status", "{\"status\":\"error\"}", 200}, Case{"not JSON", "<html>x</html>", 200},
          Case{"HTTP 503", "Service Unavailable", 503}, Case{"a refused connection", nullptr, 0}}) {
        SCOPED_TRACE(c.what);
        // Without this the 77 stored by the previous case would count as already given, and no
        // result would be requested.
        h.settings().removeKey("game_4_tourId");
        h.log().clear();
        server.clearRequests();
        dc()->setCoin(1000);
        m_payments.count = 0;
        testnet::LoopbackServer closed{testnet::Scheme::Https};
        // Starting a server and stopping it leaves an address where nothing listens, so a
        // connection to it is refused.
        closed.stop();
        dc()->api_tour = c.rank ? server.url("/tour") : closed.url("/tour");
        if (c.rank) {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_rankAnswer = c.rank;
            m_rankStatus = c.status;
        }
        setInfo(championAnswer(4, 77));
        LobbyScene* lobby = openAndSettle();
        timeUp(lobby);
        h.frames(2);
        EXPECT_TRUE(h.findAll<TourOverDialog>().empty());
        EXPECT_EQ(dc()->getCoin(), 1000);
        EXPECT_EQ(m_payments.count, 0);
        // The line is logged for every answer that came back, HTTP 503 included, but not when the
        // connection was refused.
        EXPECT_EQ(h.log().contains("m_pLastRankApi not succeed"), c.rank != nullptr);
        // The default of 0 comes back, so the failed attempt left no id that would block the next
        // one.
        EXPECT_EQ(h.flushedSettings()->getIntegerForKey("game_4_tourId", 0), 0);

        // The same champion again, now with the result.
        dc()->api_tour = server.url("/tour");
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_rankAnswer = rankAnswer("123456", 50000);
            m_rankStatus = 200;
        }
        timeUp(lobby);
        h.frames(2);
        // The refused connection went to the closed server, so this one sees only the second
        // attempt; in the other cases it sees both.
        EXPECT_EQ(server.requestCount(kRankPath), c.rank ? 2u : 1u) << "asked for again";
        EXPECT_EQ(h.findAll<TourOverDialog>().size(), 1u);
        EXPECT_EQ(dc()->getCoin(), 51000);
        EXPECT_EQ(m_payments.count, 1);
        EXPECT_EQ(h.flushedSettings()->getIntegerForKey("game_4_tourId", 0), 77);
        timeUp(lobby);
        EXPECT_EQ(dc()->getCoin(), 51000) << "credited once";
        // Clears the dialogs so that the next case's check for none starts from an empty stage.
        for (TourOverDialog* dialog : h.findAll<TourOverDialog>()) dialog->removeFromParent();
    }
}

TEST_F(TournamentResultsTest, APendingResultIsFetchedAsTheLobbyShowsAndAnotherPlayersResultPaysNothing) {
    // A machine id here marks a result still to be fetched. The lobby requests it on opening,
    // without a countdown running out, and puts the field back to -1 so that it is not fetched
    // again.
    dc()->lastRankGameId = 4;
    dc()->setCoin(1000);
    // The answer names player 999, while the lobby's player is 123456.
    setRank(rankAnswer("999", 50000));
    openAndSettle();
    // A second settle, so that a request sent as the lobby comes up is answered too.
    ASSERT_TRUE(h.settle());
    EXPECT_EQ(server.requestCount(kRankPath), 1u);
    EXPECT_EQ(dc()->lastRankGameId, -1);
    EXPECT_EQ(h.findAll<TourOverDialog>().size(), 1u) << "the result shows, but it is not the player's";
    EXPECT_EQ(dc()->getCoin(), 1000);
    EXPECT_EQ(m_payments.count, 0);
}

TEST_F(TournamentResultsTest, TheResultRequestDecodesTheRecordAndOnlyAnOkAnswer) {
    Caller caller;
    dc()->setCoin(5);
    setRank(rankAnswer("123456", 6000000000LL));
    GetLastRankApi* ok = GetLastRankApi::create(&caller, 4, "123456");
    // Held by the test so that the request is still there to be read after it has been sent.
    eng::RefPtr<GetLastRankApi> keep(ok);
    send(ok);
    EXPECT_TRUE(caller.decoded);
    const LastRank r = ok->getLastRank();
    EXPECT_EQ(r.tournamentId, 77);
    EXPECT_EQ(r.rank, 3);
    EXPECT_EQ(r.prize, 6000000000LL);
    EXPECT_EQ(r.totalWinnings, 6000000000LL);
    EXPECT_EQ(r.playerId, "123456");
    EXPECT_EQ(r.playerName, "Ann");
    // The answer gave this address with http; decoding turns it into https.
    EXPECT_EQ(r.avatarId, "https://127.0.0.1/a.png");
    EXPECT_EQ(r.startTime, "JAN 1");
    EXPECT_EQ(r.endTime, "JAN 7");
    // The answer has no machine id, so this one comes from the argument to create.
    EXPECT_EQ(r.gameId, 4);
    EXPECT_EQ(dc()->getCoin(), 5) << "decoding pays nothing";
    EXPECT_EQ(m_payments.count, 0);

    // A player id that is no plain segment stays inside its segment of the address.
    GetLastRankApi* odd = GetLastRankApi::create(&caller, 4, "a/b c");
    eng::RefPtr<GetLastRankApi> keepOdd(odd);
    send(odd);
    // The server's decoded path shows the id as given, while the raw target carries the slash as
    // %2F and the space as %20. Left as it was, the slash would have split the id into two
    // segments.
    EXPECT_EQ(server.requests().back().path, "/tour/leaderboards/lastrank/game/4/player/a/b c");
    EXPECT_NE(server.requests().back().target.find("a%2Fb%20c"), std::string::npos);

    // The refused answer carries a complete-looking record, so a decoder that skipped the status
    // would be caught by the checks below.
    setRank("{\"status\":\"error\",\"rank\":{\"playerId\":\"123456\",\"prize\":9}}");
    // Resets the flag set by the earlier requests; otherwise a decoded left at true would hide the
    // outcome of this one.
    caller = Caller();
    GetLastRankApi* refused = GetLastRankApi::create(&caller, 4, "123456");
    eng::RefPtr<GetLastRankApi> keepRefused(refused);
    send(refused);
    EXPECT_FALSE(caller.decoded);
    EXPECT_EQ(dc()->getCoin(), 5);
    EXPECT_EQ(refused->getLastRank().playerName, "Guest10086") << "the record stays as new";
}

// Machine 4's tournament 12, ended as the lobby configuration was made just now.
GameInfo endedTournament() {
    GameInfo game;
    game.gameId = 4;
    game.name = "zeus";
    game.hasTournament = true;
    game.tournament.tournamentId = 12;
    game.tournament.jackPot = 50000000;
    // Server time and end are equal, so 1000 - 1000 = 0 seconds are left at decodedAt, which is
    // taken afresh on each call.
    game.tournament.tourServerTime = 1000;
    game.tournament.endTime = 1000;
    game.tournament.decodedAt = Util::getCurrentTime();
    return game;
}

// One prize path: whichever of the lobby's result request and the machine's watcher decodes the
// result of a tournament first gives it (credit, "PAYMENT" without an object, the stored id, the
// dialog); the other then asks nothing and gives nothing.
TEST_F(TournamentResultsTest, ATournamentsResultIsGivenOnceWhicheverPathDecodesItFirst) {
    struct Watched : eng::Ref {
        void dismiss(eng::Ref*) {
            // Looks for the dialog at the moment of the dismiss notice, which is how the test
            // learns the order of the two.
            dialogFirst = !h->findAll<TourOverDialog>().empty();
            ++count;
        }
        testing_support::Harness* h = nullptr;
        int count = 0;
        bool dialogFirst = false;
    } watched;
    watched.h = &h;
    // The observer is a local object, so it has to be removed again before the test returns.
    eng::Notifier::getInstance()->addObserver(&watched, &Watched::dismiss, MatchMgr::kShouldDismiss);
    struct Case {
        const char* what;
        bool lobbyFirst;
        bool watcherFailsFirst;  // its first transfer fails; the machine is entered again
    };
    for (const Case& c : {Case{"the lobby first", true, false}, Case{"the watcher first", false, false},
                          Case{"the watcher after a failed transfer", false, true}}) {
        SCOPED_TRACE(c.what);
        // Both marks of tournament 12 are removed, the given id and the watcher's start key, so
        // that each case begins as if the machine had not been visited.
        h.settings().removeKey("game_4_tourId");
        h.settings().removeKey(MatchMgr::startKey(4, 12));
        server.clearRequests();
        dc()->setCoin(1000000);
        m_payments.count = 0;
        m_payments.withObject = 0;
        watched.count = 0;
        setRank(rankAnswer("123456", 50000));
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_byIdStatus = 200;
        }
        setInfo(championAnswer(4, 12));
        LobbyScene* lobby = openAndSettle();
        if (c.lobbyFirst) {
            timeUp(lobby);
            EXPECT_EQ(server.requestCount(kRankPath), 1u);
            EXPECT_EQ(h.findAll<TourOverDialog>().size(), 1u);
        }
        // The machine: its watcher on a scene of its own.
        eng::RefPtr<eng::Scene> machine(eng::Scene::create());
        // The lobby's scene is replaced, so a result dialog it showed no longer counts; dialogs
        // found from here on belong to the machine.
        h.director().replaceScene(machine.get());
        h.frames(1);
        testnet::LoopbackServer closed{testnet::Scheme::Https};
        closed.stop();
        if (c.watcherFailsFirst) {
            dc()->api_tour = closed.url("/tour");
            machine->addChild(MatchMgr::create(endedTournament()));
            // About a second of frames, in which the watcher has to notice the end and send its
            // request.
            h.frames(60);
            ASSERT_TRUE(h.settle());
            EXPECT_TRUE(h.log().contains("m_pLastRankApi faild"));
            EXPECT_EQ(dc()->getCoin(), 1000000);
            dc()->api_tour = server.url("/tour");
            // A new scene with a new watcher stands for entering the machine again. The failed
            // transfer stored no id, so the result is still open.
            machine = eng::Scene::create();
            h.director().replaceScene(machine.get());
            h.frames(1);
        }
        machine->addChild(MatchMgr::create(endedTournament()));
        h.frames(60);
        ASSERT_TRUE(h.settle());
        h.frames(1);
        // When the lobby gave the result, the stored 12 keeps the watcher from asking. The failed
        // attempt went to the closed server and is not counted here.
        EXPECT_EQ(server.requestCount(kByIdPath), c.lobbyFirst ? 0u : 1u)
            << "the watcher checks only a result not given";
        EXPECT_EQ(dc()->getCoin(), 1050000);
        EXPECT_EQ(m_payments.count, 1);
        EXPECT_EQ(m_payments.withObject, 0);
        EXPECT_EQ(h.flushedSettings()->getIntegerForKey("game_4_tourId", 0), 12);
        EXPECT_EQ(h.findAll<TourOverDialog>().size(), c.lobbyFirst ? 0u : 1u) << "on the machine";
        // The watcher asks for the panel's dismissal only when it gives the result itself, and the
        // failed transfer adds no notice of its own.
        EXPECT_EQ(watched.count, c.lobbyFirst ? 0 : 1);
        EXPECT_FALSE(watched.dialogFirst) << "the panel goes before the dialog shows";

        // Back in the lobby, the champion of 12 again: nothing more.
        lobby = openAndSettle();
        timeUp(lobby);
        // The lobby's count stays where the first visit left it: one request if the lobby gave the
        // result, none if the watcher had stored 12 before the lobby heard of the champion.
        EXPECT_EQ(server.requestCount(kRankPath), c.lobbyFirst ? 1u : 0u);
        EXPECT_TRUE(h.findAll<TourOverDialog>().empty()) << "the lobby shows no second result";
        EXPECT_EQ(dc()->getCoin(), 1050000);
        EXPECT_EQ(m_payments.count, 1);
    }
    eng::Notifier::getInstance()->removeAllObservers(&watched);
}

// The prize is outside input: only the player's own positive prize moves the balance, which never
// wraps; the result is given all the same.
TEST_F(TournamentResultsTest, OnlyThePlayersOwnPositivePrizeIsCreditedAndTheBalanceNeverWraps) {
    struct Case {
        const char* player;
        long long balance, prize, after;
        int payments;
    };
    // The first four rows leave the balance alone: another player's prize, two negative ones and a
    // zero. In the next three the sum would pass the 64-bit limit and stops there, as with 2^62 +
    // 2^62 = 2^63, one above INT64_MAX. The last shows an ordinary prize wider than 32 bits.
    const Case cases[] = {
        {"999", 1000000, 50000, 1000000, 0},
        {"123456", 1000000, -5, 1000000, 0},
        {"123456", 5, -100, 5, 0},
        {"123456", 1000000, 0, 1000000, 0},
        {"123456", 1LL << 62, 1LL << 62, INT64_MAX, 1},
        {"123456", 5, INT64_MAX, INT64_MAX, 1},
        {"123456", INT64_MAX - 1, 2, INT64_MAX, 1},
        {"123456", 5, 6000000000LL, 6000000005LL, 1},
    };
    int tournament = 100;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.player) + " " + std::to_string(c.prize));
        dc()->setCoin(c.balance);
        m_payments.count = 0;
        m_payments.withObject = 0;
        LastRank result;
        result.gameId = 4;
        result.playerId = c.player;
        result.prize = c.prize;
        // Each case uses a higher id than the one before, because an id at or below the stored one
        // is refused.
        ++tournament;
        // The return value says that the result was given, not that coins were paid: it is true
        // for the zero, negative and foreign prizes too, and their ids are stored as well.
        EXPECT_TRUE(TourPrize::give(result, tournament));
        EXPECT_EQ(dc()->getCoin(), c.after);
        EXPECT_EQ(m_payments.count, c.payments);
        EXPECT_EQ(h.flushedSettings()->getIntegerForKey("game_4_tourId", 0), tournament);
        EXPECT_FALSE(TourPrize::give(result, tournament)) << "given once";
        // An earlier tournament is refused just like a repeated one.
        EXPECT_FALSE(TourPrize::give(result, tournament - 1));
        EXPECT_EQ(dc()->getCoin(), c.after);
    }
}

// The machine's icon: a script machine's own picture file, a built-in machine's atlas frame; none for
// a machine not in the list or a name that would lead out of the storage folder.
TEST_F(TournamentResultsTest, TheResultDialogShowsTheMachinesIconWhenThereIsOne) {
    // The dialog's positions follow from this size, so the expected values below are written in
    // terms of 700 and 450.
    eng::ArtManifest::getInstance().set(TourOverDialog::kResultImage, eng::Size(700, 450));
    struct Case {
        const char* what;
        int gameId;
        bool isLua;
        std::string name;
        bool iconFile;
        bool icon;
    };
    const Case cases[] = {
        {"a script machine", 21, true, "dragon", true, true},
        {"a script machine without its picture", 21, true, "dragon", false, false},
        {"a script machine named outside", 21, true, "..", true, false},
        {"not in the list", 99, false, "zeus", false, false},
    };
    h.run(eng::Scene::create());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The list holds only machine 21, so the result for 99 finds no entry and shows neither
        // icon nor frame.
        GameInfo game;
        game.gameId = 21;
        game.isLua = c.isLua;
        game.name = c.name;
        dc()->gameMaps = {game};
        // For "dragon" this gives dragonlua/slots_icon_dragon.png inside the storage folder.
        const std::string iconPath = storage() + c.name + "lua/slots_icon_" + c.name + ".png";
        // The first two cases share a name, so the picture written for the first has to go before
        // the second can count as missing it.
        std::filesystem::remove(iconPath);
        if (c.iconFile) {
            ASSERT_TRUE(art::writePng(iconPath, 8, 8));
        }
        // Only the machine is filled in. The dates and the prize checked below are the ones a new
        // record starts with.
        LastRank result;
        result.gameId = c.gameId;
        TourOverDialog* dialog = TourOverDialog::create(result);
        ASSERT_NE(dialog, nullptr);
        dialog->show();
        eng::Node* frame = h.findByResource("ui/dialog/match/slot.png", dialog);
        EXPECT_EQ(frame != nullptr, c.icon);
        if (c.icon) {
            eng::Node* icon = h.findByResource(iconPath, dialog);
            ASSERT_NE(icon, nullptr);
            // The height is half the dialog plus 120, 225 + 120 = 345. The frame has to sit on the
            // same spot, or the icon would show outside it.
            EXPECT_EQ(icon->getPosition(), eng::Vec2(298, 450.0f / 2 + 120));
            EXPECT_FLOAT_EQ(icon->getScale(), 0.5f);
            EXPECT_EQ(frame->getPosition(), icon->getPosition());
        }
        EXPECT_NE(h.findByText("JAN 4 ~ JAN 6", dialog), nullptr);
        EXPECT_NE(h.findByText("$ 10000000", dialog), nullptr);
        // Gives the dialog half a second on the stage before the close button is tapped, and the
        // same again afterwards for it to leave.
        h.advance(0.5);
        ZQButton* close = button("ui/dialog/exit_btn.png");
        ASSERT_NE(close, nullptr);
        // 30 in from the top right corner, at (670, 420).
        EXPECT_EQ(close->getPosition(), eng::Vec2(700 - 30, 450 - 30));
        h.tap(close);
        h.advance(0.5);
        EXPECT_TRUE(h.findAll<TourOverDialog>().empty());
    }
}

}  // namespace
}  // namespace lobby_visit
