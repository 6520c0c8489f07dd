// The colour change: a text label at its place in a sequence; a sprite keeps its colour.
#include "WidgetsFixture.h"
#include "art/Sprite.h"
#include "scene/actions/Actions.h"
#include "text/TextLabel.h"
#include "widgets/SetColorAction.h"

using namespace widgets_test;

namespace {

using SetColorActionTest = WidgetTest;

// Runs the same sequence, a 0.1 s delay and then a SetColorAction, on a text label and on a
// sprite, and checks which of the two turns red.
TEST_F(SetColorActionTest, OnlyATextLabelTakesTheColour) {
    const eng::Color3B red(255, 0, 0);
    eng::TextLabel* label = eng::TextLabel::create("WIN", "Arial", 20);
    eng::Sprite* sprite = eng::Sprite::create("ui/card.png");
    for (eng::Node* node : {static_cast<eng::Node*>(label), static_cast<eng::Node*>(sprite)}) {
        scene()->addChild(node);
        node->runAction(eng::Sequence::create(eng::DelayTime::create(0.1f), SetColorAction::create(red)));
    }
    // At 60 frames per second 0.1 s is six frames, so the label must still be white after five and
    // red after the sixth.
    m_h.frames(5);
    EXPECT_TRUE(label->getColor() == eng::Color3B(255, 255, 255));
    m_h.frames(1);
    EXPECT_TRUE(label->getColor() == red);
    EXPECT_TRUE(sprite->getColor() == eng::Color3B(255, 255, 255));
}

}  // namespace
