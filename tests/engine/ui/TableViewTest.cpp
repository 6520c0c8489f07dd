/*
 * Checks where a table view places its cells, that it reuses them, and that it keeps only those in
 * view. Cells is the data source: it offers an old cell back from the table before making a new
 * one, and its count of created cells shows how well reuse works.
 */
#include <gtest/gtest.h>

#include <vector>

#include "Harness.h"
#include "ui/TableView.h"

using testing_support::Harness;

namespace {

class Cells : public eng::TableViewDataSource {
public:
    unsigned count = 2;
    int created = 0;
    eng::Size cellSizeForTable(eng::TableView*) override { return eng::Size(300, 52); }
    unsigned numberOfCellsInTableView(eng::TableView*) override { return count; }
    eng::TableViewCell* tableCellAtIndex(eng::TableView* table, unsigned) override {
        // A null result means nothing is waiting for reuse, so only then is a cell made and
        // counted.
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
    // Rows are 52 high and stack upwards from 0 by default.
    EXPECT_EQ(second->getPositionY(), 52);

    table->reloadData();
    EXPECT_EQ(cells.created, 2);  // both came back through dequeueCell
    ASSERT_NE(table->cellAtIndex(1), nullptr);

    // Top-down numbering puts index 0 at the top instead.
    table->setVerticalFillOrder(eng::TableView::FillOrder::TopDown);
    EXPECT_GT(table->cellAtIndex(0)->getPositionY(), table->cellAtIndex(1)->getPositionY());
}

// Rows 0 to 3 start below 200, while row 4 starts at 208. Scrolling by 52 x 50 = 2600 brings row
// 50 to the bottom edge. At most five cells are ever created, so the four from the first screen
// must be reused.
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
