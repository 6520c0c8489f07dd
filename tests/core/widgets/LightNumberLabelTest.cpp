// The glowing labels: both texts stacked at the centre, colour and opacity on both, and the number
// twin counting as the number label does.
#include "WidgetsFixture.h"
#include "widgets/LightNumberLabel.h"

using namespace widgets_test;

namespace {

using LightNumberLabelTest = WidgetTest;

// The outer label passes text, colour and opacity on to an upper and a lower label, and its size
// follows the text. The number twin formats its value between prefix and suffix and counts upwards
// frame by frame.
TEST_F(LightNumberLabelTest, BothLabelsShowTheTextAndTheNumberCountsUp) {
    LightLabelTTF* glow = LightLabelTTF::create("BIG WIN", "fonts/Bebas Neue.ttf", 40);
    scene()->addChild(glow);
    // Seven characters of 20 points make 140 by 40, so the centre is (70, 20); "WIN" later gives
    // 60 and (30, 20).
    EXPECT_EQ(glow->getContentSize(), eng::Size(140, 40));
    EXPECT_EQ(glow->getUpper()->getPosition(), eng::Vec2(70, 20));
    glow->setString("WIN");
    EXPECT_EQ(glow->getLower()->getString(), "WIN");
    EXPECT_EQ(glow->getUpper()->getString(), "WIN");
    EXPECT_EQ(glow->getContentSize(), eng::Size(60, 40));
    EXPECT_EQ(glow->getLower()->getPosition(), eng::Vec2(30, 20));
    glow->setColor(eng::Color3B(255, 200, 0));
    glow->setOpacity(100);
    EXPECT_TRUE(glow->getUpper()->getColor() == eng::Color3B(255, 200, 0));
    EXPECT_EQ(glow->getLower()->getOpacity(), 100);

    LightNumberLabel* number =
        LightNumberLabel::create(1000, "Arial", 20, "", " COINS", NumberFormatOriginalDollar);
    scene()->addChild(number);
    EXPECT_EQ(number->getString(), "$ 1,000 COINS");
    number->setNumber(2200, true, 2.0f);
    // The difference of 1,200 over 2 s, or 120 frames, is 10 a frame: 1,010 after the first and
    // 2,200 after 119 more.
    m_h.frames(1);
    EXPECT_EQ(number->getUpper()->getString(), "$ 1,010 COINS");
    m_h.frames(119);
    EXPECT_EQ(number->getString(), "$ 2,200 COINS");
    // A decrease is not counted down, so no frame is needed before the check.
    number->setNumber(5, true, 2.0f);
    EXPECT_EQ(number->getString(), "$ 5 COINS");
    EXPECT_EQ(number->getValue(), 5);
}

}  // namespace
