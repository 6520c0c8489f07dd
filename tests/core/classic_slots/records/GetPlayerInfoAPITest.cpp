// The player-information request: its signed address (values encoded, signed raw), its log line,
// and what each kind of answer leaves in the shared state.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "MachineFixture.h"
#include "classic_slots/records/GetPlayerInfoAPI.h"
#include "util/ServerAddress.h"

using testing_support::MachineFixture;
using testing_support::MachineServer;
using testing_support::signedKey;

namespace {

// The delegate notes how each transfer ended, in order. The cast is valid as long as it is given
// to requests that derive from BaseNetworkRequest, as the one created in this fixture does. A
// finished transfer may still be undecoded, so the two are noted apart.
struct Caller : ZQHTTPRequestDelegate {
    void requestFinished(ZQHTTPRequest* request) override {
        events.push_back(static_cast<BaseNetworkRequest*>(request)->isDecoded ? "decoded" : "not decoded");
    }
    void requestFailed(ZQHTTPRequest*) override { events.push_back("failed"); }
    std::vector<std::string> events;
};

class GetPlayerInfoAPITest : public MachineFixture {
protected:
    // Runs one whole request over the loopback server. The player id goes into the shared state
    // before the request is created, because the address is built from it. A failed ASSERT here
    // returns from this helper but not from the test that called it.
    void send(const std::string& playerId) {
        dc()->playerId = playerId;
        eng::RefPtr<GetPlayerInfoAPI> request(GetPlayerInfoAPI::create(&caller, africa));
        ASSERT_TRUE(request);
        EXPECT_EQ(request->getTimeoutMs(), 10000);
        request->start();
        ASSERT_TRUE(h.settle(10.0)) << "the request did not end in time";
    }

