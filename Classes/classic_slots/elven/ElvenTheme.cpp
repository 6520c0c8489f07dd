#include "classic_slots/elven/ElvenTheme.h"

#include <string>
#include <utility>
#include <vector>

namespace {

// A strip as the reels' makers wrote it: runs of equal ids (id, length) from the top, then a tail
// of single ids that holds most of the wilds.
struct StripForm {
    std::vector<std::pair<int, int> > runs;
    std::vector<int> tail;
};

std::vector<int> expand(const StripForm& form) {
    std::vector<int> strip;
    for (const auto& run : form.runs) strip.insert(strip.end(), static_cast<size_t>(run.second), run.first);
    strip.insert(strip.end(), form.tail.begin(), form.tail.end());
    return strip;
}

// No strip holds the scatter or the ticket: those come only from the server's boards.
const StripForm kStrips[] = {
    {{{5, 3}, {3, 3}, {4, 3}, {1, 3}, {9, 3}, {3, 3}, {4, 3}, {1, 3}, {6, 3}, {3, 3}, {2, 3}, {5, 3}, {4, 3},
      {6, 3}, {3, 3}, {8, 3}, {7, 3}, {3, 3}, {1, 3}, {2, 3}, {3, 3}, {4, 3}, {8, 3}, {9, 3}, {2, 3}, {6, 3},
      {2, 3}, {7, 3}, {1, 3}, {4, 3}, {9, 3}, {1, 3}, {4, 3}, {8, 3}, {7, 3}, {2, 3}, {5, 3}, {1, 3}, {2, 3}},
     {1,  5, 6, 7, 2, 1, 7, 1, 6, 9, 4, 1,  10, 2, 3, 2, 3, 4, 2, 9, 6,
      10, 2, 4, 5, 4, 1, 3, 1, 2, 8, 3, 10, 3,  8, 5, 8, 3, 4, 7, 9, 4}},
    {{{2, 3}, {7, 3}, {5, 3}, {6, 3}, {3, 6}, {7, 3}, {9, 6}, {4, 3}, {2, 3}, {1, 3}, {8, 3}, {7, 3}, {2, 3},
      {1, 3}, {3, 3}, {1, 3}, {4, 3}, {1, 3}, {9, 3}, {2, 3}, {8, 3}, {4, 3}, {6, 3}, {4, 3}, {6, 3}, {8, 3},
      {5, 3}, {3, 3}, {1, 3}, {4, 3}, {2, 3}, {1, 3}, {2, 3}, {4, 3}, {3, 3}, {5, 3}, {3, 3}},
     {3, 10, 4, 10, 7, 9, 1, 2, 8, 1, 3,  4, 2,  3, 1, 10, 4, 3, 2, 6, 9, 7,
      8, 7,  8, 5,  1, 2, 5, 1, 2, 6, 10, 5, 10, 1, 4, 2,  4, 6, 3, 9, 4, 3}},
    {{{5, 3}, {3, 3}, {4, 3}, {2, 3}, {6, 3}, {7, 3}, {5, 3}, {4, 3}, {6, 3}, {4, 3}, {2, 3}, {8, 3}, {9, 3},
      {1, 6}, {4, 3}, {2, 3}, {9, 3}, {2, 3}, {3, 3}, {6, 3}, {1, 3}, {3, 3}, {8, 3}, {9, 3}, {7, 3}, {3, 3},
      {7, 3}, {1, 3}, {3, 3}, {1, 3}, {2, 3}, {5, 3}, {4, 3}, {3, 3}, {4, 3}, {2, 3}, {1, 3}, {8, 3}},
     {2, 8, 9, 8, 2, 5, 4, 6, 7, 5, 1, 7, 3, 1, 10, 2, 6, 5, 2, 3, 10,
      3, 1, 4, 8, 1, 4, 9, 2, 4, 3, 4, 1, 3, 6, 2,  3, 9, 7, 1, 4}},
    {{{4, 3}, {8, 3}, {6, 3}, {9, 3}, {4, 3}, {1, 3}, {7, 3}, {2, 3}, {4, 3}, {9, 3}, {1, 3}, {5, 3},
      {1, 3}, {2, 3}, {3, 3}, {4, 3}, {3, 9}, {4, 3}, {2, 3}, {8, 3}, {3, 3}, {1, 3}, {3, 3}, {5, 3},
      {1, 3}, {9, 3}, {6, 3}, {5, 3}, {7, 3}, {1, 3}, {6, 3}, {7, 3}, {4, 3}, {2, 9}, {8, 3}},
     {5, 10, 8, 3, 5, 1, 4,  2, 8, 7, 4, 10, 4, 10, 2, 3, 2,  6, 9, 4, 7, 3, 9,
      1, 2,  6, 3, 1, 9, 10, 8, 2, 1, 3, 7,  4, 10, 1, 3, 10, 1, 2, 6, 5, 4}},
    {{{3, 3}, {5, 3}, {4, 3}, {8, 3}, {3, 3}, {1, 3}, {3, 3}, {9, 3}, {2, 3}, {4, 6}, {2, 3}, {6, 3}, {8, 3},
      {1, 3}, {7, 3}, {2, 3}, {5, 3}, {3, 3}, {2, 3}, {1, 3}, {9, 3}, {7, 3}, {6, 3}, {4, 3}, {1, 3}},
     {2, 9, 7, 3, 8, 6, 3, 9, 7, 4, 1, 10, 6, 1, 2, 4, 3, 2, 5, 1, 8, 4, 5, 10, 4, 3, 2, 1}},
};

}  // namespace

