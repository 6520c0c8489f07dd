#include "classic_slots/christmas/ChristmasTheme.h"

#include <string>
#include <vector>

#include "base/Geometry.h"
#include "classic_slots/records/Board.h"
#include "classic_slots/records/WheelImageData.h"

namespace {

constexpr float kWheelWidth = 179;
constexpr float kCell = 99;

// Reels of 4, 4, 2, 4 and 4 rows. The first and the last are each two wheels of two rows with a gap
// between them; the three in the middle are one wheel each. The wheels land in this order.
Board christmasBoard() {
    Board board;
    const int rows[] = {4, 4, 2, 4, 4};
    const float x[] = {117, 298, 480, 662, 843};
    const float y[] = {361, 363, 362, 363, 361};
    for (int reel = 0; reel < 5; ++reel) {
        Board::Reel r;
        r.rows = rows[reel];
        r.position = eng::Vec2(x[reel], y[reel]);
        r.size = eng::Size(kWheelWidth, kCell * static_cast<float>(rows[reel]));
        board.reels.push_back(r);
    }
    const eng::Size two(kWheelWidth, 2 * kCell);
    const eng::Size four(kWheelWidth, 4 * kCell);
    board.wheels = {{0, 0, 2, eng::Vec2(117, 509), two}, {0, 2, 2, eng::Vec2(117, 213), two},
                    {1, 0, 4, eng::Vec2(298, 363), four}, {2, 0, 2, eng::Vec2(480, 362), two},
                    {3, 0, 4, eng::Vec2(662, 363), four}, {4, 0, 2, eng::Vec2(843, 509), two},
                    {4, 2, 2, eng::Vec2(843, 213), two}};
    return board;
}

std::vector<eng::Vec2> cellBackgrounds() {
    std::vector<eng::Vec2> places;
    const auto column = [&places](float x, std::initializer_list<float> ys) {
        for (float y : ys) places.emplace_back(x, y);
    };
    column(117, {461, 557});
    column(117, {165, 261});
    column(298, {219, 315, 411, 507});
    column(480, {314, 410});
    column(662, {219, 315, 411, 507});
    column(843, {165, 261});
    column(843, {461, 557});
    return places;
}

std::vector<std::vector<int> > strips() {
    // Wheels 0 and 1 roll the first reel's strip, wheels 5 and 6 the last's.
    const std::vector<int> outer = {
        1, 5, 1, 2, 5, 3, 7, 8, 8, 5, 2, 3, 2, 4, 8, 7, 7, 5, 3, 8, 4, 7, 9, 11, 9, 9, 11, 8, 7, 4, 5,
        5, 3, 9, 3, 3, 11, 2, 6, 8, 3, 10, 1, 1, 1, 4, 1, 3, 6, 2, 10, 3, 1, 5, 6, 10, 2, 11, 2, 4, 11,
        10, 1, 10, 6, 6, 8, 11, 11, 6, 2, 5, 6, 11, 9, 1, 3, 11, 11, 7, 8, 2, 3, 9, 7, 2, 5, 11, 11, 2,
        6, 4, 11, 9, 11, 6, 3, 5};
    const std::vector<int> second = {
        3, 3, 3, 4, 4, 4, 4, 1, 1, 1, 1, 7, 7, 7, 7, 7, 7, 1, 1, 1, 1, 10, 7, 7, 7, 6, 7, 5, 5, 5, 5,
        8, 11, 4, 4, 4, 4, 7, 7, 7, 9, 7, 3, 6, 6, 6, 4, 10, 11, 4, 4, 4, 4, 9, 9, 9, 5, 5, 5, 9, 7, 6,
        6, 6, 9, 9, 9, 1, 11, 8, 8, 8, 4, 4, 4, 4, 11, 2, 2, 2, 2, 10, 9, 9, 9, 9, 9, 9, 11, 11, 3, 3,
        3, 3, 10, 10, 9, 9, 9, 6};
    const std::vector<int> middle = {
        1, 3, 3, 3, 3, 10, 1, 1, 1, 1, 6, 5, 5, 5, 2, 2, 2, 2, 1, 1, 11, 5, 5, 5, 3, 1, 8, 1, 7, 7, 7,
        6, 6, 6, 2, 2, 2, 2, 4, 4, 4, 4, 9, 5, 5, 5, 9, 9, 9, 9, 1, 4, 5, 8, 8, 8, 8, 4, 8, 1, 1, 1, 1,
        8, 8, 8, 5, 11, 11, 11, 11, 2, 2, 2, 2, 3, 3, 3, 3, 6, 6, 6, 10, 11, 11, 11, 11, 11, 11, 11, 5,
        5, 5, 11, 11, 11, 4, 10, 5, 11, 7};
    const std::vector<int> fourth = {
        3, 3, 3, 1, 1, 1, 1, 8, 8, 8, 6, 6, 6, 7, 7, 7, 4, 8, 8, 2, 2, 2, 2, 7, 1, 10, 10, 10, 6, 6, 6,
        6, 6, 8, 8, 8, 6, 6, 6, 4, 1, 1, 1, 1, 1, 1, 1, 1, 11, 8, 8, 5, 3, 3, 3, 3, 11, 11, 11, 4, 4,
        4, 4, 6, 7, 7, 7, 2, 7, 4, 5, 5, 5, 6, 6, 6, 3, 1, 1, 1, 1, 6, 8, 8, 8, 10, 11, 11, 11, 7, 7,
        7, 11, 11, 11, 1, 11, 8, 10, 1, 1, 1, 1};
    const std::vector<int> last = {
        9, 1, 9, 5, 5, 5, 5, 4, 3, 7, 7, 7, 6, 6, 8, 8, 8, 2, 7, 7, 7, 2, 2, 2, 2, 9, 5, 5, 5, 11, 1,
        1, 1, 1, 5, 5, 5, 6, 6, 6, 7, 7, 7, 7, 10, 7, 9, 8, 2, 2, 2, 2, 3, 3, 3, 3, 6, 6, 6, 4, 4, 4,
        4, 8, 8, 8, 6, 9, 1, 5, 4, 4, 4, 4, 1, 1, 1, 1, 11, 11, 11};
    return {outer, second, middle, fourth, last};
}

}  // namespace

