// The avatar holder shows nothing and keeps its address.
#include "WidgetsFixture.h"
#include "widgets/AvatarControl.h"

using namespace widgets_test;

namespace {

using AvatarControlTest = WidgetTest;

// The update is called with null on purpose: it must be accepted and add no child, and the address
// given to create must still be readable afterwards.
TEST_F(AvatarControlTest, ShowsNothing) {
    AvatarControl* control = AvatarControl::create("https://avatars.test/p1.png", 60, 60);
    ASSERT_NE(control, nullptr);
    scene()->addChild(control);
    control->onAvartaUpdate(nullptr);
    EXPECT_EQ(control->getUrl(), "https://avatars.test/p1.png");
    EXPECT_EQ(control->getChildrenCount(), 0u);
}

}  // namespace
