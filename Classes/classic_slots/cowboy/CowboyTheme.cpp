/*
 * Fills the one record that describes Cowboy to the shared scene code, and works out where the
 * ladder's badges stand and what they award. The record is built on the first call of get and the
 * same object is handed out from then on. The two badge functions also serve the scene, so the pay
 * table, the live ladder and the snapshot place their badges alike.
 */
#include "classic_slots/cowboy/CowboyTheme.h"

#include <string>
#include <vector>

#include "base/Geometry.h"
#include "classic_slots/records/Board.h"
#include "classic_slots/records/WheelImageData.h"
#include "classic_slots/template/CascadeMachineScene.h"

namespace {

// One strip for each reel, left to right, holding the symbol ids that get registers. The wild, 10,
// is missing from the first strip and stands in runs of three to eight on the others; the
// collection symbol, 100, is on none of them.
std::vector<std::vector<int> > strips() {
    return {
        {4, 2, 9, 4, 7, 3, 8, 2, 4, 3, 2, 8, 5, 1, 3, 4, 2, 5, 3, 8, 5, 7, 3, 2, 5, 3,
         9, 1, 4, 5, 7, 4, 2, 9, 6, 3, 8, 2, 4, 1, 5, 8, 6, 5, 2, 8, 5, 6, 2, 7, 1},
        {5, 6, 7, 4, 6, 8, 3, 7, 4, 3, 6, 2, 10, 10, 10, 10, 10, 1, 6, 2, 7, 4, 1, 3, 4, 7, 3,
         4, 5, 3, 6, 5, 4, 8, 3, 6, 4, 2, 7, 6, 9, 4, 6, 7, 2, 3, 4, 6, 3, 4, 6, 3, 7, 4,
         3, 6, 3, 5, 4, 3, 1, 4, 2, 6, 3, 8, 6, 3, 4, 6, 3, 4, 2, 3, 6, 4, 3, 6, 8, 1, 6,
         2, 3, 4, 1, 7, 3, 8, 6, 3, 5, 6, 3, 4, 2, 3, 6, 4, 3, 6, 9, 1, 6, 2, 3, 4, 1, 7},
        {3, 7, 8, 1, 7, 2, 5, 7, 4, 5, 7, 4, 10, 10, 10, 10, 10, 10, 1, 2, 6, 7, 2, 6, 5, 4, 7, 2,
         4, 3, 2, 1, 5, 4, 8, 2, 1, 5, 2, 7, 1, 4, 5, 7, 2, 5, 3, 1, 5, 2, 1, 5, 7, 2, 5,
         8, 1, 5, 3, 2, 5, 6, 7, 2, 1, 5, 9, 1, 2, 3, 7, 5, 1, 2, 5, 7, 2, 5, 7, 8, 1, 2,
         6, 7, 2, 6, 7, 5, 9, 1, 2, 3, 7, 5, 1, 2, 5, 7, 2, 5, 7, 8, 1, 2, 6, 7, 2, 6, 7},
        {2, 4, 8, 1, 4, 3, 1, 2, 6, 1, 2, 3, 10, 10, 10, 10, 10, 10, 2, 6, 4, 7, 8, 1, 4, 3, 7, 1,
         8, 5, 6, 3, 9, 1, 4, 5, 8, 6, 1, 8, 10, 10, 10, 4, 9, 1, 4, 6, 8, 5, 1, 3, 5, 2, 4},
        {2, 5, 1, 6, 2, 7, 4, 8, 3, 9, 5, 8, 10, 10, 10, 10, 10, 10, 3, 4,
         5, 9, 3, 2, 1, 6, 2, 10, 10, 10, 10, 10, 10, 10, 10, 7, 4, 3, 5},
    };
}

}  // namespace

// The two halves leave a gap in the middle for the totem at x 480: badge 3 stands at 160 + 3 x 80
// = 400, badge 4 at 560 and badge 7 at 560 + 3 x 80 = 800.
eng::Vec2 CowboyTheme::badgePosition(int i) {
    const float x = i < 4 ? 160 + kBadgeStep * static_cast<float>(i) : 560 + kBadgeStep * static_cast<float>(i - 4);
    return eng::Vec2(x, kBadgeY);
}

// An index outside the ladder gives 0, the same answer as a badge without a count, so callers need
// only test for more than 0. Badge 3 gives 7 and badge 7 gives 40.
int CowboyTheme::badgeFreeSpins(int i) {
    static const int counts[kBadges] = {0, 0, 0, 7, 10, 15, 25, 40};
    return i >= 0 && i < kBadges ? counts[i] : 0;
}

