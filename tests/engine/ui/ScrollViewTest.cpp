#include <gtest/gtest.h>

#include <vector>

#include "Harness.h"
#include "ui/ScrollView.h"
#include "ui/TableView.h"

using testing_support::Harness;

namespace {

struct Watcher : eng::ScrollViewDelegate {
    std::vector<eng::Vec2> offsets;
    void scrollViewDidScroll(eng::ScrollView* v) override { offsets.push_back(v->getContentOffset()); }
};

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
    h.frames(60);
    EXPECT_EQ(view->getContentOffset(), eng::Vec2(0, 0));
}

class Cells : public eng::TableViewDataSource {
public:
    unsigned count = 2;
    int created = 0;
    eng::Size cellSizeForTable(eng::TableView*) override { return eng::Size(300, 52); }
    unsigned numberOfCellsInTableView(eng::TableView*) override { return count; }
    eng::TableViewCell* tableCellAtIndex(eng::TableView* table, unsigned) override {
        eng::TableViewCell* cell = table->dequeueCell();
        if (!cell) {
            cell = eng::TableViewCell::create();
            ++created;
        }
        return cell;
    }
};

TEST(TableView, CellsCountFromTheBottomAndAreReused) {
    Cells cells;
    Harness h;
    eng::Scene* scene = eng::Scene::create();
    eng::TableView* table = eng::TableView::create(&cells, eng::Size(300, 200));
    scene->addChild(table);
    h.run(scene);
    eng::TableViewCell* first = table->cellAtIndex(0);
    eng::TableViewCell* second = table->cellAtIndex(1);
    ASSERT_TRUE(first && second);
    EXPECT_LT(first->convertToWorldSpace(eng::Vec2()).y, second->convertToWorldSpace(eng::Vec2()).y);
    EXPECT_EQ(first->getPositionY(), 0);
    EXPECT_EQ(second->getPositionY(), 52);

    table->reloadData();
    EXPECT_EQ(cells.created, 2);  // both came back through dequeueCell
    ASSERT_NE(table->cellAtIndex(1), nullptr);

    // Top-down numbering puts index 0 at the top instead.
    table->setVerticalFillOrder(eng::TableView::FillOrder::TopDown);
    EXPECT_GT(table->cellAtIndex(0)->getPositionY(), table->cellAtIndex(1)->getPositionY());
}

TEST(TableView, OnlyCellsInViewExist) {
    Cells cells;
    cells.count = 100;
    Harness h;
    eng::Scene* scene = eng::Scene::create();
    eng::TableView* table = eng::TableView::create(&cells, eng::Size(300, 200));
    scene->addChild(table);
    h.run(scene);
    EXPECT_NE(table->cellAtIndex(3), nullptr);
    EXPECT_EQ(table->cellAtIndex(4), nullptr);  // 4 x 52 > 200
    table->setContentOffset(eng::Vec2(0, -52 * 50));
    EXPECT_EQ(table->cellAtIndex(0), nullptr);
    EXPECT_NE(table->cellAtIndex(50), nullptr);
    EXPECT_LE(cells.created, 5);
}

}  // namespace
