// The ticker: five copies side by side, 0.3 points a frame to the left, and a copy moved ahead as
// the text goes by.
#include "WidgetsFixture.h"
#include "widgets/MarqueeTTFLabel.h"

using namespace widgets_test;

namespace {

using MarqueeTTFLabelTest = WidgetTest;

TEST_F(MarqueeTTFLabelTest, ScrollsAndRepeatsTheText) {
    MarqueeTTFLabel* marquee = MarqueeTTFLabel::create(eng::Size(300, 40), 20, 20);
    scene()->addChild(marquee);
    marquee->setString("JACKPOT");  // 70 points wide
    EXPECT_EQ(marquee->getCellWidth(), 90);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(marquee->getCopy(i)->getString(), "JACKPOT");
        EXPECT_EQ(marquee->getCopy(i)->getPositionX(), 45 + 90 * i);
    }
    m_h.frames(10);
    EXPECT_NEAR(marquee->getContentOffset().x, -3, 1e-3);
    m_h.frames(290);  // 90 points: the first copy has gone by
    EXPECT_NEAR(marquee->getContentOffset().x, -90, 1e-2);
    EXPECT_EQ(marquee->getCopy(4)->getPositionX(), 45 + 90 * 4) << "copy 4 is cell 4";
    m_h.frames(1);
    EXPECT_EQ(marquee->getCopy(4)->getPositionX(), 45 + 90 * 4);
    EXPECT_EQ(marquee->getCopy(0)->getPositionX(), 45 + 90 * 0) << "cell 5 is not yet due";
    m_h.frames(300);
    EXPECT_EQ(marquee->getCopy(0)->getPositionX(), 45 + 90 * 5) << "the first copy moved ahead to cell 5";
}

}  // namespace
