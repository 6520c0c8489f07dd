#include "classic_slots/pirate/PirateTheme.h"

#include <string>

#include "base/Geometry.h"
#include "classic_slots/records/Board.h"
#include "classic_slots/records/WheelImageData.h"

namespace {

// Six reels 156 apart from x = 90, centred at height 360, in cells of 75: the first three of four
// rows (a column may come longer, its first four count), the last three of seven.
Board board() {
    Board b;
    for (int i = 0; i < 6; ++i) {
        Board::Reel reel;
        const bool shortReel = i < PirateTheme::kShortReels;
        reel.rows = shortReel ? PirateTheme::kShortRows : PirateTheme::kLongRows;
        reel.minRows = shortReel ? PirateTheme::kShortRows : 0;
        reel.size = eng::Size(156, 75 * static_cast<float>(reel.rows));
        reel.position = eng::Vec2(90 + 156 * static_cast<float>(i), 360);
        b.reels.push_back(reel);
    }
    return b;
}

}  // namespace

const SlotsTheme& PirateTheme::get() {
    static const SlotsTheme theme = [] {
        SlotsTheme t(kPirateIdentity);
        t.lines = 100;
        t.board = board();
        // The art's cell backgrounds, reel by reel from the lowest row: the short reels' stand 5 px
        // above their rows.
        for (int reel = 0; reel < 6; ++reel) {
            const bool shortReel = reel < kShortReels;
            for (int row = 0; row < (shortReel ? kShortRows : kLongRows); ++row)
                t.cellBackgrounds.emplace_back(90 + 156 * static_cast<float>(reel),
                                               75 * static_cast<float>(row) + (shortReel ? 252.5f : 135.0f));
        }
        t.cellBackgroundSize = eng::Size(156, 75);
        for (int id = 1; id <= 12; ++id) t.symbols[id] = WheelImageData(t.frame("item_" + std::to_string(id)));
        t.symbols[kWomanTop] = WheelImageData(t.frame("item_woman_3"));
        t.symbols[kWomanMiddle] = WheelImageData(t.frame("item_woman_2"));
        t.symbols[kWomanBottom] = WheelImageData(t.frame("item_woman_1"));
        t.symbols[kManTop] = WheelImageData(t.frame("item_man_3"));
        t.symbols[kManMiddle] = WheelImageData(t.frame("item_man_2"));
        t.symbols[kManBottom] = WheelImageData(t.frame("item_man_1"));
        t.symbols[kWild] = WheelImageData(t.frame("item_wild"));
        t.symbols[kScatter] = WheelImageData(t.frame("item_scatter"), 1);
        t.symbols[kCollection] = WheelImageData(t.frame("item_collection"));
        t.wild = kWild;
        t.scatter = kScatter;
        t.ticketEvent = false;
        // Every winning cell at once, drawn again every 2 s.
        t.showsChosenCells = true;
        t.animatedSymbols = {{kOneCellWoman, "women_s_anim", 20, eng::Vec2(0, 9), 2.0f / 20},
                             {kOneCellMan, "men_s_anim", 32, eng::Vec2(0, 5), 2.0f / 32},
                             {kWild, "item_wild_anim", 23, eng::Vec2(0, -1), 2.0f / 23},
                             {kScatter, "item_scatter_anim", 30, eng::Vec2(), 2.0f / 30}};
        t.scatterAnimFrames = 30;
        t.selectFrameFrames = 11;
        t.selectFrameStem = "item_select";
        t.columnHighlightFrames = 14;
        t.spinMusic = "sound/pirate_spin";
        t.freeSpinMusic = "sound/pirate_free_bg";
        t.freeSpin.enterSound = "sound/pirate_enter_free_spin";
        // The flip turns three quarters, then the last: its far side is seen from the front.
        t.freeSpin.frontTurn = true;
        t.freeSpin.moreBannerSeconds = 2.0f;
        t.freeSpin.scatterFlipStems = {"item_scatter_free_flip_top", "item_scatter_free_flip_bottom"};
        t.freeSpin.scatterFlipByEnds = true;
        t.paytable.pages = 6;
        t.paytable.pageBackground = eng::Vec2(480, 320);
        t.paytable.guardShift = eng::Vec2(0, 38);
        t.paytable.leftArrow = eng::Vec2(280, 152);
        t.paytable.rightArrow = eng::Vec2(680, 152);
        t.paytable.back = eng::Vec2(480, 152);
        t.paytable.page = eng::Vec2(480, 364);
        t.paytable.hasFrame = false;
        return t;
    }();
    return theme;
}
