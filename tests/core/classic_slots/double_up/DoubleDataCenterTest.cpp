// The double-up game's holder of machine state: pools kept in full precision, and a fresh launch's
// empty holder for every test.
#include <gtest/gtest.h>

#include "CoreHarness.h"
#include "classic_slots/double_up/DoubleDataCenter.h"
#include "util/Singleton.h"

namespace {

class DoubleDataCenterTest : public ::testing::Test {
protected:
    testing_support::CoreHarness m_state;
};

TEST_F(DoubleDataCenterTest, ItKeepsPoolsExactAndTheCoreHarnessEmptiesIt) {
    DoubleDataCenter* holder = Singleton<DoubleDataCenter>::getInstance();
    holder->pools = {16777217, 1.5, 0, 123456789};
    holder->twinReels = {0, 1, 1, 0, 0};
    holder->pointsPerBet[25] = 4;
    holder->jackpotPool = 1LL << 40;
    holder->christmasPool = 9;
    EXPECT_EQ(holder->pools[0], 16777217.0) << "a float would give 16,777,216";
    testing_support::CoreHarness::reset();
    EXPECT_TRUE(holder->pools.empty());
    EXPECT_TRUE(holder->twinReels.empty());
    EXPECT_TRUE(holder->pointsPerBet.empty());
    EXPECT_EQ(holder->jackpotPool, 0);
    EXPECT_EQ(holder->christmasPool, 0);
}

}  // namespace
