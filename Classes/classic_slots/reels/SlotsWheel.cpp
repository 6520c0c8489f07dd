/*
 * Runs a reel by moving the cells themselves inside a fixed layer. While m_rolling is set, draw
 * shifts every cell down and sends those that leave the bottom back to the top with a random
 * symbol. stopNow ends this: it puts the cells back on their home places, writes the result into
 * the R cells just above the window and lets the whole column drop by R cells. A visible row
 * therefore belongs to one cell when the column is at home and to another, R higher, after a
 * landing.
 */
#include "classic_slots/reels/SlotsWheel.h"

#include "base/Create.h"
#include "base/Log.h"
#include "classic_slots/reels/SlotsItem.h"
#include "scene/actions/CompositeActions.h"
#include "scene/actions/EaseActions.h"
#include "scene/actions/IntervalActions.h"

namespace {

constexpr float kLandingSeconds = 0.3f;
constexpr float kSpedUpLandingSeconds = 0.2f;
constexpr float kStartLiftSeconds = 0.2f;

}  // namespace

SlotsWheel* SlotsWheel::create(const eng::Size& size, int rows, std::map<int, WheelImageData> map,
                               std::vector<int> strip, const char* background, int spare) {
    return eng::create<SlotsWheel>(size, rows, std::move(map), std::move(strip), background, spare);
}

bool SlotsWheel::init(const eng::Size& size, int rows, std::map<int, WheelImageData> map,
                      std::vector<int> strip, const char* background, int spare) {
    // Written as a negation so that a NaN height is refused as well.
    if (rows <= 0 || !(size.height > 0)) {
        eng::log("SlotsWheel: refused %d rows in a window %.1f high", rows, size.height);
        return false;
    }
    if (!eng::Layer::init()) return false;
    ignoreAnchorPointForPosition(false);
    setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    setContentSize(size);
    m_rows = rows;
    m_spare = spare;
    m_symbols = ReelSymbols(std::move(map), "SlotsWheel");
    m_strip = std::move(strip);
    m_width = size.width;
    m_cellHeight = size.height / static_cast<float>(rows);
    // Cells 0 to R - 1 fill the window at home, R to 2R - 1 wait above it for the result, and cell
    // 2R covers the gap at the top while the landing overshoots.
    for (int i = 0; i < 2 * m_rows + 1; ++i) {
        SlotsItem* item = SlotsItem::create(nullptr, background, eng::Size(m_width, m_cellHeight));
        if (!item) return false;
        const int priority = m_symbols.show(item, m_symbols.randomId());
        item->setPosition(home(i));
        addChild(item, priority + 1);
        m_cells.push_back(item);
    }
    return true;
}

eng::Vec2 SlotsWheel::home(int cell) const {
    return eng::Vec2(m_width / 2, m_cellHeight / 2 + m_cellHeight * static_cast<float>(cell));
}

// Clearing the layer's actions cancels a delayed stop or a landing report still waiting; clearing
// the cells' actions ends an unfinished landing, which would otherwise go on moving them against
// draw.
void SlotsWheel::start() {
    stopAllActions();
    for (const eng::RefPtr<SlotsItem>& cell : m_cells) cell->stopAllActions();
    m_cells.back()->runAction(eng::MoveBy::create(kStartLiftSeconds, eng::Vec2(0, m_cellHeight / 4)));
    m_rolling = true;
    m_stopped = false;
}

// Any stop, delayed or not, replaces one that is still waiting, and so the values it would have
// shown.
void SlotsWheel::stop(std::vector<int> values, float delay, bool /*next*/) {
    stopAllActions();
    m_values = std::move(values);
    if (delay == 0) {
        stopNow();
        return;
    }
    eng::Action* pending = eng::Sequence::create(eng::DelayTime::create(delay),
                                                 eng::CallFunc::create(this, &SlotsWheel::stopNow));
    pending->setTag(kDelayedStopTag);
    runAction(pending);
}

void SlotsWheel::stopNow() {
    m_rolling = false;
    // m_rolling is already false here, unlike in SlotsColumn, where the notice comes first. The
    // extra reference keeps the callback alive if it replaces itself on the wheel.
    if (m_willStopCallBack) {
        eng::RefPtr<eng::CallFuncWithObject> keep(m_willStopCallBack);
        keep->execute();
    }
    const float landing = m_speedUp ? kSpedUpLandingSeconds : kLandingSeconds;
    const int cells = 2 * m_rows;
    for (int j = 0; j < static_cast<int>(m_cells.size()); ++j) {
        SlotsItem* cell = m_cells[static_cast<size_t>(j)].get();
        cell->stopAllActions();
        // The drop is relative, so each cell must begin exactly at home, wherever the roll left
        // it. With 3 rows of 100 px, cell 5 starts at y = 550 and ends at 250, the top row.
        cell->setPosition(home(j));
        cell->runAction(eng::EaseBackOut::create(
            eng::MoveBy::create(landing, eng::Vec2(0, -static_cast<float>(m_rows) * m_cellHeight))));
        int z = 0;
        if (j >= m_rows && j < cells) {
            // The values start at the top while cells count upwards: with 3 rows, cell 5 takes
            // value 0 and cell 3 takes value 2. For equal priority the order falls from 4 at cell
            // 3 to 2 at cell 5, so lower rows lie in front.
            const size_t index = static_cast<size_t>(cells - 1 - j);
            // A short list leaves the lower rows as they were.
            if (index < m_values.size()) z = 100 * m_symbols.show(cell, m_values[index]) + cells - j + 1;
        }
        reorderChild(cell, z);
    }
    if (!m_stopedCallBack) return;
    // The delay equals the landing time, so the report comes as the drop ends. The callback is
    // read again at that moment and may have been changed or cleared since, hence the second null
    // test.
    runAction(eng::Sequence::create(eng::DelayTime::create(landing), eng::CallFunc::create([this] {
                                        m_stopped = true;
                                        eng::RefPtr<eng::CallFuncWithObject> keep(m_stopedCallBack);
                                        if (keep) keep->execute();
                                    })));
}

