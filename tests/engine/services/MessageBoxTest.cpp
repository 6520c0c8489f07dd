/*
 * Checks that each message box is kept with its text and title, in call order, and is logged as
 * well; the list outlives the test, so it is cleared before and after.
 */
#include "services/MessageBox.h"

#include <gtest/gtest.h>

#include "base/Log.h"

namespace {

TEST(MessageBoxTest, RecordsAndLogsEachMessageInOrder) {
    eng::LogCapture log;
    eng::clearMessageBoxes();
    eng::messageBox("Purchase Success", "Purchase");
    eng::messageBox("Roulette Purchase Success", "Purchase");

    auto shown = eng::shownMessageBoxes();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].text, "Purchase Success");
    EXPECT_EQ(shown[0].title, "Purchase");
    EXPECT_EQ(shown[1].text, "Roulette Purchase Success");
    EXPECT_TRUE(log.contains("Purchase Success"));
    EXPECT_TRUE(log.contains("Roulette Purchase Success"));

    eng::clearMessageBoxes();
    EXPECT_TRUE(eng::shownMessageBoxes().empty());
}

}  // namespace
