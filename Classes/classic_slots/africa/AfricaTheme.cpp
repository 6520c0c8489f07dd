#include "classic_slots/africa/AfricaTheme.h"

#include <string>

const SlotsTheme& AfricaTheme::get() {
    static const SlotsTheme theme = [] {
        SlotsTheme t;
        t.gameId = kGameId;
        t.word = "africa";
        t.requestWord = "africa";
        t.lines = 40;
        t.atlases = {"africa",
                     "africa_collection",
                     "africa_collection_anim",
                     "africa_collection_ticket_anim",
                     "africa_item_scatter_anim",
                     "africa_item_wild_anim",
                     "africa_item_9_anim",
                     "africa_scatter_select_anim",
                     "africa_select_column_anim"};
        for (int id = 1; id <= 9; ++id) t.symbols[id] = WheelImageData(t.frame("item_" + std::to_string(id)));
        t.wild = 10;
        t.scatter = 11;
        t.symbols[10] = WheelImageData(t.frame("item_wild"));
        t.symbols[11] = WheelImageData(t.frame("item_scatter"), 1);
        t.symbols[100] = WheelImageData(t.frame("item_collection"));
        for (int id = 5; id <= 8; ++id)
            t.freeSpinSymbols[id] = WheelImageData(t.frame("item_" + std::to_string(id) + "_free"));
        t.animatedSymbols = {{9, "item_9_anim", 21, eng::Vec2(0, 0)},
                             {10, "item_wild_anim", 23, eng::Vec2(-2, -5)}};
        t.board = Board::uniform(5, 3, eng::Size(180, 462), 142, 169, 360);
        t.framePosition = eng::Vec2(480, 362);
        t.scatterAnimFrames = 23;
        t.selectFrameFrames = 15;
        t.columnHighlightFrames = 18;
        t.spinMusic = "sound/africa_spin";
        t.freeSpinMusic = "sound/africa_free_bg";
        t.freeSpin.enterSound = "sound/africa_enter_free_spin";
        t.collection.cellAnimFrames = 23;
        t.collection.introTicketFrames = 23;
        t.collection.arrivalAnimFrames = 21;
        t.collection.arrivalOffset = eng::Vec2(-1, 2);
        t.collection.useGemTitle = eng::Vec2(110, 38);
        t.collection.lightScale = 1.0f;
        return t;
    }();
    return theme;
}