void SlotsWheel::draw() {
    eng::Layer::draw();
    if (!m_rolling) return;
    // The step is two thirds of a cell, so the speed in pixels grows with the cell height.
    const float step = m_cellHeight / 1.5f;
    // Lifting by the full column keeps the spacing: with 7 cells of 100 px, one that has sunk to y
    // = -60 returns at 640.
    const float lift = m_cellHeight * static_cast<float>(m_cells.size());
    for (const eng::RefPtr<SlotsItem>& cell : m_cells) {
        eng::Vec2 p = cell->getPosition();
        p.y -= step;
        // Its top below the bottom edge: round to the top of the column with a new symbol.
        if (p.y + m_cellHeight / 2 < 0) {
            p.y += lift;
            m_symbols.show(cell.get(), m_symbols.randomId());
        }
        cell->setPosition(p);
    }
}

// Puts the column at home and writes values[i] into cell firstCell + step * i, ending at the first
// index outside the cells. All orders go back to 0 first so that earlier symbols do not stay in
// front.
void SlotsWheel::showValues(const std::vector<int>& values, int firstCell, int step) {
    for (const eng::RefPtr<SlotsItem>& cell : m_cells) reorderChild(cell.get(), 0);
    for (size_t i = 0; i < m_cells.size(); ++i) m_cells[i]->setPosition(home(static_cast<int>(i)));
    for (size_t i = 0; i < values.size(); ++i) {
        const long long index = firstCell + step * static_cast<long long>(i);
        if (index < 0 || index >= static_cast<long long>(m_cells.size())) break;
        SlotsItem* cell = m_cells[static_cast<size_t>(index)].get();
        reorderChild(cell, 100 * m_symbols.show(cell, values[i]) + 1);
    }
}

// Fills from cell R upwards, so the first value sits just above the window and is the lowest of
// them.
void SlotsWheel::initial(const std::vector<int>& values) {
    showValues(values, m_rows, 1);
}

// Fills downwards to cell 0, so the last value is on the bottom row: 3 values go to cells 2, 1 and
// 0.
void SlotsWheel::reset(const std::vector<int>& values) {
    showValues(values, static_cast<int>(values.size()) - 1, -1);
}

bool SlotsWheel::validRow(int row, const char* operation) const {
    if (row >= 0 && row < m_rows) return true;
    eng::log("SlotsWheel::%s: row %d is outside 0 to %d", operation, row, m_rows - 1);
    return false;
}

SlotsItem* SlotsWheel::getItemAtRow(int row) const {
    if (row < 0 || row >= m_rows) return nullptr;
    return m_cells[static_cast<size_t>(2 * m_rows - row - 1)].get();
}

eng::Vec2 SlotsWheel::getItemPosition(int row) const {
    return convertToWorldSpace(
        eng::Vec2(m_width / 2, m_cellHeight / 2 + m_cellHeight * static_cast<float>(m_rows - 1 - row)));
}

// A row has two cells, one shown after a landing and one shown at home: with 3 rows, row 0 is cell
// 5 or cell 2. Both are changed so that the row looks the same either way; showItem and
// setItemImage do likewise.
void SlotsWheel::hideItem(int row) {
    if (!validRow(row, "hideItem")) return;
    m_cells[static_cast<size_t>(2 * m_rows - row - 1)]->hide();
    m_cells[static_cast<size_t>(m_rows - row - 1)]->hide();
}

void SlotsWheel::showItem(int row) {
    if (!validRow(row, "showItem")) return;
    m_cells[static_cast<size_t>(2 * m_rows - row - 1)]->show();
    m_cells[static_cast<size_t>(m_rows - row - 1)]->show();
}

void SlotsWheel::setItemImage(int row, const std::string& frame) {
    if (!validRow(row, "setItemImage")) return;
    m_cells[static_cast<size_t>(2 * m_rows - row - 1)]->setImage(frame);
    m_cells[static_cast<size_t>(m_rows - row - 1)]->setImage(frame);
}

void SlotsWheel::setItemColor(int row, const eng::Color3B& colour) {
    if (validRow(row, "setItemColor"))
        m_cells[static_cast<size_t>(2 * m_rows - row - 1)]->setItemColor(colour);
}

void SlotsWheel::setItemsColor(const eng::Color3B& colour) {
    for (const eng::RefPtr<SlotsItem>& cell : m_cells) cell->setItemColor(colour);
}

void SlotsWheel::setBackground(const std::string& frame) {
    for (const eng::RefPtr<SlotsItem>& cell : m_cells) cell->setBackground(frame);
}

void SlotsWheel::showAllItem() {
    for (const eng::RefPtr<SlotsItem>& cell : m_cells) cell->show();
}

eng::Rect SlotsWheel::getClipRect() const {
    const eng::Vec2 corner = convertToWorldSpace(eng::Vec2(0, 0));
    const eng::Size& size = getContentSize();
    return eng::Rect(corner.x, corner.y, size.width * 1.7f * getScaleX(), size.height * getScaleY());
}
