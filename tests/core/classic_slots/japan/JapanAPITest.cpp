// Japan's requests: the four pools and each record's jackpot read from an answer with their bad
// values, the boards it refuses, and the pools' exact way through the double-up game's holder.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "JapanFixture.h"
#include "classic_slots/double_up/DoubleDataCenter.h"
#include "classic_slots/japan/JapanAPI.h"
#include "util/Singleton.h"

using namespace japan_test;

namespace {

// Feeds answers written in the test straight to Japan's spin decoder, without a scene or a
// request, and reads back what it kept. decoded() builds the API object and runs the text through
// it, and the tests then look at isDecoded, the pools and the jackpot lists. The last test leaves
// the decoder aside and passes pools through the shared double-up holder, which it resets when
// done.
class JapanAPITest : public JapanTest {
protected:
    JapanAPI* decoded(const std::string& answer) {
        JapanAPI* spin = JapanAPI::createSpinAPI(nullptr, japan, 25);
        EXPECT_NE(spin, nullptr);
        spin->decodeText(answer);
        return spin;
    }
};

TEST_F(JapanAPITest, ThePoolsAndEachRecordsJackpotAreReadAndTheirBadValuesReadZero) {
    struct Case {
        const char* name;
        std::string records;
        std::string pools;  // empty: the answer has no "jackpot"
        std::vector<double> expectedPools;
        std::vector<std::string> types;
        std::vector<std::int64_t> awards;
    };
    // Types and awards get one entry per record, so a record without a jackpot still takes its
    // place as "" and 0. A bad pool spoils only itself: the quoted mini pool reads 0 while minor
    // keeps 8000. 16777217 is 2^24 + 1, the first whole number a float cannot hold, and 3000000000
    // is past a signed 32-bit integer.
    const Case cases[] = {
        {"every value", record(kBoard, R"("jackpot_type":"MINI","jackpot_win":1500)"),
         R"({"mini_pool":1500.7,"minor_pool":8000,"max_pool":50000,"grand_pool":16777217})",
         {1500.7, 8000, 50000, 16777217}, {"MINI"}, {1500}},
        {"a 64-bit award on the last of two records",
         record(kBoard) + "," + record(kBoard, R"("jackpot_type":"MAX","jackpot_win":3000000000)"), kPools,
         {1500, 8000, 50000, 250000}, {"", "MAX"}, {0, 3000000000}},
        {"an award in words and a type that is a number",
         record(kBoard, R"("jackpot_type":7,"jackpot_win":"x")"), kPools, {1500, 8000, 50000, 250000}, {""}, {0}},
        {"a pool in quotes and one missing", record(kBoard),
         R"({"mini_pool":"1500","minor_pool":8000,"max_pool":50000})", {0, 8000, 50000, 0}, {""}, {0}},
        {"a list for the pools", record(kBoard), "[1,2,3,4]", {0, 0, 0, 0}, {""}, {0}},
        {"no pools", record(kBoard), "", {0, 0, 0, 0}, {""}, {0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        JapanAPI* spin = decoded(answerOf(c.records, c.pools));
        ASSERT_TRUE(spin->isDecoded);
        // Compares doubles exactly, with no tolerance, so a pool that passed through a float on
        // its way would fail.
        EXPECT_EQ(spin->getPool().pools, c.expectedPools);
        EXPECT_EQ(spin->getJackPotTypes(), c.types);
        EXPECT_EQ(spin->getJackPotAwards(), c.awards);
    }
    // An answer that is not "ok" reads none of it.
    for (const char* status : {"error", "maintance"}) {
        // These answers do carry pools and a jackpot type, so an empty result shows that the
        // status decides before either is read.
        SCOPED_TRACE(status);
        JapanAPI* refused = decoded(std::string(R"({"status":")") + status +
                                    R"(","result":{"jackpot":)" + kPools + R"(,"data":[)" +
                                    record(kBoard, R"("jackpot_type":"MINI")") + "]}}");
        EXPECT_FALSE(refused->getPool().hasJackPool());
        EXPECT_TRUE(refused->getJackPotTypes().empty());
    }
}

TEST_F(JapanAPITest, ABoardThatDoesNotFitItsReelsIsRefusedAndALongerColumnIsCut) {
    struct Case {
        const char* name;
        std::string matrix;
        bool used;
    };
    // The reels need 3, 4, 5, 4 and 3 rows. Four rows are one too many for reel 0, which is cut
    // and used, but one too few for reel 2, which refuses the whole board.
    const Case cases[] = {
        {"the board", kBoard, true},
        {"a reel 0 of four rows", "[[1,2,3,9],[4,5,6,7],[8,1,2,3,4],[5,6,7,8],[1,2,3]]", true},
        {"a reel 2 of four rows", "[[1,2,3],[4,5,6,7],[8,1,2,3],[5,6,7,8],[1,2,3]]", false},
        {"a reel 0 of two rows", "[[1,2],[4,5,6,7],[8,1,2,3,4],[5,6,7,8],[1,2,3]]", false},
        {"four reels", "[[1,2,3],[4,5,6,7],[8,1,2,3,4],[5,6,7,8]]", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(decoded(answerOf(record(c.matrix)))->isDecoded, c.used);
    }
    EXPECT_FALSE(decoded(R"({"status":"ok","result":{"data":[]}})")->isDecoded) << "no record";
}

TEST_F(JapanAPITest, ThePoolsOfTheDoubleUpHolderComeBackExactAndFourOrNone) {
    struct Case {
        const char* name;
        std::vector<double> kept;
        std::vector<double> pools;
    };
    // Only a list of exactly four is taken. Three or five values give an empty pool and not a
    // padded or cut one, so hasJackPool() is false for them just as for none.
    const Case cases[] = {
        {"four pools, one past a float's whole numbers", {1500.7, 8000, 50000, 16777217},
         {1500.7, 8000, 50000, 16777217}},
        {"none", {}, {}},
        {"three", {1, 2, 3}, {}},
        {"five", {1, 2, 3, 4, 5}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Singleton<DoubleDataCenter>::getInstance()->pools = c.kept;
        const JackpotPool pool(Singleton<DoubleDataCenter>::getInstance()->pools);
        EXPECT_EQ(pool.pools, c.pools);
        EXPECT_EQ(pool.hasJackPool(), !c.pools.empty());
    }
    // The holder is a singleton that outlives the test, and the last case left five values in it.
    Singleton<DoubleDataCenter>::getInstance()->resetForTest();
}

}  // namespace
