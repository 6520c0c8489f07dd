#include "classic_slots/double_up/JackpotPool.h"

#include <cmath>
#include <limits>

std::int64_t JackpotPool::shown(std::size_t index) const {
    if (index >= pools.size()) return 0;
    const double value = std::trunc(pools[index]);
    // A server value past what the labels hold reads as their end, not as undefined conversion.
    if (!std::isfinite(value)) return 0;
    if (value >= 9.2e18) return std::numeric_limits<std::int64_t>::max();
    if (value <= -9.2e18) return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(value);
}
