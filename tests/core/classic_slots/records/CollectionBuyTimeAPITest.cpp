// The buy-time request's answer: the collection state and the gem balance beside "result", taken
// only when it is a whole number.
#include "SlotsTestSupport.h"
#include "classic_slots/records/CollectionBuyTimeAPI.h"
#include "classic_slots/double_up/DoubleAPI.h"

using namespace lobby_api_test;
using namespace slotstest;

namespace {

using BuyTimeTest = SlotsFixture;

// No transfer is needed: the requests have no delegate and get their text through decodeText. The
// balance starts at 3 so that the 40 from the answer can be told from a balance that was left
// alone.
TEST_F(BuyTimeTest, TakesTheCollectionAndTheTopLevelGems) {
    dc()->setGem(3);
    eng::RefPtr<CollectionBuyTimeAPI> buy(CollectionBuyTimeAPI::create(nullptr, africa));
    buy->decodeText(fixture("classic_slots/buy_time_ok.json"));
    ASSERT_TRUE(buy->isDecoded);
    EXPECT_EQ(dc()->getGem(), 40);
    const CollectionInfo& c = buy->m_collectionInfo;
    EXPECT_EQ(c.count, 12);
    EXPECT_EQ(c.max, 30);
    EXPECT_EQ(c.beginTime, 400);
    EXPECT_EQ(c.endTime, 5200);
    EXPECT_EQ(c.currentTime, 4700);
    EXPECT_EQ(c.ticket, 3);
    EXPECT_TRUE(c.isBegin);
    EXPECT_FALSE(c.canUseGem);
    // The price and the times the purchase bought are the server's business.
    EXPECT_EQ(c.price, 0);
    EXPECT_EQ(c.extraTime, 0);
    EXPECT_EQ(c.totalTime, 0);

    // The balance is put back to 3 because the answer above raised it. An answer without the gems
    // still decodes and keeps the old balance.
    dc()->setGem(3);
    eng::RefPtr<CollectionBuyTimeAPI> inside(CollectionBuyTimeAPI::create(nullptr, africa));
    inside->decodeText(
        mutated("classic_slots/buy_time_ok.json", [](Json::Value& v) { v.removeMember("current_gems"); }));
    EXPECT_TRUE(inside->isDecoded);
    EXPECT_EQ(dc()->getGem(), 3);

    // Maintenance counts as not decoded here, unlike in the spin request, which takes the waiting
    // time from it.
    for (const std::string& bad :
         {mutated("classic_slots/buy_time_ok.json", [](Json::Value& v) { v["status"] = "maintance"; }),
          std::string("<html>"), std::string("[]")}) {
        eng::RefPtr<CollectionBuyTimeAPI> refused(CollectionBuyTimeAPI::create(nullptr, africa));
        refused->decodeText(bad);
        EXPECT_FALSE(refused->isDecoded) << bad;
    }
    EXPECT_EQ(dc()->getGem(), 3);
}

// Each value goes through two requests, which must agree on the balance: the buy-time answer has
// it at the top level, the double-up answer inside "result". The refused rows keep 3; 2^40 and 0
// are whole numbers and are taken.
TEST_F(BuyTimeTest, GemsThatAreNotAWholeNumberLeaveTheBalanceAsTheDoubleUpAnswerDoes) {
    const struct {
        const char* name;
        Json::Value gems;
        std::int64_t left;
    } cases[] = {
        {"a word", "x", 3},
        {"a list", Json::Value(Json::arrayValue), 3},
        {"a number as a text", "40", 3},
        {"a fraction", 40.5, 3},
        {"a flag", true, 3},
        {"past 64 bits", Json::UInt64(1) << 63, 3},
        {"past 32 bits", Json::Int64(1) << 40, std::int64_t{1} << 40},
        {"zero", 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        dc()->setGem(3);
        eng::RefPtr<CollectionBuyTimeAPI> buy(CollectionBuyTimeAPI::create(nullptr, africa));
        buy->decodeText(
            mutated("classic_slots/buy_time_ok.json", [&](Json::Value& v) { v["current_gems"] = c.gems; }));
        EXPECT_TRUE(buy->isDecoded);
        EXPECT_EQ(buy->m_collectionInfo.count, 12) << "the collection state is read all the same";
        EXPECT_EQ(dc()->getGem(), c.left);

        // The double-up answer carries the same value in its "gems".
        Json::Value turn = parse(R"({"status":"ok","result":{"win":0}})");
        turn["result"]["gems"] = c.gems;
        // The balance is reset between the two requests, or the second check would pass on what
        // the first one wrote.
        dc()->setGem(3);
        eng::RefPtr<DoubleAPI> doubled(DoubleAPI::create(nullptr, africa, 5, 0, false));
        doubled->decodeText(compact(turn));
        EXPECT_EQ(dc()->getGem(), c.left);
    }
    // The log is kept through the whole loop, so this counts all rows: six of the eight values are
    // refused, one line each. The double-up request adds none, since its member has another name.
    EXPECT_EQ(h.log().count("\"current_gems\" is not a whole number"), 6u);
}

}  // namespace
