// Japan's row of the demo machines: five reels of 3, 4, 5, 4 and 3 rows paid on their 720 ways, the
// ordinary symbols 1 to 11, the wild 12 and the scatter 13 (three win free spins, as on Africa).
// Each player has four pools a bet, mini, minor, max and grand, that grow with each stake at that
// bet and come in every spin and history answer's "jackpot".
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
    void answered(const Machine&, Json::Value& result, const Json::Value&, int bet, std::int64_t totalBet,
                  std::int64_t&) override {
        std::array<double, 4>& pools = poolsAt(bet);
        for (size_t i = 0; i < pools.size(); ++i) pools[i] += static_cast<double>(totalBet) * kStakeShares[i];
        m_lastBet = bet;
        result["jackpot"] = shown(pools);
    }

    void history(const Machine&, Json::Value& result) const override {
        result["jackpot"] = shown(pools(m_lastBet));
    }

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
    // Before the first spin the history shows the lowest bet's pools.
    int m_lastBet = 25;
};

std::unique_ptr<MachineState> japanPools() {
    return std::make_unique<JapanPools>();
}

}  // namespace

Machine japan() {
    Machine m = plain(kJapanIdentity, "Japan");
    // Open to a new player.
    m.lobby.level = 0;
    m.reelRows = {3, 4, 5, 4, 3};
    // Every way through the reels, a row of each, is one line: the 720 ways.
    m.lines = payLines(m.reelRows, kWays);
    m.symbols = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, kWild, kScatter};
    m.wild = kWild;
    m.scatter = kScatter;
    m.draw = drawJapan;
    m.newState = japanPools;
    // So many ways make many small wins: each pays little.
    m.threeBase = 1;
    m.threeStep = 0;
    return m;
}

}  // namespace demo
