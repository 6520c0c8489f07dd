#include "classic_slots/knight/KnightTheme.h"

#include <string>

const SlotsTheme& KnightTheme::get() {
    static const SlotsTheme theme = [] {
        SlotsTheme t(kKnightIdentity);
        t.lines = 30;
        for (int id = 1; id <= 8; ++id) t.symbols[id] = WheelImageData(t.frame("item_" + std::to_string(id)));
        t.wild = kWild;
        t.scatter = kScatter;
        // A winning line lifts the scatter above the line's other cells, as on the template.
        t.raisedInLine = kScatter;
        t.symbols[kWild] = WheelImageData(t.frame("item_wild"));
        t.symbols[kScatter] = WheelImageData(t.frame("item_scatter"), 1);
        t.symbols[100] = WheelImageData(t.frame("item_collection"));
        // Each runs a pass in two seconds.
        t.animatedSymbols = {{8, "item_8_anim", 15, eng::Vec2(0, 0), 2.0f / 15},
                             {kWild, "item_wild_anim", 16, eng::Vec2(0, 0), 2.0f / 16}};
        t.board = Board::uniform(5, 3, eng::Size(180, 504), 148, 166, 360);
        // One background in free spins too; the snapshots draw the scatter as it is.
        t.freeSpin.fadeBackground = false;
        t.freeSpin.scatterFlipStems.clear();
        t.freeSpin.enterSound = "sound/knight_enter_free_spin";
        t.freeSpin.countedNumber = false;
        t.selectFrameFrames = 16;
        t.columnHighlightFrames = 18;
        t.spinMusic = "sound/knight_spin";
        t.freeSpinMusic = "sound/knight_free_bg";
        t.collection.cellAnimFrames = 22;
        t.collection.introTicketFrames = 22;
        t.collection.arrivalAnimFrames = 19;
        t.collection.arrivalOffset = eng::Vec2(1, 4);
        t.collection.useGemTitle = eng::Vec2(119, 32);
        t.paytable.pages = 4;
        t.paytable.pageBackground = eng::Vec2(480, 322);
        t.paytable.leftArrow = eng::Vec2(280, 155);
        t.paytable.rightArrow = eng::Vec2(680, 155);
        t.paytable.back = eng::Vec2(480, 155);
        return t;
    }();
    return theme;
}
