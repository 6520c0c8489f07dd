/*
 * Builds the spin and history addresses of a classic machine, and turns the server's answer into
 * spin records and updates of the player's shared account data. The stake is noted with
 * setCharge() and is given back when the request fails, is withdrawn or is answered with anything
 * but an "ok" status. A finished request is decoded first, then the charge is settled, and then
 * either the caller is told or, once it has been let go, an account notification is posted.
 * Results go to two places: members of the request, and the DataCenter singleton that the rest of
 * the program shares.
 */
#include "classic_slots/records/ClassicSlotsBasicAPI.h"

#include "base/Log.h"
#include "classic_slots/records/SpinRecordReader.h"
#include "lobby_api/MemberIndex.h"
#include "network/LogRedaction.h"
#include "services/Notifier.h"
#include "services/SettingsStore.h"
#include "util/BuildConstants.h"
#include "util/DataCenter.h"
#include "util/ServerAddress.h"
#include "util/ServerJson.h"
#include "util/Singleton.h"
#include "util/Util.h"

namespace {

using R = SpinRecordReader;

DataCenter* dc() {
    return Singleton<DataCenter>::getInstance();
}

// A machine-server address with the player's part of the query: uid and token.
ServerAddress playerAddress(const std::string& start) {
    return ServerAddress(start).field("uid", dc()->playerId).field("token", dc()->token);
}

bool has(const Json::Value& value) {
    return !value.isNull();
}

// The order must match the names listed in resultKeys(), since a key's value is looked up by its
// position; kResultKeys stays last because it is the count.
enum ResultKey {
    kCollection,
    kAccount,
    kBetRange,
    kBet,
    kData,
    kHistory,
    kWinFree,
    kWinMoreFree,
    kWinType,
    kTotalWinType,
    kLevelUpUnlock,
    kResultKeys
};

const MemberIndex& resultKeys() {
    static const MemberIndex* keys =
        new MemberIndex{"collection", "account",        "bet_range",      "bet",
                        "data",       "history",        "win_free",       "win_more_free",
                        "win_type",   "total_win_type", "level_up_unlock"};
    return *keys;
}

// The values of the present keys, in the given order; an absent key is skipped, not stored as 0.
std::vector<int> presentValues(const Json::Value& object, std::initializer_list<const char*> keys) {
    // The result holds values only, so a reader can't tell which key one came from: with SUPER_WIN
    // alone present at 5, the list is {5}, not {0, 5, 0}.
    std::vector<int> out;
    for (const char* key : keys) {
        const Json::Value& v = ServerJson::member(object, key);
        if (has(v)) out.push_back(R::readInt(v));
    }
    return out;
}

}  // namespace

std::string ClassicSlotsBasicAPI::createSpinUrl(const GameInfo& info, const std::string& word, int bet) {
    return playerAddress(
               ServerAddress(info.gameUrl + "/app/" + word + ".spin").field("bet", std::to_string(bet)).str())
        .field("device", std::to_string(build::kDeviceCode))
        .str();
}

std::string ClassicSlotsBasicAPI::createHistoryUrl(const GameInfo& info, const std::string& word) {
    return playerAddress(info.gameUrl + "/app/" + word + ".gethistory")
        .field("device", std::to_string(build::kDeviceCode))
        .str();
}

bool ClassicSlotsBasicAPI::init(ZQHTTPRequestDelegate* delegate, const char* url, GameInfo info, int method,
                                float timeout) {
    // The address carries the player's token, so it is logged only through the redaction; a null
    // address is replaced for the log alone.
    eng::log("URL -> %s", LogRedaction::url(url ? url : "").c_str());
    m_gameInfo = std::move(info);
    return BaseNetworkRequest::init(delegate, url, method, timeout);
}

void ClassicSlotsBasicAPI::setCharge(std::int64_t coins, std::int64_t exp) {
    m_chargedCoins = coins;
    m_chargedExp = exp;
}

// From here on the callbacks skip the delegate, so it may go away, while the answer is still
// decoded and the account still updated.
void ClassicSlotsBasicAPI::carryOnWithoutCaller() {
    m_withoutCaller = true;
}

void ClassicSlotsBasicAPI::withdraw() {
    giveBackCharge();
    cancel();
    eng::Notifier::getInstance()->postNotification("updateAccount");
}

void ClassicSlotsBasicAPI::giveBackCharge() {
    // Clearing both amounts at the end makes a second call do nothing, so a withdrawal followed by
    // a failure callback can't refund twice.
    if (m_chargedCoins == 0 && m_chargedExp == 0) return;
    eng::log("spin not taken by the server: %lld coins given back", static_cast<long long>(m_chargedCoins));
    DataCenter* d = dc();
    d->addCoin(m_chargedCoins);
    // The experience was credited ahead of the answer, so it moves the opposite way to the coins.
    d->experience -= m_chargedExp;
    m_chargedCoins = m_chargedExp = 0;
}

