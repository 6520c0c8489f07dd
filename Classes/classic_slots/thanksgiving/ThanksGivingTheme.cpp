/*
 * Builds the machine's one SlotsTheme: board geometry, symbol pictures, reel strips, animation
 * timings, sounds and pay table positions. The first call of get() fills it and later calls return
 * the same object, so nothing is rebuilt between spins. The scene draws from these values, and
 * several of them have to agree with its own timings and with the art files the identity lists.
 */
#include "classic_slots/thanksgiving/ThanksGivingTheme.h"

#include <string>
#include <vector>

#include "base/Geometry.h"
#include "classic_slots/records/Board.h"
#include "classic_slots/records/WheelImageData.h"

namespace {

// Reels 1 to 5 are mostly runs of one symbol; the mystery symbol is the commonest on reels 0 and 4.
std::vector<std::vector<int> > strips() {
    // One list for each reel, from reel 0 to reel 5, holding symbol ids from 1 to 12. Repeats set
    // how common a symbol is on its strip, and the lists differ in length. A symbol may be missing
    // from a reel: reel 2 has neither 1 nor 9.
    return {
        {4, 2, 3, 1, 7, 1, 1, 10, 1, 1, 5, 11, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 1, 2, 3, 4, 5, 6,
         7, 8, 9, 10, 11, 12, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11,
         12, 1, 2, 3, 4, 5, 6, 7, 9, 10, 11, 12, 1, 2, 3, 4, 5, 6, 7, 9, 10, 11, 12, 1, 2, 3, 4, 5, 6, 7,
         10, 11, 12, 1, 2, 3, 5, 6, 7, 10, 11, 12, 1, 2, 3, 5, 6, 10, 11, 12, 5, 6, 10, 11, 12, 5, 6, 11,
         12, 5, 6, 11, 12, 5, 6, 11, 12, 6, 11, 11, 11, 11, 11, 11, 11, 11, 11, 11, 11, 11, 11, 11, 11,
         11, 11, 11, 11},
        {1, 9, 9, 9, 9, 12, 5, 3, 2, 2, 2, 2, 2, 2, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 6, 6, 6, 6,
         7, 7, 7, 8, 8, 8, 8, 9, 9, 9, 9, 10, 10, 10, 10, 11, 11, 11, 11, 12, 12, 12, 12, 2, 3, 3, 3, 3,
         4, 4, 4, 4, 5, 5, 5, 5, 6, 6, 6, 6, 8, 8, 8, 8, 9, 9, 9, 9, 10, 10, 10, 10, 11, 11, 11, 11, 3,
         4, 5, 5, 5, 5, 6, 6, 6, 6, 8, 8, 8, 8, 10, 11, 11, 11, 11, 5, 5, 6, 6, 6, 6, 8, 11, 6, 6, 6, 6,
         6, 6, 6, 6, 6, 6, 6, 6},
        {12, 6, 7, 7, 7, 7, 7, 3, 3, 3, 3, 3, 2, 2, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 6, 6, 6, 6,
         7, 7, 7, 7, 8, 8, 8, 8, 10, 10, 10, 10, 11, 11, 11, 11, 11, 11, 11, 11, 11, 12, 12, 12, 2, 2, 2,
         2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 6, 6, 6, 6, 7, 8, 10, 11, 11, 11, 11, 11, 11, 11, 11, 11, 3, 3,
         3, 3, 4, 6, 6, 6, 6, 11, 11, 11, 11, 11, 11, 11, 11, 3, 3, 3, 3, 6, 6, 6, 6, 3, 3, 3, 3, 6, 6,
         6, 6, 6, 6, 6, 6, 6, 6},
        {5, 11, 11, 11, 11, 11, 11, 11, 4, 4, 4, 4, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5,
         5, 5, 6, 6, 6, 6, 7, 8, 8, 8, 8, 9, 9, 9, 9, 10, 10, 10, 10, 11, 11, 11, 11, 11, 11, 11, 12, 12,
         12, 12, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 6, 6, 8, 8, 9, 9, 9, 9, 10,
         10, 10, 10, 11, 11, 11, 11, 11, 11, 12, 12, 12, 1, 1, 2, 2, 2, 2, 3, 3, 4, 4, 4, 4, 9, 10, 10,
         10, 10, 2, 2, 2, 2, 10, 10, 2, 2, 2, 2, 2, 2, 2, 2},
        {11, 11, 11, 2, 2, 2, 2, 2, 2, 2, 2, 8, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 4, 4, 5, 5, 5, 5, 6,
         6, 6, 6, 7, 7, 7, 7, 8, 8, 8, 8, 9, 9, 9, 9, 10, 11, 11, 11, 11, 12, 12, 12, 12, 1, 1, 1, 1, 2,
         2, 2, 2, 3, 3, 3, 3, 5, 5, 5, 5, 6, 6, 6, 6, 7, 7, 7, 7, 8, 8, 8, 8, 9, 9, 9, 9, 11, 11, 11, 11,
         12, 1, 1, 2, 3, 3, 3, 5, 5, 5, 5, 6, 6, 6, 6, 7, 7, 8, 8, 9, 11, 11, 11, 11, 5, 5, 6, 11, 11,
         11, 11, 11, 11, 11},
        {5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 6, 1, 2, 2, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 6, 6, 6,
         6, 7, 7, 7, 7, 8, 8, 8, 8, 9, 9, 9, 9, 10, 10, 10, 10, 11, 11, 11, 11, 12, 12, 12, 12, 2, 2, 2,
         2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 6, 6, 6, 6, 7, 8, 8, 8, 8, 9, 9, 9, 9, 10, 10, 10, 11,
         11, 11, 11, 12, 2, 4, 4, 5, 5, 5, 5, 6, 6, 6, 6, 8, 8, 8, 8, 11, 11, 11, 11, 5, 6, 6, 6, 6, 8,
         8, 8, 8, 11, 6, 6, 6, 6, 8, 8, 8, 8, 6, 6, 6, 6, 8, 6, 6, 6, 6},
    };
}

}  // namespace

