// Broadway's requests: the points jackpot read from an answer with its bad values, answers that
// leave it alone, and the ticket event's "collection" that a machine without the event never reads.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "BroadwayFixture.h"
#include "classic_slots/broadway/BroadwayAPI.h"
#include "util/DataCenter.h"

using namespace broadway_test;

namespace {

class BroadwayAPITest : public BroadwayTest {
protected:
    BroadwayAPI* decoded(const std::string& answer) {
        BroadwayAPI* spin = BroadwayAPI::createSpinAPI(nullptr, broadway, 25);
        EXPECT_NE(spin, nullptr);
        spin->decodeText(answer);
        return spin;
    }
};

TEST_F(BroadwayAPITest, TheJackpotIsReadWholeAndItsBadValuesReadZero) {
    struct Case {
        const char* name;
        std::string jackpot;  // empty: the answer has none
        bool won;
        std::int64_t count;
        std::int64_t pool;
        std::int64_t win;
        std::map<int, int> points;
    };
    const Case cases[] = {
        {"every member",
         R"({"win":true,"jackpot_win":3000000000,"count":12,"max":50,"last_max":40,"jackpot_pool":3000000001,"bet_to_collection":{"25":1,"50":2}})",
         true, 12, 3000000001, 3000000000, {{25, 1}, {50, 2}}},
        {"a count in quotes", R"({"count":"12","max":50,"jackpot_pool":7})", false, 0, 7, 0, {}},
        {"a list for the jackpot", "[]", false, 0, 0, 0, {}},
        {"a bet named without digits", R"({"bet_to_collection":{"abc":3,"100x":4}})", false, 0, 0, 0,
         {{0, 3}, {100, 4}}},
        {"no jackpot", "", false, 0, 0, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BroadwayAPI* spin = decoded(answerOf(record(kBoard), c.jackpot));
        ASSERT_TRUE(spin->isDecoded);
        const BroadwayJackpot j = spin->getJackPot();
        EXPECT_EQ(spin->isWinJP(), c.won);
        EXPECT_EQ(j.count, c.count);
        EXPECT_EQ(j.jackpotPool, c.pool);
        EXPECT_EQ(j.jackpotWin, c.win);
        EXPECT_EQ(j.betToCollection, c.points);
    }
    // A refused answer reads nothing of it.
    BroadwayAPI* refused = decoded(R"({"status":"error","result":{"jackpot":{"count":9}}})");
    EXPECT_FALSE(refused->isDecoded);
    EXPECT_EQ(refused->getJackPot().count, 0);
}

TEST_F(BroadwayAPITest, TheTicketEventsCollectionIsNeverRead) {
    h.settings().setIntegerForKey("game_18_end_time", 77);
    const std::string collection =
        R"("collection":{"begin_time":1,"current_time":2,"end_time":999,"is_begin":true,"total_ticket":55,"max":10},)";
    BroadwayAPI* spin = decoded(answerOf(record(kBoard), kJackpot, collection));
    ASSERT_TRUE(spin->isDecoded);
    EXPECT_FALSE(spin->m_haveCollectionInfo);
    EXPECT_EQ(h.settings().getIntegerForKey("game_18_end_time"), 77) << "nothing stored, nothing cleared";
    EXPECT_NE(dc()->tickets, 55);
}

TEST_F(BroadwayAPITest, ASpinAnswerWithARecordOffTheBoardIsRefused) {
    const std::string twoRows = "[[9,9],[1,2],[3,4],[5,6],[7,8]]";
    struct Case {
        const char* name;
        std::string records;
        bool used;
    };
    const Case cases[] = {
        {"one record", record(kBoard), true},
        {"three records", record(kBoard) + "," + record(kBoard) + "," + record(kBoard), true},
        {"no record", "", false},
        {"four columns", record("[[1,2,3],[4,5,6],[7,8,1],[2,3,4]]"), false},
        // The respins land the reels on every record.
        {"a respin record of two rows", record(kBoard) + "," + record(twoRows) + "," + record(kBoard), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(decoded(answerOf(c.records))->isDecoded, c.used);
    }
}

}  // namespace
