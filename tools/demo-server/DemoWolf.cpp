// Wolf's row of the demo machines: five reels of three rows on 30 lines, the ordinary symbols 1 to
// 9, the wild 10, the scatter 11 (three win free spins, as on Africa) and the collection symbol 100,
// marked in "collection_matrix" and counted in "collection_count". Each player has three pools,
// mini, major and mega: every collection symbol landed adds one to each pool's count, every stake
// adds to the pools, and a count reaching its pool's maximum wins the pool, which is credited and
// starts again. Every spin and history answer names in "twins" the twin reels of the player's next
// spin: one run of two to five adjacent reels.
#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include "DemoMachines.h"
#include "classic_slots/wolf/WolfIdentity.h"

namespace demo {

namespace {

constexpr int kWild = 10;
constexpr int kScatter = 11;
constexpr int kCollection = 100;
constexpr int kLines = 30;
constexpr int kReels = 5;
// A cell's chance of the scatter, the wild and the collection symbol: seldom enough that free spins
// end, often enough that a pool is won now and then.
constexpr double kScatterChance = 1.0 / 15;
constexpr double kWildChance = 1.0 / 25;
constexpr double kCollectionChance = 1.0 / 12;

struct PoolRule {
    int max;
    std::int64_t start;
    int shareOfStake;  // the pool grows by the stake divided by this
};
constexpr PoolRule kMini{10, 5000, 50};
constexpr PoolRule kMajor{20, 20000, 20};
constexpr PoolRule kMega{50, 90000, 10};

Board drawWolf(const Machine& machine, std::mt19937& random) {
    Board board(machine.reelRows.size());
    std::uniform_int_distribution<int> plain(1, 9);
    std::bernoulli_distribution scatter(kScatterChance);
    std::bernoulli_distribution wild(kWildChance);
    std::bernoulli_distribution collection(kCollectionChance);
    for (size_t reel = 0; reel < board.size(); ++reel) {
        for (int row = 0; row < machine.rowsOf(reel); ++row)
            board[reel].push_back(scatter(random)      ? kScatter
                                  : wild(random)       ? kWild
                                  : collection(random) ? kCollection
                                                       : plain(random));
    }
    return board;
}

Json::Value wolfRecords(const Machine& machine, const Board& drawn, int bet, std::mt19937&) {
    Json::Value record = spinRecord(machine, drawn, bet);
    Board marks(drawn.size());
    int count = 0;
    for (size_t reel = 0; reel < drawn.size(); ++reel) {
        for (int cell : drawn[reel]) {
            marks[reel].push_back(cell == kCollection ? 1 : 0);
            count += cell == kCollection;
        }
    }
    record["collection_matrix"] = gridOf(marks);
    record["collection_count"] = count;
    Json::Value records(Json::arrayValue);
    records.append(record);
    return records;
}

// One player's pools and next twin reels on Wolf.
class WolfState : public MachineState {
public:
    WolfState() { drawTwins(); }

    void answered(const Machine&, Json::Value& result, const Json::Value& lastRecord, int, std::int64_t totalBet,
                  std::int64_t& credits) override {
        const int landed = lastRecord["collection_count"].asInt();
        Json::Value& c = result["collection"];
        add(m_mini, kMini, landed, totalBet, credits, c, "Mini");
        add(m_major, kMajor, landed, totalBet, credits, c, "Major");
        add(m_mega, kMega, landed, totalBet, credits, c, "Mega");
        drawTwins();
        result["twins"] = twins();
    }

    void history(const Machine&, Json::Value& result) const override {
        Json::Value& c = result["collection"];
        shown(m_mini, kMini, c, "Mini", false);
        shown(m_major, kMajor, c, "Major", false);
        shown(m_mega, kMega, c, "Mega", false);
        result["twins"] = twins();
    }

private:
    struct Pool {
        int count = 0;
        std::int64_t coins = -1;  // below 0: the rule's start, before the first spin
    };

    static void shown(const Pool& pool, const PoolRule& rule, Json::Value& c, const std::string& name, bool won) {
        std::string lower = name;
        lower[0] = static_cast<char>(lower[0] - 'A' + 'a');
        c["win" + name] = won;
        c[lower + "Count"] = pool.count;
        c[lower + "Max"] = rule.max;
        c[lower + "Pool"] = Json::Int64(pool.coins < 0 ? rule.start : pool.coins);
    }

    // The landed symbols and the stake go into the pool; a count at the maximum wins it: the answer
    // shows the won pool at its count and coins, and the player's pool starts again.
    static void add(Pool& pool, const PoolRule& rule, int landed, std::int64_t totalBet, std::int64_t& credits,
                    Json::Value& c, const std::string& name) {
        if (pool.coins < 0) pool.coins = rule.start;
        pool.coins += totalBet / rule.shareOfStake;
        pool.count += landed;
        const bool won = pool.count >= rule.max;
        if (won) pool.count = rule.max;
        shown(pool, rule, c, name, won);
        if (!won) return;
        credits += pool.coins;
        pool = Pool();
    }

    void drawTwins() {
        const int length = std::uniform_int_distribution<int>(2, kReels)(m_random);
        const int first = std::uniform_int_distribution<int>(0, kReels - length)(m_random);
        m_twins.assign(kReels, 0);
        for (int reel = first; reel < first + length; ++reel) m_twins[static_cast<size_t>(reel)] = 1;
    }

    Json::Value twins() const {
        Json::Value list(Json::arrayValue);
        for (int flag : m_twins) list.append(flag);
        return list;
    }

    Pool m_mini;
    Pool m_major;
    Pool m_mega;
    std::vector<int> m_twins;
    std::mt19937 m_random{kWolfIdentity.gameId};
};

std::unique_ptr<MachineState> wolfState() {
    return std::make_unique<WolfState>();
}

}  // namespace

Machine wolf() {
    Machine m = plain(kWolfIdentity, "Wolf");
    // Open to a new player, shown as new.
    m.lobby.level = 0;
    m.lobby.isNew = true;
    m.lines = payLines(m.reelRows, kLines);
    m.symbols = {1, 2, 3, 4, 5, 6, 7, 8, 9, kWild, kScatter};
    m.wild = kWild;
    m.scatter = kScatter;
    m.highestPaying = 9;
    m.draw = drawWolf;
    m.records = wolfRecords;
    m.newState = wolfState;
    m.threeBase = 6;
    m.threeStep = 1;
    return m;
}

}  // namespace demo
