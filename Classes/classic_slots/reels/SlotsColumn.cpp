/*
 * Rolls a reel by lowering the container while its cells are reused at ever higher positions.
 * m_offset, zero or negative, is the one measure of progress: draw turns it into a count of whole
 * cells passed, and updateElement gives each cell entering at the top its place, symbol, order and
 * tints. stop stores the result and stopInMain fixes m_stopIndex; draw keeps stepping until that
 * index is reached, then hands over to land. Row-based methods find their cells from m_stopIndex,
 * so they refer to the landing and not to what a rolling reel happens to show.
 */
#include "classic_slots/reels/SlotsColumn.h"

#include <cmath>
#include <cstdlib>

#include "base/Assert.h"
#include "base/Create.h"
#include "base/Log.h"
#include "classic_slots/reels/SlotsItem.h"
#include "classic_slots/records/SpinRecordReader.h"
#include "lua/LuaEngine.h"
#include "platform/PlatformAPI.h"
#include "scene/actions/CompositeActions.h"
#include "scene/actions/IntervalActions.h"
#include "util/ServerJson.h"
#include "util/Util.h"

namespace {

// Pixels the content moves per drawn frame.
constexpr float kStep = 40.0f;
constexpr float kBounceSeconds = 0.1f;
// The bounce is two moves of 0.1 s, so 0.2 s puts the report at its end; a longer bounce needs a
// longer delay here.
constexpr float kStoppedDelay = 0.2f;

}  // namespace

SlotsColumn* SlotsColumn::create(const eng::Size& size, int rows, std::map<int, WheelImageData> map,
                                 std::vector<int> strip, const char* background, const eng::Size& cell) {
    return eng::create<SlotsColumn>(size, rows, std::move(map), std::move(strip), background, cell);
}

SlotsColumn::~SlotsColumn() = default;

// The height test is a negation so that a NaN height is refused too. Between two rows the window
// shows parts of R + 1 cells, so a ring of R + 2 leaves one to spare.
bool SlotsColumn::init(const eng::Size& size, int rows, std::map<int, WheelImageData> map,
                       std::vector<int> strip, const char* background, const eng::Size& cell) {
    // A reel without rows or height has no cells to show and no cell height to roll by.
    if (rows <= 0 || !(size.height > 0)) {
        eng::log("SlotsColumn: refused %d rows in a window %.1f high", rows, size.height);
        return false;
    }
    if (!initWithViewSize(size, nullptr)) return false;
    // The roll owns the content offset, so dragging has to be off.
    setTouchEnabled(false);
    // Machines place their reels by the centre.
    ignoreAnchorPointForPosition(false);
    setAnchorPoint(eng::Vec2(0.5f, 0.5f));

    m_width = size.width;
    m_rows = rows;
    m_cellHeight = size.height / static_cast<float>(rows);
    m_symbols = ReelSymbols(std::move(map), "SlotsColumn");
    m_strip = std::move(strip);
    const bool cellGiven = cell.width > 0 && cell.height > 0;
    const eng::Size cellSize = cellGiven ? cell : eng::Size(m_width, m_cellHeight);

    for (int j = 0; j < m_rows + 2; ++j) {
        // The strip entry is j modulo the strip length, the same rule updateElement follows while
        // rolling.
        const int id =
            m_strip.empty() ? m_symbols.randomId() : m_strip[static_cast<size_t>(j) % m_strip.size()];
        SlotsItem* item = SlotsItem::create(nullptr, background, cellSize);
        if (!item) return false;
        const int priority = m_symbols.show(item, id);
        m_cellIds.push_back(id);
        item->setPosition(m_width / 2, static_cast<float>(j) * m_cellHeight + m_cellHeight / 2);
        item->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
        item->setScale(m_itemScale);
        // Priority counts in steps of 100, then the row decides: with 3 rows j = 0 adds 6 and j =
        // 4 adds 2, so a lower cell overlaps the one above it.
        getContainer()->addChild(item, 100 * priority + m_rows + 3 - j);
        m_cells.push_back(item);
    }
    setViewSize(size);
    return true;
}

// Endless row indexes map onto the ring by remainder: 3 rows make a ring of 5, and index 12 is
// cell 2. Widening comes before llabs because the absolute value of the smallest int does not fit
// an int.
SlotsItem* SlotsColumn::cellAt(int index) const {
    const long long ring = m_rows + 2;
    return m_cells[static_cast<size_t>(std::llabs(static_cast<long long>(index)) % ring)].get();
}

