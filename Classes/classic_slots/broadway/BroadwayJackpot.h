#pragma once
// Broadway's points jackpot as the server reports it in every answer's "jackpot": the points
// collected and the points the meter fills up to, the meter just completed, the pool, the prize of
// a won jackpot and the points one collection symbol is worth at each bet. Nothing is computed on
// the client. A value record, all zero and empty by default.
#include <cstdint>
#include <map>
#include <string>

struct BroadwayJackpot {
    std::int64_t lastMax = 0;
    std::int64_t jackpotWin = 0;
    std::int64_t count = 0;
    std::int64_t max = 0;
    std::int64_t jackpotPool = 0;
    // Bet per line to the points of one collection symbol.
    std::map<int, int> betToCollection;

    // The meter's texts: the points of one symbol; the pool after "$  "; "count/max", or "NAN"
    // without a max. Numbers carry the thousands commas.
    static std::string buildSinglePointStr(std::int64_t points);
    static std::string buildRewardStr(std::int64_t pool);
    static std::string buildScoreStr(std::int64_t count, std::int64_t max);
    // The bar's share, 0 to 1: count / max, 0 without a max.
    float progress() const;
};
