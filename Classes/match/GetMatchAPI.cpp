/*
 * Fetches the quick-match ranking and writes it straight into the shared QuickMatchCenter instead
 * of keeping it in the request. The factory builds the address and passes the match kind to init,
 * which stores it; decode later picks the center by that kind. Code that wants the ranking
 * therefore reads the center, not this object.
 */
#include "match/GetMatchAPI.h"

#include <vector>

#include "base/Log.h"
#include "lobby_api/LobbyApiUtil.h"
#include "match/QuickMatchCenter.h"
#include "util/DataCenter.h"
#include "util/ServerAddress.h"
#include "util/ServerJson.h"
#include "util/Singleton.h"
#include "util/Util.h"

GetMatchAPI* GetMatchAPI::createTBXMatch(ZQHTTPRequestDelegate* delegate) {
    const DataCenter* dc = Singleton<DataCenter>::getInstance();
    const std::string url =
        ServerAddress(dc->classic_slots_api + "/app/fastMatch.getRankInfo").field("uid", dc->playerId).str();
    GetMatchAPI* request = eng::create<GetMatchAPI>(delegate, url, tbx_match);
    if (request) eng::log("urlData -> %s", url.c_str());
    return request;
}

bool GetMatchAPI::init(ZQHTTPRequestDelegate* delegate, const std::string& address, MatchType type) {
    if (!BaseNetworkRequest::init(delegate, address.c_str(), kMethodGet, 10)) return false;
    // Has to be set before an answer arrives, since decode chooses the center to overwrite by it.
    matchType = type;
    return true;
}

namespace {

// The rows of one list; anything but an array gives none, and elements that are no objects are
// skipped. `ranked` rows carry a place, the others a prize.
std::vector<QuickMatchInfo> readRows(const Json::Value& list, bool ranked) {
    std::vector<QuickMatchInfo> rows;
    if (!list.isArray()) return rows;
    for (Json::ArrayIndex i = 0; i < list.size(); ++i) {
        const Json::Value& element = list[i];
        if (!element.isObject()) continue;
        QuickMatchInfo row;
        row.isExist = true;
        row.win = ServerJson::getInt64(element, "win");
        row.uid = LobbyApiUtil::readId(element, "uid");
        if (ranked) {
            row.rank = ServerJson::getInt(element, "rank");
        } else {
            row.bonus = ServerJson::getInt64(element, "bonus");
        }
        const Json::Value& player = ServerJson::member(element, "player_info");
        // A missing player is only logged; the row is still added, so the list keeps its length.
        if (ranked && player.isNull()) eng::log("playerInfo.isNull()");
        row.playerInfo = ParticipantInfo::fromJson(player, "credits");
        rows.push_back(row);
    }
    return rows;
}

}  // namespace

void GetMatchAPI::decode(std::string) {
    // The text argument is not used; the parsed answer comes from okAnswer.
    const Json::Value* ok = okAnswer();
    if (!ok) {
        isDecoded = false;
        return;
    }
    QuickMatchCenter* center = QuickMatchCenter::getInstance(matchType);
    // Without a center there is nowhere to put the answer, so it counts as not decoded.
    if (!center) {
        isDecoded = false;
        return;
    }
    // Both failure exits lie above this point, so a refused answer cannot leave the center half
    // replaced.
    center->topRanks = readRows(ServerJson::member(*ok, "top_ranks"), false);
    center->playerRange = readRows(ServerJson::member(*ok, "player_range"), true);
    center->jackpot = ServerJson::getInt64(*ok, "jackpot");
    center->endTime = ServerJson::getInt64(*ok, "end_time");
    center->currentTime = ServerJson::getInt64(*ok, "current_time");
    center->frozenEndTime = ServerJson::getInt64(*ok, "frozen_end_time");
    center->totalPlayers = ServerJson::getInt(*ok, "total_players");
    const std::string status = ServerJson::getString(*ok, "match_status");
    // Set first so that a missing or unfamiliar status word reads as unknown instead of keeping
    // the previous answer's state.
    center->matchStatus = QuickMatchCenter::kUnknown;
    if (status == "MATCHING") {
        center->matchStatus = QuickMatchCenter::kMatching;
    } else if (status == "FROZEN") {
        center->matchStatus = QuickMatchCenter::kFrozen;
    }
    // A missing tournament id reads as -1, which keeps it apart from an id of 0.
    center->currentTourId = ServerJson::getInt64(*ok, "current_tour_id", -1);
    // Taken while the answer is being stored, so it belongs with the current_time of the same
    // answer.
    center->receiveTime = Util::getCurrentTime();
}
