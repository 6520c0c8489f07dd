// The page dots: 40 points apart, the current one lit.
#include "WidgetsFixture.h"
#include "art/Sprite.h"
#include "widgets/PageControl.h"

using namespace widgets_test;

namespace {

using PageControlTest = WidgetTest;

// Pages count from zero, so page 2 lights the third dot, at x = 80. Changing the page swaps
// pictures on the existing dots, while changing the total rebuilds the row.
TEST_F(PageControlTest, DotsAndTheLitOne) {
    PageControl* dots = PageControl::create();
    scene()->addChild(dots);
    dots->setTotalPage(4);
    ASSERT_EQ(dots->getChildrenCount(), 4u);
    dots->setPage(2);
    for (int i = 0; i < 4; ++i) {
        auto* dot = static_cast<eng::Sprite*>(dots->getChildren()[static_cast<size_t>(i)]);
        EXPECT_EQ(dot->getPositionX(), 40 * i);
        EXPECT_EQ(dot->getResourceName(), i == 2 ? "ui/dot_light.png" : "ui/dot_dark.png") << i;
    }
    // A page beyond the last dot is accepted and leaves none lit.
    dots->setPage(7);
    for (eng::Node* dot : dots->getChildren())
        EXPECT_EQ(static_cast<eng::Sprite*>(dot)->getResourceName(), "ui/dot_dark.png");
    dots->setTotalPage(2);
    // The new total replaces the four old dots; adding to them would give six.
    EXPECT_EQ(dots->getChildrenCount(), 2u);
}

}  // namespace
