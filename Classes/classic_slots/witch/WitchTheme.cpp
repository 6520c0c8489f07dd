/*
 * Holds what sets Witch apart from other machines as data: a table of its six wild kinds and the
 * record of board, symbols, animations, sounds and layouts. The scene looks up a cell's id through
 * wildKind and lets the row found decide how it flips, how long the chain waits and whether it
 * stays for a respin. get fills the reel and line pictures of the wilds from the same table, so
 * both agree on the ids. Each is built once, on first use, and shared from then on.
 */
#include "classic_slots/witch/WitchTheme.h"

#include <string>
#include <vector>

#include "base/Geometry.h"
#include "classic_slots/records/Board.h"
#include "classic_slots/records/WheelImageData.h"
#include "classic_slots/template/RespinSlotsScene.h"

namespace {

using Sticky = WitchTheme::WildKind::Sticky;

}  // namespace

// A row without a column animation flips inside its cell; one with it grows over the reel and
// waits longer. The last field says what a respin keeps: nothing, the cell, or the whole reel.
const std::vector<WitchTheme::WildKind>& WitchTheme::wildKinds() {
    static const std::vector<WildKind> kinds = {
        {11, "item_wild_sticky", "", 2.0f, "sound/sticky", Sticky::Cell},
        {12, "item_wild_double", "", 2.0f, "sound/double", Sticky::No},
        {13, "item_wild_expanding", "item_wild_long_anim", 5.0f, "sound/expending", Sticky::No},
        {14, "item_wild_sticky_double", "", 2.0f, "sound/sticky_double", Sticky::Cell},
        {15, "item_wild_sticky_expanding", "item_wild_sticky_long_anim", 5.0f, "sound/sticky_expending",
         Sticky::Reel},
        {16, "item_wild_double_expanding", "item_wild_double_long_anim", 5.0f, "sound/double_expending",
         Sticky::No},
    };
    return kinds;
}

// The row is found by position, id minus kFirstWild, so the table must stay in id order without
// gaps. Null means an ordinary symbol, and callers rely on that to skip the cell. The pointer
// stays valid because the table is never changed.
const WitchTheme::WildKind* WitchTheme::wildKind(int id) {
    if (id < kFirstWild || id > kLastWild) return nullptr;
    return &wildKinds()[static_cast<size_t>(id - kFirstWild)];
}

const SlotsTheme& WitchTheme::get() {
    static const SlotsTheme theme = [] {
        SlotsTheme t(kWitchIdentity);
        t.lines = 30;
        // The respin family's defaults go in first, so the values set below win over them.
        RespinSlotsScene::respinRecord(t);
        // Five reels of three rows 168 high, 166 apart from x = 148.
        t.board = Board::uniform(5, 3, eng::Size(180, 504), 148, 166, 360);
        for (int id = 1; id <= 10; ++id)
            t.symbols[id] = WheelImageData(t.frame("item_" + std::to_string(id)));
        // Rolling and landing, every kind shows the plain wild; the lines show each kind's own.
        for (const WildKind& kind : wildKinds()) {
            // Keeping the kind out of the rolling picture is what lets the flip reveal it: a 13
            // lands looking like a 12.
            t.symbols[kind.id] = WheelImageData(t.frame("item_wild"));
            t.lineSymbols[kind.id] = WheelImageData(t.frame(kind.image));
        }
        t.scatter = kScatter;
        t.symbols[kScatter] = WheelImageData(t.frame("item_scatter"), 1);
        t.symbols[100] = WheelImageData(t.frame("item_collection"));
        t.animatedSymbols = {{kScatter, "item_scatter_anim", 18, eng::Vec2(0, 0), 1.0f / 18}};
        // A marked scatter lands on its 18 frames over its hidden cell.
        t.landing.frames = 18;
        // 18 frames at 1/18 s play for one second, the same pace as the scatter's loop on a line.
        t.landing.frameTime = 1.0f / 18;
        t.scatterAnimFrames = 18;
        t.selectFrameFrames = 16;
        t.columnHighlightFrames = 15;
        t.spinMusic = "sound/witch_spin";
        t.freeSpinMusic = "sound/witch_free_bg";
        t.freeSpin.enterSound = "sound/witch_enter_free_spin";
        // The flips draw the scatter with its reel picture, and the cells of won scatters stay
        // hidden under their marks.
        t.freeSpin.scatterFlipStems = {};
        t.freeSpin.marksHideCells = true;
        // Pages count from 0, matching witch_paytable_0 to witch_paytable_6 in the art list.
        t.paytable.pages = 7;
        t.paytable.pageBackground = eng::Vec2(480, 370);
        t.paytable.leftArrow = eng::Vec2(280, 155);
        t.paytable.rightArrow = eng::Vec2(680, 155);
        t.paytable.back = eng::Vec2(480, 155);
        t.paytable.page = eng::Vec2(480, 370);
        t.collection.cellAnimFrames = 20;
        t.collection.introTicketFrames = 20;
        t.collection.arrivalAnimFrames = 20;
        t.collection.arrivalOffset = eng::Vec2(-1, 0);
        t.collection.useGemTitle = eng::Vec2(134, 40);
        t.collection.useGemTitleTinted = true;
        t.collection.useGemTitleColour = eng::Color3B(255, 0, 0);
        t.collection.tapClosesDismissible = true;
        return t;
    }();
    return theme;
}
