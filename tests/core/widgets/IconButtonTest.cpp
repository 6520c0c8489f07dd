// The machine icon: the level badge only while both flags are off.
#include "WidgetsFixture.h"
#include "widgets/IconButton.h"
#include "widgets/LockControl.h"

using namespace widgets_test;

namespace {

using IconButtonTest = WidgetTest;

// Each round builds an icon, looks for the badge below that icon only, and takes the icon off the
// scene again. Each flag is switched on by itself, so either one alone is shown to hide the badge.
TEST_F(IconButtonTest, TheBadgeShowsWhileBothFlagsAreOff) {
    struct Case {
        bool unlocked, owned, badge;
    };
    for (const Case& c : {Case{false, false, true}, Case{true, false, false}, Case{false, true, false}}) {
        IconButton* icon = IconButton::create("ui/lobby/icon_1.png", 12, c.unlocked, c.owned);
        ASSERT_NE(icon, nullptr);
        scene()->addChild(icon);
        LockControl* lock = m_h.find<LockControl>(icon);
        EXPECT_EQ(lock != nullptr, c.badge);
        // A failed EXPECT does not end the test, so the pointer is checked again before it is
        // used.
        if (lock) {
            EXPECT_EQ(lock->getPosition(), eng::Vec2(100, 50));
            EXPECT_NE(m_h.findByText("12", lock), nullptr);
        }
        EXPECT_EQ(icon->getBackgroundSprite()->getResourceName(), "ui/lobby/icon_1.png");
        icon->removeFromParent();
    }
}

}  // namespace
