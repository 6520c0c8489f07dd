// The bonus, prize-wheel and mystery-gift requests: the address each asks, signed or not, and what an
// "ok" answer, an error answer and a body that is not JSON leave behind.
#include "lobby_api/CollectBonusAPI.h"
#include "lobby_api/CollectMysteryGiftAPI.h"
#include "lobby_api/DailyRouletteAPI.h"
#include "lobby_api/GetMysteryGiftAPI.h"
#include "lobby_api/GetNextBonusTimeAPI.h"
#include "lobby_api/GetRouletteAPI.h"

#include "LobbyTestSupport.h"

using namespace lobby_api_test;
using testnet::Request;
using testnet::Response;

namespace {

// Checks six requests against a local test server and the shared DataCenter. A table gives each
// request its creator, the exact path and raw query it must ask, and a check of what its "ok"
// answer leaves behind. One test sends every case in table order without resetting DataCenter in
// between, so a check sees the values earlier cases left. The other two tests skip the network and
// hand bodies straight to decodeText: one compares a snapshot of DataCenter before and after, the
// other tries partial and odd answers.
struct RequestCase {
    const char* what;
    std::function<BaseNetworkRequest*(ZQHTTPRequestDelegate*)> create;
    std::string path;
    std::string rawQuery;  // with the signature, when signed
    const char* okFixture;
    std::function<void(BaseNetworkRequest*, DataCenter*)> checkOk;
};

// The creators take only a delegate, so the player id and the token in the expected queries come
// from the logged-in state. Each check gets the request as well as DataCenter, because some
// results, such as the stop index, are kept on the request alone. An ASSERT inside a check leaves
// only that lambda; the remaining cases still run.
std::vector<RequestCase> requestCases() {
    // Both bonus requests sign the same text, the player id alone, so one expected signature
    // serves both.
    const std::string playerKey = expectedKey(",playerId=123456");
    // The token holds a slash, a plus, a space, an ampersand and an equals sign. Sent unescaped,
    // the ampersand would end the parameter early and the plus could be read as a space.
    const std::string token = "token=tok%2F%2B%20%26%3D9";
    return {
        {"bonus collect", [](ZQHTTPRequestDelegate* d) { return RLM_API::CollectBonusAPI::create(d); },
         "/player/collectbonus", "playerId=123456&key=" + playerKey, "lobby_api/bonus_collect_ok.json",
         [](BaseNetworkRequest*, DataCenter* dc) {
             // Counted on the device clock, whatever the server's says.
             EXPECT_EQ(dc->getSpecialBonusTimeout(), 3600);
             EXPECT_EQ(dc->credits_to_award, 25000);
             EXPECT_EQ(dc->tickets_to_award, 3);
             // The balances lie above 2^32, so a 32-bit step on the way would show. They also drop
             // from 5000025000 here to 5000003000 after the spin: the answer's balance replaces
             // the old one, where adding the reward of 3000 would give 5000028000.
             EXPECT_EQ(dc->getCoin(), 5000025000LL);
             EXPECT_EQ(dc->tickets, 17);
         }},
        {"time until the bonus",
         [](ZQHTTPRequestDelegate* d) { return RLM_API::GetNextBonusTimeAPI::create(d); },
         "/player/gettimeuntilbonus", "playerId=123456&key=" + playerKey, "lobby_api/bonus_next_ok.json",
         [](BaseNetworkRequest* r, DataCenter* dc) {
             // The seconds are kept twice, on the request for its caller and in DataCenter as the
             // running timeout.
             EXPECT_EQ(static_cast<RLM_API::GetNextBonusTimeAPI*>(r)->seconds, 61);
             EXPECT_EQ(dc->getSpecialBonusTimeout(), 61);
             EXPECT_EQ(dc->credits_to_award, 30000);
             EXPECT_EQ(dc->bonus_level, 4);
             EXPECT_EQ(dc->msg_count, 2);
         }},
        {"prize-wheel configuration", [](ZQHTTPRequestDelegate* d) { return GetRouletteAPI::create(d); },
         "/api/app/roullete.getRoullete", token, "lobby_api/roulette_config_ok.json",
         [](BaseNetworkRequest*, DataCenter* dc) {
             // The size is asserted first because index 15 is read below.
             ASSERT_EQ(dc->rouletteValues.size(), 16u);
             EXPECT_EQ(dc->rouletteValues[0], 500);
             EXPECT_EQ(dc->rouletteValues[15], 8000);
             // The paid wheels stay grouped in rows, so a flattened or reordered list fails.
             EXPECT_EQ(dc->dollarRoulettes, (std::vector<std::vector<std::int64_t>>{{10000, 20000, 30000},
                                                                                    {50000, 60000, 70000}}));
             EXPECT_TRUE(dc->isFreeRoulette);
             EXPECT_EQ(dc->nextFreeTime, 1767312000);
             EXPECT_EQ(dc->rouletteCurrentTime, 1767225600);
         }},
        {"prize-wheel spin", [](ZQHTTPRequestDelegate* d) { return DailyRouletteAPI::create(d); },
         "/api/app/roullete.spin", token + "&appId=quillhaven&device=1&appVer=622",
         "lobby_api/roulette_spin_ok.json",
         [](BaseNetworkRequest* r, DataCenter* dc) {
             auto* spin = static_cast<DailyRouletteAPI*>(r);
             EXPECT_EQ(spin->getStopIndex(), 5);
             EXPECT_EQ(spin->getReward(), 3000);
             EXPECT_TRUE(spin->isAccepted());
             EXPECT_EQ(dc->getCoin(), 5000003000LL);
             // The spin refreshes both times; the configuration case before it left 1767225600 and
             // 1767312000, so stale values cannot pass.
             EXPECT_EQ(dc->rouletteCurrentTime, 1767225700);
             EXPECT_EQ(dc->nextFreeTime, 1767312100);
         }},
        {"gift list", [](ZQHTTPRequestDelegate* d) { return GetMysteryGiftAPI::create(d); },
         "/api/app/mysteryGift.getMysteryGift", token, "lobby_api/mystery_gift_list_ok.json",
         [](BaseNetworkRequest*, DataCenter* dc) {
             ASSERT_EQ(dc->mysteryGifts.size(), 2u);
             EXPECT_TRUE(dc->mysteryGifts[0].isCollected);
             EXPECT_EQ(dc->mysteryGifts[1].level, 15);
             EXPECT_EQ(dc->mysteryGifts[1].giftId, 2);
             EXPECT_EQ(dc->mysteryGifts[1].bonus, 20000);
             EXPECT_FALSE(dc->mysteryGifts[1].isCollected);
             // The aim is the level of the gift that is still uncollected.
             EXPECT_EQ(dc->mysteryGiftAimLevel, 15);
         }},
        {"gift collect", [](ZQHTTPRequestDelegate* d) { return CollectMysteryGiftAPI::create(d); },
         "/api/app/mysteryGift.collectGift", token, "lobby_api/mystery_gift_collect_ok.json",
         [](BaseNetworkRequest* r, DataCenter* dc) {
             ASSERT_EQ(dc->mysteryGifts.size(), 2u);
             // The list case left this same gift uncollected, so the flag must come from the
             // collect answer.
             EXPECT_TRUE(dc->mysteryGifts[1].isCollected);
             EXPECT_EQ(dc->getCoin(), 5000020000LL);
             EXPECT_TRUE(static_cast<CollectMysteryGiftAPI*>(r)->isAccepted());
         }},
    };
}

// What these answers may change, for "nothing changed" checks.
struct BonusState {
    // Here tickets is the award still to be paid, tickets_to_award; the player's own tickets are
    // in allTickets.
    int timeout, credits, tickets, bonusLevel, messages, aim;
    std::int64_t coins, allTickets, next, now;
    // The three lists are represented by their lengths.
    size_t values, paid, gifts;
    bool free;

