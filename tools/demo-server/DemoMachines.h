#pragma once
// The machines the demo lobby serves: one row per built-in machine (its word, board, pay lines and
// symbols) and one generator of spins over those rows. A spin is a random board, the wins on the
// machine's pay lines by a small pay table of the demo's own, and the record in the form the game's
// machines decode.
#include <json/json.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace demo {

// One pay line: for each reel from the left, the row (0 = top) it passes through.
using PayLine = std::vector<int>;
// One list per reel from the left, each holding that reel's symbols from the top row down.
using Board = std::vector<std::vector<int>>;

struct Machine {
    int id = 0;
    std::string name;  // the art folder and the request word
    std::string displayName;
    int reels = 5;
    int rows = 3;
    std::vector<PayLine> lines;
    std::vector<int> symbols;  // what a board is drawn from, each alike likely
    int wild = 0;              // stands for any paying symbol on a line; 0: none
    int scatter = 0;           // pays nothing on a line and breaks it; 0: none
    int ticket = 0;            // the collection event's ticket, never drawn (DemoCollection); 0: none
    // Three alike of symbol s pay threeBase + threeStep x s bets per line, four 3 times and five
    // 10 times as much: near 90 % of what is bet comes back over many spins.
    int threeBase = 25;
    int threeStep = 6;
    // Symbols above it pay nothing on a line; 0: every symbol of the row pays.
    int highestPaying = 0;
    // Draws the machine's boards; null: every cell alike likely from `symbols`.
    Board (*draw)(const Machine& machine, std::mt19937& random) = nullptr;
    // The cells of a board that win free spins, 1 on each in a grid of the board's shape, or no
    // grid at all when the board wins none; null: the machine wins none this way.
    Board (*freeSpinCells)(const Machine& machine, const Board& board) = nullptr;
    // The records of a spin on the drawn board, the last holding the wins; null: the one record
    // of that board (spinRecord).
    Json::Value (*records)(const Machine& machine, const Board& drawn, int bet,
                           std::mt19937& random) = nullptr;
    // In free spins a reel a wild lands on stays all wild for the rest of the series (Knight).
    bool holdsWildReels = false;
};

// Egypt: five reels of four rows, 50 lines, symbols 1 to 10, and its two stacks three cells high
// (DemoEgypt.cpp).
Machine egypt();

// Zeus: 30 lines, symbols 1 to 8, the wild 9 and the scatter 10, and wilds that now and then grow
// over their reels (DemoZeus.cpp).
Machine zeus();

// Knight (id 6): thirty lines, the symbols 1 to 8, the wild 9 and the scatter 10; it holds reels.
Machine knight();
// One free spin's board of a machine that holds reels: the reels of `held` (numbered from 1) show
// wilds only, and every other reel the wild lands on joins `held` for the spins after this one.
// The reels held on this board, for its record's "hold_columns".
std::vector<int> holdWildReels(const Machine& machine, Board& board, std::vector<int>& held);

// The twenty built-in machines by game id.
const std::vector<Machine>& machines();
// The machine of that game id, or nullptr.
const Machine* machineById(int id);

// The bets per line every machine takes.
const std::vector<int>& betRange();

// `count` pay lines over the board: the straight rows first (middle, top, bottom, ...), then lines
// that step at most one row between neighbouring reels, in a fixed order.
std::vector<PayLine> payLines(int reels, int rows, int count);

Board drawBoard(const Machine& machine, std::mt19937& random);

// A machine the demo has not been given a board of its own: five reels of three rows, thirty lines
// and the nine ordinary symbols; a machine's own row starts from it.
Machine plain(int id, const char* name, const char* displayName);

// A board (or a board of marks) as the answers' grid: one array per reel, top row first.
Json::Value gridOf(const Board& board);

// What a line of `count` alike symbols from the left pays, in bets per line (0: nothing).
std::int64_t linePay(const Machine& machine, int symbol, int count);

// The spin record of `board` at `bet` per line: "matrix", its winning "combinations" (lineIndex
// counted from 1), "win" and "total_win", and no free spins or tickets. A machine with a scatter
// also gets "scatter_matrix": 1 on every cell that shows it, else 0. Scatters pay nothing. The
// cells that win free spins, when the board wins them, are marked in "scatter_choose".
Json::Value spinRecord(const Machine& machine, const Board& board, int bet);

// The win sizes a win reached, for the answer's "win_type": each threshold is a multiple of the
// total bet (bet per line x lines), and every threshold the win reaches is named with its value in
// coins. A win of 0 reaches none.
struct WinStep {
    const char* name;
    int tenths;  // of the total bet
};
const std::vector<WinStep>& winSteps();
Json::Value winTypes(std::int64_t win, std::int64_t totalBet);

// A player's level as a spin moves it: the experience the spin earns is added, and each time it
// reaches the level's goal the level goes up, the rest carries over into the next level, whose goal
// is half as large again (rounded up to a thousand). A level-up brings 1,000 coins times the level
// reached.
struct Level {
    int level = 1;
    std::int64_t experience = 0;
    std::int64_t goal = 1000;
};
// The bonus coins of the levels reached by adding `earned` (0: no level-up).
std::int64_t addExperience(Level& level, std::int64_t earned);

}  // namespace demo