bool SlotsColumn::validRow(int row, const char* operation) const {
    if (row >= 0 && row < m_rows) return true;
    eng::log("SlotsColumn::%s: row %d is outside 0 to %d", operation, row, m_rows - 1);
    return false;
}

// Indexes grow upwards from m_stopIndex, the bottom row, while rows count downwards: with 3 rows
// and a stop index of 10, row 0 is index 12 and row 2 is index 10.
SlotsItem* SlotsColumn::getItemAtRow(int row) const {
    if (row < 0 || row >= m_rows) return nullptr;
    return cellAt(m_stopIndex + m_rows - 1 - row);
}

// Offset and stop index are left alone: the roll goes on from the last landing, whose index draw
// ignores while m_rolling is set.
void SlotsColumn::start() {
    m_rolling = true;
    m_landed = false;
    m_stopped = false;
}

// The wait is an action of the reel, so a stop call in the meantime cancels the start. The cast
// picks the overload without arguments.
void SlotsColumn::start(float delay) {
    if (delay <= 0) {
        start();
        return;
    }
    runAction(eng::Sequence::create(
        eng::DelayTime::create(delay),
        eng::CallFunc::create(this, static_cast<void (SlotsColumn::*)()>(&SlotsColumn::start))));
}

// Clearing the actions first drops a delayed start, an earlier delayed stop and a landing report
// that has not fired yet.
void SlotsColumn::stop(std::vector<int> values, float delay) {
    stopAllActions();
    if (values.size() != static_cast<size_t>(m_rows)) {
        ENG_ASSERT(false, "a reel stops on exactly one id per row");
        // Extra ids have no row; missing bottom rows show strip symbols (updateElement).
        if (values.size() > static_cast<size_t>(m_rows)) values.resize(static_cast<size_t>(m_rows));
    }
    m_result = std::move(values);
    if (delay == 0) {
        stopInMain();
        return;
    }
    runAction(eng::Sequence::create(eng::DelayTime::create(delay),
                                    eng::CallFunc::create(this, &SlotsColumn::stopInMain)));
}

void SlotsColumn::stopForLua(const std::string& json, float delay) {
    stop(decodeLuaTable(json), delay);
}

std::vector<int> SlotsColumn::decodeLuaTable(const std::string& json) {
    Json::Value parsed;
    if (!ServerJson::parse(json, parsed)) return std::vector<int>();
    return SpinRecordReader::readInts(ServerJson::member(parsed, "root"));
}

// The notice goes out before m_rolling is cleared, so a handler that asks isRolling during a roll
// still gets true.
void SlotsColumn::stopInMain() {
    PlatformAPI::playVibrateEffect("SlotBounce");
    notify(m_willStopCallBack.get(), "onWheelWillStop");
    m_rolling = false;
    // The result rows must lie above the rows already drawn, so that they enter through the top.
    // With 3 rows of 100 px and an offset of -520, 5 cells have passed, the top row in use is at
    // most 8, the stop index becomes 10 and the landing offset -1000.
    m_stopIndex = static_cast<int>(std::trunc(-m_offset / m_cellHeight)) + m_rows + 2;
}

// A callback object wins over the script listener. It is held during the call because the handler
// may replace it on the reel, which could free it while it runs.
void SlotsColumn::notify(eng::CallFuncWithObject* callback, const char* name) {
    if (callback) {
        eng::RefPtr<eng::CallFuncWithObject> keep(callback);
        callback->execute();
        return;
    }
    if (!m_listener) return;
    eng::LuaEngine* engine = eng::LuaEngine::current();
    if (!engine) return;
    // The listener may drop the last reference to the reel (a script removing it).
    eng::RefPtr<SlotsColumn> keep(this);
    engine->callHandlerWithTable(m_listener.get(), {{"name", name}, {"idx", m_columnIndex}});
}

