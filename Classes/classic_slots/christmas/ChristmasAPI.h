#pragma once
// Christmas's spin and history requests; besides the standard answer they read the jackpot: each
// record's "jackpot_win" (the last record's counts) and the pool in "result"."jackpot"."jackpot_pool".
#include <cstdint>

#include "classic_slots/christmas/ChristmasTheme.h"
#include "classic_slots/records/ThemedSlotsAPI.h"

class ChristmasAPI final : public ThemedSlotsAPI<ChristmasTheme, ChristmasAPI> {
public:
    using ThemedSlotsAPI<ChristmasTheme, ChristmasAPI>::decode;

    // The standard decoding, then for an "ok" answer the jackpot: a record without "jackpot_win", or
    // with one of another type, gives 0; a missing pool reads 0.
    void decode(const Json::Value& answer) override;

    std::int64_t getJackpotWin() const { return m_jackpotWin; }
    double getPool() const { return m_pool; }

private:
    friend class ThemedSlotsAPI<ChristmasTheme, ChristmasAPI>;
    ChristmasAPI() = default;
    ~ChristmasAPI() override;

    std::int64_t m_jackpotWin = 0;
    double m_pool = 0;
};
