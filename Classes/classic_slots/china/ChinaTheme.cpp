#include "classic_slots/china/ChinaTheme.h"

#include <string>
#include <vector>

#include "base/Geometry.h"
#include "classic_slots/records/Board.h"
#include "classic_slots/records/WheelImageData.h"

namespace {

std::vector<std::vector<int> > strips() {
    // Reels 1 to 4 carry their column of the giant picture first, bottom tile first: laid upward,
    // the column reads rows 0 to 3 from the top, and the four reels roll it past as one block.
    return {
        {1, 2, 3, 4, 5, 6, 7, 8, 9, 10},
        {42, 38, 34, 30, 7, 6, 5, 9, 1, 10, 8, 3, 2, 4},
        {43, 39, 35, 31, 7, 10, 8, 9, 1, 3, 5, 2, 6, 4},
        {44, 40, 36, 32, 4, 10, 6, 5, 9, 1, 3, 7, 2, 8},
        {45, 41, 37, 33, 5, 3, 10, 9, 4, 2, 8, 7, 1, 6},
        {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11},
    };
}

// Six reels at height 362, 152 apart from x = 100: the outer two of three rows 123 high, which
// may come with more entries than they show (the first three count), the middle four of four.
Board board() {
    Board b;
    for (int i = 0; i < 6; ++i) {
        Board::Reel reel;
        const bool outer = i == 0 || i == 5;
        reel.rows = outer ? 3 : 4;
        reel.minRows = outer ? 3 : 0;
        reel.size = outer ? eng::Size(153, 369) : eng::Size(152, 494);
        reel.position = eng::Vec2(100 + 152 * static_cast<float>(i), 362);
        b.reels.push_back(reel);
    }
    return b;
}

}  // namespace

const SlotsTheme& ChinaTheme::get() {
    static const SlotsTheme theme = [] {
        SlotsTheme t(kChinaIdentity);
        t.lines = 60;
        t.board = board();
        for (int id = 1; id <= 10; ++id) t.symbols[id] = WheelImageData(t.frame("item_" + std::to_string(id)));
        t.wild = 11;
        t.scatter = 12;
        t.symbols[11] = WheelImageData(t.frame("item_wild"));
        t.symbols[12] = WheelImageData(t.frame("item_scatter"));
        t.symbols[100] = WheelImageData(t.frame("item_collection"));
        const float wildFrame = 1.0f / 24;
        t.animatedSymbols = {{11, "item_wild_anim", 24, eng::Vec2(0, 0), wildFrame},
                             {12, "item_scatter_anim", 32, eng::Vec2(0, 0), 1.0f / 32}};
        for (int tile = 0; tile < kTiles; ++tile) {
            const int id = kFirstTile + tile;
            t.symbols[id] = WheelImageData("big_item_" + std::to_string(tile) + ".png");
            // Once the lines are presented the tiles are wilds, and win as the wild does.
            t.lineSymbols[id] = WheelImageData(t.frame("item_wild"));
            t.animatedSymbols.push_back({id, "item_wild_anim", 24, eng::Vec2(0, 0), wildFrame});
        }
        t.reelStrips = strips();
        t.scatterAnimFrames = 32;
        // A marked scatter lands on its 32 frames, 3 px below the cell, which stays shown.
        t.landing.frames = 32;
        t.landing.frameTime = 0.05f;
        t.landing.offset = eng::Vec2(0, -3);
        t.landing.hidesCell = false;
        // Scatters hold no reel back.
        t.scatterSuspense = false;
        t.selectFrameFrames = 14;
        t.spinMusic = "sound/china_spin";
        t.freeSpinMusic = "sound/china_free_bg";
        t.freeSpin.enterSound = "sound/china_enter_free_spin";
        t.freeSpin.numberPosition = eng::Vec2(480, 460);
        // The flips draw the scatter with its reel picture.
        t.freeSpin.scatterFlipStems = {};
        t.paytable.pages = 4;
        t.paytable.pageBackground = eng::Vec2(480, 362);
        t.paytable.leftArrow = eng::Vec2(280, 155);
        t.paytable.rightArrow = eng::Vec2(680, 155);
        t.paytable.back = eng::Vec2(480, 155);
        t.paytable.page = eng::Vec2(480, 362);
        t.collection.cellAnimFrames = 8;
        t.collection.introTicketFrames = 8;
        t.collection.arrivalAnimFrames = 16;
        t.collection.arrivalOffset = eng::Vec2(-2, 0);
        t.collection.useGemTitle = eng::Vec2(115, 38);
        t.collection.introTextColour = eng::Color3B(255, 255, 0);
        t.collection.display.ticketOffset = eng::Vec2(2, 4);
        t.collection.display.countOffset = eng::Vec2(0, 0);
        t.collection.display.timeTitleOffset = eng::Vec2(-40, 5);
        t.collection.display.timeOffset = eng::Vec2(24, 4);
        return t;
    }();
    return theme;
}
