// The bonus level pictures: one per level 1 to 5, nothing otherwise, and the shared level.
#include "WidgetsFixture.h"
#include "widgets/BonusCountControl.h"

using namespace widgets_test;

namespace {

using BonusCountControlTest = WidgetTest;

// One control is reused for every case, so each setCount has to clear what the last one left:
// going from 1 to 5 must end with one child, not two, and 0, 6 and -1 must end with none.
TEST_F(BonusCountControlTest, OnePicturePerLevel) {
    BonusCountControl* control = BonusCountControl::create();
    scene()->addChild(control);
    EXPECT_EQ(control->getContentSize(), eng::Size(157, 4));
    EXPECT_EQ(control->getAnchorPoint(), eng::Vec2(0.5f, 0.5f));
    struct Case {
        int count;
        const char* picture;
    };
    const Case cases[] = {
        {1, "ui/bonus_count_1.png"}, {5, "ui/bonus_count_5.png"}, {0, nullptr}, {6, nullptr}, {-1, nullptr}};
    for (const Case& c : cases) {
        control->setCount(c.count);
        if (!c.picture) {
            EXPECT_EQ(control->getChildrenCount(), 0u) << c.count;
            continue;
        }
        // This asserts rather than expects, because the next lines read the picture through its
        // pointer.
        ASSERT_EQ(control->getChildrenCount(), 1u) << c.count;
        EXPECT_EQ(control->getPicture()->getResourceName(), c.picture);
        EXPECT_EQ(control->getPicture()->getBoundingBox().origin, eng::Vec2(0, 0));
    }
    // The last case, -1, left the control empty, so picture 3 can only come from update reading
    // the shared level.
    dc()->bonus_level = 3;
    control->update();
    EXPECT_EQ(control->getPicture()->getResourceName(), "ui/bonus_count_3.png");
}

}  // namespace
