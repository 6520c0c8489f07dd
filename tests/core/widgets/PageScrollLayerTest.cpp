// The paged layer: pages side by side, drags past a third of a page turn it, shorter ones spring
// back, the ends hold, and the observer hears every page.
#include <vector>

#include "WidgetsFixture.h"
#include "base/Value.h"
#include "widgets/PageScrollLayer.h"

using namespace widgets_test;

namespace {

// The observer records every page it is told of, in order, so one comparison at the end covers all
// the moves. The test drives one layer of three pages through drags and direct calls, with pages
// counted from 1. Page n rests at x = -900 * (n - 1).
struct Pages : ScreenChangeObserver {
    void onScreenChanged(int page) override { seen.push_back(page); }
    std::vector<int> seen;
};

using PageScrollLayerTest = WidgetTest;

TEST_F(PageScrollLayerTest, DragsTurnPagesAndShortOnesSpringBack) {
    eng::Array* pages = eng::Array::create();
    for (int i = 0; i < 3; ++i) pages->add(eng::Layer::create());
    PageScrollLayer* layer = PageScrollLayer::create(pages, 60);
    scene()->addChild(layer);
    Pages observer;
    layer->setObserver(&observer);
    EXPECT_EQ(layer->getTotalScreens(), 3);
    EXPECT_EQ(layer->getChildren()[2]->getPositionX(), 1800) << "page width 960 - 60";
    EXPECT_EQ(layer->getPositionX(), 0);

    // A third of the 900 point page is 300, so 350 turns it.
    m_h.drag(eng::Vec2(700, 300), eng::Vec2(350, 300));  // 350 > 300 leftwards
    EXPECT_EQ(layer->getCurrentPage(), 2);
    m_h.frames(18);
    EXPECT_EQ(layer->getPositionX(), -900);

    // The last argument keeps the finger down, so the layer is seen in mid-drag: -900 - 200 =
    // -1100.
    m_h.drag(eng::Vec2(700, 300), eng::Vec2(500, 300), 10, false);
    EXPECT_EQ(layer->getPositionX(), -1100) << "it follows the finger";
    m_h.touchUp(eng::Vec2(500, 300));
    m_h.frames(18);
    EXPECT_EQ(layer->getCurrentPage(), 2);
    EXPECT_EQ(layer->getPositionX(), -900) << "a short drag springs back";

    m_h.drag(eng::Vec2(200, 300), eng::Vec2(600, 300));
    EXPECT_EQ(layer->getCurrentPage(), 1);
    m_h.drag(eng::Vec2(200, 300), eng::Vec2(600, 300));
    EXPECT_EQ(layer->getCurrentPage(), 1) << "the first page holds";
    layer->move2Page(3);
    // No frame has run since the call, so move2Page places the layer at once, unlike the slides
    // that take 18 frames.
    EXPECT_EQ(layer->getPositionX(), -1800);
    layer->moveToNextPage();
    EXPECT_EQ(layer->getCurrentPage(), 3);
    layer->moveToPreviousPage();
    m_h.frames(18);
    EXPECT_EQ(layer->getPositionX(), -900);
    // The spring back and the held first page report their page again. Page 3 appears once,
    // although move2Page and moveToNextPage both end there.
    EXPECT_EQ(observer.seen, (std::vector<int>{2, 2, 1, 1, 3, 2}));

    PageScrollLayer* sized = PageScrollLayer::create(eng::Array::create(), 500, 300);
    EXPECT_EQ(sized->getContentSize(), eng::Size(500, 300));
    EXPECT_EQ(sized->getTotalScreens(), 0);
}

}  // namespace
