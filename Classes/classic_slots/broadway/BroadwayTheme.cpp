/*
 * Builds the two records the template reads for this machine, each in a function-local static, so
 * the first get() pays for the set-up and later calls return the same constant object.
 * BroadwayTheme starts from the identity constant and fills in the board, symbols, strips,
 * animations, free spins and pay table, with strips() supplying the reels. The collection look
 * instead copies Aladdin's finished record and changes one flag on the copy, which leaves
 * Aladdin's own record as it was.
 */
#include "classic_slots/broadway/BroadwayTheme.h"

#include <string>
#include <vector>

#include "base/Geometry.h"
#include "classic_slots/aladdin/AladdinTheme.h"
#include "classic_slots/records/Board.h"
#include "classic_slots/records/WheelImageData.h"
#include "classic_slots/template/RespinSlotsScene.h"

namespace {

// One list per reel, left to right, so there must be as many lists as the board has reels. The ids
// run from 1 to 10: the scatter (11) and the collection symbol (100) stand on no strip, and the
// last reel has no wild (10). Each strip has a run of at least four 9s, enough to fill a window of
// three rows.
std::vector<std::vector<int> > strips() {
    return {
        {6, 6, 6, 3, 3, 3, 3, 5, 5, 5, 5, 9, 9, 9, 9, 9, 9, 9, 9, 9, 8, 8, 8, 8, 7, 7, 7, 7, 10,
         4, 4, 4, 4, 2, 2, 2, 2, 10, 1, 1, 1, 1, 10, 4, 1, 9, 1, 2, 5, 3, 6, 3, 8, 7, 4, 2, 10},
        {3, 3, 3, 10, 10, 10, 1, 1, 1, 1, 3, 3, 3, 3, 4, 4, 4, 4, 1, 1, 1, 1, 9, 9, 9, 9, 9, 4,
         4, 4, 4, 5, 5, 5, 5, 2, 2, 2, 2, 2, 2, 2, 2, 8, 8, 8, 8, 6, 6, 6, 6, 7, 7, 7, 7, 10, 3,
         6, 10, 2, 4, 7, 8, 5, 3, 1, 2, 10, 4, 9, 1},
        {5, 5, 5, 10, 10, 10, 4, 4, 4, 4, 2, 2, 2, 2, 9, 9, 9, 9, 3, 3, 3, 3, 10, 2, 2, 2, 2, 3,
         3, 3, 3, 6, 6, 6, 6, 10, 1, 1, 1, 1, 1, 10, 7, 7, 7, 7, 8, 8, 8, 8, 10, 4, 4, 4, 4, 7,
         5, 1, 8, 10, 6, 9, 3, 4, 1, 4, 10, 2, 2, 3},
        {3, 3, 3, 10, 10, 10, 7, 7, 7, 7, 10, 1, 1, 1, 1, 2, 2, 2, 2, 10, 3, 3, 3, 3, 4, 4, 4, 4,
         5, 5, 5, 5, 10, 9, 9, 9, 9, 2, 2, 2, 2, 10, 8, 8, 8, 8, 1, 1, 1, 1, 10, 4, 4, 4, 4, 6,
         6, 6, 6, 1, 10, 4, 3, 5, 3, 7, 1, 2, 9, 6, 2, 4, 8},
        {2, 2, 2, 1, 1, 1, 1, 3, 3, 3, 3, 4, 4, 4, 4, 7, 7, 7, 7, 3, 3, 3, 3, 2, 2, 2, 2, 8, 8, 8,
         8, 9, 9, 9, 9, 5, 5, 5, 5, 1, 1, 1, 1, 4, 4, 4, 4, 6, 6, 6, 6, 1, 2, 7, 3, 8, 9, 2, 1, 6,
         5, 4, 4, 3},
    };
}

}  // namespace

const SlotsTheme& BroadwayCollectionLook::get() {
    static const SlotsTheme look = [] {
        // Aladdin's dialogs, on the app's own copy of their atlas.
        SlotsTheme t = AladdinTheme::get();
        t.collection.builtInAtlas = true;
        return t;
    }();
    return look;
}

