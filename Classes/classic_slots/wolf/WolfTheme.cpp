#include "classic_slots/wolf/WolfTheme.h"

#include <string>

#include "base/Geometry.h"
#include "classic_slots/records/Board.h"
#include "classic_slots/records/WheelImageData.h"

const SlotsTheme& WolfTheme::get() {
    static const SlotsTheme theme = [] {
        SlotsTheme t(kWolfIdentity);
        t.lines = 30;
        // Five reels of three rows of 159 in windows of 178 x 477, 178 apart from x = 124, at 345.
        t.board = Board::uniform(kReels, kRows, eng::Size(178, 477), 124, 178, 345);
        t.framePosition = eng::Vec2(480, 347);
        for (int id = 1; id <= 9; ++id) t.symbols[id] = WheelImageData(t.frame("item_" + std::to_string(id)));
        t.symbols[kWild] = WheelImageData(t.frame("item_wild"));
        t.symbols[kScatter] = WheelImageData(t.frame("item_scatter"), 1);
        t.symbols[kCollection] = WheelImageData(t.frame("item_collection"));
        t.wild = kWild;
        t.scatter = kScatter;
        t.ticketEvent = false;
        // On a winning line 8 plays its loop centred, 9 and the wild theirs 2 px higher, each in 1 s.
        t.animatedSymbols = {{8, "item_8_anim", 20, eng::Vec2(), 1.0f / 20},
                             {9, "item_9_anim", 20, eng::Vec2(0, 2), 1.0f / 20},
                             {kWild, "item_wild_anim", 21, eng::Vec2(0, 2), 1.0f / 21}};
        // A landed scatter plays its 36 frames once over its hidden cell; no reel waits for scatters.
        t.landing.frames = 36;
        t.landing.frameTime = 0.05f;
        t.scatterSuspense = false;
        t.columnHighlightFrames = 15;
        t.scatterAnimFrames = 36;
        t.selectFrameFrames = 10;
        t.spinMusic = "sound/wolf_spin";
        t.freeSpinMusic = "sound/wolf_free_bg";
        t.freeSpin.enterSound = "sound/wolf_enter_free_spin";
        t.freeSpin.scatterFlipStems = {};
        t.freeSpin.awardedPosition = eng::Vec2(480, 345);
        t.freeSpin.bannerDelay = 4.0f;
        t.freeSpin.moreBannerDelay = 3.0f;
        t.paytable.pages = 4;
        t.paytable.leftArrow = eng::Vec2(280, 155);
        t.paytable.rightArrow = eng::Vec2(680, 155);
        t.paytable.back = eng::Vec2(480, 155);
        t.paytable.page = eng::Vec2(480, 424);
        t.paytable.hasFrame = false;
        return t;
    }();
    return theme;
}
