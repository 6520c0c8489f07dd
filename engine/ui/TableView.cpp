/*
 * Lays out cells along one axis and keeps just those that overlap the view. updateContentSize
 * turns the data source's sizes into running starts in m_positions; didScroll searches these for
 * the visible range, recycles cells outside it and asks the source for the missing ones. Recycled
 * cells wait in m_free until the source takes them with dequeueCell. When the source's count or
 * sizes change, reloadData must run, since scrolling reads the stored starts.
 */
#include "ui/TableView.h"

#include <algorithm>

#include "base/Create.h"
#include "input/Touch.h"

namespace eng {

TableViewCell* TableViewCell::create() {
    return eng::create<TableViewCell>();
}

TableView* TableView::create(TableViewDataSource* source, const Size& viewSize) {
    auto* table = eng::createWith<TableView>(&TableView::initWithViewSize, viewSize, nullptr);
    if (!table) return nullptr;
    // Source and direction go in before reloadData, which needs both to sum the sizes.
    table->m_source = source;
    table->setDirection(Direction::Vertical);
    table->reloadData();
    return table;
}

TableView::~TableView() = default;

void TableView::setDelegate(TableViewDelegate* delegate) {
    m_tableDelegate = delegate;
    ScrollView::setDelegate(delegate);
}

void TableView::setVerticalFillOrder(FillOrder order) {
    if (m_fillOrder == order) return;
    m_fillOrder = order;
    reloadData();
}

void TableView::recycle(RefPtr<TableViewCell> cell) {
    if (m_tableDelegate) m_tableDelegate->tableCellWillRecycle(this, cell.get());
    // The raw pointer stays usable after the move. Queueing comes first, so m_free holds a
    // reference and leaving the parent can't destroy the cell.
    TableViewCell* waiting = cell.get();
    m_free.push_back(std::move(cell));
    waiting->removeFromParentAndCleanup(true);
    waiting->setIdx(TableViewCell::kInvalidIndex);
}

TableViewCell* TableView::dequeueCell() {
    if (m_free.empty()) return nullptr;
    RefPtr<TableViewCell> cell = std::move(m_free.front());
    m_free.erase(m_free.begin());
    // The frame's pool takes over the queue's reference: the data source hands the cell back
    // through tableCellAtIndex, and placing it keeps it again.
    cell->retain();
    cell->autorelease();
    return cell.get();
}

void TableView::updateContentSize() {
    unsigned count = m_source ? m_source->numberOfCellsInTableView(this) : 0;
    // One entry more than there are cells: sizes 10, 20 and 30 give 0, 10, 30, 60, the last being
    // the content's length.
    m_positions.assign(count + 1, 0);
    const bool horizontal = getDirection() == Direction::Horizontal;
    float along = 0;
    for (unsigned i = 0; i < count; ++i) {
        m_positions[i] = along;
        Size s = m_source->tableCellSizeForIndex(this, i);
        along += horizontal ? s.width : s.height;
    }
    m_positions[count] = along;
    const Size& view = getViewSize();
    Size content = horizontal ? Size(along, view.height) : Size(view.width, along);
    setContentSize(content);
    // Top-down puts cell 0 at the high end of y, so the table opens at the lowest offset to show
    // it.
    if (!horizontal && m_fillOrder == FillOrder::TopDown) {
        setContentOffset(Vec2(0, minContainerOffset().y));
    } else {
        setContentOffset(Vec2(0, 0));
    }
}

Vec2 TableView::offsetFromIndex(unsigned idx) const {
    if (m_positions.empty() || idx + 1 >= m_positions.size()) return Vec2();
    float start = m_positions[idx];
    if (getDirection() == Direction::Horizontal) return Vec2(start, 0);
    if (m_fillOrder == FillOrder::TopDown) {
        float end = m_positions[idx + 1];
        // With starts 0, 10, 30, 60, cell 0 sits at 60 - 10 = 50.
        return Vec2(0, getContentSize().height - end);
    }
    return Vec2(0, start);
}

unsigned TableView::indexAt(float along) const {
    if (m_positions.size() < 2) return 0;
    // Finds the last start not above the value, leaving out the closing entry: among 0, 10, 30 the
    // value 10 gives cell 1, and 75 gives cell 2.
    auto it = std::upper_bound(m_positions.begin(), m_positions.end() - 1, along);
    unsigned idx = static_cast<unsigned>(std::max<std::ptrdiff_t>(0, (it - m_positions.begin()) - 1));
    return std::min(idx, static_cast<unsigned>(m_positions.size() - 2));
}

void TableView::placeCell(TableViewCell* cell, unsigned idx) {
    // Anchored at its corner, a cell spans from its position to position plus size, which the hit
    // test in onTouchEnded relies on.
    cell->setAnchorPoint(Vec2(0, 0));
    cell->setPosition(offsetFromIndex(idx));
    cell->setIdx(idx);
    if (!cell->getParent()) getContainer()->addChild(cell);
    m_used.emplace_back(cell);
}

void TableView::reloadData() {
    if (!getContainer()) return;
    // While this is set didScroll returns at once, so resizing and moving the container can't
    // place cells midway; the call at the end fills the view.
    m_reloading = true;
    std::vector<RefPtr<TableViewCell>> used;
    used.swap(m_used);
    for (RefPtr<TableViewCell>& cell : used) recycle(std::move(cell));
    updateContentSize();
    m_reloading = false;
    didScroll();
}

TableViewCell* TableView::cellAtIndex(unsigned idx) const {
    for (const RefPtr<TableViewCell>& c : m_used) {
        if (c->getIdx() == idx) return c.get();
    }
    return nullptr;
}

void TableView::updateCellAtIndex(unsigned idx) {
    if (!m_source || idx + 1 >= m_positions.size()) return;
    auto old = std::find_if(m_used.begin(), m_used.end(),
                            [&](const RefPtr<TableViewCell>& c) { return c->getIdx() == idx; });
    if (old != m_used.end()) {
        RefPtr<TableViewCell> cell = std::move(*old);
        m_used.erase(old);
        recycle(std::move(cell));
    }
    if (TableViewCell* cell = m_source->tableCellAtIndex(this, idx)) placeCell(cell, idx);
}

void TableView::didScroll() {
    if (m_reloading || !m_source || m_positions.size() < 2) return;
    const unsigned count = static_cast<unsigned>(m_positions.size() - 1);
    const bool horizontal = getDirection() == Direction::Horizontal;
    const Vec2 offset = getContentOffset();
    const Size& view = getViewSize();
    // The visible span along the scroll axis, in container coordinates.
    float lo = horizontal ? -offset.x : -offset.y;
    float hi = lo + (horizontal ? view.width : view.height);
    // Top-down starts count from the top, so the span is mirrored: content 60, view 25 and offset
    // -35 give 35 to 60, which becomes 0 to 25.
    if (!horizontal && m_fillOrder == FillOrder::TopDown) {
        float h = getContentSize().height;
        float l2 = h - hi, h2 = h - lo;
        lo = l2;
        hi = h2;
    }
    unsigned first = indexAt(std::max(0.0f, lo));
    // The small step back leaves out a cell that merely begins at the far edge: with a start at
    // 30, hi = 30 still ends at the cell before.
    unsigned last = indexAt(std::max(0.0f, hi - 0.001f));
    if (last >= count) last = count - 1;

    std::vector<RefPtr<TableViewCell>> keep;
    for (const RefPtr<TableViewCell>& cell : std::vector<RefPtr<TableViewCell>>(m_used)) {
        if (cell->getIdx() < first || cell->getIdx() > last) {
            recycle(cell);
        } else {
            keep.push_back(cell);
        }
    }
    m_used = std::move(keep);
    for (unsigned i = first; i <= last; ++i) {
        if (cellAtIndex(i)) continue;
        if (TableViewCell* cell = m_source->tableCellAtIndex(this, i)) placeCell(cell, i);
    }
}

void TableView::onTouchEnded(Touch* touch) {
    // Read before the base class handles the release, so the answer doesn't depend on what that
    // does to the flags.
    const bool tapped = isDragging() && !isTouchMoved();
    ScrollView::onTouchEnded(touch);
    if (!tapped || !m_tableDelegate) return;
    Vec2 local = getContainer()->convertToNodeSpace(touch->getLocation());
    for (const RefPtr<TableViewCell>& cell : m_used) {
        Size s = m_source->tableCellSizeForIndex(this, cell->getIdx());
        Rect box(cell->getPositionX(), cell->getPositionY(), s.width, s.height);
        if (box.containsPoint(local)) {
            m_tableDelegate->tableCellTouched(this, cell.get());
            return;
        }
    }
}

}  // namespace eng
