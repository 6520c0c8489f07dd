// The on/off switch: its art per value, taps flipping it and telling the delegate.
#include <string>
#include <vector>

#include "WidgetsFixture.h"
#include "art/ArtManifest.h"
#include "widgets/SwitchControl.h"

using namespace widgets_test;

namespace {

// Checks a switch that starts on, flips at a tap and reports the change to its delegate. Heard
// turns each report into one string, key first and then the new value, so a single vector
// comparison covers the number, the order and the content of the reports.
struct Heard : SwitchControlDelegate {
    void onSwitchChanged(bool value, const std::string& key) override {
        seen.push_back(key + (value ? " on" : " off"));
    }
    std::vector<std::string> seen;
};

using SwitchControlTest = WidgetTest;

TEST_F(SwitchControlTest, ATapFlipsTheValueAndTheArt) {
    // The size is registered before the control is created, since the control takes its 80x30
    // content size from the art.
    eng::ArtManifest::getInstance().set("ui/on.png", eng::Size(80, 30));
    SwitchControl* control = SwitchControl::create("ui/on.png", "ui/off.png", "is_sound");
    control->setPosition(eng::Vec2(480, 320));
    scene()->addChild(control);
    Heard heard;
    control->setDelegate(&heard);
    EXPECT_TRUE(control->getValue());
    EXPECT_EQ(control->getContentSize(), eng::Size(80, 30));
    EXPECT_EQ(control->getButton()->getBackgroundSprite()->getResourceName(), "ui/on.png");
    m_h.tap(control->getButton());
    EXPECT_FALSE(control->getValue());
    EXPECT_EQ(control->getButton()->getBackgroundSprite()->getResourceName(), "ui/off.png");
    m_h.tap(control->getButton());
    EXPECT_EQ(heard.seen, (std::vector<std::string>{"is_sound off", "is_sound on"}));
    // Setting the value from code changes the art but is not reported: the delegate still has just
    // the two entries from the taps.
    control->setValue(false);
    EXPECT_EQ(control->getButton()->getBackgroundSprite()->getResourceName(), "ui/off.png");
    EXPECT_EQ(heard.seen.size(), 2u);
}

}  // namespace