    // The values are matched to the fields by position, so this list must follow the declaration
    // order above. A new field needs a place here and in operator==.
    static BonusState of(DataCenter* d) {
        return {d->bonuse_timeout,
                d->credits_to_award,
                d->tickets_to_award,
                d->bonus_level,
                d->msg_count,
                d->mysteryGiftAimLevel,
                d->getCoin(),
                d->tickets,
                d->nextFreeTime,
                d->rouletteCurrentTime,
                d->rouletteValues.size(),
                d->dollarRoulettes.size(),
                d->mysteryGifts.size(),
                d->isFreeRoulette};
    }
    bool operator==(const BonusState& o) const {
        return timeout == o.timeout && credits == o.credits && tickets == o.tickets &&
               bonusLevel == o.bonusLevel && messages == o.messages && aim == o.aim && coins == o.coins &&
               allTickets == o.allTickets && next == o.next && now == o.now && values == o.values &&
               paid == o.paid && gifts == o.gifts && free == o.free;
    }
};

class BonusRequestsTest : public LobbyFixture {
protected:
    // Logs in before each test body, since the requests take their player id and token from that
    // state.
    BonusRequestsTest() { loggedIn(); }

    // Gives the state distinct non-zero marks, so that an answer which resets a value to zero is
    // noticed as well as one which overwrites it. The list lengths 2 and 3 differ from the 16
    // values and 2 gifts of the "ok" answers.
    void setState() {
        DataCenter* d = dc();
        d->bonuse_timeout = 11;
        d->credits_to_award = 12;
        d->setCoin(13);
        d->rouletteValues = {1, 2};
        d->mysteryGifts.resize(3);
        d->mysteryGiftAimLevel = 14;
    }
};

TEST_F(BonusRequestsTest, EachRequestAsksItsAddressAndAnOkAnswerFillsTheState) {
    for (const RequestCase& c : requestCases()) {
        SCOPED_TRACE(c.what);
        // The count of one and the index 0 below refer to this case alone, so earlier requests
        // must go first.
        server.clearRequests();
        const std::string body = fixture(c.okFixture);
        // The handler stays registered after this turn of the loop, so it holds its own copy of
        // the body.
        server.on("GET", c.path, [body](const Request&) { return Response::json(body); });
        Caller caller;
        BaseNetworkRequest* request = c.create(&caller);
        ASSERT_NE(request, nullptr);
        // Taken before sending: the check reads the request after it has finished, when nothing
        // else here holds it.
        eng::RefPtr<BaseNetworkRequest> keep(request);
        send(request);
        ASSERT_EQ(server.requestCount(), 1u);
        const Request r = server.requests()[0];
        EXPECT_EQ(r.method, "GET");
        EXPECT_EQ(r.path, c.path);
        EXPECT_EQ(r.rawQuery, c.rawQuery);
        EXPECT_EQ(caller.events, std::vector<std::string>{"finished"});
        EXPECT_TRUE(caller.decoded);
        c.checkOk(request, dc());
    }
    // Neither the token nor a signature reaches the log.
    EXPECT_TRUE(logNeverHolds("tok%2F"));
    EXPECT_TRUE(logNeverHolds(expectedKey(",playerId=123456")));
    // The token's value is masked while the rest of the address stays readable.
    EXPECT_TRUE(logHolds("url = " + server.url("/api/app/roullete.spin?token=***&appId=quillhaven")));
}

TEST_F(BonusRequestsTest, AnErrorAnswerIsDecodedButAppliesNothingAndABodyThatIsNotJsonIsNotDecoded) {
    struct Body {
        std::string text;
        bool decoded;
    };
    // Decoded means that the body was a JSON object. The array and the bare string are valid JSON
    // and are still turned down, while an error object counts as decoded.
    const Body bodies[] = {{fixture("network/server_answer_error.json"), true},
                           {"<html>500</html>", false},
                           {"[]", false},
                           {"\"ok\"", false}};
    for (const RequestCase& c : requestCases()) {
        for (const Body& b : bodies) {
            SCOPED_TRACE(std::string(c.what) + ": " + b.text);
            // Set again for every body, so a change made by one cannot become the starting point
            // of the next.
            setState();
            const BonusState before = BonusState::of(dc());
            BaseNetworkRequest* request = c.create(nullptr);
            ASSERT_NE(request, nullptr);
            // The request is never started; the body goes directly into the decoder, with no
            // delegate to call.
            request->decodeText(b.text);
            EXPECT_EQ(request->isDecoded, b.decoded);
            EXPECT_TRUE(BonusState::of(dc()) == before);
            // Only these types keep a result of their own, which the DataCenter snapshot does not
            // cover.
            if (auto* spin = dynamic_cast<DailyRouletteAPI*>(request)) {
                EXPECT_EQ(spin->getStopIndex(), 0);
                EXPECT_EQ(spin->getReward(), 0);
                EXPECT_FALSE(spin->isAccepted());
            }
            if (auto* collect = dynamic_cast<CollectMysteryGiftAPI*>(request)) {
                EXPECT_FALSE(collect->isAccepted());
            }
        }
    }
}

TEST_F(BonusRequestsTest, EdgesOfTheAnswers) {
    // A wheel configuration without values gets the sixteen default values.
    GetRouletteAPI* wheel = GetRouletteAPI::create(nullptr);
    wheel->decodeText(R"({"status": "ok", "result": {"free_roulette": false}})");
    std::vector<std::int64_t> defaults;
    // The defaults run 100, 200 and so on up to 1600.
    for (int i = 1; i <= 16; ++i) defaults.push_back(100 * i);
    EXPECT_EQ(dc()->rouletteValues, defaults);
    EXPECT_TRUE(dc()->dollarRoulettes.empty());

    // A value of the wrong type keeps its place in the wheel.
    wheel = GetRouletteAPI::create(nullptr);
    wheel->decodeText(R"({"status": "ok", "result": {"roullete": [5, "x", 7]}})");
    // Dropping the bad entry would move 7 from index 2 to index 1, and a stop index would then
    // point at another value.
    EXPECT_EQ(dc()->rouletteValues, (std::vector<std::int64_t>{5, 0, 7}));

    // A reward beyond 32 bits stays whole.
    DailyRouletteAPI* spin = DailyRouletteAPI::create(nullptr);
    spin->decodeText(
        R"({"status": "ok", "result": {"roulleteResult": {"stopIndex": 3, "reward": 8589934592}}})");
    // 8589934592 is 2^33, whose lower 32 bits are all zero: a 32-bit reward would read 0.
    EXPECT_EQ(spin->getReward(), 8589934592LL);

    // An empty gift list empties the gifts.
    dc()->mysteryGifts.resize(2);
    GetMysteryGiftAPI* gifts = GetMysteryGiftAPI::create(nullptr);
    gifts->decodeText(R"({"status": "ok", "gifts": [], "aim_level": 3})");
    EXPECT_TRUE(dc()->mysteryGifts.empty());

    // A collect answer without the new balance leaves the balance alone.
    dc()->setCoin(500);
    RLM_API::CollectBonusAPI* collect = RLM_API::CollectBonusAPI::create(nullptr);
    collect->decodeText(R"({"status": "ok", "secondsLeft": 10})");
    EXPECT_EQ(dc()->getCoin(), 500);
    // The missing balance does not hold back the rest: the timeout of the same answer is applied.
    EXPECT_EQ(dc()->getSpecialBonusTimeout(), 10);
}

}  // namespace
