/*
 * Hands out the shared state object of each quick-match kind and finds the player's own row in its
 * lists, returned as a copy.
 */
#include "match/QuickMatchCenter.h"

#include "util/DataCenter.h"
#include "util/Singleton.h"

QuickMatchCenter* QuickMatchCenter::tbx_instance = nullptr;
QuickMatchCenter* QuickMatchCenter::sunm_instance = nullptr;

QuickMatchCenter* QuickMatchCenter::getInstance(MatchType type) {
    QuickMatchCenter** slot = nullptr;
    if (type == tbx_match) {
        slot = &tbx_instance;
    } else if (type == sunmarsh_match) {
        slot = &sunm_instance;
    } else {
        // The int overload casts unchecked, so getInstance(2) ends here.
        return nullptr;
    }
    // Never freed: widgets released late in shutdown may still read it.
    if (!*slot) *slot = new QuickMatchCenter();
    return *slot;
}

void QuickMatchCenter::resetForTest() {
    // Assigns into the existing objects, so pointers taken earlier stay valid.
    for (MatchType type : {tbx_match, sunmarsh_match}) *getInstance(type) = QuickMatchCenter();
}

namespace {

QuickMatchInfo findPlayer(const std::vector<QuickMatchInfo>& rows) {
    const std::string& player = Singleton<DataCenter>::getInstance()->playerId;
    for (const QuickMatchInfo& row : rows) {
        // Starting rows have an empty uid, which would match a player id that is still empty;
        // isExist keeps them out.
        if (row.isExist && row.uid == player) return row;
    }
    return QuickMatchInfo();
}

}  // namespace

QuickMatchInfo QuickMatchCenter::findUserRank() const {
    return findPlayer(playerRange);
}

QuickMatchInfo QuickMatchCenter::findUserTop() const {
    return findPlayer(topRanks);
}
