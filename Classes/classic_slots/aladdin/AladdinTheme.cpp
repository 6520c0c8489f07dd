/*
 * Builds one constant record the first time it is asked for and hands out the same reference from
 * then on. Helpers in the unnamed namespace supply the bulky parts, the strips and the places of
 * the background tiles, while get() starts from the machine's identity, passes the record to the
 * respin scene and then writes this machine's own values over it. Tiles and board share the
 * constants for the first reel and the step, which keeps them aligned. Strips and symbol table
 * belong together too: an id on a strip needs an entry in the table.
 */
#include "classic_slots/aladdin/AladdinTheme.h"

#include <string>
#include <vector>

#include "base/Geometry.h"
#include "classic_slots/records/Board.h"
#include "classic_slots/records/WheelImageData.h"
#include "classic_slots/template/RespinSlotsScene.h"

namespace {

// Reel i stands at x = 132 + 174 i.
constexpr float kFirstReelX = 132;
// The step equals the reel width of 174 given to the board, so neighbouring reels touch. The five
// x values come to 132, 306, 480, 654 and 828.
constexpr float kReelStep = 174;
constexpr int kTilesPerReel = 6;

// One list for each of the five reels, of unequal lengths, with ids from 1 to 12. Neither the lamp
// (13) nor the collection ticket (100) is in them, and the fifth list has no wild (12) either.
const std::vector<std::vector<int> >& strips() {
    static const std::vector<std::vector<int> > lists = {
        {6, 6, 6, 3, 3, 3, 3, 5, 5, 5, 5, 11, 11, 11, 11, 11, 11, 11, 11, 11, 10, 10, 10, 10, 7, 7, 7, 7, 12, 4, 4, 4,
         4, 9, 9, 9, 9, 2, 2, 2, 2, 12, 1, 1, 1, 1, 8, 8, 8, 8, 12, 4, 8, 1, 11, 1, 2, 5, 3, 6, 3, 10, 7, 4, 9, 2, 12},
        {3, 3, 3, 12, 12, 12, 8, 8, 8, 8, 1, 1, 1, 1, 3, 3, 3, 3, 4, 4, 4, 4, 9, 9, 9, 9, 1, 1, 1, 1, 11, 11, 11,
         11, 11, 4, 4, 4, 4, 5, 5, 5, 5, 2, 2, 2, 2, 2, 2, 2, 2, 10, 10, 10, 10, 6, 6, 6, 6, 7, 7, 7, 7, 12, 3, 9,
         6, 12, 2, 4, 7, 10, 5, 8, 3, 1, 2, 12, 4, 11, 1},
        {5, 5, 5, 12, 12, 12, 8, 8, 8, 8, 4, 4, 4, 4, 2, 2, 2, 2, 11, 11, 11, 11, 3, 3, 3, 3, 9, 9, 9, 9, 12, 2, 2,
         2, 2, 3, 3, 3, 3, 6, 6, 6, 6, 12, 1, 1, 1, 1, 1, 12, 7, 7, 7, 7, 10, 10, 10, 10, 12, 4, 4, 4, 4, 9, 7, 5,
         1, 10, 12, 6, 11, 3, 4, 8, 1, 4, 12, 2, 2, 3},
        {3, 3, 3, 12, 12, 12, 9, 9, 9, 9, 7, 7, 7, 7, 12, 1, 1, 1, 1, 2, 2, 2, 2, 8, 8, 8, 8, 12, 3, 3, 3, 3, 4, 4,
         4, 4, 5, 5, 5, 5, 12, 11, 11, 11, 11, 2, 2, 2, 2, 12, 10, 10, 10, 10, 1, 1, 1, 1, 12, 4, 4, 4, 4, 6, 6, 6,
         6, 1, 12, 4, 3, 5, 8, 3, 7, 1, 2, 11, 6, 2, 9, 4, 10},
        {2, 2, 2, 1, 1, 1, 1, 8, 8, 8, 8, 3, 3, 3, 3, 4, 4, 4, 4, 7, 7, 7, 7, 3, 3, 3, 3, 2, 2, 2, 2, 10, 10, 10, 10,
         11, 11, 11, 11, 5, 5, 5, 5, 9, 9, 9, 9, 1, 1, 1, 1, 4, 4, 4, 4, 6, 6, 6, 6, 1, 2, 7, 3, 10, 11, 2, 1, 6, 5,
         4, 8, 4, 9, 3},
    };
    return lists;
}

// Six tiles a reel, bottom to top: the middle reel's 72 apart from y 174, the others' 70 apart.
std::vector<eng::Vec2> tiles() {
    // The result is one flat list, reel after reel: reel r fills the places 6r to 6r + 5, thirty
    // in all.
    std::vector<eng::Vec2> out;
    for (int reel = 0; reel < 5; ++reel) {
        const float x = kFirstReelX + kReelStep * static_cast<float>(reel);
        for (int n = kTilesPerReel; n >= 1; --n) {
            // Counting n down makes y rise. Both rules start at 174 (606 - 432 and 594 - 420) and
            // drift apart on the way up: the middle reel's top tile is at 534, the others' at 524.
            const float y = reel == 2 ? 606.0f - 72.0f * static_cast<float>(n) : 594.0f - 70.0f * static_cast<float>(n);
            out.emplace_back(x, y);
        }
    }
    return out;
}

}  // namespace

