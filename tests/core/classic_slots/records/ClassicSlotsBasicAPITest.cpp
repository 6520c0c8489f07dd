// The machine requests: their addresses on the machine server, the spin answer decoded into the
// records and the shared state, and what a bad answer or a failed transfer leaves behind.
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <string>

#include "SlotsTestSupport.h"
#include "classic_slots/records/CollectionBuyTimeAPI.h"
#include "scripting/createCTypeForLua.h"
#include "services/SettingsStore.h"

using namespace lobby_api_test;
using namespace slotstest;
using testnet::Mode;
using testnet::Request;
using testnet::Response;

namespace {

using Grid = std::vector<std::vector<int> >;

using MachineRequestsTest = SlotsFixture;

// Three requests go through the loopback server, and what it received is compared with what was
// logged. The token is "a+b&c", picked by the fixture so that encoding matters: sent raw, the "&"
// would end the value early and the "+" would be read back as a space.
TEST_F(MachineRequestsTest, SendTheRawPlayerValuesEncodedAndLogNoToken) {
    server.on("GET", "/games/africa/app/africa.spin",
              [](const Request&) { return Response::json(fixture("machines/africa/spin_africa_ok.json")); });
    server.on("GET", "/games/africa/app/africa.gethistory", [](const Request&) {
        return Response::json(fixture("machines/africa/history_africa_ok.json"));
    });
    server.on("GET", "/games/africa/app/buyTime",
              [](const Request&) { return Response::json(fixture("classic_slots/buy_time_ok.json")); });
    // The callers are declared before the requests that hold pointers to them. Locals are
    // destroyed in reverse order, so the test lets go of its requests first.
    Caller spinCaller, historyCaller, buyCaller;
    eng::RefPtr<TestSlotsAPI> spin(TestSlotsAPI::createSpinAPI(&spinCaller, africa, 25));
    eng::RefPtr<TestSlotsAPI> history(TestSlotsAPI::createGetHistoryAPI(&historyCaller, africa));
    eng::RefPtr<CollectionBuyTimeAPI> buy(CollectionBuyTimeAPI::create(&buyCaller, africa));
    ASSERT_TRUE(spin && history && buy);
    EXPECT_EQ(spin->getTimeoutMs(), 20000);
    // The checks by index below take the requests in this order: spin, history, buy-time. Sending
    // them in another order would compare each address with the wrong one.
    send(spin.get());
    send(history.get());
    send(buy.get());

    const std::vector<Request> seen = server.requests();
    // This has to stop the test on a wrong count, because the next lines index the list up to 2.
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].method, "GET");
    // The whole target is compared, so the order of the parameters is fixed as well as their
    // values. The spin puts its bet of 25 first; spin and history end with the device, while the
    // buy-time request ends with the game id instead.
    EXPECT_EQ(seen[0].target, "/games/africa/app/africa.spin?bet=25&uid=100001&token=a%2Bb%26c&device=1");
    EXPECT_EQ(seen[1].target, "/games/africa/app/africa.gethistory?uid=100001&token=a%2Bb%26c&device=1");
    EXPECT_EQ(seen[2].target, "/games/africa/app/buyTime?uid=100001&token=a%2Bb%26c&gameid=7");
    // The targets above show the encoded form; here the server's decoded view must give back the
    // raw values, which proves that the encoding was applied exactly once.
    for (const Request& r : seen) {
        EXPECT_EQ(r.queryValue("token"), "a+b&c") << r.target;
        EXPECT_EQ(r.queryValue("uid"), "100001") << r.target;
        EXPECT_FALSE(r.hasHeader("key")) << "machine requests are unsigned";
    }
    EXPECT_TRUE(logHolds("URL -> " +
                         server.url("/games/africa/app/africa.spin?bet=25&uid=100001&token=***&device=1")));
    EXPECT_TRUE(logHolds("URL -> " +
                         server.url("/games/africa/app/africa.gethistory?uid=100001&token=***&device=1")));
    EXPECT_TRUE(logHolds("CollectionBuyTime API -> " +
                         server.url("/games/africa/app/buyTime?uid=100001&token=***&gameid=7")));
    // Both spellings of the token are looked for, since a masked address line would not rule out
    // another line that prints the encoded or the raw value.
    EXPECT_TRUE(logNeverHolds("a%2Bb%26c"));
    EXPECT_TRUE(logNeverHolds("a+b&c"));

    EXPECT_EQ(spinCaller.events, std::vector<std::string>{"finished"});
    EXPECT_TRUE(spinCaller.decoded);
    EXPECT_TRUE(historyCaller.decoded);
    // The history request is the same class as the spin request, and its answer fills both lists:
    // two history records and one spin record.
    EXPECT_EQ(history->m_historyDatas.size(), 2u);
    EXPECT_EQ(history->m_spinDatas.size(), 1u);
    EXPECT_TRUE(buyCaller.decoded);
}