void ClassicSlotsBasicAPI::requestFinished(ZQHTTPRequest* request) {
    decode();
    // This has to follow decode(), which sets the flag. After an "ok" the charge stays spent.
    if (!m_answeredOk) giveBackCharge();
    if (m_withoutCaller) {
        eng::Notifier::getInstance()->postNotification("updateAccount");
    } else if (ZQHTTPRequestDelegate* caller = getCallerDelegate()) {
        caller->requestFinished(request);
    }
}

void ClassicSlotsBasicAPI::requestFailed(ZQHTTPRequest* request) {
    giveBackCharge();
    if (m_withoutCaller) {
        eng::Notifier::getInstance()->postNotification("updateAccount");
    } else if (ZQHTTPRequestDelegate* caller = getCallerDelegate()) {
        caller->requestFailed(request);
    }
}

// The text argument is ignored; the parsed answer() is used. The flag is reset first so that an
// unreadable answer counts as not taken and the charge goes back.
void ClassicSlotsBasicAPI::decode(std::string) {
    m_answeredOk = false;
    const Json::Value& parsed = answer();
    if (!parsed.isObject()) {
        isDecoded = false;
        return;
    }
    decode(parsed);
}

std::string ClassicSlotsBasicAPI::gameSetting(const char* name) const {
    return "game_" + std::to_string(m_gameInfo.gameId) + "_" + name;
}

// Only `false` touches the store: it zeroes this game's saved end time and leaves its saved
// maximum alone.
void ClassicSlotsBasicAPI::setHaveCollectionInfo(bool have) {
    m_haveCollectionInfo = have;
    if (have) return;
    eng::SettingsStore* store = eng::SettingsStore::getInstance();
    store->setIntegerForKey(gameSetting("end_time"), 0);
    store->save();
}

// Besides returning the record, this updates the shared server time and ticket balance and saves
// the end time and maximum under this game's own keys, such as "game_15_end_time". A missing
// ticket balance keeps the old one, and a finished collection is saved with end time 0.
CollectionInfo ClassicSlotsBasicAPI::decodeCollectionInfo(const Json::Value& c) {
    CollectionInfo info = R::readCollectionState(c);
    info.price = R::readInt(ServerJson::member(c, "time_price"));
    info.extraTime = R::readInt(ServerJson::member(c, "extra_time"));
    info.totalTime = R::readInt(ServerJson::member(c, "total_time"));

    dc()->currentServerTime = info.currentTime;
    if (const auto tickets = ServerJson::balance(c, "total_ticket")) dc()->tickets = *tickets;
    eng::SettingsStore* store = eng::SettingsStore::getInstance();
    store->setIntegerForKey(gameSetting("end_time"), info.isFinished ? 0 : info.endTime);
    store->setIntegerForKey(gameSetting("max"), info.max);
    store->save();
    return info;
}

Collection3MInfo ClassicSlotsBasicAPI::decodeCollection3MInfo(const Json::Value& c) {
    Collection3MInfo info;
    info.winMini = R::readFlag(ServerJson::member(c, "winMini"));
    info.winMajor = R::readFlag(ServerJson::member(c, "winMajor"));
    info.winMega = R::readFlag(ServerJson::member(c, "winMega"));
    info.miniCount = R::readInt(ServerJson::member(c, "miniCount"));
    info.majorCount = R::readInt(ServerJson::member(c, "majorCount"));
    info.megaCount = R::readInt(ServerJson::member(c, "megaCount"));
    info.miniMax = R::readInt(ServerJson::member(c, "miniMax"));
    info.majorMax = R::readInt(ServerJson::member(c, "majorMax"));
    info.megaMax = R::readInt(ServerJson::member(c, "megaMax"));
    info.miniPool = R::readInt64(ServerJson::member(c, "miniPool"));
    info.majorPool = R::readInt64(ServerJson::member(c, "majorPool"));
    info.megaPool = R::readInt64(ServerJson::member(c, "megaPool"));
    return info;
}

std::vector<int> ClassicSlotsBasicAPI::decodeWinType(const Json::Value& winType) {
    return presentValues(winType, {"TINY_WIN", "SMALL_WIN", "MIDDLE_WIN", "HIGH_WIN"});
}

std::vector<int> ClassicSlotsBasicAPI::decodeBigWinType(const Json::Value& winType) {
    return presentValues(winType, {"BIG_WIN", "SUPER_WIN", "MEGA_WIN"});
}

std::vector<std::vector<int> > ClassicSlotsBasicAPI::getNumberMatrix(const Json::Value& grid) {
    return R::readGrid(grid);
}

std::vector<Combination> ClassicSlotsBasicAPI::getCombinations(const Json::Value& lines) {
    std::vector<Combination> out;
    if (!lines.isArray()) return out;
    out.reserve(lines.size());
    for (const Json::Value& line : lines) out.push_back(R::readCombination(line));
    return out;
}