const SlotsTheme& AladdinTheme::get() {
    static const SlotsTheme theme = [] {
        SlotsTheme t(kAladdinIdentity);
        // This comes before the assignments below, so where both set a field, this machine's value
        // is the one that stays.
        RespinSlotsScene::respinRecord(t);
        t.lines = 50;
        t.background = "bg.jpg";
        // The four rows share the height of 464, which makes a row 116 high.
        t.board = Board::uniform(5, 4, eng::Size(174, 464), kFirstReelX, kReelStep, 342);
        t.cellBackgrounds = tiles();
        // Ids 1 to 10 follow the frame names item_1 to item_10; the special symbols after them
        // have names of their own and are entered one by one.
        for (int id = 1; id <= 10; ++id) t.symbols[id] = WheelImageData(t.frame("item_" + std::to_string(id)));
        // The genie is drawn over its neighbours.
        t.symbols[kLord] = WheelImageData(t.frame("item_lord"), 1000);
        t.symbols[kWild] = WheelImageData(t.frame("item_wild"));
        t.symbols[kLamp] = WheelImageData(t.frame("item_scatter"));
        t.symbols[100] = WheelImageData(t.frame("item_collection"));
        t.wild = kWild;
        t.scatter = kLamp;
        t.reelStrips = strips();
        // A landing lamp plays its 17 frames in a second on the hidden cell while it swells and
        // settles, and the spin's end waits for it.
        t.landing.firstFrame = "item_scatter";
        t.landing.frames = 17;
        // Tied to the count above: 17 frames of 1/17 second make the one second, so the two change
        // together. The float literal matters, since 1 / 17 in integers is 0.
        t.landing.frameTime = 1.0f / 17;
        t.landing.pulseScale = 1.2f;
        t.landing.pulseSeconds = 0.5f;
        t.landing.holdsSpinEnd = true;
        t.scatterAnimFrames = 17;
        t.selectFrameStem = "select_anim";
        t.selectFrameFrames = 14;
        t.columnHighlightFrames = 20;
        t.spinMusic = "sound/aladdin_spin";
        t.freeSpinMusic = "sound/aladdin_free_bg";
        t.paytable.pages = 4;
        t.paytable.pageBackground = eng::Vec2(480, 354);
        // The arrows stand 200 to the left and right of the back button, at its height.
        t.paytable.leftArrow = eng::Vec2(280, 155);
        t.paytable.rightArrow = eng::Vec2(680, 155);
        t.paytable.back = eng::Vec2(480, 155);
        t.paytable.page = eng::Vec2(480, 374);
        t.freeSpin.fadeBackground = false;
        // The boards drawn on the way into free spins hold any symbol but the collection ticket.
        t.freeSpin.randomSymbols = 12;
        t.freeSpin.scatterFlipStems = {"", "", "", "item_lord_flip"};
        t.freeSpin.flipStemSymbol = kLord;
        t.freeSpin.numberCounts = {5, 10, 15};
        t.freeSpin.otherCountsUnnumbered = true;
        t.freeSpin.moreAwardedPosition = eng::Vec2(480, 350);
        t.freeSpin.moreNumberPosition = eng::Vec2(480, 480);
        t.collection.cellAnimFrames = 18;
        t.collection.introTicketFrames = 18;
        t.collection.arrivalAnimFrames = 22;
        t.collection.arrivalOffset = eng::Vec2(1, 5);
        t.collection.useGemTitle = eng::Vec2(118, 34);
        t.collection.lightScale = 2.0f;
        t.collection.backgroundWord = "dialog";
        // A reference, so the assignments below write into the record itself; a copy would be lost
        // when the lambda returns. The same goes for the display further down.
        SlotsTheme::Collection::Places& places = t.collection.places;
        places.startButton = eng::Vec2(480, 150);
        places.startTitle = eng::Vec2(480, 470);
        places.startText = eng::Vec2(480, 310);
        places.useGemBackground = eng::Vec2(480, 310);
        places.useGemButton = eng::Vec2(610, 163);
        places.buyTimeTitle = eng::Vec2(480, 450);
        places.continueText = eng::Vec2(480, 310);
        // The intro takes the collection frames the scene loaded with its own atlases.
        t.collection.introLoadsAtlas = false;
        t.collection.closingStopsActions = true;
        t.collection.ticketButtonClicks = true;
        SlotsTheme::Collection::Display& display = t.collection.display;
        display.box = eng::Vec2(122, 613);
        display.countBox = eng::Vec2(122, 587);
        display.ticketButton = eng::Vec2(42, 600);
        display.timeBoxPosition = eng::Vec2(752, 600);
        display.timeTitle = "time_word";
        // In the 170 x 26 time box: the title at (44, 23), the time at (110, 22).
        display.timeTitleOffset = eng::Vec2(-41, 10);
        // Both offsets count from the middle of the box, (85, 13): the title's is 44 - 85 = -41
        // and 23 - 13 = 10, the time's 110 - 85 = 25 and 22 - 13 = 9.
        display.timeOffset = eng::Vec2(25, 9);
        return t;
    }();
    return theme;
}