const SlotsTheme& ChristmasTheme::get() {
    static const SlotsTheme theme = [] {
        SlotsTheme t(kChristmasIdentity);
        t.lines = kWays;
        t.board = christmasBoard();
        t.framePosition = eng::Vec2(480, 362);
        // The frame lies under the cell backgrounds and the wheels.
        t.frameUnderBoard = true;
        t.cellBackgrounds = cellBackgrounds();
        // The cell backgrounds stand 96 apart, a little closer than the wheels' rows.
        t.cellBackgroundSize = eng::Size(kWheelWidth, 96);
        for (int id = 1; id <= 10; ++id) t.symbols[id] = WheelImageData(t.frame("item_" + std::to_string(id)));
        t.symbols[kWild] = WheelImageData(t.frame("item_wild"));
        t.symbols[kScatter] = WheelImageData(t.frame("item_scatter"), 1);
        t.symbols[kSpecial] = WheelImageData(t.frame("item_special"));
        t.wild = kWild;
        t.scatter = kScatter;
        t.reelStrips = strips();
        t.ticketEvent = false;
        t.quickStopOnEveryAnswer = true;
        // No suspense: each landing tells its next wheels at once (the middle reel after 1 s).
        t.scatterSuspense = false;
        // Each winning cell is lifted at once, the wild and the scatter playing their loops of 2 s.
        t.showsChosenCells = true;
        t.animatedSymbols = {{kWild, "item_wild_anim", 23, eng::Vec2(), 2.0f / 23},
                             {kScatter, "item_scatter_anim", 50, eng::Vec2(), 2.0f / 50}};
        t.scatterAnimFrames = 50;
        t.selectFrameFrames = 21;
        t.spinMusic = "sound/christmas_spin";
        t.freeSpinMusic = "sound/christmas_free_bg";
        // One cell look in free spins too.
        t.freeSpin.cellBackground = "item_bg";
        t.freeSpin.enterSound = "sound/christmas_enter_free_spin";
        t.freeSpin.awardedPosition = eng::Vec2(480, 310);
        t.freeSpin.numberPosition = eng::Vec2(480, 490);
        t.freeSpin.touchToStart = eng::Vec2(480, 160);
        t.freeSpin.moreAwardedPosition = eng::Vec2(480, 300);
        t.freeSpin.moreNumberPosition = eng::Vec2(480, 470);
        t.freeSpin.scatterFlipStems = {};
        t.freeSpin.stepWord = "x";
        // The reels keep the last record through the wipe into free spins.
        t.freeSpin.drawsRandomBoard = false;
        // The frame of the more-free-spins banner stands right of its place.
        t.freeSpin.moreFrameShift = eng::Vec2(90, 0);
        t.chosenCellsFramed = false;
        t.noCombinationLog = "combination size = 0, showChoose return";
        t.paytable.pages = 3;
        t.paytable.pageBackground = eng::Vec2(480, 360);
        t.paytable.leftArrow = eng::Vec2(280, 155);
        t.paytable.rightArrow = eng::Vec2(680, 155);
        t.paytable.back = eng::Vec2(480, 155);
        t.paytable.page = eng::Vec2(480, 404);
        t.paytable.hasFrame = false;
        t.pools.signs = {{"jackpot_pool", t.frame("jackpot"), eng::Vec2(480, 605)}};
        t.pools.requestName = "CHristmasGetJackPot";
        t.pools.fontSize = 40;
        t.pools.labelAnchor = eng::Vec2(0, 0.5f);
        t.pools.labelOffset = eng::Vec2(45, 0);
        t.pools.labelLeftAligned = true;
        t.pools.labelColour = eng::Color3B(255, 255, 88);
        return t;
    }();
    return theme;
}
