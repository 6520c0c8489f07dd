// The count-up action: its steps on a number label, its exact end, and nothing on other nodes.
#include "WidgetsFixture.h"
#include "art/Sprite.h"
#include "widgets/NumberLabel.h"
#include "widgets/NumberTo.h"

using namespace widgets_test;

namespace {

using NumberToTest = WidgetTest;

// The action moves the label's value from its current target to the action's own and shows each
// step at once. Both runs are checked half-way and at the end, where the result must be exact.
TEST_F(NumberToTest, CountsFromTheLabelsTargetAndEndsExactlyOnItsOwn) {
    NumberLabel* l = NumberLabel::create(0, "Arial", 20, "", "", NumberFormatOriginal);
    scene()->addChild(l);
    l->runAction(NumberTo::create(1.0f, 123456789));
    m_h.frames(30);
    // Half of the odd target is not a whole number, so a small tolerance allows for rounding.
    EXPECT_NEAR(static_cast<double>(l->getValue()), 123456789 / 2.0, 2.0);
    EXPECT_EQ(l->getShownValue(), l->getValue()) << "each step shows at once";
    m_h.frames(30);
    EXPECT_EQ(l->getValue(), 123456789);
    EXPECT_EQ(l->getString(), "123,456,789");

    // It starts from where the label counts to, not from what it shows.
    l->setNumber(123456789 + 600, true, 10.0f);
    eng::Action* down = NumberTo::create(0.5f, 123456789 - 600);
    l->runAction(down);
    m_h.frames(15);
    // From +600 to -600 the half-way point is the old value itself; a start from the shown number
    // would give 300 less here.
    EXPECT_EQ(l->getValue(), 123456789);
    m_h.frames(15);
    EXPECT_EQ(l->getValue(), 123456789 - 600);
    EXPECT_EQ(l->getString(), "123,456,189");
}

// On a sprite the action still runs out its 12 frames and is removed, without touching the node.
// The second half runs only a clone, which must carry both the duration (0.3 s, 18 frames) and the
// target.
TEST_F(NumberToTest, OnAnyOtherNodeItDoesNothing) {
    eng::Sprite* sprite = eng::Sprite::create("ui/coin.png");
    scene()->addChild(sprite);
    sprite->setPosition(eng::Vec2(10, 10));
    sprite->runAction(NumberTo::create(0.2f, 500));
    m_h.frames(20);
    EXPECT_EQ(sprite->getPosition(), eng::Vec2(10, 10));
    EXPECT_EQ(sprite->getNumberOfRunningActions(), 0u);

    NumberTo* original = NumberTo::create(0.3f, 77);
    NumberLabel* l = NumberLabel::create(5, "Arial", 20, "", "", NumberFormatOriginal);
    scene()->addChild(l);
    l->runAction(original->clone());
    m_h.frames(18);
    EXPECT_EQ(l->getValue(), 77);
}

}  // namespace