// The answer is handed straight to decodeText, with no transfer, so this test is about reading
// alone. The gem balance is set to 7 first because the spin answer must leave it as it is, while
// the coins are replaced.
TEST_F(MachineRequestsTest, DecodesTheSpinAnswerIntoRecordsAndSharedState) {
    dc()->setGem(7);
    TestSlotsAPI* spin = offline();
    spin->decodeText(fixture("machines/africa/spin_africa_ok.json"));
    ASSERT_TRUE(spin->isDecoded);
    EXPECT_EQ(spin->valueDecodes, 1);

    ASSERT_EQ(spin->m_spinDatas.size(), 2u);
    const SpinData& first = spin->m_spinDatas[0];
    EXPECT_EQ(first.win, 750);
    // The board is a list of five lists with three symbols each, and the other grids of a record
    // are indexed the same way: index 4 below is the last of the five lists.
    EXPECT_EQ(first.matrix, (Grid{{1, 2, 3}, {4, 5, 6}, {7, 8, 9}, {1, 1, 1}, {2, 3, 4}}));
    EXPECT_EQ(first.collectionMatrix[0], (std::vector<int>{0, 0, 1}));
    EXPECT_EQ(first.collectionCount, 1);
    ASSERT_EQ(first.combinations.size(), 2u);
    EXPECT_EQ(first.combinations[0].lineNumber, 1);
    // A combination's winLine and lineChoose have five entries, as many as the board has lists.
    EXPECT_EQ(first.combinations[0].winLine, (std::vector<int>{0, 1, 2, 1, 0}));
    EXPECT_EQ(first.combinations[1].lineChoose, (std::vector<int>{1, 1, 0, 0, 0}));
    const SpinData& last = spin->m_spinDatas[1];
    EXPECT_EQ(last.totalWin, 750);
    EXPECT_TRUE(last.isWinScatter);
    EXPECT_EQ(last.freeCount, 3);
    EXPECT_EQ(last.specialMatrix[4], (std::vector<int>{0, 0, 2}));
    EXPECT_EQ(last.scatterChoose[4], (std::vector<int>{0, 0, 1}));
    EXPECT_EQ(last.choose[0], (std::vector<int>{1, 0, 0}));
    EXPECT_TRUE(spin->m_historyDatas.empty());

    EXPECT_EQ(dc()->getCoin(), 99000);
    EXPECT_EQ(dc()->getGem(), 7);
    EXPECT_TRUE(dc()->level_up);
    EXPECT_EQ(dc()->leveled_up_bonus, 2500);
    EXPECT_EQ(dc()->level, 12);
    EXPECT_EQ(dc()->experience, 48000);
    EXPECT_EQ(dc()->level_max_xp, 60000);
    EXPECT_EQ(dc()->denominations, (std::vector<int>{100, 500, 1000}));
    // The bet is stored as its place in the list of denominations, not as its amount. With {100,
    // 500, 1000}, index 1 stands for a bet of 500. The request and the shared state must hold the
    // same index.
    EXPECT_EQ(spin->m_betIndex, 1);
    EXPECT_EQ(dc()->defaultBetIndex, 1);
    EXPECT_FALSE(spin->m_isWinFree);
    EXPECT_FALSE(spin->m_isWinMoreFree);
    EXPECT_EQ(spin->m_winTypes, (std::vector<int>{10, 40}));
    EXPECT_EQ(spin->m_bigWinTypes, (std::vector<int>{200}));
    EXPECT_EQ(spin->m_totalWinTypes, (std::vector<int>{30, 60}));

    ASSERT_TRUE(spin->m_haveCollectionInfo);
    const CollectionInfo& c = spin->m_collectionInfo;
    EXPECT_EQ(c.count, 12);
    EXPECT_EQ(c.max, 30);
    EXPECT_EQ(c.beginTime, 400);
    // The times of this answer agree with each other: it begins at 400 and lasts 4200 in total,
    // which gives the end at 4600. The current time of 1000 lies between the two.
    EXPECT_EQ(c.endTime, 4600);
    EXPECT_EQ(c.currentTime, 1000);
    EXPECT_EQ(c.ticket, 3);
    EXPECT_TRUE(c.isBegin);
    EXPECT_FALSE(c.isFinished);
    EXPECT_TRUE(c.canUseGem);
    EXPECT_EQ(c.price, 20);
    EXPECT_EQ(c.extraTime, 600);
    EXPECT_EQ(c.totalTime, 4200);
    // The collection's time is also copied to the shared state. The shared ticket count of 5 comes
    // from "total_ticket" and is a different number from the collection's own count of 3 above.
    EXPECT_EQ(dc()->currentServerTime, 1000);
    EXPECT_EQ(dc()->tickets, 5);
    // The stored values are read from the flushed settings, so a value that was set but not
    // flushed would fail here. The default of -1 tells a missing key from a stored 0. The 7 in the
    // key is the game id.
    auto flushed = h.flushedSettings();
    EXPECT_EQ(flushed->getIntegerForKey("game_7_end_time", -1), 4600);
    EXPECT_EQ(flushed->getIntegerForKey("game_7_max", -1), 30);

    // The scripts' reader gives the same records.
    Json::Value root;
    // The script side takes its records as text with the list under "root", so the same "data"
    // list is wrapped and written out again before it is read.
    root["root"] = parse(fixture("machines/africa/spin_africa_ok.json"))["result"]["data"];
    const std::vector<SpinData> scripted = createCTypeForLua::makeVector2(compact(root));
    ASSERT_EQ(scripted.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        const SpinData& a = scripted[i];
        const SpinData& b = spin->m_spinDatas[i];
        EXPECT_EQ(a.win, b.win);
        EXPECT_EQ(a.totalWin, b.totalWin);
        EXPECT_EQ(a.matrix, b.matrix);
        EXPECT_EQ(a.wildMatrix, b.wildMatrix);
        EXPECT_EQ(a.choose, b.choose);
        EXPECT_EQ(a.specialMatrix, b.specialMatrix);
        EXPECT_EQ(a.scatterMatrix, b.scatterMatrix);
        EXPECT_EQ(a.scatterChoose, b.scatterChoose);
        EXPECT_EQ(a.collectionMatrix, b.collectionMatrix);
        EXPECT_EQ(a.isWinScatter, b.isWinScatter);
        EXPECT_EQ(a.freeCount, b.freeCount);
        EXPECT_EQ(a.winFreeCount, b.winFreeCount);
        EXPECT_EQ(a.collectionCount, b.collectionCount);
        // The sizes must match before the inner loop runs, because it walks a's combinations and
        // uses the same index in b.
        ASSERT_EQ(a.combinations.size(), b.combinations.size());
        for (size_t j = 0; j < a.combinations.size(); ++j) {
            EXPECT_EQ(a.combinations[j].win, b.combinations[j].win);
            EXPECT_EQ(a.combinations[j].element, b.combinations[j].element);
            EXPECT_EQ(a.combinations[j].lineNumber, b.combinations[j].lineNumber);
            EXPECT_EQ(a.combinations[j].winLine, b.combinations[j].winLine);
            EXPECT_EQ(a.combinations[j].lineChoose, b.combinations[j].lineChoose);
        }
    }
}

