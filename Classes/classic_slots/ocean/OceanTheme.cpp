/*
 * Fills one SlotsTheme with Ocean's values and hands out the same object on later calls. The reel
 * strips start as short lists of block symbols, which blockStrip spreads into single cells before
 * get() stores them in the theme, one strip per reel. Symbol ids tie the parts together: the
 * lists, the picture table and the animated symbols use the same numbers, so a changed id has to
 * change in all three.
 */
#include "classic_slots/ocean/OceanTheme.h"

#include <string>
#include <vector>

#include "base/Geometry.h"
#include "classic_slots/records/Board.h"
#include "classic_slots/records/WheelImageData.h"

namespace {

// A list of n symbols gives 4n - 1 cells, because the first block is one cell shorter than the
// others.
constexpr int kFirstBlockCells = 3;
constexpr int kBlockCells = 4;

// The symbols of each reel's blocks in order; no scatter anywhere and no wild on reel 0.
const std::vector<std::vector<int> >& blocks() {
    // The place in the outer list is the reel number, since get() appends the strips in this
    // order; there must be as many lists as the board has reels, six. Equal neighbours are
    // separate blocks that run together: the 4, 4 near the start of reel 0 becomes eight cells of
    // 4.
    static const std::vector<std::vector<int> > lists = {
        {2, 7, 4, 4, 10, 8, 7, 2, 1, 1, 6, 1, 2, 8, 2, 5, 6, 6, 4, 4, 7, 8, 8, 5, 1, 5, 7, 3, 4, 3, 4, 2, 1, 7, 1, 7,
         10, 3, 6, 3, 3, 5, 4, 2, 9, 5, 8, 3, 3, 5, 9, 1, 1, 10, 10, 7, 5, 2, 6, 2, 3, 10, 3, 5, 6, 1, 8, 6, 4, 4, 1,
         3, 2, 6, 2, 9, 4, 9, 5, 9},
        {10, 11, 3, 4, 5, 10, 2, 4, 2, 9, 11, 5, 6, 7, 3, 4, 6, 5, 7, 9, 4, 3, 11, 3, 2, 11, 2, 2, 7, 1, 1, 3, 1, 8, 7,
         11, 4, 8, 11, 10, 8, 2, 3, 10, 2, 7, 6, 6, 1, 3, 2, 8, 6, 1, 4, 6, 3, 1, 3, 7, 11, 1, 4, 11, 2, 8, 4, 5, 3, 4,
         5, 11, 4, 5, 6, 7, 1, 6, 5, 9, 5, 8, 9, 11, 1, 2, 5, 9, 1, 10},
        {11, 4, 3, 6, 8, 4, 11, 5, 3, 8, 6, 2, 8, 2, 5, 10, 10, 4, 7, 9, 3, 1, 11, 5, 5, 1, 7, 4, 5, 2, 1, 6, 8, 11, 6,
         7, 1, 3, 1, 5, 4, 3, 11, 4, 1, 4, 7, 8, 10, 2, 4, 2, 1, 3, 2, 11, 11, 1, 3, 6, 1, 11, 2, 7, 7, 8, 10, 2, 2, 6,
         11, 2, 9, 10, 9, 3, 7, 4, 5, 9, 1, 6, 5, 3, 5, 6, 11, 9, 3, 4},
        {4, 5, 1, 3, 6, 10, 3, 10, 1, 8, 2, 7, 5, 3, 2, 7, 1, 7, 6, 2, 2, 5, 2, 4, 6, 3, 3, 5, 5, 11, 9, 5, 11, 10, 5, 2,
         11, 4, 8, 1, 7, 6, 10, 9, 1, 5, 4, 9, 1, 6, 9, 1, 3, 3, 8, 3, 4, 4, 4, 3, 8, 3, 7, 1, 8, 2, 4, 4, 2, 7, 2, 5,
         2, 6, 4, 1, 7, 11, 6, 6, 10, 1, 9, 8, 11},
        {9, 6, 6, 1, 3, 8, 3, 5, 4, 10, 6, 3, 11, 6, 3, 2, 2, 1, 3, 3, 3, 10, 1, 7, 5, 4, 9, 2, 8, 6, 5, 1, 2, 8, 1, 8,
         4, 6, 2, 3, 11, 4, 5, 1, 11, 9, 4, 1, 1, 4, 2, 1, 9, 3, 7, 9, 6, 3, 7, 5, 2, 7, 8, 8, 2, 4, 7, 1, 5, 4, 5, 10,
         10, 5, 2, 11, 10, 4, 7, 5, 7, 6, 4, 2, 11},
        {3, 8, 2, 2, 4, 11, 8, 10, 3, 9, 5, 2, 3, 4, 11, 3, 5, 2, 10, 1, 2, 6, 3, 10, 4, 11, 11, 7, 7, 5, 4, 4, 7, 9, 6,
         4, 7, 3, 5, 3, 7, 6, 6, 3, 9, 2, 5, 4, 4, 2, 6, 1, 1, 3, 8, 1, 1, 1, 1, 8, 2, 2, 1, 7, 4, 10, 5, 6, 4, 1, 5, 8,
         3, 8, 6, 5, 2, 1, 7, 9, 9, 6, 11, 10, 5},
    };
    return lists;
}

}  // namespace

