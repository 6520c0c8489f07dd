// Pay texts built from a symbol's pays.
#include <gtest/gtest.h>

#include "Harness.h"
#include "classic_slots/dialogs/BasePayLayer.h"

namespace {

TEST(BasePayLayerTest, BuildsOneLinePerPayAndKeepsSpecialTexts) {
    testing_support::Harness h;
    BasePayLayer* pays = BasePayLayer::create();
    ASSERT_NE(pays, nullptr);
    // Pays run upwards from one symbol, with the font size last. The zeros for one and two symbols
    // give no line, so the text starts at x3.
    pays->add5C(3, 0, 0, 50, 100, 500, 22);
    pays->add6C(4, 5, 0, 0, 0, 0, 1000, 18);
    pays->addSpecial(9, "Substitutes for\nall symbols", 16);
    EXPECT_EQ(pays->getPayString(3), "x3  50\nx4  100\nx5  500");
    EXPECT_EQ(pays->getPayStringFontSize(3), 22);
    EXPECT_EQ(pays->getPayString(4), "x1  5\nx6  1000");
    EXPECT_EQ(pays->getPayString(9), "Substitutes for\nall symbols");
    EXPECT_EQ(pays->getPayStringFontSize(9), 16);
    // A symbol that was not added gives an empty text and size 0.
    EXPECT_EQ(pays->getPayString(7), "");
    EXPECT_EQ(pays->getPayStringFontSize(7), 0);
    // A later entry for the symbol replaces the special one.
    pays->add5C(9, 0, 0, 1, 2, 3, 12);
    EXPECT_EQ(pays->getPayString(9), "x3  1\nx4  2\nx5  3");
}

}  // namespace