const SlotsTheme& ElvenTheme::get() {
    static const SlotsTheme theme = [] {
        SlotsTheme t(kElvenIdentity);
        t.lines = 30;
        for (int id = 1; id <= 9; ++id) t.symbols[id] = WheelImageData(t.frame("item_" + std::to_string(id)));
        t.wild = 10;
        t.scatter = 11;
        t.symbols[10] = WheelImageData(t.frame("item_wild"));
        t.symbols[11] = WheelImageData(t.frame("item_scatter"), 1);
        t.symbols[100] = WheelImageData(t.frame("item_collection"));
        // One loop of each takes a second.
        t.animatedSymbols = {{10, "item_wild_anim", 24, eng::Vec2(-2, -5), 1.0f / 24},
                             {11, "item_scatter_anim", 25, eng::Vec2(0, 0), 1.0f / 25}};
        for (const StripForm& form : kStrips) t.reelStrips.push_back(expand(form));
        t.board = Board::uniform(5, 3, eng::Size(180, 504), 148, 166, 360);
        t.scatterAnimFrames = 25;
        // A marked scatter lands from its own picture: 25 frames in a second.
        t.landing.frames = 25;
        t.landing.frameTime = 0.04f;
        t.landing.firstFrame = "item_scatter";
        t.selectFrameFrames = 20;
        // The triple mark on every chosen cell of a line in free spins.
        t.freeSpinLineMark.frames = 18;
        t.columnHighlightFrames = 16;
        t.spinMusic = "sound/elven_spin";
        t.freeSpinMusic = "sound/elven_free_bg";
        t.collection.cellAnimFrames = 21;
        t.collection.introTicketFrames = 21;
        t.collection.arrivalAnimFrames = 19;
        t.collection.arrivalOffset = eng::Vec2(-2, 7);
        t.collection.lightScale = 2.0f;
        t.freeSpin.fadeBackground = false;
        t.freeSpin.enterSound = "sound/elven_enter_free_spin";
        t.freeSpin.countedNumber = false;
        // The scatters that won free spins play over their hidden cells until the lines show.
        t.freeSpin.marksHideCells = true;
        t.paytable.pages = 3;
        t.paytable.leftArrow = eng::Vec2(280, 155);
        t.paytable.rightArrow = eng::Vec2(680, 155);
        t.paytable.back = eng::Vec2(480, 155);
        return t;
    }();
    return theme;
}
