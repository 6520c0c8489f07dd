#pragma once
// A scroll view of cells supplied by a data source. Only the cells in view
// exist; cells scrolled away wait in a queue for dequeueCell(). Vertical
// tables number their cells from the bottom by default.
#include <vector>

#include "ui/ScrollView.h"

namespace eng {

class TableView;

class TableViewCell : public Node {
public:
    [[nodiscard]] static TableViewCell* create();
    unsigned getIdx() const { return m_idx; }
    void setIdx(unsigned idx) { m_idx = idx; }
    static constexpr unsigned kInvalidIndex = 0xFFFFFFFFu;

private:
    unsigned m_idx = kInvalidIndex;
};

class TableViewDataSource {
public:
    virtual ~TableViewDataSource() = default;
    virtual Size cellSizeForTable(TableView*) { return Size(); }
    virtual Size tableCellSizeForIndex(TableView* table, unsigned) { return cellSizeForTable(table); }
    virtual TableViewCell* tableCellAtIndex(TableView* table, unsigned idx) = 0;
    virtual unsigned numberOfCellsInTableView(TableView* table) = 0;
};

class TableViewDelegate : public ScrollViewDelegate {
public:
    virtual void tableCellTouched(TableView*, TableViewCell*) {}
    virtual void tableCellWillRecycle(TableView*, TableViewCell*) {}
};

class TableView : public ScrollView {
public:
    enum class FillOrder { TopDown, BottomUp };

    [[nodiscard]] static TableView* create(TableViewDataSource* source, const Size& viewSize);
    ~TableView() override;

    void setDataSource(TableViewDataSource* source) { m_source = source; }
    void setDelegate(TableViewDelegate* delegate);
    void setVerticalFillOrder(FillOrder order);
    FillOrder getVerticalFillOrder() const { return m_fillOrder; }

    // Asks the data source again for the count, the sizes and the cells in view.
    void reloadData();
    // A cell that left the view, for the data source to fill anew; null when none waits.
    TableViewCell* dequeueCell();
    TableViewCell* cellAtIndex(unsigned idx) const;
    void updateCellAtIndex(unsigned idx);
    // Where a cell sits in the container.
    Vec2 offsetFromIndex(unsigned idx) const;

    void onTouchEnded(Touch* touch) override;

protected:
    void didScroll() override;

private:
    void updateContentSize();
    void placeCell(TableViewCell* cell, unsigned idx);
    void recycle(RefPtr<TableViewCell> cell);
    unsigned indexAt(float along) const;

    TableViewDataSource* m_source = nullptr;
    TableViewDelegate* m_tableDelegate = nullptr;
    FillOrder m_fillOrder = FillOrder::BottomUp;
    std::vector<float> m_positions;             // start of each cell along the scroll axis, plus the end
    std::vector<RefPtr<TableViewCell>> m_used;  // in view
    std::vector<RefPtr<TableViewCell>> m_free;  // waiting for reuse
    bool m_reloading = false;
};

}  // namespace eng
