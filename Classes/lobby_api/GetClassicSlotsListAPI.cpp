/*
 * Fetches the lobby configuration and turns its JSON into DataCenter state. create() builds the
 * request from the base address and token held there, and decode() branches on the answer's
 * status. For "ok" it reads the clock and flags first, then offers, adverts and machines, since
 * readGame() needs the server time. The frees already in DataCenter also steer the result: they
 * decide whether free coins and free adverts show. A bad advert or machine is dropped by itself
 * and the rest of the answer still counts.
 */
#include "lobby_api/GetClassicSlotsListAPI.h"

#include <climits>
#include <cstdio>
#include <utility>
#include <vector>

#include "base/Log.h"
#include "lobby_api/LobbyApiUtil.h"
#include "lobby_api/MemberIndex.h"
#include "network/LogRedaction.h"
#include "services/SettingsStore.h"
#include "util/BuildConstants.h"
#include "util/DataCenter.h"
#include "util/SafePath.h"
#include "util/ServerAddress.h"
#include "util/ServerJson.h"
#include "util/Singleton.h"
#include "util/Util.h"

namespace RLM_API {

namespace {

// A fixed text, and the number handed over with it is a literal too, so neither follows edits made
// here.
const char* const kSource = "jni/../../Classes/lobby_api/GetClassicSlotsListAPI";

DataCenter* dataCenter() {
    return Singleton<DataCenter>::getInstance();
}

std::string address(const Json::Value& secure, const Json::Value& plain, const char* missing, int line) {
    return LobbyApiUtil::address(secure, plain, missing, kSource, line);
}

// The secure list when the answer has one, else the plain list.
const Json::Value& listOf(const Json::Value& answer, const char* secureKey, const char* plainKey) {
    // Only null falls back to the plain list. An empty secure array is not null, so it wins and
    // the result is an empty list.
    const Json::Value& secure = ServerJson::member(answer, secureKey);
    return secure.isNull() ? ServerJson::member(answer, plainKey) : secure;
}

// Positions in the array that keys.find() fills in readOffers. The order must match the name list
// there, or values end up in the wrong fields.
enum OfferKey {
    kOfferId,
    kOfferTicket,
    kOfferBonus,
    kOfferGem,
    kOfferCoin,
    kOfferCost,
    kOfferPrice,
    kOfferDefault
};

// Reads one list under "pays", skipping entries that are not objects. Mind the crossed names: the
// entry's "cost" becomes the text in price, while its "price" becomes the number in money.
std::vector<PayInfo> readOffers(const Json::Value& pays, const char* key, bool readDefault) {
    static const MemberIndex keys({"id", "ticket", "bonus", "gem", "coin", "cost", "price", "isdefault"});
    std::vector<PayInfo> offers;
    const Json::Value& list = ServerJson::member(pays, key);
    // One slot for each name in keys; a new name needs the enum, the name list and this size
    // changed together.
    const Json::Value* f[8];
    for (Json::ArrayIndex i = 0; i < ServerJson::size(list); ++i) {
        const Json::Value& entry = ServerJson::element(list, i);
        if (!entry.isObject()) continue;
        keys.find(entry, f);
        PayInfo offer;
        offer.payID = ServerJson::asString(*f[kOfferId]);
        offer.ticket = ServerJson::asInt(*f[kOfferTicket]);
        offer.bonus = ServerJson::asInt(*f[kOfferBonus]);
        offer.gems = ServerJson::asInt(*f[kOfferGem]);
        offer.coins = ServerJson::asInt(*f[kOfferCoin]);
        offer.price = ServerJson::asString(*f[kOfferCost]);
        offer.money = static_cast<float>(ServerJson::asDouble(*f[kOfferPrice]));
        // Only the number 1 marks a default offer; true or the string "1" does not. With
        // readDefault off, isDefault keeps the value PayInfo starts with.
        if (readDefault) offer.isDefault = f[kOfferDefault]->isInt() && f[kOfferDefault]->asInt() == 1;
        offers.push_back(std::move(offer));
    }
    return offers;
}

// A picture name becomes a file in the storage folder: one plain segment or the item goes.
bool pictureNameUsable(const std::string& name, const char* what) {
    if (SafePath::isPlainSegment(name)) return true;
    eng::log("GetClassicSlotsListAPI: %s dropped, its picture name \"%s\" is not a plain file name", what,
             name.c_str());
    return false;
}

// Looks at the rows DataCenter already holds, not at the answer being decoded, so the offer-wall
// row has to be there before the answer arrives.
bool offerWallShown(const std::vector<EarnFreeInfo>& frees) {
    for (const EarnFreeInfo& row : frees) {
        if (row.freeID == "FYBER" && row.needShowOfferWall) return true;
    }
    return false;
}

}  // namespace

// The base address and the token are copied into the URL at this moment. Both must be set before
// the call, and a later change does not reach a request already built.
GetClassicSlotsListAPI* GetClassicSlotsListAPI::create(ZQHTTPRequestDelegate* delegate) {
    DataCenter* dc = dataCenter();
    dc->gameMaps.clear();
    const std::string url = ServerAddress(dc->classic_slots_api + "/app/lobbyConfigure.reskin")
                                .field("skin", std::to_string(kLobbySkin))
                                .field("token", dc->token)
                                .field("version", std::to_string(build::kAppVersion))
                                .field("device", std::to_string(build::kDeviceCode))
                                .str();
    return make<GetClassicSlotsListAPI>(delegate, url, kMethodGet, kTimeoutSeconds,
                                        "GetClassicSlots API -> ");
}

namespace {

// Positions in readGame's array. kGameKeyCount sizes that array, so it must stay last, and a new
// key goes to the same place here and in gameKeys().
enum GameKey {
    kId,
    kName,
    kDisplayName,
    kLevelRestriction,
    kPlayerOwned,
    kTour,
    kSatellite,
    kIsNew,
    kIsFeature,
    kIsHighRoller,
    kZipVersion,
    kLuaVersion,
    kAvailableVersion,
    kMaintenance,
    kIconName,
    kIsLua,
    kSecureLuaZip,
    kLuaZip,
    kSecureZipUrl,
    kZipUrl,
    kSecureUrl,
    kGameUrl,
    kJackpot,
    kChampion,
    kTournament,
    kGameKeyCount
};

// Built on the first call and kept until the process ends, so the names are set up once rather
// than for each machine, and no destructor runs at exit.
const MemberIndex& gameKeys() {
    // In the order of GameKey.
    static const MemberIndex* keys = new MemberIndex{"id",
                                                     "name",
                                                     "display_name",
                                                     "level_restriction",
                                                     "player_owned",
                                                     "tour",
                                                     "satellite",
                                                     "is_new",
                                                     "is_feature",
                                                     "is_high_roller",
                                                     "zip_version",
                                                     "lua_version",
                                                     "available_version",
                                                     "maintenance",
                                                     "icon_name",
                                                     "is_lua",
                                                     "secure_lua_code_zip",
                                                     "lua_code_zip",
                                                     "secure_zip_url",
                                                     "zip_url",
                                                     "secure_url",
                                                     "game_url",
                                                     "jackpot",
                                                     "champion",
                                                     "tournament"};
    return *keys;
}

// Must follow the name list in readGame's champion block, whose array has five slots.
enum ChampionKey { kChampionPlayer, kChampionGame, kChampionTournament, kChampionAvatar, kChampionName };
// Must follow the name list in readGame's tournament block, whose array has eight slots; kTourNow
// picks "serverTime".
enum TournamentKey {
    kTourGame,
    kTourId,
    kTourJackpot,
    kTourRewarded,
    kTourEnd,
    kTourEnded,
    kTourStart,
    kTourNow
};

// True, the string "1" and null all give false. isInt() has to come first, because asInt() fails
// on a value it cannot convert.
bool isOne(const Json::Value& v) {
    return v.isInt() && v.asInt() == 1;
}

}  // namespace

// Fills game from one entry and tells whether the machine may be listed. A false return can leave
// game partly filled, so the caller must discard it, as decode() does. Only the name and, for
// script machines, the archive address and icon name can reject an entry; an empty zipUrl or
// gameUrl does not.
bool GetClassicSlotsListAPI::readGame(const Json::Value& entry, int serverTime, GameInfo& game) {
    const Json::Value* f[kGameKeyCount];
    gameKeys().find(entry, f);
    game.gameId = ServerJson::asInt(*f[kId]);
    game.name = ServerJson::asString(*f[kName]);
    // The name is the machine's folder in the storage folder.
    if (!SafePath::isPlainSegment(game.name)) {
        eng::log("GetClassicSlotsListAPI: machine %d dropped, its name \"%s\" is not a plain folder name",
                 game.gameId, game.name.c_str());
        return false;
    }
    game.displayName = ServerJson::asString(*f[kDisplayName]);
    game.level_restriction = ServerJson::asInt(*f[kLevelRestriction]);
    game.player_owned = ServerJson::asInt(*f[kPlayerOwned]);
    game.isTour = isOne(*f[kTour]);
    game.isSatellite = isOne(*f[kSatellite]);
    game.isNew = LobbyApiUtil::flagValue(*f[kIsNew]);
    game.isFeature = LobbyApiUtil::flagValue(*f[kIsFeature]);
    game.isHighRoller = LobbyApiUtil::flagValue(*f[kIsHighRoller]);
    game.zipVersion = ServerJson::asInt(*f[kZipVersion]);
    // The fallback is -1, so an absent script version stays distinct from version 0.
    game.luaVersion = ServerJson::asInt(*f[kLuaVersion], -1);
    game.availableVersion = ServerJson::asInt(*f[kAvailableVersion]);
    game.maintenance = LobbyApiUtil::flagValue(*f[kMaintenance]);
    game.iconName = ServerJson::asString(*f[kIconName]);
    game.isLua = LobbyApiUtil::flagValue(*f[kIsLua]);

    if (game.isLua) {
        // An empty address passes the check below: the machine stays in the list with no archive
        // address.
        game.luaUrl = address(*f[kSecureLuaZip], *f[kLuaZip], "lua file path missing", 244);
        // The archive is code the game runs: only over verified TLS (a loopback server is trusted).
        if (!game.luaUrl.empty() && !SafePath::isHttpsOrLoopback(game.luaUrl)) {
            eng::log(
                "GetClassicSlotsListAPI: script machine %d dropped, its archive is not served over https: %s",
                game.gameId, LogRedaction::url(game.luaUrl).c_str());
            return false;
        }
        // The icon name is optional, so an empty one passes. Any other must be one plain segment,
        // or the whole machine goes, not just its icon.
        if (!game.iconName.empty() && !SafePath::isPlainSegment(game.iconName)) {
            eng::log(
                "GetClassicSlotsListAPI: script machine %d dropped, its icon name \"%s\" is not a plain "
                "file name",
                game.gameId, game.iconName.c_str());
            return false;
        }
    }
    game.zipUrl = address(*f[kSecureZipUrl], *f[kZipUrl], "zip file path missing", 257);
    game.gameUrl = address(*f[kSecureUrl], *f[kGameUrl], "game url missing", 264);
    game.jackpot = ServerJson::asInt64(*f[kJackpot]);

    const Json::Value& champion = *f[kChampion];
    // Null or any other non-object means there is no champion, and the champion fields then keep
    // their initial values.
    game.hasChampion = champion.isObject();
    if (game.hasChampion) {
        static const MemberIndex* keys =
            new MemberIndex({"playerId", "gameId", "tournamentId", "avatarId", "playerName"});
        const Json::Value* c[5];
        keys->find(champion, c);
        game.champion.playerId = LobbyApiUtil::idValue(*c[kChampionPlayer]);
        game.champion.gameId = ServerJson::asInt(*c[kChampionGame]);
        game.champion.tournamentId = ServerJson::asInt(*c[kChampionTournament]);
        game.champion.avatarId = LobbyApiUtil::idValue(*c[kChampionAvatar]);
        game.champion.playerName = ServerJson::asString(*c[kChampionName]);
    }
    const Json::Value& tournament = *f[kTournament];
    // Same rule as for the champion: without an object the tournament fields are not touched, so
    // hasTournament must be checked before they are used.
    game.hasTournament = tournament.isObject();
    if (game.hasTournament) {
        static const MemberIndex* keys = new MemberIndex(
            {"gameId", "tournamentId", "jackpot", "rewarded", "endTime", "ended", "startTime", "serverTime"});
        const Json::Value* t[8];
        keys->find(tournament, t);
        game.tournament.gameId = ServerJson::asInt(*t[kTourGame]);
        game.tournament.tournamentId = ServerJson::asInt(*t[kTourId]);
        game.tournament.jackPot = ServerJson::asInt64(*t[kTourJackpot]);
        game.tournament.rewarded = LobbyApiUtil::flagValue(*t[kTourRewarded]);
        game.tournament.endTime = ServerJson::asInt64(*t[kTourEnd]);
        game.tournament.ended = LobbyApiUtil::flagValue(*t[kTourEnded]);
        game.tournament.startTime = ServerJson::asInt64(*t[kTourStart]);
        game.tournament.tourServerTime = ServerJson::asInt64(*t[kTourNow]);
        // Taken from the device clock, unlike tourServerTime, and stored undivided, whereas
        // CollectBonusAPI divides the same call by 1000 to get seconds.
        game.tournament.decodedAt = Util::getCurrentTime();
    }

    // Large enough for any int: 5 characters before the number, at most 11 for it, 9 after it and
    // the terminator make 26.
    char endKey[40];
    std::snprintf(endKey, sizeof endKey, "game_%d_end_time", game.gameId);
    // Widened before subtracting, because the difference of two ints may not fit an int. A saved
    // end of 5000 at server time 4400 leaves 600; with nothing saved the result is 0 - 4400 =
    // -4400, so a value at or below zero means no time is left.
    const long long left =
        static_cast<long long>(eng::SettingsStore::getInstance()->getIntegerForKey(endKey, 0)) - serverTime;
    // Clamped rather than cast directly: a saved 0 against a server time of INT_MIN gives
    // 2147483648, one more than an int holds, and is stored as INT_MAX.
    game.collectionTime = left < INT_MIN ? INT_MIN : left > INT_MAX ? INT_MAX : static_cast<int>(left);
    return true;
}

void GetClassicSlotsListAPI::decode(std::string) {
    const Json::Value* object = objectAnswer();
    if (!object) return;
    const Json::Value& answer = *object;
    DataCenter* dc = dataCenter();
    const std::string status = ServerJson::getString(answer, "status");
    // Leaves before any list is read, so the machine list emptied by create() stays empty while
    // offers and adverts keep their earlier contents. The word is compared exactly as spelled
    // here.
    if (status == "maintance") {
        dc->isMaintance = true;
        dc->maintanceTime = ServerJson::getInt(answer, "maintance_time");
        return;
    }
    if (status != "ok") {
        // An object with another status has already passed objectAnswer(), so the flag has to be
        // cleared here.
        isDecoded = false;
        return;
    }

    const int begin = ServerJson::getInt(answer, "happy_begin_time");
    const int end = ServerJson::getInt(answer, "happy_end_time");
    const int now = ServerJson::getInt(answer, "server_time");
    // The start counts and the end does not: with 100 and 200, second 100 is happy hour and second
    // 200 is not. Equal times give no happy hour at all.
    dc->isHappyTime = begin <= now && now < end;
    dc->serverTime = now;
    dc->happyBeginTime = begin;
    dc->happyEndTime = end;

    // The stored value goes in as the fallback for this flag and the two after it.
    dc->supportNotification = LobbyApiUtil::readFlag(answer, "support_notification", dc->supportNotification);
    dc->isPayUser = LobbyApiUtil::readFlag(answer, "is_pay_user", dc->isPayUser);
    dc->needShowFree = LobbyApiUtil::readFlag(answer, "show_free", dc->needShowFree);
    // Must come after the flag is read: with no frees to offer, it overrules a "show_free" from
    // the server.
    if (dc->frees.empty()) dc->needShowFree = false;
    dc->update_rate_version = ServerJson::getInt(answer, "update_rate_version");

    const Json::Value& pays = ServerJson::member(answer, "pays");
    // Here "isdefault" is ignored; the three lists below honour it. Each assignment replaces the
    // earlier offers, so a list without usable entries ends up empty.
    dc->pays_first = readOffers(pays, "first_list", false);
    dc->pays_coins = readOffers(pays, "coins_list", true);
    dc->pays_gems = readOffers(pays, "gems_list", true);
    dc->pays_happyTime = readOffers(pays, "happy_time_list", true);

    std::vector<ADInfo> ads;
    const Json::Value& adList = listOf(answer, "secure_ads", "ads");
    for (Json::ArrayIndex i = 0; i < ServerJson::size(adList); ++i) {
        const Json::Value& entry = ServerJson::element(adList, i);
        if (!entry.isObject()) continue;
        ADInfo ad;
        ad.imgName = ServerJson::getString(entry, "img");
        ad.imgUrl = ServerJson::getString(entry, "image_url");
        ad.payID = ServerJson::getString(entry, "id");
        if (!pictureNameUsable(ad.imgName, "an advert")) continue;
        ads.push_back(std::move(ad));
    }
    // The finished list replaces the old one in a single step, even when every entry was dropped.
    dc->ads = std::move(ads);

    std::vector<FreeADInfo> freeAds;
    const bool wallShown = offerWallShown(dc->frees);
    const Json::Value& freeList = listOf(answer, "secure_free_ads", "free_ads");
    for (Json::ArrayIndex i = 0; i < ServerJson::size(freeList); ++i) {
        const Json::Value& entry = ServerJson::element(freeList, i);
        if (!entry.isObject()) continue;
        FreeADInfo ad;
        ad.imgName = ServerJson::getString(entry, "img");
        ad.imgUrl = ServerJson::getString(entry, "image_url");
        ad.freeType = ServerJson::getString(entry, "type");
        // With no wall shown every entry is skipped, and the empty result still replaces the
        // earlier free adverts. This test precedes the picture check, so an advert that would not
        // be shown anyway is not logged as dropped.
        if (ad.freeType != "FYBER" || !wallShown) continue;
        if (!pictureNameUsable(ad.imgName, "a free-coins advert")) continue;
        freeAds.push_back(std::move(ad));
    }
    dc->freeAds = std::move(freeAds);

    dc->showFreeAds = LobbyApiUtil::readFlag(answer, "show_free_ad", dc->showFreeAds);
    // No stored value is passed for the two quick-match switches, so their earlier state plays no
    // part in the result.
    dc->tbxQuickMatchOn = LobbyApiUtil::readFlag(answer, "tbxQuickMatch");
    dc->tbxQuickNotificationOn = LobbyApiUtil::readFlag(answer, "tbxQuickNotification");

    dc->gameMaps.clear();
    std::vector<GameInfo> games;
    const Json::Value& list = ServerJson::member(answer, "games");
    games.reserve(ServerJson::size(list));
    for (Json::ArrayIndex i = 0; i < ServerJson::size(list); ++i) {
        const Json::Value& entry = ServerJson::element(list, i);
        if (!entry.isObject()) continue;
        GameInfo game;
        // Passes the server time of this same answer, so collectionTime is measured against the
        // server's clock and not the device's. A refused machine is left out and the loop goes on.
        if (readGame(entry, now, game)) games.push_back(std::move(game));
    }
    // Machines keep the order of the answer, and entries that share an id all stay, since nothing
    // here sorts or compares them.
    dc->gameMaps = std::move(games);
}

}  // namespace RLM_API
