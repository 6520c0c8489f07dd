#pragma once
// The machines the demo lobby serves: one row per built-in machine (its words, lobby entry, board,
// pay lines, symbols and rules, each machine with rules of its own in a file of its own) and one
// generator of spins over those rows. A spin is a random board, the wins on the machine's pay lines
// by a small pay table of the demo's own, and the record in the form the game's machines decode.
#include <json/json.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

// The client's data-only record of a machine's id, words and art files.
struct MachineIdentity;

namespace demo {

// One pay line: for each reel from the left, the row (0 = top) it passes through.
using PayLine = std::vector<int>;
// One list per reel from the left, each holding that reel's symbols from the top row down.
using Board = std::vector<std::vector<int>>;

struct Machine;

// What a machine keeps of one player between spins (Knight's held reels), and its steps of a spin
// that read or change it; a step does nothing unless the machine says otherwise. The world keeps
// one for each player and machine whose row makes them, from the player's first spin there.
class MachineState {
public:
    MachineState() = default;
    MachineState(const MachineState&) = delete;
    MachineState& operator=(const MachineState&) = delete;
    virtual ~MachineState() = default;

    // A spin begins at `bet` per line (the free spins' own bet while they run), before its board is
    // drawn.
    virtual void staked(const Machine& machine, int bet);
    // The board drawn for a spin, before the event's ticket lands on it and its wins are read.
    // `freeSpin`: the spin is one of a series of free spins.
    virtual void drawn(const Machine& machine, Board& board, bool freeSpin);
    // The spin's last record once its free spins are settled. `freeSpinsGoOn`: more free spins follow.
    virtual void settled(const Machine& machine, Json::Value& record, bool freeSpinsGoOn);
    // The spin answer's "result" once the spin is paid: the machine adds its members of the player's
    // state to `result` and may pay more into `credits`. `bet` is per line, `totalBet` what the spin
    // staked (0 for a free spin).
    virtual void answered(const Machine& machine, Json::Value& result, const Json::Value& lastRecord, int bet,
                          std::int64_t totalBet, std::int64_t& credits);
    // The history answer's "result": the machine adds its members of the player's state.
    virtual void history(const Machine& machine, Json::Value& result) const;
    // The pool request's "jackpot" for bets per line of `bet`: the player's pools at that bet; null
    // for a machine without pools or a bet it has none of.
    virtual Json::Value jackpot(const Machine& machine, int bet) const;
};

// How the demo lobby lists a machine.
struct LobbyEntry {
    int level = 0;  // the level that opens it
    bool isNew = false;
    bool featured = false;
    bool highRoller = false;
    bool tournament = false;  // it runs the demo's one tournament
    bool champion = false;    // it carries the champion of its last tournament
};

// The row of one machine: what the lobby says of it, its board and the rules of its spins.
struct Machine {
    int id = 0;
    std::string name;         // the art folder, and the last part of the machine's address
    std::string requestWord;  // its spin and history requests: "<address>/app/<requestWord>.spin"
    std::string displayName;
    // Every file of its art archive that the lobby looks for before it opens the machine.
    std::vector<std::string> files;
    LobbyEntry lobby;
    std::vector<int> reelRows;  // the rows of each reel from the left
    std::vector<PayLine> lines;
    std::vector<int> symbols;  // what a board is drawn from, each alike likely
    int wild = 0;              // stands for any paying symbol on a line; 0: none
    int scatter = 0;           // pays nothing on a line and breaks it; 0: none
    int ticket = 0;            // the collection event's ticket, never drawn (DemoCollection); 0: none
    // The ticket never lands on a wild (the machine's wilds hold or grow over their reels).
    bool ticketSparesWilds = false;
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
    // The free spins a record that wins them outside free spins gives; null: ten.
    int (*freeSpinsWon)(const Json::Value& record) = nullptr;
    // The free spins a record that wins more of them in free spins gives; null: five.
    int (*moreFreeSpinsWon)(const Json::Value& record) = nullptr;
    // Members of its own the answer's "result" gains once the last record's free spins are settled;
    // null: none.
    void (*answerMembers)(const Machine& machine, const Json::Value& record, Json::Value& result,
                          std::mt19937& random) = nullptr;
    // The records of a spin on the drawn board, the last holding the wins; null: the one record
    // of that board (spinRecord).
    Json::Value (*records)(const Machine& machine, const Board& drawn, int bet,
                           std::mt19937& random) = nullptr;
    // Each line win of a free spin pays this many times over (Ocean's triple mark).
    int freeSpinLineFactor = 1;
    // A player's state on the machine; null: the machine keeps none.
    std::unique_ptr<MachineState> (*newState)() = nullptr;
    // The points a player's jackpot meter on the machine fills up to; 0: the machine has none.
    int jackpotMax = 0;
    // Paid on every way across the reels rather than on lines (waysRecord): a spin stakes the bet
    // per line times `ways`. 0: on its lines.
    int ways = 0;
    // The machine has progressive pools its answers and its pool request carry; with `jackpotEvery`
    // each player's every Nth spin there wins one (0: only by chance).
    bool hasPools = false;
    int jackpotEvery = 0;

