#pragma once
// What the last ranking answer of one quick-match kind said, shared by every panel, list and dialog
// of that kind: a machine entered later shows at once what an answer received in another left here.
// One object per kind, made on first use and never freed. Main thread only.
#include <cstdint>
#include <vector>

#include "match/MatchType.h"
#include "match/QuickMatchInfo.h"

class QuickMatchCenter {
public:
    // The contest runs, is frozen until its period ends, or no answer has said either.
    static constexpr int kMatching = 0;
    static constexpr int kFrozen = 1;
    static constexpr int kUnknown = 2;

    // The object of `type`; null for any other value.
    static QuickMatchCenter* getInstance(MatchType type);
    static QuickMatchCenter* getInstance(int type) { return getInstance(static_cast<MatchType>(type)); }

    // The player's own row (the shared state's player id) among the existing rows of the range or
    // the top list; an empty row when there is none.
    QuickMatchInfo findUserRank() const;
    QuickMatchInfo findUserTop() const;

    // Both objects back to what a fresh launch has (tests).
    static void resetForTest();

    std::vector<QuickMatchInfo> topRanks = std::vector<QuickMatchInfo>(3);
    std::vector<QuickMatchInfo> playerRange = std::vector<QuickMatchInfo>(5);
    std::int64_t jackpot = 0;
    // Server seconds.
    std::int64_t endTime = 0;
    std::int64_t currentTime = 0;
    std::int64_t frozenEndTime = 0;
    // The local millisecond clock when the last answer was decoded.
    std::int64_t receiveTime = 0;
    int totalPlayers = 0;
    int matchStatus = kUnknown;
    std::int64_t currentTourId = -1;

    static QuickMatchCenter* tbx_instance;
    static QuickMatchCenter* sunm_instance;
};
