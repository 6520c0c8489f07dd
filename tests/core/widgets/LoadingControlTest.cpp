// The loading plate: its parts, the turning wheel, and leaving the stage stopping it.
#include "WidgetsFixture.h"
#include "widgets/LoadingControl.h"

using namespace widgets_test;

namespace {

using LoadingControlTest = WidgetTest;

// The plate's parts are found by picture name and text, then the wheel is followed over time and
// after the plate has left the scene.
TEST_F(LoadingControlTest, TheWheelTurnsUntilThePlateLeaves) {
    LoadingControl* loading = LoadingControl::create();
    scene()->addChild(loading);
    eng::Node* plate = m_h.findByResource("ui/small_loading_bg.png");
    ASSERT_NE(plate, nullptr);
    EXPECT_EQ(plate->getOpacity(), 220);
    EXPECT_EQ(loading->getContentSize(), plate->getContentSize());
    EXPECT_EQ(m_h.findByText("LOADING...")->getPosition(), eng::Vec2(35, 2));
    eng::Node* wheel = m_h.findByResource("ui/loading.png");
    EXPECT_EQ(wheel->getPosition(), eng::Vec2(-70, 2));
    // Fifteen frames are a quarter of a second, which is a quarter turn.
    m_h.frames(15);
    EXPECT_NEAR(wheel->getRotation(), 90, 1e-3);
    // The extra reference keeps the wheel alive after the plate goes, so its actions can still be
    // counted; the release below balances it.
    wheel->retain();
    loading->removeFromParent();
    EXPECT_EQ(wheel->getNumberOfRunningActions(), 0u);
    wheel->release();
}

}  // namespace
