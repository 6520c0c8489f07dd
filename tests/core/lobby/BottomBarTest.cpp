// The lobby's bottom bar: the prize-wheel button at its left, scaled to the window against the
// 1136-wide art, and a mystery-gift button at its right end once the lobby asks for one.
#include <gtest/gtest.h>

#include "CoreHarness.h"
#include "Harness.h"
#include "lobby/BottomBar.h"
#include "lobby/DailyRoulleteBtn.h"
#include "lobby/MysteryGiftButton.h"
#include "scene/Scene.h"

namespace {

using testing_support::Harness;

class BottomBarTest : public ::testing::Test {
protected:
    testing_support::CoreHarness m_state;
    Harness m_h;
};

TEST_F(BottomBarTest, TheWheelSitsAtTheLeftAndTheGiftButtonComesAtTheRight) {
    for (float width : {960.0f, 1136.0f}) {
        SCOPED_TRACE(width);
        m_h.director().setWinSize(eng::Size(width, 640));
        BottomBar* bar = BottomBar::create();
        ASSERT_NE(bar, nullptr);
        m_h.run(eng::Scene::create());
        m_h.runningScene()->addChild(bar);
        auto* wheel = m_h.find<DailyRoulleteBtn>(bar);
        ASSERT_NE(wheel, nullptr);
        EXPECT_EQ(wheel->getPosition(), eng::Vec2(140, 0));
        EXPECT_EQ(wheel->getAnchorPoint(), eng::Vec2(0.5f, 0));
        EXPECT_FLOAT_EQ(wheel->getScale(), width / 1136);
        EXPECT_EQ(m_h.find<MysteryGiftButton>(bar), nullptr) << "no gift button until asked";

        bar->setMysteryGiftBtn();
        auto* gift = m_h.find<MysteryGiftButton>(bar);
        ASSERT_NE(gift, nullptr);
        EXPECT_EQ(gift->getPosition(),
                  eng::Vec2(width - gift->getContentSize().width / 2, gift->getContentSize().height / 2));
        EXPECT_FLOAT_EQ(gift->getScale(), width / 1136 * 0.8f);
        bar->removeFromParent();
    }
    m_h.director().setWinSize(eng::Size(960, 640));
    // The wheel button asked for the wheel's configuration when it appeared; that request ends
    // before the harness counts what is left.
    EXPECT_TRUE(m_h.settle());
}

}  // namespace
