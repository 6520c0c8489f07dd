#include "classic_slots/miner/MinerTheme.h"

#include <string>

namespace {

constexpr float kCell = 132;
constexpr float kWheelWidth = 180;
// The four rows of a full column are centred at 572, 440, 308 and 176.
constexpr float kColumnY = 374;
constexpr float kRowY[] = {572, 440, 308, 176};
constexpr float kColumnX[] = {130, 302, 490, 658, 826};

// Five columns of four rows. The two on the left show only their rows 1 and 2, each cell a wheel
// of its own that rolls and lands by itself; an answer may leave their row 3 out. The three on the
// right are one wheel each. The wheels land in this order.
Board minerBoard() {
    Board board;
    for (int column = 0; column < 5; ++column) {
        Board::Reel reel;
        reel.rows = 4;
        reel.position = eng::Vec2(kColumnX[column], kColumnY);
        reel.size = eng::Size(kWheelWidth, 4 * kCell);
        if (column < 2) {
            reel.minRows = 3;
            reel.partlyShown = true;
        }
        board.reels.push_back(reel);
    }
    for (int row = 1; row <= 2; ++row) {
        for (int column = 0; column < 2; ++column)
            board.wheels.push_back(
                {column, row, 1, eng::Vec2(kColumnX[column], kRowY[row]), eng::Size(kWheelWidth, kCell)});
    }
    for (int column = 2; column < 5; ++column) {
        const Board::Reel& reel = board.reels[static_cast<size_t>(column)];
        board.wheels.push_back({column, 0, 4, reel.position, reel.size});
    }
    return board;
}

}  // namespace

const SlotsTheme& MinerTheme::get() {
    static const SlotsTheme theme = [] {
        SlotsTheme t(kMinerIdentity);
        t.lines = 60;
        t.board = minerBoard();
        t.framePosition = eng::Vec2(480, 368);
        for (int id = 1; id <= 12; ++id)
            t.symbols[id] = WheelImageData(t.frame("item_" + std::to_string(id)));
        t.wild = kWild;
        t.scatter = kScatter;
        t.symbols[kWild] = WheelImageData(t.frame("item_wild"));
        t.symbols[kScatter] = WheelImageData(t.frame("item_scatter"));
        t.symbols[100] = WheelImageData(t.frame("item_collection"));
        // Each plays its frames once a second.
        t.animatedSymbols = {{9, "item_9_anim", 23, eng::Vec2(-2, 7), 1.0f / 23},
                             {12, "item_12_anim", 17, eng::Vec2(0, 0), 1.0f / 17},
                             {kWild, "item_wild_anim", 15, eng::Vec2(0, 0), 1.0f / 15}};
        t.scatterAnimFrames = 15;
        t.selectFrameFrames = 17;
        t.columnHighlightFrames = 20;
        t.spinMusic = "sound/miner_spin";
        t.freeSpinMusic = "sound/miner_free_bg";
        // One background in free spins too.
        t.freeSpin.fadeBackground = false;
        t.freeSpin.enterSound = "sound/miner_enter_free_spin";
        t.freeSpin.numberCounts = {5, 20};
        t.freeSpin.moreNumber = "free_num_5";
        t.freeSpin.marksOnReturn = false;
        t.freeSpin.frontTurn = true;
        // The board opens on the first record of a history, as the wheels landed on it.
        t.opensOnFirstRecord = true;
        // No landing animation; the wheels' own scatters alone hold the next one back (the scene).
        t.collection.cellAnimFrames = 17;
        t.collection.introTicketFrames = 17;
        t.collection.arrivalAnimFrames = 18;
        t.collection.arrivalOffset = eng::Vec2(-3, 0);
        t.collection.useGemTitle = eng::Vec2(118, 38);
        t.collection.lightScale = 2.0f;
        t.collection.display.box = eng::Vec2(230, 590);
        t.collection.display.countBox = eng::Vec2(230, 564);
        t.collection.display.ticketButton = eng::Vec2(150, 577);
        t.collection.display.timeBoxPosition = eng::Vec2(132, 200);
        t.paytable.pages = 5;
        t.paytable.pageBackground = eng::Vec2(480, 368);
        t.paytable.leftArrow = eng::Vec2(280, 150);
        t.paytable.rightArrow = eng::Vec2(680, 150);
        t.paytable.back = eng::Vec2(480, 150);
        t.paytable.page = eng::Vec2(480, 404);
        t.paytable.hasFrame = false;
        return t;
    }();
    return theme;
}
