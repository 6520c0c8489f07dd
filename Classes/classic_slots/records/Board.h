#pragma once
// A machine's board as data: its reels, each with its own row count, and the wheels that show them.
// A wheel shows rows firstRow .. firstRow + rows - 1 of one reel at its own place and size; a board
// without wheels shows each reel on one wheel at the reel's place. An answer's grid holds one column
// a reel (row 0 the top), each as long as its reel, or for a reel with a minimum at least that long
// (its first `rows` entries count, an entry the column lacks reads as no symbol). Places are centres
// in the board layer's coordinates (960 x 640).
#include <string>
#include <vector>

#include "base/Geometry.h"

struct Board {
    struct Reel {
        int rows = 0;
        eng::Vec2 position;
        eng::Size size;
        // The fewest entries an answer's column may hold; 0: exactly `rows`.
        int minRows = 0;
        // Only some of its rows are on wheels; the others are in the answers but not on the screen.
        bool partlyShown = false;
    };
    struct Wheel {
        int reel = 0;
        int firstRow = 0;
        int rows = 0;
        eng::Vec2 position;
        eng::Size size;
        bool shows(int reelIndex, int row) const {
            return reelIndex == reel && row >= firstRow && row < firstRow + rows;
        }
    };

    std::vector<Reel> reels;
    // Empty: one wheel a reel.
    std::vector<Wheel> wheels;

    // `count` reels of `rows` rows in windows of `size`, reel i centred at (firstX + step x i, y).
    static Board uniform(int count, int rows, const eng::Size& size, float firstX, float step, float y);

    int reelCount() const { return static_cast<int>(reels.size()); }
    // The rows of `reel`; 0 for a reel the board does not have.
    int rows(int reel) const;
    int cellCount() const;
    // The wheels on screen, in landing order.
    int wheelCount() const;
    // Wheel `index`; one without rows outside the wheels.
    Wheel wheel(int index) const;
    // The wheel that shows `row` of `reel`; -1 when none does.
    int wheelOf(int reel, int row) const;
    // A wheel shows `row` of `reel`: the cell is on the screen.
    bool shows(int reel, int row) const { return wheelOf(reel, row) >= 0; }
    // The space one cell takes: a row of its wheel, no wider than the step between neighbouring
    // wheels (the wheels' windows are wider and overlap). Missing symbol and cell art fills it.
    eng::Size cellSize(int reel, int row) const;
    // Every wheel shows rows of a reel the board has, no cell is on two wheels, and every cell is on
    // one unless its reel is only partly shown (then at least one of its cells is).
    bool valid() const;
    // A grid of one column a reel, each as long as its reel or at least its minimum.
    bool fits(const std::vector<std::vector<int> >& grid) const;
    // "5 x 3", or the rows reel by reel ("3-4-4-4-4-3") where they differ.
    std::string describe() const;
};
