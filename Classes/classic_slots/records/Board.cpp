/*
 * Answers questions about a board held as plain data: which wheel shows a cell, how large the cell
 * is, whether the description holds together and whether an answer's grid fits it. wheel() and
 * wheelOf() hide the difference between a board with a wheel list and one without, by making up
 * one wheel a reel when the list is empty. cellSize() and valid() build on them, so both kinds of
 * board go through the same steps.
 */
#include "classic_slots/records/Board.h"

#include <algorithm>
#include <cmath>

Board Board::uniform(int count, int rows, const eng::Size& size, float firstX, float step, float y) {
    Board board;
    for (int i = 0; i < count; ++i)
        board.reels.push_back(Reel{rows, eng::Vec2(firstX + step * static_cast<float>(i), y), size});
    return board;
}

int Board::rows(int reel) const {
    return reel >= 0 && reel < reelCount() ? reels[static_cast<size_t>(reel)].rows : 0;
}

int Board::cellCount() const {
    int cells = 0;
    for (const Reel& reel : reels) cells += std::max(reel.rows, 0);
    return cells;
}

int Board::wheelCount() const {
    return static_cast<int>(wheels.empty() ? reels.size() : wheels.size());
}

Board::Wheel Board::wheel(int index) const {
    // cellSize() hands in wheelOf()'s -1 unchecked and relies on getting a wheel of 0 rows back.
    if (index < 0 || index >= wheelCount()) return Wheel{};
    if (!wheels.empty()) return wheels[static_cast<size_t>(index)];
    const Reel& reel = reels[static_cast<size_t>(index)];
    return Wheel{index, 0, reel.rows, reel.position, reel.size};
}

int Board::wheelOf(int reel, int row) const {
    if (wheels.empty()) return row >= 0 && row < rows(reel) ? reel : -1;
    for (size_t i = 0; i < wheels.size(); ++i) {
        if (wheels[i].shows(reel, row)) return static_cast<int>(i);
    }
    return -1;
}

eng::Size Board::cellSize(int reel, int row) const {
    const Wheel shown = wheel(wheelOf(reel, row));
    if (shown.rows <= 0) return eng::Size();
    float width = shown.size.width;
    for (int i = 0; i < wheelCount(); ++i) {
        const float step = std::fabs(wheel(i).position.x - shown.position.x);
        // A step of 0 is the wheel itself or one stacked at the same x, and would shrink the width
        // to nothing. Windows 200 wide standing 156 apart give cells 156 wide.
        if (step > 0) width = std::min(width, step);
    }
    return eng::Size(width, shown.size.height / static_cast<float>(shown.rows));
}

bool Board::valid() const {
    std::vector<std::vector<int> > shown;
    for (const Reel& reel : reels) {
        if (reel.rows <= 0) return false;
        shown.emplace_back(static_cast<size_t>(reel.rows), 0);
    }
    for (int i = 0; i < wheelCount(); ++i) {
        const Wheel w = wheel(i);
        // rows() is 0 for a reel the board lacks, so the last test also rejects a bad reel index
        // before it is used on `shown` below.
        if (w.rows <= 0 || !(w.size.height > 0) || w.firstRow < 0 || w.firstRow + w.rows > rows(w.reel))
            return false;
        for (int row = w.firstRow; row < w.firstRow + w.rows; ++row)
            ++shown[static_cast<size_t>(w.reel)][static_cast<size_t>(row)];
    }
    for (size_t reel = 0; reel < shown.size(); ++reel) {
        const std::vector<int>& column = shown[reel];
        const bool partly = reels[reel].partlyShown;
        if (std::any_of(column.begin(), column.end(), [partly](int times) { return times > 1 || (times == 0 && !partly); }))
            return false;
        // A partly shown reel may miss rows, but one with no row on a wheel is refused.
        if (std::none_of(column.begin(), column.end(), [](int times) { return times == 1; })) return false;
    }
    return true;
}

bool Board::fits(const std::vector<std::vector<int> >& grid) const {
    if (grid.size() != reels.size()) return false;
    for (size_t i = 0; i < grid.size(); ++i) {
        const Reel& reel = reels[i];
        const size_t entries = grid[i].size();
        // With minRows 4 a column of 6 passes and one of 3 fails; with minRows 0 and 7 rows only
        // exactly 7 passes.
        if (reel.minRows > 0 ? entries < static_cast<size_t>(reel.minRows)
                             : entries != static_cast<size_t>(std::max(reel.rows, 0)))
            return false;
    }
    return true;
}

std::string Board::describe() const {
    const bool same = std::all_of(reels.begin(), reels.end(),
                                  [this](const Reel& reel) { return reel.rows == reels.front().rows; });
    // An empty board counts as uniform and reads "0 x 0"; reels of 4, 4, 4, 7, 7 and 7 rows read
    // "4-4-4-7-7-7".
    if (same)
        return std::to_string(reels.size()) + " x " + std::to_string(reels.empty() ? 0 : reels.front().rows);
    std::string rowsText;
    for (const Reel& reel : reels) rowsText += (rowsText.empty() ? "" : "-") + std::to_string(reel.rows);
    return rowsText;
}
