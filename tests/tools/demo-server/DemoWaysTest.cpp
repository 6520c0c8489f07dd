// The ways wins: each paying symbol pays once over the reels from the left that show it or the
// wild, times the ways across them; "choose" marks exactly the cells the combinations count.
#include <gtest/gtest.h>
#include <json/json.h>

#include <string>
#include <vector>

#include "DemoMachines.h"

namespace {

// Reels of 2, 2, 1, 2 and 2 rows; symbols 1 to 3, the wild 9 and the scatter 8; three alike of symbol s pay
// 1 + s bets, four 3 times, five 10 times.
demo::Machine waysMachine() {
    demo::Machine m;
    m.reelRows = {2, 2, 1, 2, 2};
    m.symbols = {1, 2, 3, 8, 9};
    m.wild = 9;
    m.scatter = 8;
    m.threeBase = 1;
    m.threeStep = 1;
    m.ways = 2 * 2 * 1 * 2 * 2;
    return m;
}

std::string text(const Json::Value& v) {
    Json::FastWriter writer;
    std::string s = writer.write(v);
    if (!s.empty() && s.back() == '\n') s.pop_back();
    return s;
}

TEST(DemoWays, EachPayingSymbolPaysOnceTimesItsWaysAndChooseMarksTheCountedCells) {
    struct Case {
        const char* name;
        demo::Board board;
        // Per combination: "element:win:winLine:lineChoose"; then the choose grid.
        std::vector<std::string> combinations;
        std::string choose;
        std::int64_t win;
    };
    const Case cases[] = {
        {"three reels of 1, twice on reel 1", {{1, 2}, {1, 1}, {1}, {3, 3}, {3, 3}},
         {"1:40:[0,0,0,0,0]:[1,1,1,0,0]"}, "[[1,0],[1,1],[1],[0,0],[0,0]]", 40},
        {"a wild counts for every symbol", {{1, 2}, {9, 3}, {2}, {2, 3}, {3, 3}},
         {"2:90:[1,0,0,0,0]:[1,1,1,1,0]"}, "[[0,1],[1,0],[1],[1,0],[0,0]]", 90},
        {"two symbols, five reels of 3", {{3, 1}, {3, 1}, {3}, {3, 1}, {3, 8}},
         {"3:400:[0,0,0,0,0]:[1,1,1,1,1]"}, "[[1,0],[1,0],[1],[1,0],[1,0]]", 400},
        {"a scatter breaks the reels", {{1, 2}, {1, 2}, {8}, {1, 2}, {1, 2}}, {}, "[[0,0],[0,0],[0],[0,0],[0,0]]", 0},
    };
    const demo::Machine machine = waysMachine();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Json::Value record = demo::waysRecord(machine, c.board, 10);
        std::vector<std::string> combinations;
        for (const Json::Value& combination : record["combinations"])
            combinations.push_back(std::to_string(combination["element"].asInt()) + ":" +
                                   std::to_string(combination["win"].asInt64()) + ":" +
                                   text(combination["winLine"]) + ":" + text(combination["lineChoose"]));
        EXPECT_EQ(combinations, c.combinations);
        EXPECT_EQ(text(record["choose"]), c.choose);
        EXPECT_EQ(record["win"].asInt64(), c.win);
        EXPECT_EQ(record["total_win"].asInt64(), c.win);
        EXPECT_EQ(text(record["matrix"]), text(demo::gridOf(c.board)));
    }
}

}  // namespace
