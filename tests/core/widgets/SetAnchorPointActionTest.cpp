// The anchor change: any node, at its place in a sequence.
#include "WidgetsFixture.h"
#include "art/Sprite.h"
#include "scene/actions/Actions.h"
#include "widgets/SetAnchorPointAction.h"

using namespace widgets_test;

namespace {

using SetAnchorPointActionTest = WidgetTest;

// A sprite and a plain node go through the same sequence, one after the other, which shows that
// the action needs nothing beyond a node.
TEST_F(SetAnchorPointActionTest, AnyNodeTakesTheAnchorWhenTheSequenceReachesIt) {
    eng::Node* nodes[] = {eng::Sprite::create("ui/card.png"), eng::Node::create()};
    for (eng::Node* node : nodes) scene()->addChild(node);
    for (eng::Node* node : nodes) {
        // The starting anchor is set by hand so that it differs from the one the action sets.
        node->setAnchorPoint(eng::Vec2(0.5f, 0));
        node->runAction(eng::Sequence::create(eng::DelayTime::create(0.3f),
                                              SetAnchorPointAction::create(eng::Vec2(0.5f, 1))));
        // The 0.3 s delay is 18 frames, so the anchor must still be the old one after 17.
        m_h.frames(17);
        EXPECT_EQ(node->getAnchorPoint(), eng::Vec2(0.5f, 0));
        m_h.frames(1);
        EXPECT_EQ(node->getAnchorPoint(), eng::Vec2(0.5f, 1));
    }
}

}  // namespace
