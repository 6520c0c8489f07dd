// The quick-match requests of the game-API server: the ranking's address and what its answers
// leave in the kind's shared state (a refusal or an unusable answer nothing), and the last win's
// decoding, wrong types reading as empty records.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MachineFixture.h"
#include "base/Ref.h"
#include "match/GetMatchAPI.h"
#include "match/QuickMatchCenter.h"
#include "match/SunmarshGetNotificationAPI.h"
#include "util/Util.h"

namespace {

// Requests are driven in two ways: over the fixture's server, where start() and settle() bring the
// answer back to a Caller, or through decodeText() alone, which needs no server. What a ranking
// answer decodes to goes into the QuickMatchCenter of tbx_match and is read back through center(),
// while a last win stays inside its own request. Within a test the centre keeps what the previous
// decode left, so the order of the decodes is part of what is checked.
constexpr const char* kRankPath = "/api/app/fastMatch.getRankInfo";

// It counts calls instead of setting flags, so an answer reported twice shows as 2. The tests
// declare it before the request that holds its address, so it is destroyed after that request.
struct Caller : ZQHTTPRequestDelegate {
    void requestFinished(ZQHTTPRequest*) override { ++finished; }
    void requestFailed(ZQHTTPRequest*) override { ++failed; }
    int finished = 0;
    int failed = 0;
};

// The server address is set in the constructor because a request has its full address as soon as
// it is created; changing classic_slots_api is meant for requests made afterwards.
class QuickMatchRequestsTest : public testing_support::MachineFixture {
protected:
    QuickMatchRequestsTest() { dc()->classic_slots_api = server.url("/api"); }

    static QuickMatchCenter* center() { return QuickMatchCenter::getInstance(tbx_match); }