const SlotsTheme& CowboyTheme::get() {
    // A function-local static is initialised once, even if threads race to the first call, and the
    // returned reference stays good until the program ends.
    static const SlotsTheme theme = [] {
        SlotsTheme t(kCowboyIdentity);
        t.lines = 30;
        // Five reels of three rows, 166 x 411 with their lower left corners at (65 + 166 i, 107).
        t.board = Board::uniform(5, 3, eng::Size(166, 411), 148, 166, 312.5f);
        t.framePosition = eng::Vec2(480, 360);
        // Columns run left to right and rows from the top down: the first column's centres are at
        // y 449, 312 and 175. Three cells of 137 make up the reel's height of 411.
        for (int c = 0; c < 5; ++c) {
            for (int r = 2; r >= 0; --r)
                t.cellBackgrounds.emplace_back(148 + 166 * static_cast<float>(c), 175 + 137 * static_cast<float>(r));
        }
        t.cellBackgroundSize = eng::Size(166, 137);
        for (int id = 1; id <= 9; ++id) t.symbols[id] = WheelImageData(t.frame("item_" + std::to_string(id)));
        t.wild = 10;
        t.symbols[10] = WheelImageData(t.frame("item_wild"));
        t.symbols[100] = WheelImageData(t.frame("item_collection"));
        t.symbols[100].priority = 1;
        // The closing 0 is not a frame time for lifted symbols: liftedSymbol spreads
        // kHighlightSeconds over the frame count instead, so 17 and 19 frames take equally long.
        t.animatedSymbols = {{8, "item_8_anim", 17, eng::Vec2(), 0}, {9, "item_9_anim", 17, eng::Vec2(), 0},
                             {10, "item_wild_anim", 19, eng::Vec2(), 0}};
        t.reelStrips = strips();
        t.selectFrameFrames = 16;
        t.selectFrameStem = "select_anim";
        t.spinMusic = "sound/cowboy_spin";
        t.freeSpinMusic = "sound/cowboy_free_bg";
        t.freeSpin.fadeBackground = false;
        t.freeSpin.enterSound = "sound/cowboy_enter_free_spin";
        t.cascade.badges = kBadges;
        t.cascade.fireSound = "sound/cowboy_fight_fire";
        // Works on the record itself, as no result is taken from it. Where it sets a field that is
        // also assigned below, the later assignment wins.
        CascadeMachineScene::cascadeRecord(t);

        t.paytable.pages = 3;
        t.paytable.pageBackground = eng::Vec2(480, 324);
        t.paytable.leftArrow = eng::Vec2(280, 155);
        t.paytable.rightArrow = eng::Vec2(680, 155);
        t.paytable.back = eng::Vec2(480, 155);
        t.paytable.page = eng::Vec2(480, 354);
        t.paytable.frame = eng::Vec2(480, 360);
        t.paytable.overPage.push_back({"totem_sheep.png", eng::Vec2(480, 580)});
        // The pay table shows the ladder with the lit picture, where the scene starts it dark.
        // Each count follows its badge in the list, the order in which the scene adds them.
        for (int i = 0; i < kBadges; ++i) {
            t.paytable.overPage.push_back({t.frame("badge"), badgePosition(i)});
            if (badgeFreeSpins(i) > 0)
                t.paytable.overPage.push_back({t.frame("free_" + std::to_string(badgeFreeSpins(i))), badgePosition(i)});
        }

        // A reference into the record being built, so the assignments below land in t before it is
        // returned.
        SlotsTheme::Collection& c = t.collection;
        c.cellAnimFrames = 19;
        c.introTicketFrames = 19;
        c.arrivalAnimFrames = 17;
        c.useGemTitle = eng::Vec2(112, 34);
        c.backgroundWord = "dialog";
        c.places.startButton = eng::Vec2(480, 180);
        c.places.startText = eng::Vec2(480, 330);
        c.places.useGemButton = eng::Vec2(610, 180);
        c.places.cancelButton = eng::Vec2(350, 180);
        c.places.buyTimeTitle = eng::Vec2(480, 470);
        c.places.overButton = eng::Vec2(480, 240);
        c.textColour = eng::Color3B(91, 37, 8);
        c.finishTextColour = eng::Color3B(224, 65, 16);
        c.flightOffset = eng::Vec2(-50, 120);
        c.introNeedsTarget = true;
        c.display.ownLayout = true;
        return t;
    }();
    return theme;
}
