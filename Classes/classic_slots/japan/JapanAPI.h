#pragma once
// Japan's spin and history requests; besides the standard answer an "ok" answer brings the four
// pools of "result"."jackpot" ("mini_pool", "minor_pool", "max_pool", "grand_pool"; a missing one
// reads 0) and each record's "jackpot_type" ("" when missing) and "jackpot_win" (0 when missing or
// not a whole number).
#include <cstdint>
#include <string>
#include <vector>

#include "classic_slots/double_up/JackpotPool.h"
#include "classic_slots/japan/JapanTheme.h"
#include "classic_slots/records/JackpotPoolAPI.h"
#include "classic_slots/records/ThemedSlotsAPI.h"

class JapanAPI final : public ThemedSlotsAPI<JapanTheme, JapanAPI> {
public:
    using ThemedSlotsAPI<JapanTheme, JapanAPI>::decode;

    void decode(const Json::Value& answer) override;

    // The four pools of an "ok" answer; none otherwise.
    JackpotPool getPool() const { return m_pool; }
    // One entry a record of "data", in order.
    std::vector<std::string> getJackPotTypes() const { return m_jackpotTypes; }
    std::vector<std::int64_t> getJackPotAwards() const { return m_jackpotAwards; }

private:
    friend class ThemedSlotsAPI<JapanTheme, JapanAPI>;
    JapanAPI() = default;
    ~JapanAPI() override;

    JackpotPool m_pool;
    std::vector<std::string> m_jackpotTypes;
    std::vector<std::int64_t> m_jackpotAwards;
};

// The pool request for a bet's four pools (keys "mini_pool", "minor_pool", "max_pool", "grand_pool").
using GetJackPotApi = ThemedPoolAPI<JapanTheme>;
