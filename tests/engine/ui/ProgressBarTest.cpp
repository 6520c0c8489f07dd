// The progress bar follows a progress action.
#include <gtest/gtest.h>

#include "Harness.h"
#include "scene/actions/Actions.h"
#include "ui/ProgressBar.h"

using testing_support::Harness;

namespace {

// At 60 frames per second the 0.4 s action takes 24 frames, so the first 12 bring it from 20 to
// 50.
TEST(ProgressBar, FollowsAProgressActionToItsEnd) {
    Harness h;
    eng::ProgressBar* bar = eng::ProgressBar::create(eng::Sprite::create("ui/level_bar.png"));
    bar->setType(eng::ProgressBar::Type::Bar);
    // The fixed point is the middle of the left edge, and the change rate below shrinks the width
    // only.
    bar->setMidpoint(eng::Vec2(0, 0.5f));
    bar->setBarChangeRate(eng::Vec2(1, 0));
    bar->setPercentage(20);
    eng::Scene* scene = eng::Scene::create();
    scene->addChild(bar);
    h.run(scene);
    bar->runAction(eng::ProgressTo::create(0.4f, 80));
    h.frames(12);
    EXPECT_NEAR(bar->getPercentage(), 50, 0.01);
    h.frames(12);
    EXPECT_FLOAT_EQ(bar->getPercentage(), 80);
    // A bar growing from the left edge shows 80% of its width.
    eng::Rect shown = bar->shownRect();
    EXPECT_FLOAT_EQ(shown.origin.x, 0);
    EXPECT_FLOAT_EQ(shown.size.width, 80);
    EXPECT_FLOAT_EQ(shown.size.height, 100);
    // A percentage above 100 is cut back to 100.
    bar->setPercentage(130);
    EXPECT_FLOAT_EQ(bar->getPercentage(), 100);
}

}  // namespace