// The static is initialised once, even if threads make the first call together, and lives until
// the program ends, so callers may keep the reference. It is const: a setting has to be made
// inside the lambda.
const SlotsTheme& ThanksGivingTheme::get() {
    static const SlotsTheme theme = [] {
        SlotsTheme t(kThanksGivingIdentity);
        t.lines = 50;
        // Six reels of four rows in windows of 180 x 496, 148 apart from x = 110, centred at 360.
        t.board = Board::uniform(kReels, kRows, eng::Size(180, 496), 110, 148, 360);
        // The cell backgrounds lie on their own grid, 126 apart from y = 171, reel by reel from the
        // bottom row.
        for (int i = 0; i < kReels; ++i) {
            // Cell (i, k) lands at index i * kRows + k: reel 2, row 1 is entry 9, at (406, 297).
            // The top row lies at 171 + 3 * 126 = 549, so the grid's middle is (171 + 549) / 2 =
            // 360, the same as the board's.
            for (int k = 0; k < kRows; ++k)
                t.cellBackgrounds.emplace_back(110 + 148 * static_cast<float>(i), 171 + 126 * static_cast<float>(k));
        }
        // Equal to the grid's spacing, so neighbouring backgrounds meet without a gap. The reel
        // windows are 180 wide at the same 148 spacing and overlap by 32.
        t.cellBackgroundSize = eng::Size(148, 126);
        // The numbered pictures run up to and including kMystery; the wild and the scatter have
        // named pictures and are entered separately.
        for (int id = 1; id <= kMystery; ++id) t.symbols[id] = WheelImageData(t.frame("item_" + std::to_string(id)));
        t.symbols[kWild] = WheelImageData(t.frame("item_wild"));
        t.symbols[kScatter] = WheelImageData(t.frame("item_scatter"));
        t.wild = kWild;
        t.scatter = kScatter;
        t.reelStrips = strips();
        t.ticketEvent = false;
        t.quickStopOnEveryAnswer = true;
        // The winning cells rise over their shadows all at once; four symbols play their loops of 2 s.
        t.showsChosenCells = true;
        // Dividing 2 s by the frame count gives loops of equal length: 24 frames last about 0.083
        // s each, 32 last 0.0625 s. A new frame count has to go into both places of its entry. The
        // scene finds an entry by symbol id, and a symbol without one rises as a still picture.
        t.animatedSymbols = {{9, "item_9_anim", 24, eng::Vec2(), 2.0f / 24},
                             {10, "item_10_anim", 29, eng::Vec2(), 2.0f / 29},
                             {kWild, "item_wild_anim", 32, eng::Vec2(), 2.0f / 32},
                             {kScatter, "item_scatter_anim", 30, eng::Vec2(), 2.0f / 30}};
        // A landed scatter plays its 30 frames once over its hidden cell.
        t.landing.frames = 30;
        // The 30 frames take 1.2 s in all.
        t.landing.frameTime = 0.04f;
        t.columnHighlightFrames = 24;
        t.scatterAnimFrames = 30;
        t.selectFrameStem = "select_anim";
        // showSelectFrame plays this many frames of the stem above, so the two change together.
        t.selectFrameFrames = 20;
        t.spinMusic = "sound/thanksgiving_spin";
        t.freeSpinMusic = "sound/thanksgiving_free_bg";
        t.freeSpin.enterSound = "sound/thanksgiving_enter_free_spin";
        t.freeSpin.scatterFlipStems = {};
        t.freeSpin.numberPosition = eng::Vec2(480, 450);
        t.freeSpin.moreBannerDelay = 2.5f;
        // Matches the four page pictures of the identity's file list, thanksgiving_paytable_0 to
        // thanksgiving_paytable_3.
        t.paytable.pages = 4;
        t.paytable.pageBackground = eng::Vec2(480, 360);
        // The arrows stand 200 to either side of the back button at x = 480, at the same height of
        // 155.
        t.paytable.leftArrow = eng::Vec2(280, 155);
        t.paytable.rightArrow = eng::Vec2(680, 155);
        t.paytable.back = eng::Vec2(480, 155);
        t.paytable.page = eng::Vec2(480, 404);
        t.paytable.hasFrame = false;
        return t;
    }();
    return theme;
}
