/*
 * Formats the meter's numbers for display and works out how full its bar is.
 */
#include "classic_slots/broadway/BroadwayJackpot.h"

#include "util/Util.h"

std::string BroadwayJackpot::buildSinglePointStr(std::int64_t points) {
    return Util::formatNumber(points);
}

std::string BroadwayJackpot::buildRewardStr(std::int64_t pool) {
    return "$  " + Util::formatNumber(pool);
}

std::string BroadwayJackpot::buildScoreStr(std::int64_t count, std::int64_t max) {
    if (max == 0) return "NAN";
    return Util::formatNumber(count) + "/" + Util::formatNumber(max);
}

float BroadwayJackpot::progress() const {
    // Guards the division. With count 250 and max 1000 the result is 0.25, which the scene scales
    // to 25 percent.
    if (max < 1) return 0;
    return static_cast<float>(count) / static_cast<float>(max);
}
