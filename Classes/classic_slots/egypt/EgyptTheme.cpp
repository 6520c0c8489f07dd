#include "classic_slots/egypt/EgyptTheme.h"

#include <string>

const SlotsTheme& EgyptTheme::get() {
    static const SlotsTheme theme = [] {
        SlotsTheme t(kEgyptIdentity);
        t.lines = 50;
        for (int id = 1; id <= 10; ++id)
            t.symbols[id] = WheelImageData(t.frame("item_" + std::to_string(id)));
        const char* const parts[] = {"top", "middle", "bottom"};
        for (int k = 0; k < 3; ++k) {
            t.symbols[11 + k] = WheelImageData(t.frame(std::string("item_pharaoh_") + parts[k]), 1);
            t.symbols[14 + k] = WheelImageData(t.frame(std::string("item_cleopatra_") + parts[k]), 1);
        }
        t.symbols[100] = WheelImageData(t.frame("item_collection"), 1);
        // No wild, yet the line highlight lifts 10 as the template lifts its wild.
        t.raisedInLine = 10;
        t.board = Board::uniform(5, 4, eng::Size(180, 500), 150, 165, 360);
        t.framePosition = eng::Vec2(480, 372);
        t.cellBackgroundOffset = eng::Vec2(0, 0.5f);
        t.selectFrameFrames = 18;
        t.columnHighlightFrames = 16;
        t.spinMusic = "sound/egypt_spin";
        t.freeSpinMusic = "sound/egypt_free_bg";
        t.paytable.pageBackground = eng::Vec2(480, 350);
        t.paytable.leftArrow = eng::Vec2(280, 155);
        t.paytable.rightArrow = eng::Vec2(680, 155);
        t.paytable.back = eng::Vec2(480, 155);
        t.paytable.frame = eng::Vec2(480, 372);
        t.collection.arrivalAnimFrames = 19;
        t.collection.arrivalOffset = eng::Vec2(3, -1);
        t.collection.useGemTitle = eng::Vec2(110, 32);
        t.collection.lightScale = 2.0f;
        // "bg.png" only: the flips fade nothing, and no symbol has pictures of its own for them.
        t.freeSpin.fadeBackground = false;
        // The flips' snapshots lay their backdrop in three rows of five, the art's grid rather than
        // the four-row board's.
        t.freeSpin.backdropColumns = 5;
        t.freeSpin.backdropRows = 3;
        t.freeSpin.backdropOrigin = eng::Vec2(148, 192);
        t.freeSpin.backdropStep = eng::Vec2(166, 168);
        t.freeSpin.scatterFlipStems.clear();
        t.freeSpin.enterSound = "sound/egypt_enter_free_spin";
        return t;
    }();
    return theme;
}

const std::vector<EgyptStack>& EgyptTheme::stacks() {
    static const std::vector<EgyptStack> list = {
        {11, 12, 13, "item_pharaoh_anim", 24, 1.0f / 24, 1.0f / 23, eng::Vec2(0, 0)},
        {14, 15, 16, "item_cleopatra_anim", 19, 1.0f / 18, 1.0f / 18, eng::Vec2(-4, 1)},
    };
    return list;
}

bool EgyptTheme::isStackPart(int id) {
    for (const EgyptStack& stack : stacks()) {
        if (stack.holds(id)) return true;
    }
    return false;
}