    Caller caller;
};

TEST_F(GetPlayerInfoAPITest, SignsTheRawValuesSendsThemEncodedAndLogsNoKey) {
    struct Case {
        const char* playerId;
        const char* sentId;
    };
    // The second id contains the two characters that would break a query: "+" is sent as %2B and
    // "&" as %26. The first id needs no encoding and must be sent unchanged.
    for (const Case& c : {Case{"100001", "100001"}, Case{"p+1&x", "p%2B1%26x"}}) {
        // Requests and log lines of the previous id are dropped, so the count of one and the
        // search for the key concern this id alone.
        server.loopback().clearRequests();
        h.log().clear();
        send(c.playerId);
        const std::vector<testnet::Request> seen = server.requestsTo(MachineServer::kPlayerInfo);
        ASSERT_EQ(seen.size(), 1u) << c.playerId;
        // The key is computed over the raw values joined with commas, for example
        // ",playerId=p+1&x,gameId=7", and not over the encoded text that travels in the address.
        // Signing the encoded form would give another key for the second id.
        const std::string key = signedKey(std::string(",playerId=") + c.playerId + ",gameId=7");
        EXPECT_EQ(seen[0].method, "GET");
        EXPECT_EQ(seen[0].target,
                  std::string("/player/playerinfo?playerId=") + c.sentId + "&gameId=7&key=" + key);
        EXPECT_EQ(server.refusedSignatures(), 0) << "the server checks the key over the decoded values";
        // The caller keeps its events across both ids, so the last one belongs to the request just
        // sent.
        EXPECT_EQ(caller.events.back(), "decoded");
        EXPECT_TRUE(h.log().contains(
            server.url(std::string("/player/playerinfo?playerId=") + c.sentId + "&gameId=7&key=***")))
            << c.playerId;
        // The masked line above could stand beside another line that shows the key, so the whole
        // log is searched for it.
        EXPECT_FALSE(h.log().contains(key));
    }
}

// The player's state before an answer, with a side game whose every field shows whether it was
// cleared, kept or written.
void startingState(DataCenter* dc) {
    dc->setGem(77);
    dc->lifetime_spins = 11;
    dc->level_up = true;
    dc->default_denomination = 99;
    FreeSpinGame& side = dc->freeSpinGame;
    // None of these values is empty or zero, so a field that was cleared cannot be mistaken for
    // one that was left alone.
    side.count = 9;
    side.max = 9;
    side.stages = {1, 2};
    side.current_stage = 1;
    side.bonus = 3;
    side.bonus_s = "3";
    side.credits_to_award = 4;
    side.credits_to_award_s = "4";
    side.leftTime = 6;
}

// Works on the values from startingState: the kept 4 and 6 come from there. The texts are cleared
// although the number of credits to award stays, so the two forms of that value can differ after
// such an answer.
void expectSideGameCleared(const FreeSpinGame& side) {
    EXPECT_EQ(side.count, 0);
    EXPECT_EQ(side.max, 0);
    EXPECT_TRUE(side.stages.empty());
    EXPECT_EQ(side.current_stage, 0);
    EXPECT_EQ(side.bonus, 0);
    EXPECT_EQ(side.bonus_s, "");
    EXPECT_EQ(side.credits_to_award_s, "");
    EXPECT_EQ(side.credits_to_award, 4) << "kept until an answer carries it";
    EXPECT_EQ(side.leftTime, 6) << "kept until an answer carries it";
}

// The answers are decoded without a transfer. The side game is cleared first and then filled from
// a matching entry of "games", while the other fields depend on the status and on the types found
// in the answer.
TEST_F(GetPlayerInfoAPITest, WritesEachAnswerIntoTheSharedState) {
    struct Case {
        const char* name;
        const char* answer;
        std::function<void(DataCenter*)> check;
    };
    const Case cases[] = {
        {"a whole answer; a later side game of a matching type wins",
         R"({"status":"ok","credits":100000,"gems":50,"level":3,"experience":1300,"level_max_xp":5000,
             "total_lifetime_spins":41,"leveled_up":true,"default_denomination":50,"denominations":[25,50,100],
             "games":[{"type":"star_collect","count":1,"stage":0,"max":[3]},
                      {"type":"FREE_SPIN","count":2,"stage":1,"max":[5,10,20],"credits_to_award":300,
                       "credits_to_award_s":"300","bonus":5,"bonus_s":"5","left_time":60}]})",
         [](DataCenter* dc) {
             EXPECT_EQ(dc->getCoin(), 100000);
             EXPECT_EQ(dc->getGem(), 50);
             EXPECT_EQ(dc->level, 3);
             EXPECT_EQ(dc->experience, 1300);
             EXPECT_EQ(dc->level_max_xp, 5000);
             EXPECT_EQ(dc->lifetime_spins, 41);
             EXPECT_TRUE(dc->level_up);
             EXPECT_EQ(dc->default_denomination, 50);
             EXPECT_EQ(dc->denominations, (std::vector<int>{25, 50, 100}));
             const FreeSpinGame& side = dc->freeSpinGame;
             // Two entries match, and the later one replaces the earlier, whose count was 1 and
             // target 3. The type is compared without regard to case: "FREE_SPIN" here is taken
             // just like "free_spin" further down.
             EXPECT_EQ(side.count, 2);
             EXPECT_EQ(side.current_stage, 1);
             EXPECT_EQ(side.stages, (std::vector<int>{5, 10, 20}));
             // The target is picked from the list by the stage: stage 1 of {5, 10, 20} gives 10.
             EXPECT_EQ(side.max, 10);
             EXPECT_EQ(side.credits_to_award, 300);
             EXPECT_EQ(side.credits_to_award_s, "300");
             EXPECT_EQ(side.bonus, 5);
             EXPECT_EQ(side.bonus_s, "5");
             EXPECT_EQ(side.leftTime, 60);
         }},
        {"only credits and level: the rest written empty, gems kept",
         R"({"status":"ok","credits":5000,"level":3})",
         [](DataCenter* dc) {
             EXPECT_EQ(dc->getCoin(), 5000);
             EXPECT_EQ(dc->level, 3);
             // The gems are the exception among the missing members: a balance is replaced by a
             // good number or kept, whereas the missing experience, spins, flag and bets are
             // written as zero, false or empty.
             EXPECT_EQ(dc->getGem(), 77);
             EXPECT_EQ(dc->experience, 0);
             EXPECT_EQ(dc->level_max_xp, 0);
             EXPECT_EQ(dc->lifetime_spins, 0);
             EXPECT_FALSE(dc->level_up);
             EXPECT_EQ(dc->default_denomination, 0);
             EXPECT_TRUE(dc->denominations.empty());
             expectSideGameCleared(dc->freeSpinGame);
         }},
        {"balances that are not integers are kept",
         R"({"status":"ok","credits":"5000","gems":1.5,"level":3})",
         [](DataCenter* dc) {
             // The text "5000" is not converted and 1.5 is not rounded. Both balances stay as they
             // were.
             EXPECT_EQ(dc->getCoin(), 1000000);
             EXPECT_EQ(dc->getGem(), 77);
         }},
        {"balances past 64 bits are kept", R"({"status":"ok","credits":9223372036854775808,"gems":1e19})",
         [](DataCenter* dc) {
             // 9223372036854775808 is 2^63, one more than a signed 64-bit integer can hold, so it
             // is refused instead of wrapping round to a negative balance.
             EXPECT_EQ(dc->getCoin(), 1000000);
             EXPECT_EQ(dc->getGem(), 77);
         }},
        {"a balance past 32 bits is exact", R"({"status":"ok","credits":1099511627776,"gems":4294967296})",
         [](DataCenter* dc) {
             EXPECT_EQ(dc->getCoin(), std::int64_t{1} << 40);
             EXPECT_EQ(dc->getGem(), std::int64_t{1} << 32);
         }},
        {"a stage past its list has no target",
         R"({"status":"ok","games":[{"type":"free_spin","count":2,"stage":3,"max":[5,10,20]}]})",
         [](DataCenter* dc) {
             // A list of three has stages 0 to 2, so stage 3 has no entry. The list is still
             // stored; the target alone is 0.
             EXPECT_EQ(dc->freeSpinGame.stages, (std::vector<int>{5, 10, 20}));
             EXPECT_EQ(dc->freeSpinGame.max, 0);
         }},
        {"a negative stage has no target",
         R"({"status":"ok","games":[{"type":"free_spin","stage":-1,"max":[5,10,20]}]})",
         [](DataCenter* dc) { EXPECT_EQ(dc->freeSpinGame.max, 0); }},
        {"a plain max", R"({"status":"ok","games":[{"type":"Star_Collect","count":1,"stage":0,"max":7}]})",
         [](DataCenter* dc) {
             // A "max" that is a plain number is the target itself, and no stage is needed to pick
             // it.
             EXPECT_EQ(dc->freeSpinGame.max, 7);
             EXPECT_EQ(dc->freeSpinGame.count, 1);
         }},
        {"side games of another or no text type are skipped; texts in the bets are left out",
         R"({"status":"ok","denominations":[25,"x",50,null,[1]],
             "games":[{"type":5,"count":3},{"type":"bonus_wheel","count":4},{"count":5},"free_spin"]})",
         [](DataCenter* dc) {
             // The text, the null and the nested list are skipped and the numbers close up, so a
             // bet's index here is not its place in the answer.
             EXPECT_EQ(dc->denominations, (std::vector<int>{25, 50}));
             expectSideGameCleared(dc->freeSpinGame);
         }},
        {"a refused answer clears only the side game",
         R"({"status":"error","credits":5,"level":9,"denominations":[1]})",
         [](DataCenter* dc) {
             // The answer carries credits, a level and bets of its own, but with an error status
             // none of them is taken. The default denomination stays at 99 too.
             EXPECT_EQ(dc->getCoin(), 1000000);
             EXPECT_EQ(dc->level, 3);
             EXPECT_EQ(dc->denominations, (std::vector<int>{25, 50, 100, 250, 500}));
             EXPECT_EQ(dc->default_denomination, 99);
             expectSideGameCleared(dc->freeSpinGame);
         }},
        {"maintenance clears only the side game",
         R"({"status":"maintance","maintance_time":600,"credits":5})",
         [](DataCenter* dc) {
             EXPECT_EQ(dc->getCoin(), 1000000);
             EXPECT_EQ(dc->level, 3);
             expectSideGameCleared(dc->freeSpinGame);
         }},
        {"JSON that is not an object clears only the side game", "[1, 2]",
         [](DataCenter* dc) {
             EXPECT_EQ(dc->getCoin(), 1000000);
             expectSideGameCleared(dc->freeSpinGame);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The harness is put back to its start before each row, and the known values are set after
        // that; the other way round they would be lost.
        testing_support::CoreHarness::reset();
        DataCenter* state = dc();
        state->setCoin(1000000);
        state->level = 3;
        state->denominations = {25, 50, 100, 250, 500};
        startingState(state);
        eng::RefPtr<GetPlayerInfoAPI> request(GetPlayerInfoAPI::create(nullptr, africa));
        ASSERT_TRUE(request);
        request->decodeText(c.answer);
        // This covers the refused, the maintenance and the non-object answers as well, so
        // isDecoded does not tell whether the player's values were written.
        EXPECT_TRUE(request->isDecoded) << "every JSON answer lets the machine go on";
        c.check(state);
    }
}

// Here the text goes through a real transfer. Unlike the JSON answers above, a body that cannot be
// parsed does not even clear the side game, whose count stays at 9.
TEST_F(GetPlayerInfoAPITest, ABodyThatIsNotJsonIsNotDecodedAndChangesNothing) {
    startingState(dc());
    server.queue(MachineServer::kPlayerInfo, testnet::Response::html("<html>"));
    send("100001");
    // The transfer itself worked, so the caller hears that it finished and not that it failed;
    // isDecoded is what tells it that the body was of no use.
    EXPECT_EQ(caller.events, std::vector<std::string>{"not decoded"});
    EXPECT_EQ(dc()->getCoin(), 1000000);
    EXPECT_EQ(dc()->freeSpinGame.count, 9);
}

}  // namespace
