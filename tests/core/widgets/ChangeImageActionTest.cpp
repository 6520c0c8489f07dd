// The picture change: it waits for its place in a sequence, changes a sprite, and leaves a label alone.
#include "WidgetsFixture.h"
#include "art/Sprite.h"
#include "scene/actions/Actions.h"
#include "text/TextLabel.h"
#include "widgets/ChangeImageAction.h"

using namespace widgets_test;

namespace {

using ChangeImageActionTest = WidgetTest;

// Each delay of 0.1 s lasts six frames of 1/60 s, and the change after it happens in the frame
// that ends the delay. The test therefore looks at frames 5, 6 and 12. A label given the same
// action must keep both its text and its size.
TEST_F(ChangeImageActionTest, ASpriteChangesWhenTheSequenceReachesIt) {
    eng::Sprite* sprite = eng::Sprite::create("ui/digit_1.png");
    scene()->addChild(sprite);
    sprite->runAction(eng::Sequence::create(
        eng::DelayTime::create(0.1f), ChangeImageAction::create("ui/digit_2.png", false),
        eng::DelayTime::create(0.1f), ChangeImageAction::create("timecard_3_down.png", true)));
    m_h.frames(5);
    EXPECT_EQ(sprite->getResourceName(), "ui/digit_1.png");
    m_h.frames(1);
    EXPECT_EQ(sprite->getResourceName(), "ui/digit_2.png");
    m_h.frames(6);
    EXPECT_EQ(sprite->getResourceName(), "timecard_3_down.png");

    eng::TextLabel* label = eng::TextLabel::create("7", "Arial", 20);
    scene()->addChild(label);
    label->runAction(ChangeImageAction::create("ui/digit_2.png", false));
    m_h.frames(1);
    EXPECT_EQ(label->getString(), "7");
    // One character at font size 20 measures 10 by 20, so an unchanged size shows that no
    // picture's size was taken over.
    EXPECT_EQ(label->getContentSize(), eng::Size(10, 20));
}

}  // namespace