    // The bets per line a spin stakes: the ways, else the lines.
    std::int64_t stakedLines() const {
        return ways > 0 ? ways : static_cast<std::int64_t>(lines.size());
    }

    // The rows of reel `reel` (from 0); 0 past the last reel.
    int rowsOf(std::size_t reel) const { return reel < reelRows.size() ? reelRows[reel] : 0; }
};

// The rows of `reels` reels of `rows` rows each.
std::vector<int> uniformRows(int reels, int rows);

// Africa (id 7): forty lines, the nine ordinary symbols, the wild 10 and the scatter 11, and the
// ticket-collection event's ticket (DemoAfrica.cpp).
Machine africa();
// Elven (id 3): Africa's symbols, wild and scatter on thirty lines (DemoAfrica.cpp).
Machine elven();

// Egypt: five reels of four rows, 50 lines, symbols 1 to 10, and its two stacks three cells high
// (DemoEgypt.cpp).
Machine egypt();

// Zeus: 30 lines, symbols 1 to 8, the wild 9 and the scatter 10, and wilds that now and then grow
// over their reels (DemoZeus.cpp).
Machine zeus();

// Knight (id 6): thirty lines, the symbols 1 to 8, the wild 9 and the scatter 10; in free spins it
// holds the reels a wild lands on (DemoKnight.cpp).
Machine knight();

// Miner (id 8): five columns of four rows of which the two left ones show rows 1 and 2 only, sixty
// lines, the symbols 1 to 12, the wild 13, the scatter 14 and the event's ticket (DemoMiner.cpp).
Machine miner();
// Brazil (id 11): five reels of 4, 4, 6, 6 and 6 rows, 120 lines, symbols 1 to 9 and the scatter 13;
// big reels that now and then turn wild, and cells held through free spins (DemoBrazil.cpp).
Machine brazil();

// China (id 10): six reels of 3, 4, 4, 4, 4 and 3 rows, 60 lines, symbols 1 to 10, the wild 11 and
// the scatter 12, and now and then the giant symbol's tiles on reels 1 to 4, winning as wilds
// (DemoChina.cpp).
Machine china();
// Broadway (id 18): five reels of three rows, 30 lines, symbols 1 to 8, the respin symbol 9, the wild
// 10, the scatter 11 and the collection symbol 100; now and then a respin series on reel 0 all 9s,
// and a points jackpot per player that the collection symbols fill (DemoBroadway.cpp).
Machine broadway();
// Ocean (id 12): six reels of four rows, 50 lines, symbols 1 to 10, the wild 11 and the scatter 12;
// the line wins of free spins pay three times over (DemoOcean.cpp).
Machine ocean();
// Aladdin (id 1): five reels of four rows, 50 lines, symbols 1 to 10, the lord 11, the wild 12 and
// the lamp 13; respins after reel 0 lands all lords, and free spins of 5, 10 or 15 (DemoAladdin.cpp).
Machine aladdin();
// Witch (id 9): five reels of three rows, 30 lines of its own, symbols 1 to 10, six wild kinds 11
// to 16 standing in on lines, the scatter 17; now and then respins keeping the sticky kinds
// (DemoWitch.cpp).
Machine witch();

// Christmas (id 20): reels of 4, 4, 2, 4 and 4 rows paid on all 512 ways, symbols 1 to 10, the wild
// 11, the scatter 12 and the special 13; now and then a second record turning cells wild, and a
// pool per player and bet that three 13s win (DemoChristmas.cpp).
Machine christmas();
// ThanksGiving (id 19): six reels of four rows, 50 lines, symbols 1 to 10, the mystery symbol 11, the
// wild 12 and the scatter 13; now and then a first record of mystery symbols before the opened
// board (DemoThanksGiving.cpp).
Machine thanksGiving();

// Wolf (id 14): five reels of three rows, 30 lines, symbols 1 to 9, the wild 10, the scatter 11 and
// the collection symbol 100; three pools per player that the collection symbols fill, and the twin
// reels of each player's next spin (DemoWolf.cpp).
Machine wolf();
// Cowboy (id 2): five reels of three rows, 30 lines, symbols 1 to 9 and the wild 10; cascades that
// light a ladder of badges, the last five winning free spins (DemoCowboy.cpp).
Machine cowboy();
// Maya (id 13): five reels of three rows, 30 lines, symbols 1 to 9, the wild 10 and the scatter 11;
// cascades (DemoMaya.cpp).
Machine maya();
// Japan (id 16): five reels of 3, 4, 5, 4 and 3 rows paid on 720 ways, symbols 1 to 11, the wild 12
// and the scatter 13, and four pools per player and bet (DemoJapan.cpp).
Machine japan();
// Kingkong (id 17): six reels of 2 to 6 rows, in free spins 6 to 2, 100 lines, symbols 1 to 10, the
// wild 11, the scatter 12 and the surprise 13; reels all wild and surprises revealed by a second
// record (DemoKingkong.cpp).
Machine kingkong();
// Pirate (id 15): three reels of four rows and three of seven, 100 lines, symbols 1 to 12, the
// three-cell woman and man, the wild 19 and the scatter 20; wild moves from a short reel to the
// long one three on (DemoPirate.cpp).
Machine pirate();

// The twenty built-in machines by game id.
const std::vector<Machine>& machines();
// A script machine's spins and history: the plain generator's five reels of three rows, 30 lines,
// symbols 1 to 9, its name also its request word. The lobby lists it as a script machine.
Machine scriptMachine(int id, const std::string& name);

// The bets per line every machine takes.
const std::vector<int>& betRange();

// `count` pay lines over reels of these rows: the straight rows first (middle, top, bottom, ...;
// on reels of other heights each reel's own middle and the rows as far from it), then lines that
// step at most one row between neighbouring reels, in a fixed order.
std::vector<PayLine> payLines(const std::vector<int>& reelRows, int count);

Board drawBoard(const Machine& machine, std::mt19937& random);
// A board where each cell shows the machine's scatter with `scatterChance`, else its wild with
// `wildChance`, else one of its other symbols, alike likely.
Board drawRareWildAndScatter(const Machine& machine, std::mt19937& random, double scatterChance, double wildChance);
// 1 on every cell of `board` a winning line of `record` ("combinations") counts, else 0.
Board winningCells(const Json::Value& record, const Board& board);

// Gives `machine` the id, words and art files of the client's machine `identity`, and its display name.
void identify(Machine& machine, const MachineIdentity& identity, const char* displayName);
// A machine the demo has not been given a board of its own: five reels of three rows, thirty lines
// and the nine ordinary symbols, opened at level id x 2; a machine's own row starts from it.
Machine plain(const MachineIdentity& identity, const char* displayName);

// A board (or a board of marks) as the answers' grid: one array per reel, top row first.
Json::Value gridOf(const Board& board);

// What a line of `count` alike symbols from the left pays, in bets per line (0: nothing).
std::int64_t linePay(const Machine& machine, int symbol, int count);

// The spin record of `board` at `bet` per line: "matrix", its winning "combinations" (lineIndex
// counted from 1), "win" and "total_win", and no free spins or tickets. A machine with a scatter
// also gets "scatter_matrix": 1 on every cell that shows it, else 0. Scatters pay nothing. The
// cells that win free spins, when the board wins them, are marked in "scatter_choose".
Json::Value spinRecord(const Machine& machine, const Board& board, int bet);

// The spin record of `board` paid on ways: for each paying symbol, the reels from the left that
// show it (or the wild) in a row; three or more pay linePay for that many reels, times the ways (the
// product of the cells showing it on each of those reels) and the bet. One combination a paying
// symbol ("element", "win", "lineIndex" its number from 1, "winLine" the first such cell's row on
// each reel, 0 past the counted ones, and "lineChoose" 1 on the counted reels); "choose" marks
// every cell a combination counts. Everything else as spinRecord.
Json::Value waysRecord(const Machine& machine, const Board& board, int bet);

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
