// The double-up turn's request: its address with every value percent-encoded and the token left
// out of the log, and the answer read into the turn and the player's balances.
#include <string>

#include "SlotsTestSupport.h"
#include "classic_slots/double_up/DoubleAPI.h"

using namespace lobby_api_test;
using namespace slotstest;

namespace {

using DoubleAPITest = SlotsFixture;

// The fixture's token reaches the address as a%2Bb%26c, the encoded form of a+b&c. Left raw, its &
// would end the token parameter early. The player id's space must come out as %20 in the same way.
TEST_F(DoubleAPITest, TheAddressEncodesItsValuesAndTheLogLeavesTheTokenOut) {
    dc()->playerId = "100 001";
    africa.gameId = 5;
    // The last argument becomes usegem: true gives usegem=1 here, false gives usegem=0 for the red
    // turn below.
    eng::RefPtr<DoubleAPI> retry(DoubleAPI::create(nullptr, africa, 0, 0, true));
    ASSERT_TRUE(retry);
    EXPECT_EQ(retry->getUrl(),
              africa.gameUrl + "/app/double?uid=100%20001&token=a%2Bb%26c&type=0&number=0&usegem=1&gameid=5");
    eng::RefPtr<DoubleAPI> red(DoubleAPI::create(nullptr, africa, 5, 0, false));
    EXPECT_NE(red->getUrl().find("&type=5&number=0&usegem=0&gameid=5"), std::string::npos);
    // Counting the two address lines first proves the addresses were logged, so a count of 0 for
    // the token means it was left out.
    EXPECT_EQ(h.log().count("DOUBLE API -> "), 2u);
    EXPECT_EQ(h.log().count("a%2Bb"), 0u);
}

TEST_F(DoubleAPITest, AnOkAnswerGivesTheTurnAndTheBalancesItCarriesAsIntegers) {
    struct Case {
        const char* name;
        const char* result;
        std::int64_t win;
        int suit, canDouble, canUseGem, cost;
        std::int64_t gems, credits;
    };
    // Each turn starts from 3 gems and 900 credits, so a row expecting 3 and 900 says the answer
    // left the balances alone. A missing field or a text reads as 0. A win is taken up to 2^53
    // (9007199254740992), where doubles stop holding every integer; one more, or a negative win,
    // gives 0.
    const Case cases[] = {
        {"a win",
         R"("win":2000,"poker":{"type":2,"number":11},"can_double":1,"can_use_gem":0,"cost":0,"gems":7,"credits":5000000000)",
         2000, 2, 1, 0, 0, 7, 5000000000},
        {"a loss with a paid try", R"("win":0,"poker":{"type":3},"can_double":0,"can_use_gem":1,"cost":10)",
         0, 3, 0, 1, 10, 3, 900},
        {"texts for numbers", R"("win":"2000","poker":{"type":"2"},"gems":"x","credits":"5")", 0, 0, 0, 0, 0,
         3, 900},
        {"a win past 32 bits", R"("win":3000000000,"poker":{"type":4})", 3000000000, 4, 0, 0, 0, 3, 900},
        {"the largest win counted exactly", R"("win":9007199254740992,"poker":{"type":1})", 9007199254740992, 1,
         0, 0, 0, 3, 900},
        {"a win past 2^53", R"("win":9007199254740993,"poker":{"type":1})", 0, 1, 0, 0, 0, 3, 900},
        {"a negative win", R"("win":-5,"poker":{"type":1})", 0, 1, 0, 0, 0, 3, 900},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dc()->setGem(3);
        dc()->setCoin(900);
        eng::RefPtr<DoubleAPI> turn(DoubleAPI::create(nullptr, africa, 5, 0, false));
        turn->decodeText(std::string(R"({"status":"ok","result":{)") + c.result + "}}");
        ASSERT_TRUE(turn->isDecoded);
        EXPECT_EQ(turn->win, c.win);
        EXPECT_EQ(turn->suit, c.suit);
        EXPECT_EQ(turn->canDouble, c.canDouble);
        EXPECT_EQ(turn->canUseGem, c.canUseGem);
        EXPECT_EQ(turn->cost, c.cost);
        EXPECT_EQ(dc()->getGem(), c.gems);
        EXPECT_EQ(dc()->getCoin(), c.credits);
    }

    // The first body carries 99 gems under an error status; the balance must stay at the 3 set by
    // the last case above.
    for (const char* bad : {R"({"status":"error","result":{"win":5,"gems":99}})", R"({"status":"maintance"})",
                            "<html>", "[]"}) {
        eng::RefPtr<DoubleAPI> refused(DoubleAPI::create(nullptr, africa, 5, 0, false));
        refused->decodeText(bad);
        EXPECT_FALSE(refused->isDecoded) << bad;
        EXPECT_EQ(dc()->getGem(), 3) << bad;
    }
}

}  // namespace
