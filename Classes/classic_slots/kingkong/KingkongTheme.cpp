#include "classic_slots/kingkong/KingkongTheme.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "base/Geometry.h"
#include "classic_slots/records/Board.h"
#include "classic_slots/records/WheelImageData.h"

namespace {

constexpr int kReels = 6;

// Six reels of `rows` rows, reel i centred at (160 i + 80, 370); a column may come longer than its
// reel, and only its first rows count.
Board boardOf(const std::array<int, kReels>& rows) {
    Board b;
    for (int i = 0; i < kReels; ++i) {
        Board::Reel reel;
        reel.rows = rows[static_cast<size_t>(i)];
        reel.minRows = reel.rows;
        reel.size = eng::Size(KingkongTheme::kCellWidth, KingkongTheme::kCellHeight * static_cast<float>(reel.rows));
        reel.position = eng::Vec2(KingkongTheme::kCellWidth * static_cast<float>(i) + 80, KingkongTheme::kBoardY);
        b.reels.push_back(reel);
    }
    return b;
}

// What a reel's strip holds: the plain symbols 1 to 10 and the wilds, in runs of four (a symbol with
// three over a multiple of four opens the strip with those three), and the 34 surprise symbols in
// one block from `surpriseAt`.
struct StripCounts {
    std::array<int, 10> plain;
    int wilds;
    int surpriseAt;
};

std::vector<int> stripOf(const StripCounts& counts) {
    std::array<int, 12> left{};
    for (int id = 1; id <= 10; ++id) left[static_cast<size_t>(id)] = counts.plain[static_cast<size_t>(id - 1)];
    std::vector<int> strip;
    for (int id = 1; id <= 10; ++id) {
        if (left[static_cast<size_t>(id)] % 4 != 0) {
            const int opening = left[static_cast<size_t>(id)] % 4;
            strip.insert(strip.end(), static_cast<size_t>(opening), id);
            left[static_cast<size_t>(id)] -= opening;
        }
    }
    int wilds = counts.wilds;
    bool surprised = false;
    // Round after round every symbol with some left lays a run of four; a wild run of 4 to 8 follows
    // every third run while wilds are left.
    for (int round = 0; std::any_of(left.begin(), left.end(), [](int n) { return n > 0; }) || wilds > 0; ++round) {
        for (int id = 1; id <= 10; ++id) {
            if (!surprised && static_cast<int>(strip.size()) >= counts.surpriseAt) {
                strip.insert(strip.end(), 34, KingkongTheme::kSurprise);
                surprised = true;
            }
            if (left[static_cast<size_t>(id)] > 0) {
                strip.insert(strip.end(), 4, id);
                left[static_cast<size_t>(id)] -= 4;
            }
            if (wilds > 0 && (id + round) % 3 == 0) {
                const int run = wilds <= 8 ? wilds : std::min(4 + (id + round) % 5, wilds - 4);
                strip.insert(strip.end(), static_cast<size_t>(run), KingkongTheme::kWild);
                wilds -= run;
            }
        }
    }
    if (!surprised) strip.insert(strip.end(), 34, KingkongTheme::kSurprise);
    return strip;
}

std::vector<std::vector<int> > strips() {
    const std::array<int, 4> common = {36, 32, 28, 24};
    const auto counts = [&common](std::array<int, 4> first, std::array<int, 2> last) {
        return std::array<int, 10>{first[0], first[1], first[2],  first[3], common[0],
                                   common[1], common[2], common[3], last[0],  last[1]};
    };
    const std::vector<StripCounts> reels = {
        {counts({40, 39, 40, 40}, {20, 20}), 0, 91},   {counts({40, 40, 40, 40}, {20, 19}), 49, 23},
        {counts({40, 40, 40, 40}, {20, 20}), 48, 107}, {counts({40, 40, 40, 39}, {20, 20}), 24, 159},
        {counts({40, 40, 40, 40}, {19, 20}), 25, 129}, {counts({40, 40, 39, 40}, {20, 20}), 27, 120},
    };
    std::vector<std::vector<int> > all;
    all.reserve(reels.size());
    for (const StripCounts& reel : reels) all.push_back(stripOf(reel));
    return all;
}

}  // namespace

const SlotsTheme& KingkongTheme::get() {
    static const SlotsTheme theme = [] {
        SlotsTheme t(kKingkongIdentity);
        t.lines = 100;
        t.board = boardOf({2, 3, 4, 5, 6, 6});
        t.freeBoard = boardOf({6, 6, 5, 4, 3, 2});
        // Each cell background stands 5 px above its row's centre.
        t.cellBackgroundOffset = eng::Vec2(0, 5);
        t.framePosition = eng::Vec2(480, 372);
        for (int id = 1; id <= 10; ++id) t.symbols[id] = WheelImageData(t.frame("item_" + std::to_string(id)));
        t.symbols[kWild] = WheelImageData(t.frame("item_wild"));
        t.symbols[kScatter] = WheelImageData(t.frame("item_scatter"), 1);
        t.symbols[kSurprise] = WheelImageData(t.frame("item_surprise"), 1);
        t.wild = kWild;
        t.scatter = kScatter;
        t.reelStrips = strips();
        t.ticketEvent = false;
        // The winning cells lift at once, after the lines are drawn, and again every 2 s.
        t.showsChosenCells = true;
        t.animatedSymbols = {{kWild, "item_wild_anim", 24, eng::Vec2(), 2.0f / 24},
                             {kScatter, "item_scatter_anim", 15, eng::Vec2(), 2.0f / 15}};
        // A marked scatter plays its 15 frames once over its hidden cell, and the spin waits for it.
        t.landing.frames = 15;
        t.landing.frameTime = 1.0f / 15;
        t.landing.firstFrame = "item_scatter";
        t.landing.holdsSpinEnd = true;
        t.scatterSuspense = false;
        t.scatterAnimFrames = 15;
        t.spinMusic = "sound/kingkong_spin";
        t.freeSpinMusic = "sound/kingkong_free_bg";
        t.freeSpin.enterSound = "sound/kingkong_enter_free_spin";
        t.freeSpin.frame = "frame_free.png";
        t.freeSpin.farFrameMirrored = true;
        t.freeSpin.scatterFlipStems = {};
        t.freeSpin.numberPosition = eng::Vec2(480, 465);
        t.freeSpin.moreNumberPosition = eng::Vec2(480, 465);
        t.freeSpin.moreBannerSeconds = 2.0f;
        t.paytable.pages = 6;
        t.paytable.inPanel = true;
        t.paytable.pageBackground = eng::Vec2(483, 357);
        t.paytable.guardShift = eng::Vec2(-3, -7);
        t.paytable.leftArrow = eng::Vec2(-200, 87);
        t.paytable.rightArrow = eng::Vec2(200, 87);
        t.paytable.back = eng::Vec2(0, 87);
        t.paytable.page = eng::Vec2(0, 312);
        t.paytable.hasFrame = false;
        t.paytable.title = "frame_title.png";
        t.paytable.titlePosition = eng::Vec2(135, 575);
        return t;
    }();
    return theme;
}
