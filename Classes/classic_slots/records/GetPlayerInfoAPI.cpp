/*
 * Sends the signed query and spreads its answer over the shared DataCenter; the request itself
 * keeps none of the values. decode empties the side game, stops unless the status is "ok", and
 * then writes balances, level, bets and the side game in turn. The helpers above it turn lists
 * into int vectors and pick the side game out of the answer's games.
 */
#include "classic_slots/records/GetPlayerInfoAPI.h"

#include <json/json.h>

#include <strings.h>

#include "classic_slots/records/SpinRecordReader.h"
#include "util/DataCenter.h"
#include "util/FreeSpinGame.h"
#include "util/RequestSigner.h"
#include "util/ServerAddress.h"
#include "util/ServerJson.h"
#include "util/Singleton.h"

namespace {

using R = SpinRecordReader;

// The numbers of a list, in order; an entry that is not a number (a text, a list) is left out
// rather than read as a bet or a stage target of 0.
std::vector<int> numbersOf(const Json::Value& array) {
    std::vector<int> out;
    for (Json::ArrayIndex i = 0; i < ServerJson::size(array); ++i) {
        const Json::Value& v = ServerJson::element(array, i);
        // The bool test keeps true and false out even where isNumeric would accept them: [10, "x",
        // true, 25] becomes 10, 25. Later entries move up, so an index here need not match the
        // answer's.
        if (v.isNumeric() && !v.isBool()) out.push_back(R::readInt(v));
    }
    return out;
}

bool isSideGame(const Json::Value& game) {
    const Json::Value& type = ServerJson::member(game, "type");
    // asString throws on a list or an object, so the type is tested first; such an entry is simply
    // no side game.
    if (!type.isString()) return false;
    const std::string word = type.asString();
    return strcasecmp(word.c_str(), "free_spin") == 0 || strcasecmp(word.c_str(), "star_collect") == 0;
}

void readSideGame(const Json::Value& game, FreeSpinGame& side) {
    side.count = R::readInt(ServerJson::member(game, "count"));
    // Stored before max is read, because stageTarget below looks this stage up in the list.
    side.current_stage = R::readInt(ServerJson::member(game, "stage"));
    const Json::Value& max = ServerJson::member(game, "max");
    if (max.isArray()) {
        side.stages = numbersOf(max);
        // A stage past the list has no target: 0, not a read outside it.
        side.max = side.stageTarget();
    } else {
        // A plain number is the target itself, and stages is not touched on this path.
        side.max = R::readInt(max);
    }
    side.credits_to_award = R::readInt(ServerJson::member(game, "credits_to_award"));
    side.bonus = R::readInt(ServerJson::member(game, "bonus"));
    side.credits_to_award_s = ServerJson::getString(game, "credits_to_award_s");
    side.bonus_s = ServerJson::getString(game, "bonus_s");
    side.leftTime = R::readInt(ServerJson::member(game, "left_time"));
}

}  // namespace

GetPlayerInfoAPI* GetPlayerInfoAPI::create(ZQHTTPRequestDelegate* delegate, const GameInfo& info) {
    // One copy of the id feeds both the query and the signature, which have to agree.
    const std::string playerId = Singleton<DataCenter>::getInstance()->playerId;
    const std::string gameId = std::to_string(info.gameId);
    // Signed over the raw values, sent encoded: the server decodes the query before it checks.
    const std::string url =
        ServerAddress::lobby("player/playerinfo")
            .field("playerId", playerId)
            .field("gameId", gameId)
            .field("key", RequestSigner::sign(RequestSigner::playerInfoList(playerId, info.gameId)))
            .str();
    return make<GetPlayerInfoAPI>(delegate, url, kMethodGet, 10);
}

void GetPlayerInfoAPI::decode(std::string) {
    DataCenter* dc = Singleton<DataCenter>::getInstance();
    // Comes before the status check so that a side game left by an earlier answer does not survive
    // one that is refused or lists none.
    dc->freeSpinGame.reset();
    const Json::Value& a = answer();
    if (a.isNull() || ServerJson::getString(a, "status") != "ok") return;

    // A balance is replaced only when the answer carries a usable one, whereas the fields from
    // level on are assigned whatever it holds.
    if (const auto credits = ServerJson::balance(a, "credits")) dc->setCoin(*credits);
    if (const auto gems = ServerJson::balance(a, "gems")) dc->setGem(*gems);

    dc->level = R::readInt(ServerJson::member(a, "level"));
    dc->experience = R::readInt64(ServerJson::member(a, "experience"));
    dc->level_max_xp = R::readInt64(ServerJson::member(a, "level_max_xp"));
    dc->lifetime_spins = R::readInt(ServerJson::member(a, "total_lifetime_spins"));
    dc->level_up = R::readFlag(ServerJson::member(a, "leveled_up"));
    dc->default_denomination = R::readInt(ServerJson::member(a, "default_denomination"));
    dc->denominations = numbersOf(ServerJson::member(a, "denominations"));

    const Json::Value& games = ServerJson::member(a, "games");
    for (Json::ArrayIndex i = 0; i < ServerJson::size(games); ++i) {
        const Json::Value& game = ServerJson::element(games, i);
        // Both kinds share one record, so when the list has two side games the later is written
        // over the earlier.
        if (isSideGame(game)) readSideGame(game, dc->freeSpinGame);
    }
}