    // A fresh ranking request decodes `body` as the request base does with an answer.
    static bool decode(const std::string& body) {
        // No delegate is needed, since decodeText() is called directly and the result is read from
        // isDecoded while the request is still held.
        eng::RefPtr<GetMatchAPI> request(GetMatchAPI::createTBXMatch(nullptr));
        request->decodeText(body);
        return request->isDecoded;
    }
};

TEST_F(QuickMatchRequestsTest, TheRankingAsksForThePlayerAndFillsTheSharedState) {
    EXPECT_EQ(QuickMatchCenter::getInstance(tbx_match), QuickMatchCenter::getInstance(tbx_match));
    EXPECT_NE(QuickMatchCenter::getInstance(tbx_match), QuickMatchCenter::getInstance(sunmarsh_match));
    // A kind that is not known gives null and no new centre, so a caller with an arbitrary number
    // has to check the pointer.
    EXPECT_EQ(QuickMatchCenter::getInstance(5), nullptr);
    EXPECT_FALSE(center()->findUserRank().isExist) << "the starting rows are not found";
    EXPECT_FALSE(center()->findUserTop().isExist);
    // The lists start with 3 and 5 filler rows, so a list that is not empty does not prove that an
    // answer has arrived; the first decoded answer replaces them.
    EXPECT_EQ(center()->topRanks.size(), 3u);
    EXPECT_EQ(center()->playerRange.size(), 5u);

    server.serve(kRankPath, testnet::Response::json(
                                R"({"status":"ok","top_ranks":[{"uid":"100001","win":900,"bonus":500,)"
                                R"("player_info":{"playerId":100001,"secure_avatar":"https://s/a.png",)"
                                R"("avatar":"http://a/a.png","credits":77,"level":4}}],)"
                                R"("player_range":[{"uid":"100001","win":900,"rank":1,"player_info":null}],)"
                                R"("match_status":"MATCHING","current_tour_id":77,"jackpot":20000,)"
                                R"("end_time":1000,"current_time":700,"frozen_end_time":1060,"total_players":12})"));
    Caller caller;
    eng::RefPtr<GetMatchAPI> request(GetMatchAPI::createTBXMatch(&caller));
    const std::string url = server.url(std::string(kRankPath) + "?uid=100001");
    EXPECT_EQ(request->getUrl(), url);
    EXPECT_EQ(request->getTimeoutMs(), 10000);
    // The address is logged at creation, before start(), so this log line counts requests made and
    // not requests sent.
    EXPECT_TRUE(h.log().contains("urlData -> " + url));
    request->start();
    ASSERT_TRUE(h.settle(10.0));
    ASSERT_EQ(server.requestsTo(kRankPath).size(), 1u);
    EXPECT_EQ(server.requestsTo(kRankPath)[0].method, "GET");
    EXPECT_EQ(caller.finished, 1);
    ASSERT_TRUE(request->isDecoded);

    // The row is found by the player's id, "100001", and copied here, so a later decode would not
    // change it.
    const QuickMatchInfo top = center()->findUserTop();
    ASSERT_TRUE(top.isExist);
    EXPECT_EQ(top.bonus, 500);
    // The leader's row carries no "rank", which reads as 0; the range row below does carry one and
    // gives 1.
    EXPECT_EQ(top.rank, 0);
    EXPECT_TRUE(top.playerInfo.isExist);
    EXPECT_EQ(top.playerInfo.playerId, "100001");
    // With both addresses given, the secure one wins over "avatar".
    EXPECT_EQ(top.playerInfo.avatar, "https://s/a.png");
    EXPECT_EQ(top.playerInfo.name, "unknown");
    EXPECT_EQ(top.playerInfo.credits, 77);
    const QuickMatchInfo mine = center()->findUserRank();
    ASSERT_TRUE(mine.isExist);
    EXPECT_EQ(mine.rank, 1);
    EXPECT_EQ(mine.win, 900);
    // A null "player_info" empties just the player part; the row itself is still found, with its
    // rank and win.
    EXPECT_FALSE(mine.playerInfo.isExist);
    EXPECT_TRUE(h.log().contains("playerInfo.isNull()"));
    EXPECT_EQ(center()->matchStatus, QuickMatchCenter::kMatching);
    EXPECT_EQ(center()->currentTourId, 77);
    EXPECT_EQ(center()->jackpot, 20000);
    EXPECT_EQ(center()->endTime, 1000);
    EXPECT_EQ(center()->currentTime, 700);
    EXPECT_EQ(center()->frozenEndTime, 1060);
    EXPECT_EQ(center()->totalPlayers, 12);
    // This is a bound and not an exact value, because the clock runs on between the decode and
    // this line.
    EXPECT_LE(Util::getCurrentTime() - center()->receiveTime, 10000);

    // An odd player id stays one query value.
    dc()->playerId = "p+1&x";
    // Unescaped, the "&" would end the uid value and begin another parameter, and a "+" is
    // commonly read as a space, so "p+1&x" has to go out as "p%2B1%26x".
    eng::RefPtr<GetMatchAPI> odd(GetMatchAPI::createTBXMatch(nullptr));
    EXPECT_EQ(odd->getUrl(), server.url("/api/app/fastMatch.getRankInfo?uid=p%2B1%26x"));
}

// The cases run one after another on the same centre, so each also proves that nothing is carried
// over. The first leaves two leaders, status 1 and tour 3; the second must then empty the list and
// give status 2 and tour 4, and the third, which names no tour, must fall back to -1.
TEST_F(QuickMatchRequestsTest, AnswersReplaceTheListsWholeAndReadTheStatusExactly) {
    struct Case {
        const char* what;
        std::string body;
        size_t top, range;
        // 1 is the frozen status and 2 stands for a word that is absent or not matched exactly, as
        // "frozen" in lower case is not.
        int status;
        long long tour;
    };
    const std::vector<Case> cases = {
        {"two leaders, no range", R"({"status":"ok","top_ranks":[{"uid":"1"},{"uid":"2"}],"match_status":"FROZEN",)"
                                  R"("current_tour_id":3})", 2, 0, 1, 3},
        {"lower case", R"({"status":"ok","match_status":"frozen","current_tour_id":4})", 0, 0, 2, 4},
        {"no status, no tour", R"({"status":"ok"})", 0, 0, 2, -1},
        {"lists of the wrong type", R"({"status":"ok","top_ranks":"x","player_range":{"uid":"1"}})", 0, 0, 2, -1},
        {"elements that are no objects",
         R"({"status":"ok","top_ranks":[7,{"uid":"1"},"a"],"player_range":[null,{"uid":"2"},[1]]})", 1, 1, 2, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // An "ok" status is enough for the answer to count as decoded, even when its lists are
        // unusable. An object in place of a list is not taken as a list of one row, and elements
        // that are no objects are dropped one by one: [7, {...}, "a"] leaves 1 row.
        ASSERT_TRUE(decode(c.body));
        EXPECT_EQ(center()->topRanks.size(), c.top);
        EXPECT_EQ(center()->playerRange.size(), c.range);
        EXPECT_EQ(center()->matchStatus, c.status);
        EXPECT_EQ(center()->currentTourId, c.tour);
    }

    // A "player_info" of the wrong type is an empty player; a number id and its text agree.
    ASSERT_TRUE(decode(R"({"status":"ok","top_ranks":[{"uid":5,"player_info":"x"},)"
                       R"({"uid":"5","player_info":{"playerId":"5","avatar":"http://a/5.png"}}]})"));
    // Both rows have the id "5" after decoding and both are kept, so duplicates are not merged.
    ASSERT_EQ(center()->topRanks.size(), 2u);
    EXPECT_EQ(center()->topRanks[0].uid, "5");
    EXPECT_FALSE(center()->topRanks[0].playerInfo.isExist);
    EXPECT_EQ(center()->topRanks[1].playerInfo.playerId, "5");
    EXPECT_EQ(center()->topRanks[1].playerInfo.avatar, "http://a/5.png");
}

// The first decode sets values that differ from the defaults (one leader, tour 8, jackpot 5), so a
// refusal that reset or partly wrote the state would show.
TEST_F(QuickMatchRequestsTest, RefusalsAndUnusableAnswersLeaveTheSharedStateAsItWas) {
    ASSERT_TRUE(decode(R"({"status":"ok","top_ranks":[{"uid":"100001","bonus":9}],"match_status":"MATCHING",)"
                       R"("current_tour_id":8,"jackpot":5})"));
    // The time of receipt must stay too: a panel built later takes the time passed since then off
    // its countdown, so a renewed stamp would make old times look fresh.
    const std::int64_t received = center()->receiveTime;
    // The second body carries a valid "FROZEN" and the last an empty list without a status, so the
    // status has to be judged before any other field is stored.
    for (const char* body : {R"({"status":"failed"})", R"({"status":"error","match_status":"FROZEN"})",
                             R"({"status":"maintance"})", "<html>", "[]", R"({"top_ranks":[]})"}) {
        SCOPED_TRACE(body);
        EXPECT_FALSE(decode(body));
        EXPECT_EQ(center()->topRanks.size(), 1u);
        EXPECT_EQ(center()->matchStatus, QuickMatchCenter::kMatching);
        EXPECT_EQ(center()->currentTourId, 8);
        EXPECT_EQ(center()->jackpot, 5);
        EXPECT_EQ(center()->receiveTime, received);
    }

    // A refused connection reaches the caller as a failure.
    dc()->classic_slots_api = "http://127.0.0.1:1";
    // The address above points to a local port where normally nothing listens, and it is set
    // before the request is made, because the request takes its address at creation.
    Caller caller;
    eng::RefPtr<GetMatchAPI> request(GetMatchAPI::createTBXMatch(&caller));
    request->start();
    ASSERT_TRUE(h.settle(10.0));
    EXPECT_EQ(caller.failed, 1);
    EXPECT_EQ(center()->currentTourId, 8);
}

TEST_F(QuickMatchRequestsTest, TheLastWinDecodesItsWinnerWinAndInterval) {
    dc()->classic_slots_api = server.url("/api");
    eng::RefPtr<SunmarshGetNotificationAPI> request(SunmarshGetNotificationAPI::createTBX(nullptr));
    EXPECT_EQ(request->getUrl(), server.url("/api/app/fastLastWin.getLastWin"));
    EXPECT_EQ(request->getTimeoutMs(), 10000);

    // The win is 2 to the power of 40; cut to 32 bits it would read as 0, so the check below also
    // covers the width of the field.
    request->decodeText(R"({"status":"ok","last_win_id":10,"cd_time":30,)"
                        R"("player_info":{"playerId":42,"name":"Ann","avatar":"http://a/42.png","credit":9,"device":2},)"
                        R"("last_win":{"uid":42,"win":1099511627776,"bet":50}})");
    ASSERT_TRUE(request->isDecoded);
    NotificationInfo info = request->getNotification();
    EXPECT_TRUE(info.isExist);
    EXPECT_EQ(info.lastWinId, 10);
    // The interval is read from the request and not from the notification record.
    EXPECT_EQ(request->getCDTime(), 30);
    EXPECT_TRUE(info.playerInfo.isExist);
    EXPECT_EQ(info.playerInfo.playerId, "42");
    EXPECT_EQ(info.playerInfo.name, "Ann");
    EXPECT_EQ(info.playerInfo.avatar, "http://a/42.png") << "no secure address: the plain one";
    EXPECT_EQ(info.playerInfo.credits, 9) << "the singular key";
    EXPECT_EQ(info.playerInfo.device, 2);
    EXPECT_TRUE(info.lastWin.isExist);
    EXPECT_EQ(info.lastWin.uid, "42");
    EXPECT_EQ(info.lastWin.win, 1099511627776LL);
    EXPECT_EQ(info.lastWin.bet, 50);

    struct Case {
        const char* body;
        bool decoded, player, win;
        // -1 means that no usable interval came. The text "30" gives -1 as well: numbers are not
        // read out of text here, although a numeric id is turned into text.
        int cd;
    };
    const std::vector<Case> cases = {
        {R"({"status":"ok","player_info":null,"last_win":[1]})", true, false, false, -1},
        {R"({"status":"ok","player_info":"Ann","last_win":7,"cd_time":"30"})", true, false, false, -1},
        {R"({"status":"error","last_win_id":11})", false, false, false, -1},
        {"[1,2]", false, false, false, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        // The notification lives in the request, so a new one for each case starts from empty
        // records and the default interval.
        eng::RefPtr<SunmarshGetNotificationAPI> one(SunmarshGetNotificationAPI::createTBX(nullptr));
        one->decodeText(c.body);
        EXPECT_EQ(one->isDecoded, c.decoded);
        EXPECT_EQ(one->getNotification().playerInfo.isExist, c.player);
        EXPECT_EQ(one->getNotification().lastWin.isExist, c.win);
        EXPECT_EQ(one->getCDTime(), c.cd);
    }
}

}  // namespace