const SlotsTheme& BroadwayTheme::get() {
    static const SlotsTheme theme = [] {
        SlotsTheme t(kBroadwayIdentity);
        t.lines = 30;
        // Five reels of three rows of 150, 161 apart from x = 158, centred at height 398.
        t.board = Board::uniform(5, 3, eng::Size(161, 450), 158, 161, 398);
        t.framePosition = eng::Vec2(480, 365);
        t.frameFile = "frame_1.png";
        // The id doubles as the frame number here, so id 3 asks for item_3. The special symbols
        // below have named frames, and the jump from 11 to 100 makes the ids keys rather than a
        // dense range.
        for (int id = 1; id <= 8; ++id) t.symbols[id] = WheelImageData(t.frame("item_" + std::to_string(id)));
        t.symbols[kRespin] = WheelImageData(t.frame("item_respin"));
        t.symbols[kWild] = WheelImageData(t.frame("item_wild"));
        t.symbols[kScatter] = WheelImageData(t.frame("item_scatter"), 1);
        t.symbols[kCollection] = WheelImageData(t.frame("item_collection"), 1);
        t.wild = kWild;
        t.scatter = kScatter;
        t.reelStrips = strips();
        // Assignments below this call win over whatever it sets in the same fields, so a Broadway
        // value moved above it could be lost.
        RespinSlotsScene::respinRecord(t);
        // Each winning cell plays its symbol's loop of 2 s; the others breathe.
        t.showsChosenCells = true;
        // The last value is seconds per frame, written as 2 over the frame count: 27 frames at
        // 2/27 s last 2 s. Change both numbers together, or the loops lose their common length.
        t.animatedSymbols = {{8, "item_man_anim", 27, eng::Vec2(), 2.0f / 27},
                             {kRespin, "item_respin_anim", 30, eng::Vec2(), 2.0f / 30},
                             {kWild, "item_wild_anim", 23, eng::Vec2(), 2.0f / 23},
                             {kScatter, "item_scatter_anim", 26, eng::Vec2(), 2.0f / 26}};
        t.ticketEvent = false;
        // A marked scatter plays its 26 frames once over its hidden cell; no reel waits for it.
        t.landing.frames = 26;
        // 26 frames at 1/26 s take 1 s, so a landing plays the scatter twice as fast as its 2 s
        // win loop.
        t.landing.frameTime = 1.0f / 26;
        // The spin ends once the last has played.
        t.landing.holdsSpinEnd = true;
        t.scatterSuspense = false;
        t.scatterAnimFrames = 26;
        t.selectFrameFrames = 24;
        t.spinMusic = "sound/broadway_spin";
        t.freeSpinMusic = "sound/broadway_free_bg";
        t.freeSpin.enterSound = "sound/broadway_enter_free_spin";
        t.freeSpin.fadeBackground = false;
        t.freeSpin.randomSymbols = 9;
        t.freeSpin.scatterFlipStems = {};
        t.freeSpin.moreNumberPosition = eng::Vec2(480, 480);
        t.freeSpin.motion = SlotsTheme::FreeSpin::Motion::Morph;
        t.freeSpin.stepWord = "morph";
        t.freeSpin.moreBannerSeconds = 2.0f;
        t.freeSpin.frameBlink = {"frame_1.png", "frame_2.png"};
        t.paytable.pages = 3;
        t.paytable.inPanel = true;
        t.paytable.pageBackground = eng::Vec2(484, 365);
        t.paytable.guardShift = eng::Vec2(-4, -15);
        t.paytable.leftArrow = eng::Vec2(-200, 87);
        t.paytable.rightArrow = eng::Vec2(200, 87);
        t.paytable.back = eng::Vec2(0, 87);
        t.paytable.page = eng::Vec2(0, 335);
        t.paytable.hasFrame = false;
        return t;
    }();
    return theme;
}