// One change to the answer and what it shows, starting from a player whose state is known.
struct AnswerCase {
    const char* name;
    // The change edits the parsed answer before it is turned back into text. The check then gets
    // the request that decoded it and the shared state it wrote to. Both are std::function so that
    // a row may capture the fixture or a local value.
    std::function<void(Json::Value&)> change;
    std::function<void(TestSlotsAPI&, DataCenter&)> check;
};

// Each row starts from the same good answer, changes one aspect of it and checks what that aspect
// alone decides. The starting values set in the loop at the end differ from those of the good
// answer, so a check can tell a value that was kept from one that was written.
TEST_F(MachineRequestsTest, AnswerMutationsTable) {
    // 2^40 is 1099511627776. A double holds it exactly, so the casts to a 64-bit integer below
    // lose nothing, and it is far too large for 32 bits.
    const double twoTo40 = std::ldexp(1.0, 40);
    const AnswerCase cases[] = {
        {"bet not in the list", [](Json::Value& v) { v["result"]["bet"] = 300; },
         [](TestSlotsAPI& r, DataCenter& d) {
             // 300 is not among {100, 500, 1000}, so the index falls back to 0. The shared index
             // was 2 before the answer, which shows that the fallback is really written.
             EXPECT_EQ(r.m_betIndex, 0);
             EXPECT_EQ(d.defaultBetIndex, 0);
         }},
        {"no bet", [](Json::Value& v) { v["result"].removeMember("bet"); },
         [](TestSlotsAPI& r, DataCenter& d) {
             EXPECT_EQ(r.m_betIndex, 0);
             EXPECT_EQ(d.defaultBetIndex, 0);
         }},
        {"bet found in the new list",
         [](Json::Value& v) {
             // The bet is looked up in the list that came with the same answer: 25 is at index 2
             // of {5, 10, 25}. Looked up in the unchanged list, it would not be found and the
             // index would be 0.
             v["result"]["bet_range"] = parse("[5, 10, 25]");
             v["result"]["bet"] = 25;
         },
         [](TestSlotsAPI& r, DataCenter& d) {
             EXPECT_EQ(d.denominations, (std::vector<int>{5, 10, 25}));
             EXPECT_EQ(r.m_betIndex, 2);
         }},
        {"3-4-4-4-4-3 board",
         [](Json::Value& v) {
             v["result"]["data"][0]["matrix"] =
                 parse("[[1,2,3],[1,2,3,4],[1,2,3,4],[1,2,3,4],[1,2,3,4],[5,6,7]]");
         },
         [](TestSlotsAPI& r, DataCenter&) {
             const Grid& m = r.m_spinDatas[0].matrix;
             // A failed ASSERT inside a lambda leaves just that lambda, so the loop goes on with
             // the next row. It guards the indexing of m here.
             ASSERT_EQ(m.size(), 6u);
             // Lists of unequal length must come through as they are, without being padded or cut
             // to a common height.
             const size_t heights[] = {3, 4, 4, 4, 4, 3};
             for (size_t i = 0; i < 6; ++i) EXPECT_EQ(m[i].size(), heights[i]) << i;
             EXPECT_EQ(m[5], (std::vector<int>{5, 6, 7}));
         }},
        {"finished collection", [](Json::Value& v) { v["result"]["collection"]["is_finish"] = true; },
         [this](TestSlotsAPI& r, DataCenter&) {
             EXPECT_TRUE(r.m_haveCollectionInfo);
             EXPECT_TRUE(r.m_collectionInfo.isFinished);
             // A finished collection stores an end time of 0 in place of the 99 put there before
             // the case, even though the answer still carries its end time.
             EXPECT_EQ(h.flushedSettings()->getIntegerForKey("game_7_end_time", -1), 0);
         }},
        {"no collection", [](Json::Value& v) { v["result"].removeMember("collection"); },
         [this](TestSlotsAPI& r, DataCenter& d) {
             EXPECT_FALSE(r.m_haveCollectionInfo);
             // A missing collection clears the stored end time just as a finished one does, but
             // the tickets and the server time have no new value and stay at 77 and 55.
             EXPECT_EQ(h.flushedSettings()->getIntegerForKey("game_7_end_time", -1), 0);
             EXPECT_EQ(d.tickets, 77);
             EXPECT_EQ(d.currentServerTime, 55);
         }},
        {"level-up unlocks",
         [](Json::Value& v) {
             v["result"]["level_up_unlock"] = parse(R"({"unlock_bet":500,"unlock_game":{"name":"egypt"}})");
         },
         [](TestSlotsAPI&, DataCenter& d) {
             EXPECT_TRUE(d.isUnlockBet);
             EXPECT_EQ(d.unlockBet, 500);
             EXPECT_TRUE(d.isUnlockGame);
             EXPECT_EQ(d.unlockGame, "egypt");
         }},
        {"no level-up unlocks", [](Json::Value&) {},
         [](TestSlotsAPI&, DataCenter& d) {
             // Both flags were set to true before the case, so false here means that an answer
             // without unlocks clears them instead of leaving an old unlock showing.
             EXPECT_FALSE(d.isUnlockBet);
             EXPECT_FALSE(d.isUnlockGame);
         }},
        {"no level, exp or goal",
         [](Json::Value& v) {
             for (const char* k : {"level", "exp", "level_up_xp"}) v["result"]["account"].removeMember(k);
         },
         [](TestSlotsAPI&, DataCenter& d) {
             // Members missing from the account keep their old values instead of turning into 0,
             // and their absence does not stop the credits beside them from being taken.
             EXPECT_EQ(d.level, 3);
             EXPECT_EQ(d.experience, 900);
             EXPECT_EQ(d.level_max_xp, 1000);
             EXPECT_EQ(d.getCoin(), 99000);
         }},
        {"no credits",
         [](Json::Value& v) {
             v["result"]["account"].removeMember("credits");
             v["result"]["account"].removeMember("is_level_up");
             v["result"]["account"].removeMember("level_up_bonus");
         },
         [](TestSlotsAPI&, DataCenter& d) {
             EXPECT_EQ(d.getCoin(), 1234);
             // The level-up flag and bonus are written whatever the answer carries.
             EXPECT_FALSE(d.level_up);
             EXPECT_EQ(d.leveled_up_bonus, 0);
         }},
        {"credits as a text", [](Json::Value& v) { v["result"]["account"]["credits"] = "99000"; },
         [](TestSlotsAPI&, DataCenter& d) { EXPECT_EQ(d.getCoin(), 1234); }},
        {"credits 2^40", [&](Json::Value& v) { v["result"]["account"]["credits"] = Json::Int64(twoTo40); },
         [&](TestSlotsAPI&, DataCenter& d) { EXPECT_EQ(d.getCoin(), static_cast<std::int64_t>(twoTo40)); }},
        {"credits past 64 bits", [](Json::Value& v) { v["result"]["account"]["credits"] = 1e19; },
         [](TestSlotsAPI&, DataCenter& d) { EXPECT_EQ(d.getCoin(), 1234); }},
        {"tickets that are not a whole number",
         [](Json::Value& v) {
             // Two wrong types at once: the tickets are a text and the credits are a list. Neither
             // is converted, so both old values stay, and the collection around the bad ticket
             // count is still accepted.
             v["result"]["collection"]["total_ticket"] = "5";
             v["result"]["account"]["credits"] = parse("[99000]");
         },
         [](TestSlotsAPI& r, DataCenter& d) {
             EXPECT_EQ(d.tickets, 77);
             EXPECT_EQ(d.getCoin(), 1234);
             EXPECT_TRUE(r.m_haveCollectionInfo);
         }},
        {"tickets as a fraction", [](Json::Value& v) { v["result"]["collection"]["total_ticket"] = 5.5; },
         [](TestSlotsAPI&, DataCenter& d) { EXPECT_EQ(d.tickets, 77); }},
        {"tickets past 32 bits",
         [&](Json::Value& v) { v["result"]["collection"]["total_ticket"] = Json::Int64(twoTo40); },
         [&](TestSlotsAPI&, DataCenter& d) { EXPECT_EQ(d.tickets, static_cast<std::int64_t>(twoTo40)); }},
        {"loose numbers and flags",
         [](Json::Value& v) {
             Json::Value& data = v["result"]["data"];
             // Counts and flags are read more loosely than balances: 2.9 is cut to 2, and a win of
             // true counts as 1. The text "12" is not parsed as a number, so that win is 0.
             data[0]["free_count"] = 2.9;
             data[0]["win"] = true;
             data[1]["win"] = "12";
             // 2147483648 is one more than a signed 32-bit integer can hold, so a narrower field
             // anywhere on the way would show up as a negative or a clipped win.
             data[0]["total_win"] = Json::Int64(2147483648LL);
             data[1]["total_win"] = -4294967296.5;
             // Both the number 1 and a non-empty text count as true for a flag. For the two
             // free-spin flags below, an empty list and a null count as false.
             data[0]["is_win_scatter"] = 1;
             data[1]["is_win_scatter"] = "x";
             v["result"]["win_free"] = parse("[]");
             v["result"]["win_more_free"] = Json::Value();
         },
         [](TestSlotsAPI& r, DataCenter&) {
             EXPECT_EQ(r.m_spinDatas[0].freeCount, 2);
             EXPECT_EQ(r.m_spinDatas[0].win, 1);
             EXPECT_EQ(r.m_spinDatas[1].win, 0);
             EXPECT_EQ(r.m_spinDatas[0].totalWin, 2147483648LL) << "a win is 64 bits";
             EXPECT_EQ(r.m_spinDatas[1].totalWin, 0) << "a negative fraction is no win";
             EXPECT_TRUE(r.m_spinDatas[0].isWinScatter);
             EXPECT_TRUE(r.m_spinDatas[1].isWinScatter);
             EXPECT_FALSE(r.m_isWinFree);
             EXPECT_FALSE(r.m_isWinMoreFree);
         }},
        {"wrong types read as empty",
         [](Json::Value& v) {
             v["result"]["data"][0]["matrix"] = "x";
             v["result"]["data"][0]["combinations"] = 5;
             v["result"]["data"][1]["matrix"] = parse("[[1],{\"a\":1},[2]]");
             // With a list in place of the account there are no credits to read, so the balance
             // stays at 1234.
             v["result"]["account"] = parse("[1,2]");
             v["result"]["win_type"] = 7;
         },
         [](TestSlotsAPI& r, DataCenter& d) {
             EXPECT_TRUE(r.m_spinDatas[0].matrix.empty());
             EXPECT_TRUE(r.m_spinDatas[0].combinations.empty());
             // The middle entry is an object where a list is expected. It becomes an empty list
             // instead of being dropped, so [2] keeps its place at index 2.
             EXPECT_EQ(r.m_spinDatas[1].matrix, (Grid{{1}, {}, {2}}));
             EXPECT_EQ(d.getCoin(), 1234);
             EXPECT_TRUE(r.m_winTypes.empty());
             EXPECT_TRUE(r.m_bigWinTypes.empty());
         }},
        {"a history array",
         [](Json::Value& v) {
             // The list is borrowed from the history answer, to show that a spin answer which
             // carries one fills the history records too.
             v["result"]["history"] =
                 parse(fixture("machines/africa/history_africa_ok.json"))["result"]["history"];
         },
         [](TestSlotsAPI& r, DataCenter&) {
             ASSERT_EQ(r.m_historyDatas.size(), 2u);
             EXPECT_EQ(r.m_historyDatas[0].win, 100);
             EXPECT_EQ(r.m_historyDatas[1].freeCount, 2);
         }},
    };
    for (const AnswerCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The shared state outlives a single request, so it is put back before each row; otherwise
        // the values written by one row would be the starting point of the next.
        dc()->resetForTest();
        dc()->setCoin(1234);
        dc()->level = 3;
        dc()->experience = 900;
        dc()->level_max_xp = 1000;
        dc()->tickets = 77;
        dc()->currentServerTime = 55;
        // The unlock flags and the bet index start at values that an answer without them must
        // overwrite, while the level, tickets and time above start at values that must survive
        // when the answer lacks them.
        dc()->isUnlockBet = true;
        dc()->isUnlockGame = true;
        dc()->defaultBetIndex = 2;
        // The old end time is flushed too, because the checks read the flushed settings: without
        // this, a row that expects 0 would not show that a stored value was replaced.
        h.settings().setIntegerForKey("game_7_end_time", 99);
        h.settings().flush();
        TestSlotsAPI* spin = offline();
        spin->decodeText(mutated("machines/africa/spin_africa_ok.json", c.change));
        // This stops the whole test, not just the row, since it stands in the test body. The
        // checks index the records and need a decoded answer.
        ASSERT_TRUE(spin->isDecoded);
        c.check(*spin, *dc());
    }
}

