#pragma once
// Broadway's spin and history requests; besides the standard answer they read the points jackpot
// ("jackpot": "win", "jackpot_win", "count", "max", "last_max", "jackpot_pool" and
// "bet_to_collection").
#include "classic_slots/broadway/BroadwayJackpot.h"
#include "classic_slots/broadway/BroadwayTheme.h"
#include "classic_slots/records/ThemedSlotsAPI.h"

class BroadwayAPI final : public ThemedSlotsAPI<BroadwayTheme, BroadwayAPI> {
public:
    using ThemedSlotsAPI<BroadwayTheme, BroadwayAPI>::decode;

    // The standard decoding, then an "ok" answer's "jackpot" when it has one: the numbers as 64-bit
    // integers (a value of another type reads 0), the map rebuilt whole, each member's name read by
    // its leading digits (0 without any). Without "jackpot" nothing of it changes.
    void decode(const Json::Value& answer) override;

    BroadwayJackpot getJackPot() const { return m_jackpot; }
    bool isWinJP() const { return m_isWinJackpot; }

private:
    friend class ThemedSlotsAPI<BroadwayTheme, BroadwayAPI>;
    BroadwayAPI() = default;
    ~BroadwayAPI() override;

    BroadwayJackpot m_jackpot;
    bool m_isWinJackpot = false;
};