// Credits, level, experience and goal keep their old values when the answer leaves them out. The
// level-up flag and bonus are overwritten each time, so an earlier level-up doesn't linger.
void ClassicSlotsBasicAPI::decodeAccount(const Json::Value& account) {
    DataCenter* d = dc();
    if (const auto credits = ServerJson::balance(account, "credits")) d->setCoin(*credits);
    d->level_up = R::readFlag(ServerJson::member(account, "is_level_up"));
    d->leveled_up_bonus = R::readInt(ServerJson::member(account, "level_up_bonus"));
    const Json::Value& level = ServerJson::member(account, "level");
    if (has(level)) d->level = R::readInt(level);
    const Json::Value& exp = ServerJson::member(account, "exp");
    if (has(exp)) d->experience = R::readInt64(exp);
    const Json::Value& levelGoal = ServerJson::member(account, "level_up_xp");
    if (has(levelGoal)) d->level_max_xp = R::readInt64(levelGoal);
}

void ClassicSlotsBasicAPI::decode(const Json::Value& answer) {
    // It stays false until the last line, so each early return below leaves the spin marked as not
    // taken. Those returns also come before the account and the spin records are touched.
    m_answeredOk = false;
    if (!answer.isObject()) {
        isDecoded = false;
        return;
    }
    DataCenter* d = dc();
    const std::string status = ServerJson::getString(answer, "status");
    if (status != "ok") {
        // Maintenance leaves isDecoded as it was, unlike other refusals, but the charge is still
        // given back because m_answeredOk remains false.
        if (status == "maintance") {
            d->isMaintance = true;
            d->maintanceTime = R::readInt(ServerJson::member(answer, "maintance_time"));
        } else {
            isDecoded = false;
        }
        return;
    }

    const Json::Value* m[kResultKeys];
    // The lines below dereference each slot without a pointer check and test for a JSON null
    // instead, so the lookup must fill every slot, absent keys included.
    resultKeys().find(ServerJson::member(answer, "result"), m);

    // The ticket state is the event's: a machine without it reads none and stores nothing.
    if (!readsTicketEvent()) {
        // The member is set directly because setHaveCollectionInfo(false) would also write to the
        // settings store.
        m_haveCollectionInfo = false;
    } else if (m[kCollection]->isObject()) {
        m_collectionInfo = decodeCollectionInfo(*m[kCollection]);
        m_haveCollectionInfo = true;
    } else {
        setHaveCollectionInfo(false);
    }
    decodeAccount(*m[kAccount]);
    if (has(*m[kBetRange])) d->denominations = R::readInts(*m[kBetRange]);

    // The bet is matched against the denominations, so this must come after bet_range has been
    // read. With denominations 10, 20, 50 a bet of 20 gives index 1; a missing or unlisted bet
    // gives 0, and the first match wins among duplicates.
    m_betIndex = 0;
    if (has(*m[kBet])) {
        const int bet = R::readInt(*m[kBet]);
        for (size_t i = 0; i < d->denominations.size(); ++i) {
            if (d->denominations[i] == bet) {
                m_betIndex = static_cast<int>(i);
                break;
            }
        }
    }
    d->defaultBetIndex = m_betIndex;

    m_spinDatas = R::readSpins(*m[kData]);
    // History and win types are replaced only when present, while the spins and the two free-spin
    // flags are read from every "ok" answer.
    if (has(*m[kHistory])) m_historyDatas = R::readSpins(*m[kHistory]);
    m_isWinFree = R::readFlag(*m[kWinFree]);
    m_isWinMoreFree = R::readFlag(*m[kWinMoreFree]);
    if (has(*m[kWinType])) {
        m_bigWinTypes = decodeBigWinType(*m[kWinType]);
        m_winTypes = decodeWinType(*m[kWinType]);
    }
    if (has(*m[kTotalWinType])) m_totalWinTypes = decodeBigWinType(*m[kTotalWinType]);

    // Both flags are cleared on each "ok" answer, so an unlock announced by one spin isn't
    // announced again by the next.
    d->isUnlockBet = false;
    d->isUnlockGame = false;
    const Json::Value& unlock = *m[kLevelUpUnlock];
    if (has(unlock)) {
        const Json::Value& unlockBet = ServerJson::member(unlock, "unlock_bet");
        if (has(unlockBet)) {
            d->isUnlockBet = true;
            d->unlockBet = R::readInt(unlockBet);
        }
        const Json::Value& unlockGame = ServerJson::member(unlock, "unlock_game");
        if (has(unlockGame)) {
            d->isUnlockGame = true;
            d->unlockGame = ServerJson::getString(unlockGame, "name");
        }
    }
    m_answeredOk = true;
}
