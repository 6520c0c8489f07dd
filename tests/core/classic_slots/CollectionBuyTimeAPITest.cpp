// The buy-time request's answer: the collection state and the gem balance beside "result".
#include "SlotsTestSupport.h"
#include "classic_slots/CollectionBuyTimeAPI.h"

using namespace lobbytest;
using namespace slotstest;

namespace {

using BuyTimeTest = SlotsFixture;

// Hands answer texts straight to decodeText, with no request started, then checks both places a
// decode writes to: the request's own m_collectionInfo and the gem balance in the shared
// DataCenter.
TEST_F(BuyTimeTest, TakesTheCollectionAndTheTopLevelGems) {
    // Differs from the 40 the answer carries, so the balance check can't pass on a leftover value.
    dc()->setGem(3);
    eng::RefPtr<CollectionBuyTimeAPI> buy(CollectionBuyTimeAPI::create(nullptr, africa));
    buy->decodeText(fixture("buy_time_ok.json"));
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

    // The first decode left 40 here; back to 3, so an untouched balance can be told from a written
    // one.
    dc()->setGem(3);
    eng::RefPtr<CollectionBuyTimeAPI> inside(CollectionBuyTimeAPI::create(nullptr, africa));
    inside->decodeText(mutated("buy_time_ok.json", [](Json::Value& v) { v.removeMember("current_gems"); }));
    EXPECT_TRUE(inside->isDecoded);
    EXPECT_EQ(dc()->getGem(), 3);

    // The first of these still carries the 40 gems, so the final balance of 3 shows a refused
    // status applies nothing.
    for (const std::string& bad :
         {mutated("buy_time_ok.json", [](Json::Value& v) { v["status"] = "maintance"; }),
          std::string("<html>"), std::string("[]")}) {
        eng::RefPtr<CollectionBuyTimeAPI> refused(CollectionBuyTimeAPI::create(nullptr, africa));
        refused->decodeText(bad);
        EXPECT_FALSE(refused->isDecoded) << bad;
    }
    EXPECT_EQ(dc()->getGem(), 3);
}

}  // namespace
