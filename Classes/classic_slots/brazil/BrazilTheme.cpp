#include "classic_slots/brazil/BrazilTheme.h"

#include <string>

namespace {

// Cells are 87 high. The two four-row reels on the left are each cut into an upper and a lower wheel
// of two rows with the ticket display between them; the three six-row reels are a wheel each.
Board board() {
    Board b;
    const eng::Size small(180, 174);
    const eng::Size tall(180, 522);
    b.reels = {{4, eng::Vec2(130, 360), eng::Size(180, 522)},
               {4, eng::Vec2(305, 360), eng::Size(180, 522)},
               {6, eng::Vec2(480, 360), tall},
               {6, eng::Vec2(655, 360), tall},
               {6, eng::Vec2(830, 360), tall}};
    b.wheels = {{0, 0, 2, eng::Vec2(130, 485), small}, {1, 0, 2, eng::Vec2(305, 485), small},
                {0, 2, 2, eng::Vec2(130, 235), small}, {1, 2, 2, eng::Vec2(305, 235), small},
                {2, 0, 6, eng::Vec2(480, 360), tall},  {3, 0, 6, eng::Vec2(655, 360), tall},
                {4, 0, 6, eng::Vec2(830, 360), tall}};
    return b;
}

}  // namespace

const SlotsTheme& BrazilTheme::get() {
    static const SlotsTheme theme = [] {
        SlotsTheme t(kBrazilIdentity);
        t.lines = 120;
        t.board = board();
        // The cell backgrounds stand half a pixel above the rows' centres.
        t.cellBackgroundOffset = eng::Vec2(0, 0.5f);
        for (int id = 1; id <= 9; ++id) t.symbols[id] = WheelImageData(t.frame("item_" + std::to_string(id)));
        for (int i = 0; i < 3; ++i)
            t.symbols[kFirstWild + i] = WheelImageData(t.frame("item_wild_" + std::to_string(i)));
        t.symbols[kScatter] = WheelImageData(t.frame("item_scatter"), 1);
        t.symbols[100] = WheelImageData(t.frame("item_collection"));
        t.wild = kFirstWild;
        t.scatter = kScatter;
        // Each wild loops its overlay once a second on a winning line.
        t.animatedSymbols = {{10, "item_wild_0_anim", 27, eng::Vec2(0, 0), 1.0f / 27},
                             {11, "item_wild_1_anim", 22, eng::Vec2(0, 0), 1.0f / 22},
                             {12, "item_wild_2_anim", 27, eng::Vec2(0, 0), 1.0f / 27}};
        t.scatterAnimFrames = 21;
        t.selectFrameFrames = 16;
        t.columnHighlightFrames = 16;
        t.spinMusic = "sound/brazil_spin";
        t.freeSpinMusic = "sound/brazil_free_bg";
        // Eight pages and no frame over them.
        t.paytable.pages = 8;
        t.paytable.hasFrame = false;
        t.paytable.leftArrow = eng::Vec2(280, 155);
        t.paytable.rightArrow = eng::Vec2(680, 155);
        t.paytable.back = eng::Vec2(480, 155);
        t.freeSpin.fadeBackground = false;
        t.freeSpin.enterSound = "sound/brazil_enter_free_spin";
        t.freeSpin.randomSymbols = 9;
        t.freeSpin.scatterFlipStems.clear();
        t.freeSpin.moreNumber = "free_num";
        t.freeSpin.frontTurn = true;
        t.freeSpin.summaryOverFrame = true;
        t.collection.cellAnimFrames = 15;
        t.collection.introTicketFrames = 15;
        t.collection.arrivalAnimFrames = 20;
        t.collection.arrivalOffset = eng::Vec2(-2, 1);
        t.collection.useGemTitle = eng::Vec2(105, 26);
        // One box in the gap between the upper and lower wheels of the two left reels.
        t.collection.display.oneBox = true;
        t.collection.display.box = eng::Vec2(230, 364);
        t.collection.display.ticketButton = eng::Vec2(70, 364);
        t.collection.display.ticketLabel = eng::Vec2(100, 38);
        t.collection.display.countLabel = eng::Vec2(100, 21);
        t.collection.display.timeLabel = eng::Vec2(220, 21);
        return t;
    }();
    return theme;
}