// A record's wins are whole coins, exact past 32 bits and up to 2^53, the most a script reads back
// exactly; any other value is no win: it reads as 0 with a log line, and the answer is still taken.
TEST_F(MachineRequestsTest, WinsAreWholeNumbersUpTo2Pow53AndAnythingElseIsNoWin) {
    // 2^53 is 9007199254740992. A double holds each whole number up to there, but not 2^53 + 1,
    // which is why the table has a row on either side of this limit.
    const std::int64_t twoTo53 = std::int64_t{1} << 53;
    struct Case {
        const char* name;
        Json::Value value;
        // The optional keeps apart two cases that read alike: a real win of 0, which must not be
        // logged, and a refused value, which also reads as 0 but must be logged.
        std::optional<std::int64_t> read;  // none: no win
    };
    // The rows sit close to the limits: just past 32 bits on both sides of zero, at 2^53 and one
    // above it, and at the top of the signed and the unsigned 64-bit range. A real such as
    // 2147483649.0 is accepted because it has no fraction, and a flag counts as 1.
    const Case cases[] = {
        {"2^31 + 1", Json::Int64(2147483649LL), 2147483649LL},
        {"2^53", Json::Int64(twoTo53), twoTo53},
        {"a real with no fraction", 2147483649.0, 2147483649LL},
        {"0", 0, 0},
        {"a flag", true, 1},
        {"-1", -1, std::nullopt},
        {"-2^31 - 1", Json::Int64(-2147483649LL), std::nullopt},
        {"2^53 + 1", Json::Int64(twoTo53 + 1), std::nullopt},
        {"2^63 - 1", Json::Int64(std::numeric_limits<std::int64_t>::max()), std::nullopt},
        {"2^64 - 1", Json::UInt64(std::numeric_limits<std::uint64_t>::max()), std::nullopt},
        {"past 64 bits", 1e19, std::nullopt},
        {"a fraction", 2147483649.5, std::nullopt},
        {"a text", "2147483649", std::nullopt},
        {"a list", parse("[2147483649]"), std::nullopt},
        {"an object", parse(R"({"coins":1})"), std::nullopt},
    };
    for (const Case& c : cases) {
        for (const char* member : {"win", "total_win"}) {
            const std::string key = member;
            SCOPED_TRACE(std::string(c.name) + " as " + key);
            // Without this, a log line left by an earlier refused value would be found again and a
            // good value would seem to have been refused.
            h.log().clear();
            // Just one member of the second record is changed. Its other win and the first record
            // keep the fixture's values, which the checks below use to show that one bad win does
            // not spoil its neighbours.
            const std::string text = mutated("machines/africa/spin_africa_ok.json",
                                             [&](Json::Value& v) { v["result"]["data"][1][key] = c.value; });
            TestSlotsAPI* spin = offline();
            spin->decodeText(text);
            ASSERT_TRUE(spin->isDecoded);
            ASSERT_EQ(spin->m_spinDatas.size(), 2u);
            const SpinData& last = spin->m_spinDatas[1];
            EXPECT_EQ(key == "win" ? last.win : last.totalWin, c.read.value_or(0));
            // The comparison works in both directions: the line must be there for a refused value
            // and must be missing for an accepted one. It also has to name the member that was
            // changed.
            EXPECT_EQ(logHolds("spin record: \"" + key +
                               "\" is not a whole number from 0 to 2^53; the win reads as 0"),
                      !c.read.has_value());
            // The rest of the answer is read as ever.
            EXPECT_EQ(key == "win" ? last.totalWin : last.win, key == "win" ? 750 : 0);
            EXPECT_EQ(last.freeCount, 3);
            EXPECT_EQ(spin->m_spinDatas[0].win, 750);
            EXPECT_EQ(dc()->getCoin(), 99000);

            // The scripts' reader reads the record alike.
            Json::Value root;
            // The same changed text is used here, so both readers face the same odd value. Refused
            // wins must come out as 0 in both of them.
            root["root"] = parse(text)["result"]["data"];
            const std::vector<SpinData> scripted = createCTypeForLua::makeVector2(compact(root));
            ASSERT_EQ(scripted.size(), 2u);
            EXPECT_EQ(scripted[1].win, last.win);
            EXPECT_EQ(scripted[1].totalWin, last.totalWin);
        }
    }
}