// The offset shown and k come from the same m_offset; the step is taken afterwards. Clearing
// m_rolling does not halt the movement, it only makes m_stopIndex count.
void SlotsColumn::draw() {
    eng::ScrollView::draw();
    const int k = static_cast<int>(std::trunc(-m_offset / m_cellHeight));
    // Landing means the stop index has been reached: with cells lower than the step the roll may pass
    // it between two frames.
    if (!m_rolling && k >= m_stopIndex) {
        land();
        return;
    }
    setContentOffset(eng::Vec2(0, m_offset));
    m_offset -= kStep;
    const int top = k + m_rows;
    if (top == m_lastRefreshed) return;
    // Every cell that entered at the top since the last frame (one, unless cells are lower than the
    // step); a reel moved back refreshes the new top cell alone.
    int from = top;
    // With cells 30 px high, offsets -80 and -120 give k = 2 and k = 4: two rows entered and both
    // are refilled.
    if (top > m_lastRefreshed && top - m_lastRefreshed <= m_rows + 2) from = m_lastRefreshed + 1;
    m_lastRefreshed = top;
    for (int a = from; a <= top; ++a) updateElement(a);
}

void SlotsColumn::land() {
    // Steps of 40 px rarely end on a row. With a stop index of 10 and cells of 90 px the landing
    // is at -900, but the roll goes from -880 to -920 and is set back by 20. Later frames repeat
    // this while the reel rests; m_landed lets the rest run once per start.
    m_offset = -static_cast<float>(m_stopIndex) * m_cellHeight;
    setContentOffset(eng::Vec2(0, m_offset));
    if (m_landed) return;
    m_landed = true;
    const float quarter = m_cellHeight / 4;
    for (const eng::RefPtr<SlotsItem>& cell : m_cells) {
        cell->runAction(eng::Sequence::create(eng::MoveBy::create(kBounceSeconds, eng::Vec2(0, -quarter)),
                                              eng::MoveBy::create(kBounceSeconds, eng::Vec2(0, quarter))));
    }
    // The frame that lands leaves draw before its refresh, so with cells lower than the step the
    // top result row may still show an old symbol.
    for (int i = 0; i < m_rows; ++i) updateElement(m_stopIndex + i);
    if (!m_stopedCallBack && !m_listener) return;
    // m_stopped is set before the notice, so a handler that asks isStoped gets true.
    runAction(eng::Sequence::create(eng::DelayTime::create(kStoppedDelay), eng::CallFunc::create([this] {
                                        setRollStoped();
                                        notify(m_stopedCallBack.get(), "onWheelStoped");
                                    })));
}

void SlotsColumn::setRollStoped() {
    PlatformAPI::playVibrateEffect("SlotBounce2");
    m_stopped = true;
}

// A cell is placed by its endless index, so reuse lifts it by the whole ring, 5 cells for 3 rows.
// Rows outside the result, or past the end of a short one, take the strip entry or, without a
// strip, a random id.
void SlotsColumn::updateElement(int index) {
    SlotsItem* item = cellAt(index);
    item->setPosition(m_width / 2, static_cast<float>(index) * m_cellHeight + m_cellHeight / 2);
    item->setScale(m_itemScale);
    const int i = index - m_stopIndex;
    // i counts up from the bottom while m_result starts at the top: with 3 rows, i = 0 takes
    // m_result[2]. A stop index of 0 means that no stop has been processed yet.
    const bool inResult =
        m_stopIndex != 0 && i >= 0 && i < m_rows && static_cast<size_t>(m_rows - 1 - i) < m_result.size();
    int id = ReelSymbols::kNone;
    if (inResult) {
        id = m_result[static_cast<size_t>(m_rows - 1 - i)];
    } else if (!m_strip.empty()) {
        id = m_strip[static_cast<size_t>(std::llabs(static_cast<long long>(index)) % m_strip.size())];
    } else {
        id = m_symbols.randomId();
    }
    const int priority = m_symbols.show(item, id);
    m_cellIds[static_cast<size_t>(std::llabs(static_cast<long long>(index)) % (m_rows + 2))] = id;
    getContainer()->reorderChild(item, inResult ? 100 * priority + m_rows + 3 - i : 0);
    const auto tint = m_symbolTints.find(id);
    // White is written for an id without a tint, since the reused cell may still carry the tint of
    // its last symbol.
    item->setItemColor(tint == m_symbolTints.end() ? eng::Color3B(255, 255, 255) : tint->second);
    const auto bg = m_backgroundTints.find(id);
    item->setColor(bg == m_backgroundTints.end() ? eng::Color3B(255, 255, 255) : bg->second);
}

