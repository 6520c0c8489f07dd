/*
 * Turns a machine's row into random boards, pay lines and the JSON record of a spin, and holds the
 * win-size and level rules applied once a spin is paid. Rows are built once, with their lines laid
 * out in advance; a spin then draws a board from the caller's random stream, reads each line's win
 * from it and packs both into a record. A row's function pointers replace single steps, so a null
 * pointer means the plain rule here applies. Nothing of a player is kept here: the stream, the
 * level and the machine's state belong to the caller, DemoWorld::spin, which calls these functions
 * in that order.
 */
#include "DemoMachines.h"

#include <algorithm>
#include <cstdlib>

#include "classic_slots/records/MachineIdentity.h"

namespace demo {

namespace {

// Rows 1,0,1,2,2 pass; rows 0,2,1,1,1 fail at the second reel, a jump of two.
bool steps(const PayLine& line) {
    for (size_t i = 1; i < line.size(); ++i) {
        if (std::abs(line[i] - line[i - 1]) > 1) return false;
    }
    return true;
}

// A line that passes through a row of every reel.
bool fits(const PayLine& line, const std::vector<int>& reelRows) {
    for (size_t reel = 0; reel < line.size(); ++reel) {
        if (line[reel] < 0 || line[reel] >= reelRows[reel]) return false;
    }
    return true;
}

}  // namespace

// DemoWorld::spin calls these in the order staked, drawn, settled, answered, so a machine can
// carry what it learns in one step to the next.
void MachineState::staked(const Machine&, int) {}
void MachineState::drawn(const Machine&, Board&, bool) {}
void MachineState::settled(const Machine&, Json::Value&, bool) {}
void MachineState::answered(const Machine&, Json::Value&, const Json::Value&, int, std::int64_t, std::int64_t&) {}
void MachineState::history(const Machine&, Json::Value&) const {}
// DemoWorld::pools answers a null from here with its "no such pool" error.
Json::Value MachineState::jackpot(const Machine&, int) const {
    return Json::Value();
}

// Built on the first call and kept until the program ends, so references to its rows stay valid.
const std::vector<Machine>& machines() {
    static const std::vector<Machine> list = {
        aladdin(),
        cowboy(),
        elven(),
        zeus(),
        egypt(),
        knight(),
        africa(),
        miner(),
        witch(),
        china(),
        brazil(),
        ocean(),
        maya(),
        wolf(),
        pirate(),
        japan(),
        kingkong(),
        broadway(),
        thanksGiving(),
        christmas(),
    };
    return list;
}

// Must stay non-empty with the intended default first: playerInfo sends the front as the default
// denomination, and spin refuses a bet that is not in the list.
const std::vector<int>& betRange() {
    static const std::vector<int> bets = {25, 50, 100, 250, 500};
    return bets;
}

std::vector<int> uniformRows(int reels, int rows) {
    // A negative count becomes no reels; cast unclamped, it would ask for an enormous vector.
    return std::vector<int>(static_cast<size_t>(std::max(0, reels)), rows);
}

// Gives fewer than `count` lines when the reels have no more, and none when a reel has no rows.
// The order matters, because a line's position here becomes the lineIndex of its wins.
std::vector<PayLine> payLines(const std::vector<int>& reelRows, int count) {
    std::vector<PayLine> lines;
    if (reelRows.empty() || count <= 0) return lines;
    if (*std::min_element(reelRows.begin(), reelRows.end()) <= 0) return lines;
    const int reels = static_cast<int>(reelRows.size());
    const int most = *std::max_element(reelRows.begin(), reelRows.end());
    // The middle row, then the rows above and below it, nearest first.
    for (int d = 0; d < most; ++d) {
        for (const int side : {-1, 1}) {
            if (d == 0 && side == 1) continue;
            PayLine line;
            // Each reel counts from its own middle, rounded up the board: four rows give row 1,
            // then 0 and 2, then 3, as row -1 is dropped by fits.
            for (const int rows : reelRows) line.push_back((rows - 1) / 2 + side * d);
            if (fits(line, reelRows)) lines.push_back(line);
        }
    }
    if (static_cast<int>(lines.size()) >= count) {
        lines.resize(static_cast<size_t>(count));
        return lines;
    }
    // Every other line in counting order (reel 0 the highest digit), those that step first.
    std::vector<PayLine> others;
    PayLine line(reels, 0);
    for (;;) {
        if (std::find(lines.begin(), lines.end(), line) == lines.end()) others.push_back(line);
        // Adds one to the last reel and carries leftwards: on three-row reels 0,0,0,0,2 becomes
        // 0,0,0,1,0. When the carry runs past reel 0, every line has been visited.
        int reel = reels - 1;
        while (reel >= 0 && ++line[reel] == reelRows[static_cast<size_t>(reel)]) line[reel--] = 0;
        if (reel < 0) break;
        // Past a few thousand lines no machine would use them; stop counting.
        if (others.size() > 4096) break;
    }
    // Stable, so both groups keep their counting order and the same reels give the same lines on
    // every run. With five reels of three rows, 0,0,0,0,1 stays in front while 0,0,0,0,2 moves
    // behind the stepping lines.
    std::stable_partition(others.begin(), others.end(), steps);
    for (const PayLine& l : others) {
        if (static_cast<int>(lines.size()) >= count) break;
        lines.push_back(l);
    }
    return lines;
}

// The wild is rolled only where the scatter missed, so its real share is smaller than wildChance:
// with chances of 0.1 and 0.2, a cell is wild 0.9 x 0.2 = 18 % of the time.
Board drawRareWildAndScatter(const Machine& machine, std::mt19937& random, double scatterChance, double wildChance) {
    Board board(machine.reelRows.size());
    std::vector<int> plain;
    for (int s : machine.symbols) {
        if (s != machine.wild && s != machine.scatter) plain.push_back(s);
    }
    if (plain.empty()) return board;
    std::uniform_int_distribution<size_t> pick(0, plain.size() - 1);
    std::bernoulli_distribution wild(wildChance);
    std::bernoulli_distribution scatter(scatterChance);
    for (size_t reel = 0; reel < board.size(); ++reel) {
        for (int row = 0; row < machine.rowsOf(reel); ++row)
            board[reel].push_back(scatter(random) ? machine.scatter : wild(random) ? machine.wild : plain[pick(random)]);
    }
    return board;
}

// A record without "combinations" reads as null and leaves every mark 0. A cell shared by several
// winning lines is still marked just once.
Board winningCells(const Json::Value& record, const Board& board) {
    Board chosen(board.size());
    for (size_t reel = 0; reel < board.size(); ++reel) chosen[reel].assign(board[reel].size(), 0);
    for (const Json::Value& line : record["combinations"]) {
        for (Json::ArrayIndex reel = 0; reel < line["lineChoose"].size() && reel < chosen.size(); ++reel) {
            const int row = line["winLine"][reel].asInt();
            // winLine names a row on every reel, even those after the win ended, so lineChoose
            // decides which cells count.
            if (line["lineChoose"][reel].asInt() == 1 && row >= 0 && static_cast<size_t>(row) < chosen[reel].size())
                chosen[reel][static_cast<size_t>(row)] = 1;
        }
    }
    return chosen;
}

Board drawBoard(const Machine& machine, std::mt19937& random) {
    if (machine.draw) return machine.draw(machine, random);
    Board board(machine.reelRows.size());
    // Leaves the reels without cells; past this point an empty list would make size() - 1 wrap
    // round.
    if (machine.symbols.empty()) return board;
    std::uniform_int_distribution<size_t> pick(0, machine.symbols.size() - 1);
    for (size_t reel = 0; reel < board.size(); ++reel) {
        for (int row = 0; row < machine.rowsOf(reel); ++row)
            board[reel].push_back(machine.symbols[pick(random)]);
    }
    return board;
}

// With the default base and step, symbol 4 pays 25 + 6 x 4 = 49 for three, 147 for four and 490
// for five or more, so a sixth reel adds nothing.
std::int64_t linePay(const Machine& machine, int symbol, int count) {
    if (count < 3 || symbol <= 0 || symbol == machine.wild || symbol == machine.scatter ||
        symbol == machine.ticket)
        return 0;
    if (machine.highestPaying > 0 && symbol > machine.highestPaying) return 0;
    const std::int64_t three = machine.threeBase + static_cast<std::int64_t>(machine.threeStep) * symbol;
    return count == 3 ? three : count == 4 ? 3 * three : 10 * three;
}

void identify(Machine& machine, const MachineIdentity& identity, const char* displayName) {
    machine.id = identity.gameId;
    machine.name = identity.word;
    machine.requestWord = identity.requestWord;
    machine.displayName = displayName;
    machine.files.assign(identity.files, identity.files + identity.fileCount);
}

Machine plain(const MachineIdentity& identity, const char* displayName) {
    Machine m;
    identify(m, identity, displayName);
    // Reads the id that identify has just set, so the order matters: id 7 opens at level 14.
    m.lobby.level = m.id * 2;
    m.reelRows = uniformRows(5, 3);
    m.lines = payLines(m.reelRows, 30);
    for (int s = 1; s <= 9; ++s) m.symbols.push_back(s);
    return m;
}

Machine scriptMachine(int id, const std::string& name) {
    Machine m;
    m.id = id;
    m.name = name;
    m.requestWord = name;
    m.displayName = name;
    m.reelRows = uniformRows(5, 3);
    m.lines = payLines(m.reelRows, 30);
    for (int s = 1; s <= 9; ++s) m.symbols.push_back(s);
    return m;
}

Json::Value gridOf(const Board& board) {
    Json::Value grid(Json::arrayValue);
    for (const auto& reel : board) {
        Json::Value column(Json::arrayValue);
        for (int cell : reel) column.append(cell);
        grid.append(column);
    }
    return grid;
}

Json::Value spinRecord(const Machine& machine, const Board& board, int bet) {
    Json::Value record;
    record["matrix"] = gridOf(board);
    // The highest-numbered symbol that pays stands in for a line made only of wilds, because
    // linePay gives the wild itself nothing.
    int highest = 0;
    for (int s : machine.symbols) {
        if (s != machine.wild && s != machine.scatter && linePay(machine, s, 3) > 0)
            highest = std::max(highest, s);
    }
    std::int64_t win = 0;
    Json::Value& combinations = record["combinations"] = Json::Value(Json::arrayValue);
    // Every line must name a row that exists on the board, as cells are read unchecked. With wild
    // 9, the cells 9,9,3,3,5 count as four 3s: by the default table 3 x 43 = 129, or 3225 at a bet
    // of 25.
    for (size_t index = 0; index < machine.lines.size(); ++index) {
        const PayLine& line = machine.lines[index];
        auto cell = [&](size_t reel) { return board[reel][static_cast<size_t>(line[reel])]; };
        // The line's symbol is its first that is not wild; a line of wilds pays as the highest.
        int symbol = 0;
        for (size_t reel = 0; reel < line.size() && symbol == 0; ++reel) {
            if (cell(reel) != machine.wild || machine.wild == 0) symbol = cell(reel);
        }
        if (symbol == 0) symbol = highest;
        int count = 0;
        // Stops at the first cell that breaks the run, so the same symbol further right is not
        // counted.
        while (count < static_cast<int>(line.size()) &&
               (cell(static_cast<size_t>(count)) == symbol ||
                (machine.wild != 0 && cell(static_cast<size_t>(count)) == machine.wild)))
            ++count;
        const std::int64_t pay = linePay(machine, symbol, count) * bet;
        if (pay <= 0) continue;
        Json::Value c;
        c["win"] = Json::Int64(pay);
        c["element"] = symbol;
        c["lineIndex"] = static_cast<int>(index) + 1;
        for (size_t reel = 0; reel < line.size(); ++reel) {
            c["winLine"].append(line[reel]);
            c["lineChoose"].append(static_cast<int>(reel) < count ? 1 : 0);
        }
        combinations.append(c);
        win += pay;
    }
    if (machine.scatter != 0) {
        Json::Value& marks = record["scatter_matrix"] = Json::Value(Json::arrayValue);
        for (const auto& reel : board) {
            Json::Value column(Json::arrayValue);
            for (int symbol : reel) column.append(symbol == machine.scatter ? 1 : 0);
            marks.append(column);
        }
    }
    if (machine.freeSpinCells) {
        const Board cells = machine.freeSpinCells(machine, board);
        if (!cells.empty()) record["scatter_choose"] = gridOf(cells);
    }
    record["win"] = Json::Int64(win);
    record["total_win"] = Json::Int64(win);
    record["free_count"] = 0;
    record["win_free_count"] = 0;
    record["collection_count"] = 0;
    record["is_win_scatter"] = false;
    return record;
}

const std::vector<WinStep>& winSteps() {
    // The game plays a win sound by how many of the first four a win reached, and a celebration of
    // as many steps as it reached of the last three.
    static const std::vector<WinStep> steps = {
        {"TINY_WIN", 1}, {"SMALL_WIN", 10},  {"MIDDLE_WIN", 20}, {"HIGH_WIN", 30},
        {"BIG_WIN", 50}, {"SUPER_WIN", 100}, {"MEGA_WIN", 200},
    };
    return steps;
}

// Spin passes the full stake even for a free spin that cost nothing, so free wins are measured
// too. A win of 800 on 750 reaches TINY_WIN at 75 and SMALL_WIN at 750, but not MIDDLE_WIN at
// 1500.
Json::Value winTypes(std::int64_t win, std::int64_t totalBet) {
    Json::Value types(Json::objectValue);
    if (win <= 0 || totalBet <= 0) return types;
    for (const WinStep& step : winSteps()) {
        // Rounded up: a threshold is never below its share of the bet.
        const std::int64_t threshold = (totalBet * step.tenths + 9) / 10;
        if (win >= threshold) types[step.name] = Json::Int64(threshold);
    }
    return types;
}

// One large gain can pass several levels. From level 1 with a goal of 1000, earning 3000 reaches
// level 2 (bonus 2000, goal 2000), then level 3 (bonus 3000, goal 3000), and returns 5000 with no
// experience left over.
std::int64_t addExperience(Level& level, std::int64_t earned) {
    std::int64_t bonus = 0;
    level.experience += std::max<std::int64_t>(0, earned);
    // A goal of 0 would stay 0 after the rounding below and the loop would never end.
    level.goal = std::max<std::int64_t>(1, level.goal);
    while (level.experience >= level.goal) {
        level.experience -= level.goal;
        ++level.level;
        bonus += 1000 * static_cast<std::int64_t>(level.level);
        level.goal = (level.goal * 3 / 2 + 999) / 1000 * 1000;
    }
    return bonus;
}

}  // namespace demo
