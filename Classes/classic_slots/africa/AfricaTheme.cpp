/*
 * Builds Africa's record on the first call and returns that same constant object on later ones, so
 * the template can hold references to it.
 */
#include "classic_slots/africa/AfricaTheme.h"

#include <string>

const SlotsTheme& AfricaTheme::get() {
    static const SlotsTheme theme = [] {
        SlotsTheme t(kAfricaIdentity);
        t.lines = 40;
        // The picture names carry the symbol ids: 3 gives item_3.
        for (int id = 1; id <= 9; ++id) t.symbols[id] = WheelImageData(t.frame("item_" + std::to_string(id)));
        t.wild = 10;
        t.scatter = 11;
        t.symbols[10] = WheelImageData(t.frame("item_wild"));
        t.symbols[11] = WheelImageData(t.frame("item_scatter"), 1);
        t.symbols[100] = WheelImageData(t.frame("item_collection"));
        // Symbols 5 to 8 alone get a second picture for free spins.
        for (int id = 5; id <= 8; ++id)
            t.freeSpinSymbols[id] = WheelImageData(t.frame("item_" + std::to_string(id) + "_free"));
        t.animatedSymbols = {{9, "item_9_anim", 21, eng::Vec2(0, 0)},
                             {10, "item_wild_anim", 23, eng::Vec2(-2, -5)}};
        t.scatterAnimFrames = 23;
        // A marked scatter lands on its 23 frames and the first again, 1/23 s each.
        t.landing.frames = 23;
        // The 23 frames take one second; with the first shown again the landing lasts 24/23, about
        // 1.04 s.
        t.landing.frameTime = 1.0f / 23;
        t.landing.closesOnFirstFrame = true;
        t.selectFrameFrames = 15;
        t.columnHighlightFrames = 18;
        t.spinMusic = "sound/africa_spin";
        t.freeSpinMusic = "sound/africa_free_bg";
        t.freeSpin.enterSound = "sound/africa_enter_free_spin";
        return t;
    }();
    return theme;
}
