#pragma once
// What a machine leaves behind when it opens the double-up game and needs back when the game
// rebuilds it, beyond its records: the three pools and twin reels of the twin-reel machine, the
// jackpot pools of the pool machine, the points jackpot of the points machine and the holiday pool.
// One shared object, made on first use; the machines fill their fields before the game opens and
// only the game's way back reads them.
#include <cstdint>
#include <map>
#include <vector>

#include "base/Ref.h"
#include "classic_slots/records/Collection3MInfo.h"

template <class T>
class Singleton;

class DoubleDataCenter : public eng::Ref {
public:
    Collection3MInfo collection3MInfo;
    // One flag per reel, 1 = twin.
    std::vector<int> twinReels;
    // Mini, minor, max, grand. Doubles: a float would bring 16,777,217 back as 16,777,216.
    std::vector<double> pools;
    // The points jackpot: last max, jackpot win, count, max, jackpot pool; bet -> points per symbol.
    std::int64_t lastMax = 0;
    std::int64_t jackpotWin = 0;
    std::int64_t jackpotCount = 0;
    std::int64_t jackpotMax = 0;
    std::int64_t jackpotPool = 0;
    std::map<int, int> pointsPerBet;
    std::int64_t christmasPool = 0;

    // Back to the state of a fresh launch.
    void resetForTest();

private:
    friend class Singleton<DoubleDataCenter>;
    DoubleDataCenter() = default;
};
