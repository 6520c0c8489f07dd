#pragma once
// A player's balances and next-bonus time, as the scripts keep them.
#include <cstdint>

class UserData {
public:
    std::int64_t m_coin = 0;
    std::int64_t m_gem = 0;
    std::int64_t m_exp = 0;
    int m_next_bonus_time = 0;
};