TEST_F(MachineRequestsTest, BadAnswersLeaveTheStateAlone) {
    // Known values are set first, so that the checks further down can tell whether a bad answer
    // wrote over them.
    dc()->setCoin(1234);
    dc()->denominations = {1, 2};
    dc()->defaultBetIndex = 1;

    TestSlotsAPI* maintenance = offline();
    maintenance->decodeText(mutated("machines/africa/spin_africa_ok.json", [](Json::Value& v) {
        v["status"] = "maintance";
        v["maintance_time"] = 3600;
    }));
    // A maintenance answer counts as decoded although it is not ok: the flag and the waiting time
    // are taken from it, and the records and the collection are left unread.
    EXPECT_TRUE(maintenance->isDecoded);
    EXPECT_FALSE(maintenance->answeredOk());
    EXPECT_TRUE(dc()->isMaintance);
    EXPECT_EQ(dc()->maintanceTime, 3600);
    EXPECT_TRUE(maintenance->m_spinDatas.empty());
    EXPECT_FALSE(maintenance->m_haveCollectionInfo);

    // The flag was raised by the answer above. It is lowered by hand so that the next check shows
    // that a plain error does not raise it.
    dc()->isMaintance = false;
    TestSlotsAPI* error = offline();
    error->decodeText(
        mutated("machines/africa/spin_africa_ok.json", [](Json::Value& v) { v["status"] = "error"; }));
    EXPECT_FALSE(error->isDecoded);
    EXPECT_FALSE(dc()->isMaintance);
    EXPECT_TRUE(error->m_spinDatas.empty());

    // The first and the last text are not JSON at all; the three between are valid JSON but not
    // objects. In each case the decoding stops before the step that valueDecodes counts.
    for (const char* text : {"<html>", "[]", "42", "\"ok\"", ""}) {
        TestSlotsAPI* bad = offline();
        bad->decodeText(text);
        EXPECT_FALSE(bad->isDecoded) << text;
        EXPECT_EQ(bad->valueDecodes, 0) << text;
    }
    // Nothing above touched the player or the stored settings.
    EXPECT_EQ(dc()->getCoin(), 1234);
    EXPECT_EQ(dc()->denominations, (std::vector<int>{1, 2}));
    EXPECT_EQ(dc()->defaultBetIndex, 1);
    EXPECT_EQ(dc()->currentServerTime, 0);
    // One check looks at the live settings and the other at the flushed ones, so neither a pending
    // nor a written value would go unnoticed.
    EXPECT_FALSE(h.settings().hasKey("game_7_end_time"));
    EXPECT_FALSE(h.flushedSettings()->hasKey("game_7_max"));

    // An ok status is enough to count as decoded, even when the result is a number or its data is
    // an object instead of a list. These texts come after the checks above because an ok answer
    // without a collection may write to the stored end time.
    for (const char* text : {R"({"status":"ok","result":5})", R"({"status":"ok","result":{"data":{}}})"}) {
        TestSlotsAPI* empty = offline();
        empty->decodeText(text);
        EXPECT_TRUE(empty->isDecoded) << text;
        EXPECT_TRUE(empty->m_spinDatas.empty()) << text;
        EXPECT_TRUE(empty->m_historyDatas.empty()) << text;
        EXPECT_FALSE(empty->m_haveCollectionInfo) << text;
    }

    // A machine that refuses records which do not fit its board: the undecoded road.
    TestSlotsAPI::s_reels = 6;
    // The fixture's boards have five lists each, so a machine of six reels cannot take them.
    TestSlotsAPI* refused = offline();
    refused->decodeText(fixture("machines/africa/spin_africa_ok.json"));
    EXPECT_FALSE(refused->isDecoded);
    // The reel count is static and outlasts the request that used it, so it has to be put back.
    // The same answer then decodes, which shows that the board size alone caused the refusal.
    TestSlotsAPI::s_reels = 5;
    TestSlotsAPI* fits = offline();
    fits->decodeText(fixture("machines/africa/spin_africa_ok.json"));
    EXPECT_TRUE(fits->isDecoded);
}

