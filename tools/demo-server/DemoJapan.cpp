// Japan's row of the demo machines: five reels of 3, 4, 5, 4 and 3 rows paid on their 720 ways, the
// ordinary symbols 1 to 11, the wild 12 and the scatter 13 (three win free spins, as on Africa).
// Each player has four pools a bet, mini, minor, max and grand, that grow with each stake at that
// bet and come in every spin and history answer's "jackpot" and in the pool request's answer. Now
// and then a spin's record wins one ("jackpot_type" "MINI", "MINOR", "MAX" or "GRAND" and
// "jackpot_win" the pool), which is credited and starts again; with `--jackpot-every N` every Nth
// spin of a player wins one, the four in turn.
#include <array>
#include <map>
#include <memory>
#include <random>
#include <vector>

#include "DemoMachines.h"
#include "classic_slots/japan/JapanIdentity.h"

namespace demo {

namespace {

constexpr int kWild = 12;
constexpr int kScatter = 13;
constexpr int kWays = 3 * 4 * 5 * 4 * 3;
// A cell's chance of the scatter and of the wild: seldom enough that free spins end.
constexpr double kScatterChance = 1.0 / 18;
constexpr double kWildChance = 1.0 / 30;
// A spin's chance of winning a pool by itself, and which one it wins.
constexpr double kPoolChance = 1.0 / 40;
const char* const kPoolTypes[] = {"MINI", "MINOR", "MAX", "GRAND"};
// Each pool starts at this many bets per line and grows by this share of every stake at its bet.
constexpr std::array<double, 4> kStartingBets = {60, 320, 2000, 10000};
constexpr std::array<double, 4> kStakeShares = {0.005, 0.01, 0.02, 0.04};
const char* const kPoolKeys[] = {"mini_pool", "minor_pool", "max_pool", "grand_pool"};

Board drawJapan(const Machine& machine, std::mt19937& random) {
    std::uniform_int_distribution<int> plain(1, 11);
    std::bernoulli_distribution scatter(kScatterChance);
    std::bernoulli_distribution wild(kWildChance);
    Board board(machine.reelRows.size());
    for (size_t reel = 0; reel < board.size(); ++reel) {
        for (int row = 0; row < machine.rowsOf(reel); ++row)
            board[reel].push_back(scatter(random) ? kScatter : wild(random) ? kWild : plain(random));
    }
    return board;
}

// One player's four pools at each bet per line.
class JapanPools : public MachineState {
public:
    void staked(const Machine&, int bet) override { m_bet = bet; }

    // A won pool goes into the spin's last record, to be credited once the spin is paid.
    void settled(const Machine& machine, Json::Value& record, bool) override {
        ++m_spins;
        record["jackpot_type"] = "";
        record["jackpot_win"] = 0;
        m_award = 0;
        int won = -1;
        if (machine.jackpotEvery > 0) {
            if (m_spins % machine.jackpotEvery == 0) won = static_cast<int>((m_spins / machine.jackpotEvery - 1) % 4);
        } else if (std::bernoulli_distribution(kPoolChance)(m_random)) {
            won = std::uniform_int_distribution<int>(0, 3)(m_random);
        }
        if (won < 0) return;
        std::array<double, 4>& pools = poolsAt(m_bet);
        const size_t pool = static_cast<size_t>(won);
        m_award = static_cast<std::int64_t>(pools[pool]);
        pools[pool] = kStartingBets[pool] * m_bet;
        record["jackpot_type"] = kPoolTypes[pool];
        record["jackpot_win"] = Json::Int64(m_award);
    }

    void answered(const Machine&, Json::Value& result, const Json::Value&, int bet, std::int64_t totalBet,
                  std::int64_t& credits) override {
        std::array<double, 4>& pools = poolsAt(bet);
        for (size_t i = 0; i < pools.size(); ++i) pools[i] += static_cast<double>(totalBet) * kStakeShares[i];
        credits += m_award;
        m_award = 0;
        m_lastBet = bet;
        result["jackpot"] = shown(pools);
    }

    void history(const Machine&, Json::Value& result) const override {
        result["jackpot"] = shown(pools(m_lastBet));
    }

    Json::Value jackpot(const Machine&, int bet) const override { return shown(pools(bet)); }

private:
    static std::array<double, 4> starting(int bet) {
        std::array<double, 4> pools{};
        for (size_t i = 0; i < pools.size(); ++i) pools[i] = kStartingBets[i] * bet;
        return pools;
    }
    std::array<double, 4>& poolsAt(int bet) {
        auto found = m_pools.find(bet);
        if (found == m_pools.end()) found = m_pools.emplace(bet, starting(bet)).first;
        return found->second;
    }
    std::array<double, 4> pools(int bet) const {
        const auto found = m_pools.find(bet);
        return found != m_pools.end() ? found->second : starting(bet);
    }
    static Json::Value shown(const std::array<double, 4>& pools) {
        Json::Value j(Json::objectValue);
        for (size_t i = 0; i < pools.size(); ++i) j[kPoolKeys[i]] = pools[i];
        return j;
    }

    std::map<int, std::array<double, 4>> m_pools;
    // The spin's bet, the award it won and the spins so far.
    int m_bet = 25;
    std::int64_t m_award = 0;
    std::int64_t m_spins = 0;
    // Before the first spin the history shows the lowest bet's pools.
    int m_lastBet = 25;
    // The pools won by chance, the same for every player and run.
    std::mt19937 m_random{16};
};

Json::Value japanRecords(const Machine& machine, const Board& drawn, int bet, std::mt19937&) {
    Json::Value records(Json::arrayValue);
    records.append(waysRecord(machine, drawn, bet));
    return records;
}

std::unique_ptr<MachineState> japanPools() {
    return std::make_unique<JapanPools>();
}

}  // namespace

Machine japan() {
    Machine m = plain(kJapanIdentity, "Japan");
    // Open to a new player.
    m.lobby.level = 0;
    m.reelRows = {3, 4, 5, 4, 3};
    m.lines.clear();
    m.ways = kWays;
    m.symbols = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, kWild, kScatter};
    m.wild = kWild;
    m.scatter = kScatter;
    m.draw = drawJapan;
    m.records = japanRecords;
    m.newState = japanPools;
    m.hasPools = true;
    // So many ways make many small wins: each pays little.
    m.threeBase = 1;
    m.threeStep = 0;
    return m;
}

}  // namespace demo
