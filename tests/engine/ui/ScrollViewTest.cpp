/*
 * Checks how a horizontal scroll view moves its content: under a finger, by animation, by gliding
 * after a release, and when bouncing back. The pages helper builds the view, and the Watcher notes
 * the offset at each scroll notice. Offsets fall below zero as the content moves left, so the
 * second page starts at -1136.
 */
#include <gtest/gtest.h>

#include <vector>

#include "Harness.h"
#include "ui/ScrollView.h"

using testing_support::Harness;

namespace {

struct Watcher : eng::ScrollViewDelegate {
    std::vector<eng::Vec2> offsets;
    void scrollViewDidScroll(eng::ScrollView* v) override { offsets.push_back(v->getContentOffset()); }
};

// The content is 5 x 1136 = 5680 wide in a view of 960. The watcher is passed by address and must
// outlive the harness.
eng::ScrollView* pages(Harness& h, Watcher* watcher) {
    eng::Scene* scene = eng::Scene::create();
    eng::ScrollView* view = eng::ScrollView::create(eng::Size(960, 640));
    view->setDirection(eng::ScrollView::Direction::Horizontal);
    view->setContentSize(eng::Size(5 * 1136, 640));
    view->setDelegate(watcher);
    scene->addChild(view);
    h.run(scene);
    return view;
}

TEST(ScrollView, ContainerFollowsTheFingerExactlyPastTheEnds) {
    Watcher watcher;
    Harness h;
    eng::ScrollView* view = pages(h, &watcher);
    // Right on the first page: overscroll follows the finger too.
    h.drag(eng::Vec2(300, 300), eng::Vec2(443, 310), 7, false);
    // 443 - 300 = 143, with no resistance past the end. The 10 points of vertical movement are
    // ignored.
    EXPECT_FLOAT_EQ(view->getContentOffset().x, 143);
    EXPECT_FLOAT_EQ(view->getContentOffset().y, 0);
    h.touchUp(eng::Vec2(443, 310));
    view->setContentOffset(eng::Vec2(-1136, 0));
    h.drag(eng::Vec2(600, 300), eng::Vec2(457, 300), 5, false);
    EXPECT_FLOAT_EQ(view->getContentOffset().x, -1136 - 143);
    EXPECT_EQ(watcher.offsets.back().x, view->getContentOffset().x);
    h.touchUp(eng::Vec2(457, 300));
}

TEST(ScrollView, AnimatedOffsetArrivesOnTimeAndTellsEveryStep) {
    Watcher watcher;
    Harness h;
    eng::ScrollView* view = pages(h, &watcher);
    // 0.3 s is 18 frames: short of the target after 17, exactly there after one more, with one
    // notice per frame.
    view->setContentOffsetInDuration(eng::Vec2(-1136, 0), 0.3f);
    h.frames(17);
    EXPECT_GT(view->getContentOffset().x, -1136);
    h.frames(1);
    EXPECT_EQ(view->getContentOffset(), eng::Vec2(-1136, 0));
    EXPECT_EQ(watcher.offsets.size(), 18u);
}

TEST(ScrollView, StoppingDecelerationFreezesTheOffset) {
    Watcher watcher;
    Harness h;
    eng::ScrollView* view = pages(h, &watcher);
    view->setContentOffset(eng::Vec2(-2272, 0));
    // The drag ends at -2272 - 100 = -2372, so a lower offset later can only come from gliding.
    h.drag(eng::Vec2(600, 300), eng::Vec2(500, 300), 20);
    ASSERT_TRUE(view->isDecelerating());
    h.frames(3);
    float gliding = view->getContentOffset().x;
    EXPECT_LT(gliding, -2372);  // still moving left after the release
    view->unscheduleAllSelectors();
    h.frames(30);
    EXPECT_EQ(view->getContentOffset().x, gliding);
}

TEST(ScrollView, BouncesBackInsideAfterAnOverscroll) {
    Watcher watcher;
    Harness h;
    eng::ScrollView* view = pages(h, &watcher);
    h.drag(eng::Vec2(300, 300), eng::Vec2(400, 300), 10);
    // One second is enough to return from the overscroll to exactly 0.
    h.frames(60);
    EXPECT_EQ(view->getContentOffset(), eng::Vec2(0, 0));
}

}  // namespace
