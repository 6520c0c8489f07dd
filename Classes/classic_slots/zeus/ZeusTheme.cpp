#include "classic_slots/zeus/ZeusTheme.h"

#include <string>
#include <vector>

namespace {

std::vector<std::vector<int> > strips() {
    // The wild stands only on the middle three reels; every strip holds the scatter twice.
    return {
        {7, 7, 7, 6, 6, 6, 2, 2, 2, 3, 3, 3, 2, 2, 2, 1,  1, 1, 4, 4, 4, 5, 5,
         5, 1, 1, 1, 8, 8, 8, 3, 3, 3, 6, 1, 8, 2, 3, 10, 2, 1, 3, 4, 7, 5, 10},
        {4, 4, 4, 2, 2, 2, 2, 2,  2, 5, 5, 5, 6, 6, 6, 8, 8, 8, 10, 1, 1, 1, 7, 7,
         7, 3, 3, 3, 3, 3, 3, 10, 1, 1, 1, 4, 5, 7, 1, 3, 9, 3, 6,  2, 2, 1, 8, 9},
        {5, 5, 5, 7, 7, 7, 9, 6, 6, 6, 1, 1, 1, 3, 3, 3, 10, 8, 8, 8, 4, 4, 4, 10,
         3, 3, 3, 2, 2, 2, 1, 1, 1, 2, 2, 2, 5, 2, 8, 3, 4,  6, 1, 3, 7, 1, 2, 9},
        {3, 3,  3, 8, 8, 8, 3, 3, 3, 2, 2, 2, 1, 1, 1, 10, 7, 7, 7, 5, 5, 5, 1, 1,
         1, 10, 6, 6, 6, 4, 4, 4, 2, 2, 2, 5, 8, 1, 1, 3,  3, 9, 6, 2, 2, 4, 7, 9},
        {1, 1, 1, 6, 6, 6, 2, 2, 2, 3, 3, 3, 4, 4, 4,  7, 7, 7, 8, 8, 8, 5, 5,
         5, 1, 1, 1, 3, 3, 3, 2, 2, 2, 6, 3, 2, 4, 10, 7, 1, 1, 3, 2, 5, 8, 10},
    };
}

}  // namespace

const SlotsTheme& ZeusTheme::get() {
    static const SlotsTheme theme = [] {
        SlotsTheme t(kZeusIdentity);
        t.lines = 30;
        for (int id = 1; id <= 8; ++id) t.symbols[id] = WheelImageData(t.frame("item_" + std::to_string(id)));
        t.wild = 9;
        t.scatter = 10;
        // The line highlight lifts the scatter, not the wild, over its neighbours.
        t.raisedInLine = 10;
        t.symbols[9] = WheelImageData(t.frame("item_wild"));
        t.symbols[10] = WheelImageData(t.frame("item_scatter"));
        t.symbols[100] = WheelImageData(t.frame("item_collection"));
        t.animatedSymbols = {{9, "item_wild_anim", 10, eng::Vec2(0, 0), 0.1f}};
        // Cells 170 high: rows at 194, 364 and 534; reels 173 apart from 134.
        t.board = Board::uniform(5, 3, eng::Size(180, 510), 134, 173, 364);
        t.scatterAnimFrames = 19;
        // Every scatter the board shows lands, whatever the answer marks: its 19 frames in a second.
        t.landing.mark = SlotsTheme::LandingAnimation::Mark::ScatterId;
        t.landing.frames = 19;
        t.landing.frameTime = 1.0f / 19;
        t.selectFrameFrames = 16;
        t.columnHighlightFrames = 16;
        t.spinMusic = "sound/zeus_spin";
        t.freeSpinMusic = "sound/zeus_free_bg";
        t.paytable.pages = 4;
        t.paytable.pageBackground = eng::Vec2(480, 354);
        t.paytable.leftArrow = eng::Vec2(280, 155);
        t.paytable.rightArrow = eng::Vec2(680, 155);
        t.paytable.back = eng::Vec2(480, 155);
        t.paytable.page = eng::Vec2(480, 394);
        t.freeSpin.enterSound = "sound/zeus_enter_free_spin";
        t.freeSpin.countedNumber = false;
        // The flips' snapshots lay their backdrop on the art's grid, 166 x 168 from (148, 192), not on
        // the board's.
        t.freeSpin.backdropColumns = 5;
        t.freeSpin.backdropRows = 3;
        t.freeSpin.backdropOrigin = eng::Vec2(148, 192);
        t.freeSpin.backdropStep = eng::Vec2(166, 168);
        // The flips draw the scatter with its reel picture on every row.
        t.freeSpin.scatterFlipStems = {"", "", ""};
        t.collection.cellAnimFrames = 31;
        t.collection.introTicketFrames = 31;
        t.collection.arrivalAnimFrames = 18;
        t.collection.arrivalOffset = eng::Vec2(-1, 4);
        t.collection.useGemTitle = eng::Vec2(110, 32);
        t.collection.lightScale = 2.0f;
        t.reelStrips = strips();
        return t;
    }();
    return theme;
}