// The last id goes to the bottom row, so a short list fills the lower rows: with 3 rows, 2 ids go
// to rows 1 and 2. Tints stay as they were until refreshTints or the cell's next refresh.
void SlotsColumn::reset(std::vector<int> values, bool showAll) {
    if (showAll) showAllItem();
    const int n = static_cast<int>(values.size());
    for (int i = 0; i < n; ++i) {
        const unsigned index = static_cast<unsigned>(m_stopIndex + n - 1 - i);
        SlotsItem* item = m_cells[index % static_cast<unsigned>(m_rows + 2)].get();
        const int priority = m_symbols.show(item, values[static_cast<size_t>(i)]);
        m_cellIds[index % static_cast<unsigned>(m_rows + 2)] = values[static_cast<size_t>(i)];
        getContainer()->reorderChild(item, 100 * priority + 1 + i);
    }
}

void SlotsColumn::resetForLua(const std::string& json, bool showAll) {
    reset(decodeLuaTable(json), showAll);
}

// After a roll the cells sit at high indexes, so the bottom rows have to be placed again to be in
// view at offset 0.
void SlotsColumn::resetOffset() {
    m_offset = 0;
    for (int a = 0; a < m_rows; ++a) updateElement(a);
}

void SlotsColumn::setWillStopCallBack(eng::CallFuncWithObject* callback) {
    m_willStopCallBack.reset(callback);
}

void SlotsColumn::setStopedCallBack(eng::CallFuncWithObject* callback) {
    m_stopedCallBack.reset(callback);
}

void SlotsColumn::setListener(int handler) {
    m_listener.reset(handler);
}

// A callback may hold an owner that holds the reel; such a loop has to be cut here, as it would
// keep the destructor from running.
void SlotsColumn::cleanup() {
    m_stopedCallBack.reset();
    m_willStopCallBack.reset();
    eng::ScrollView::cleanup();
}

// Worked out from the window and not from a cell, so the answer is the row's resting centre even
// during a roll: with 3 rows of 100 px, row 0 is at y = 250 before conversion.
eng::Vec2 SlotsColumn::getItemPosition(int row) const {
    return convertToWorldSpace(
        eng::Vec2(m_width / 2, m_cellHeight / 2 + m_cellHeight * static_cast<float>(m_rows - 1 - row)));
}

void SlotsColumn::hideItem(int row) {
    if (validRow(row, "hideItem")) getItemAtRow(row)->hide();
}

void SlotsColumn::showItem(int row) {
    if (validRow(row, "showItem")) getItemAtRow(row)->show();
}

void SlotsColumn::showAllItem() {
    for (const eng::RefPtr<SlotsItem>& cell : m_cells) cell->show();
}

void SlotsColumn::setItemImage(int row, const std::string& frame) {
    if (validRow(row, "setItemImage")) getItemAtRow(row)->setImage(frame);
}

void SlotsColumn::showAnimAtIndex(eng::Action* action, int row) {
    if (!action || !validRow(row, "showAnimAtIndex")) return;
    getItemAtRow(row)->getSymbol()->runAction(action);
}

// The scale is also stored because updateElement applies it again to every cell it refreshes.
void SlotsColumn::setItemScale(float scale) {
    m_itemScale = scale;
    for (const eng::RefPtr<SlotsItem>& cell : m_cells) cell->setScale(scale);
}

void SlotsColumn::setBackground(const std::string& frame) {
    for (const eng::RefPtr<SlotsItem>& cell : m_cells) cell->setBackground(frame);
}

void SlotsColumn::setItemColor(const eng::Color3B& colour, int id) {
    m_symbolTints[id] = colour;
}

void SlotsColumn::setItemBgColor(const eng::Color3B& colour, int id) {
    m_backgroundTints[id] = colour;
}

void SlotsColumn::refreshTints() {
    const eng::Color3B white(255, 255, 255);
    for (size_t i = 0; i < m_cells.size() && i < m_cellIds.size(); ++i) {
        const auto tint = m_symbolTints.find(m_cellIds[i]);
        m_cells[i]->setItemColor(tint == m_symbolTints.end() ? white : tint->second);
        const auto bg = m_backgroundTints.find(m_cellIds[i]);
        m_cells[i]->setColor(bg == m_backgroundTints.end() ? white : bg->second);
    }
}

// Cells already filled keep their symbols; the new strip counts from the next refresh.
void SlotsColumn::setItemOrders(std::vector<int> strip) {
    m_strip = std::move(strip);
}

void SlotsColumn::setItemMap(std::map<int, WheelImageData> map) {
    m_symbols.setMap(std::move(map));
}
