// The text change: a text label at its place in a sequence; a sprite is left alone.
#include "WidgetsFixture.h"
#include "art/Sprite.h"
#include "scene/actions/Actions.h"
#include "text/TextLabel.h"
#include "widgets/SetTextAction.h"

using namespace widgets_test;

namespace {

using SetTextActionTest = WidgetTest;

// Runs SetTextAction inside a sequence on a label, then by itself on a sprite, whose picture must
// stay as it was.
TEST_F(SetTextActionTest, OnlyATextLabelTakesTheText) {
    eng::TextLabel* label = eng::TextLabel::create("SPIN", "Arial", 20);
    scene()->addChild(label);
    label->runAction(eng::Sequence::create(SetTextAction::create("1"), eng::DelayTime::create(0.1f),
                                           SetTextAction::create("2")));
    m_h.frames(1);
    EXPECT_EQ(label->getString(), "1");
    // The 0.1 s delay spans six frames, counting the one that set "1": after 1 + 4 = 5 frames the
    // label still reads "1", and the sixth brings "2".
    m_h.frames(4);
    EXPECT_EQ(label->getString(), "1");
    m_h.frames(1);
    EXPECT_EQ(label->getString(), "2");
    EXPECT_EQ(label->getContentSize(), eng::Size(10, 20));

    eng::Sprite* sprite = eng::Sprite::create("ui/card.png");
    scene()->addChild(sprite);
    sprite->runAction(SetTextAction::create("3"));
    m_h.frames(1);
    EXPECT_EQ(sprite->getResourceName(), "ui/card.png");
}

}  // namespace