TEST_F(MachineRequestsTest, FailedAndCancelledTransfers) {
    std::string closedUrl;
    {
        // The server lives just long enough to give an address. Once the block ends nothing
        // listens there, so the connection is refused without relying on a fixed port number.
        testnet::LoopbackServer gone;
        closedUrl = gone.url("/games/africa");
    }
    // The game is copied so that the bad address stays in this test; the shared description is
    // used again below.
    GameInfo nowhere = africa;
    nowhere.gameUrl = closedUrl;
    Caller refusedCaller;
    eng::RefPtr<TestSlotsAPI> refused(TestSlotsAPI::createSpinAPI(&refusedCaller, nowhere, 25));
    send(refused.get());
    // A failed transfer is reported once, as a failure, with no finished event beside it and no
    // attempt to decode.
    EXPECT_EQ(refusedCaller.events, std::vector<std::string>{"failed"});
    EXPECT_EQ(refused->valueDecodes, 0);

    Mode stall;
    // The server holds its answer back until release is called, which keeps the transfer open for
    // as long as the test needs to cancel it.
    stall.hold = true;
    server.setMode(stall);
    server.on("GET", "/games/africa/app/africa.spin",
              [](const Request&) { return Response::json(fixture("machines/africa/spin_africa_ok.json")); });
    Caller cancelledCaller;
    eng::RefPtr<TestSlotsAPI> cancelled(TestSlotsAPI::createSpinAPI(&cancelledCaller, africa, 25));
    cancelled->start();
    // The cancel must hit a request that is already under way. Without this wait it could come
    // before anything was sent, and the test would pass without trying the harder case.
    ASSERT_TRUE(server.waitForRequests(1, std::chrono::seconds(5)));
    cancelled->cancel();
    // The answer is let go after the cancel, and then the transfers settle and two more frames
    // run. That gives a late callback its chance to arrive before the checks say that there was
    // none.
    server.release();
    ASSERT_TRUE(h.settle(10.0));
    h.frames(2);
    // A cancelled request tells its caller nothing at all, neither finished nor failed, and its
    // answer does not reach the coins.
    EXPECT_TRUE(cancelledCaller.events.empty());
    EXPECT_EQ(cancelled->valueDecodes, 0);
    EXPECT_EQ(dc()->getCoin(), 0);
}

}  // namespace
