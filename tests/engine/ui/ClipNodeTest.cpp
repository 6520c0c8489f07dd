// The clipping node records its clip and visits its children.
#include <gtest/gtest.h>

#include "Harness.h"
#include "art/Sprite.h"
#include "scene/actions/Actions.h"
#include "ui/ClipNode.h"

using testing_support::Harness;

namespace {

TEST(ClipNode, RecordsItsClipAndVisitsChildren) {
    Harness h;
    eng::Sprite* mask = eng::Sprite::create("ui/mask.png");
    eng::ClipNode* clip = eng::ClipNode::create(mask);
    clip->setInverted(true);
    clip->setAlphaThreshold(0.05f);
    eng::Sprite* inside = eng::Sprite::create("ui/reel.png");
    clip->addChild(inside);
    eng::Scene* scene = eng::Scene::create();
    scene->addChild(clip);
    h.run(scene);
    mask->runAction(eng::MoveBy::create(0.1f, eng::Vec2(10, 0)));  // the stencil lives with the clip node
    h.frames(6);
    EXPECT_EQ(mask->getPositionX(), 10);
    EXPECT_GE(inside->getDrawOrder(), 0);
    EXPECT_TRUE(clip->isInverted());
    EXPECT_FLOAT_EQ(clip->getAlphaThreshold(), 0.05f);
    EXPECT_FALSE(clip->hasClipRect());
}

}  // namespace
