/*
 * Holds the numbers that make the shared cascade scene into Maya: the badge values and places, and
 * the theme record. The record is filled once, on the first call of get(), and is read-only from
 * then on. The badge functions stand apart from it because the scene asks for them by badge and
 * mode.
 */
#include "classic_slots/maya/MayaTheme.h"

#include <string>

#include "base/Geometry.h"
#include "classic_slots/records/Board.h"
#include "classic_slots/records/WheelImageData.h"
#include "classic_slots/template/CascadeMachineScene.h"

// An index outside the ladder gives 0. Badge 3, for example, is worth 5 in normal play and 15 in
// free spins.
int MayaTheme::badgeValue(int i, bool freeSpins) {
    static const int normal[kBadges] = {1, 2, 3, 5};
    if (i < 0 || i >= kBadges) return 0;
    return normal[i] * (freeSpins ? 3 : 1);
}

// The four badges stand at x = 645, 723, 801 and 879. The index is not limited here, unlike in
// badgeValue().
eng::Vec2 MayaTheme::badgePosition(int i) {
    return eng::Vec2(645 + 78 * static_cast<float>(i), 463);
}

const SlotsTheme& MayaTheme::get() {
    static const SlotsTheme theme = [] {
        SlotsTheme t(kMayaIdentity);
        t.lines = 30;
        // Five reels of three rows, 174 x 432 with their lower left corners at (45 + 174 i, 126).
        t.board = Board::uniform(5, 3, eng::Size(174, 432), 132, 174, 342);
        t.framePosition = eng::Vec2(480, 380);
        // Cell centres reel by reel, top row first: the first reel gives (132, 486), (132, 342)
        // and (132, 198). The steps of 174 and 144 equal the cell size below, so the cells meet
        // without gaps.
        for (int c = 0; c < 5; ++c) {
            for (int r = 2; r >= 0; --r)
                t.cellBackgrounds.emplace_back(132 + 174 * static_cast<float>(c), 198 + 144 * static_cast<float>(r));
        }
        t.cellBackgroundSize = eng::Size(174, 144);
        for (int id = 1; id <= 9; ++id) t.symbols[id] = WheelImageData(t.frame("item_" + std::to_string(id)));
        t.wild = 10;
        t.scatter = 11;
        t.symbols[10] = WheelImageData(t.frame("item_wild"));
        t.symbols[11] = WheelImageData(t.frame("item_scatter"));
        t.symbols[100] = WheelImageData(t.frame("item_collection"));
        // Must follow the assignment above, which replaces the whole entry.
        t.symbols[100].priority = 1;
        // The closing 0 has no effect on lifted symbols: MayaSlotsScene::liftedSymbol() divides
        // the highlight time by the frame count, so 26 and 35 frames last equally long.
        t.animatedSymbols = {{8, "item_8_anim", 26, eng::Vec2(), 0}, {9, "item_9_anim", 26, eng::Vec2(), 0},
                             {10, "item_wild_anim", 35, eng::Vec2(), 0}};
        t.scatterAnimFrames = 20;
        t.selectFrameFrames = 9;
        t.selectFrameStem = "select_anim";
        t.spinMusic = "sound/maya_spin";
        t.freeSpinMusic = "sound/maya_free_bg";
        t.freeSpin.enterSound = "sound/maya_enter_free_spin";
        // The same constant sets how many badge pairs the scene builds, so ladder and record
        // agree.
        t.cascade.badges = kBadges;
        t.cascade.firstBadge = 1;
        t.cascade.fireSound = "sound/maya_fight_fire";
        t.cascade.freeSpinAwardDelay = 3.0f;
        t.cascade.moreFreeSpinAwardDelay = 2.0f;
        // Receives the record half filled; whatever is set below this call has the last word.
        CascadeMachineScene::cascadeRecord(t);

        t.paytable.pages = 4;
        t.paytable.pageBackground = eng::Vec2(480, 344);
        t.paytable.leftArrow = eng::Vec2(280, 175);
        t.paytable.rightArrow = eng::Vec2(680, 175);
        t.paytable.back = eng::Vec2(480, 175);
        t.paytable.page = eng::Vec2(480, 374);
        t.paytable.frame = eng::Vec2(480, 380);

        // A reference, so the lines below write into the record itself and not into a copy.
        SlotsTheme::Collection& c = t.collection;
        c.cellAnimFrames = 19;
        c.introTicketFrames = 19;
        c.arrivalAnimFrames = 17;
        c.useGemTitle = eng::Vec2(97, 34);
        c.backgroundWord = "dialog";
        c.places.startButton = eng::Vec2(480, 150);
        c.places.startTitle = eng::Vec2(480, 460);
        c.places.startText = eng::Vec2(480, 330);
        c.places.useGemButton = eng::Vec2(590, 160);
        c.places.cancelButton = eng::Vec2(370, 160);
        c.places.buyTimeTitle = eng::Vec2(480, 470);
        c.places.overButton = eng::Vec2(480, 240);
        c.textColour = eng::Color3B(252, 233, 189);
        c.finishTextColour = eng::Color3B(252, 233, 189);
        c.introNeedsTarget = true;
        c.display.ownLayout = true;
        return t;
    }();
    return theme;
}