// Walks the list once and appends a run of copies for each symbol. {2, 7, 4} becomes 2, 2, 2, 7,
// 7, 7, 7, 4, 4, 4, 4, eleven cells; an empty list gives an empty strip.
std::vector<int> OceanTheme::blockStrip(const std::vector<int>& symbols) {
    std::vector<int> strip;
    for (size_t i = 0; i < symbols.size(); ++i)
        strip.insert(strip.end(), i == 0 ? kFirstBlockCells : kBlockCells, symbols[i]);
    return strip;
}

const SlotsTheme& OceanTheme::get() {
    // The lambda runs on the first call only, and the static lives until the program ends, so
    // callers may keep the reference.
    static const SlotsTheme theme = [] {
        SlotsTheme t(kOceanIdentity);
        t.lines = 50;
        // Six reels of four rows 119 high, 160 apart from x = 80: neighbouring views overlap by 20.
        t.board = Board::uniform(6, 4, eng::Size(180, 476), 80, 160, 363);
        t.frameUnderBoard = true;
        // Ids 1 to 10 take the pictures item_1 to item_10; 11 and 12, the wild and the scatter,
        // are set apart below because their frame names carry no number.
        for (int id = 1; id <= 10; ++id) t.symbols[id] = WheelImageData(t.frame("item_" + std::to_string(id)));
        t.wild = kWild;
        t.scatter = kScatter;
        t.symbols[kWild] = WheelImageData(t.frame("item_wild"));
        // The scatter is drawn above its neighbours.
        t.symbols[kScatter] = WheelImageData(t.frame("item_scatter"), 1);
        t.scatterShadowInLine = true;
        // Id 100 lies outside the strips, which hold only 1 to 11, but it still needs a picture
        // here.
        t.symbols[100] = WheelImageData(t.frame("item_collection"));
        // Frame count times frame time is one second for both, so a changed count needs its
        // divisor changed too.
        t.animatedSymbols = {{kWild, "item_wild_anim", 21, eng::Vec2(-5, 5), 1.0f / 21},
                             {kScatter, "item_scatter_anim", 24, eng::Vec2(0, 0), 1.0f / 24}};
        // The strips are expanded here once, not at each spin.
        for (const std::vector<int>& reel : blocks()) t.reelStrips.push_back(blockStrip(reel));
        t.scatterAnimFrames = 24;
        // A marked scatter lands on its 24 frames over the cell, which stays shown.
        t.landing.frames = 24;
        // 24 frames of 0.04 s make a landing of 0.96 s.
        t.landing.frameTime = 0.04f;
        t.landing.hidesCell = false;
        t.selectFrameFrames = 8;
        // The triple mark on every chosen cell of a line in free spins.
        t.freeSpinLineMark.frames = 14;
        t.columnHighlightFrames = 14;
        t.spinMusic = "sound/ocean_spin";
        t.freeSpinMusic = "sound/ocean_free_bg";
        t.freeSpin.enterSound = "sound/ocean_enter_free_spin";
        // The file name must stay the same as the entry in kOceanFiles.
        t.freeSpin.frame = "frame_free.png";
        // One number picture whatever the count.
        t.freeSpin.countedNumber = false;
        t.freeSpin.scatterFlipStems = {"item_scatter_free_flip_top", "", "", "item_scatter_free_flip_bottom"};
        // Pages 0 to 3, one for each numbered pay table picture in kOceanFiles.
        t.paytable.pages = 4;
        t.paytable.pageBackground = eng::Vec2(480, 362);
        t.paytable.leftArrow = eng::Vec2(280, 155);
        t.paytable.rightArrow = eng::Vec2(680, 155);
        t.paytable.back = eng::Vec2(480, 155);
        t.paytable.frameUnderPage = true;
        t.collection.cellAnimFrames = 14;
        t.collection.introTicketFrames = 14;
        t.collection.arrivalAnimFrames = 15;
        // The counter plays where the ticket button stands.
        t.collection.arrivalOffset = eng::Vec2(0, 0);
        t.collection.useGemTitle = eng::Vec2(110, 24);
        // One light, turning faster.
        t.collection.lights = 1;
        t.collection.lightTurn = 15;
        // A reference into t: the assignments below must reach the theme being built, which a copy
        // would not do.
        SlotsTheme::Collection::Display& display = t.collection.display;
        display.box = eng::Vec2(90, 628);
        display.ticketButton = eng::Vec2(5, 615);
        display.labelColour = eng::Color3B(6, 0, 254);
        display.ticketOffset = eng::Vec2(-40, -4);
        display.countInTicketBox = true;
        display.countOffset = eng::Vec2(40, -6);
        display.timeBox = "collection_number_bg";
        display.timeBoxPosition = eng::Vec2(772, 628);
        display.timeTitleOffset = eng::Vec2(-40, -5);
        display.timeOffset = eng::Vec2(24, -5);
        return t;
    }();
    return theme;
}
