/*
 * Reads and writes the stored settings and works out the rating prompts, first-purchase offers,
 * player id and scene jumps from the shared state. Stored settings have no copy in memory: each
 * getter asks the store with a default, and each setter saves at once. The rating checks combine
 * stored flags with the public rate fields, so they give their default answers until those fields
 * are filled. Scenes come from factories that must be registered before a jump is asked for.
 */
#include "util/DataCenter.h"

#include <new>

#include "base/Clock.h"
#include "base/Log.h"
#include "services/SettingsStore.h"
#include "util/BuildConstants.h"
#include "util/Util.h"

namespace {

const char* const kSpinCount = "spin_count";
const char* const kSound = "is_sound";
const char* const kMusic = "is_music";
const char* const kNotify = "is_notify";
const char* const kRated = "is_rate";
const char* const kRateCount = "rate_count";
const char* const kFacebookUser = "is_facebook_user";
const char* const kGuestPlayerId = "guestPlayerId";
const char* const kFacebookPlayerId = "facebookPlayerId";

// The key carries the app version, so every new version starts without an update rating. The
// string is static, which keeps the reference and its c_str() valid after the call.
const std::string& updateRatedKey() {
    static const std::string key = "is_update_rate_" + std::to_string(build::kAppVersion);
    return key;
}

eng::SettingsStore* store() {
    return eng::SettingsStore::getInstance();
}

void storeBool(const char* key, bool value) {
    store()->setBoolForKey(key, value);
    store()->save();
}

}  // namespace

int DataCenter::addSpinTime() {
    // A missing key reads as 0, so the first spin answers 1.
    int count = store()->getIntegerForKey(kSpinCount, 0) + 1;
    store()->setIntegerForKey(kSpinCount, count);
    store()->save();
    return count;
}

bool DataCenter::isSound() {
    return store()->getBoolForKey(kSound, true);
}
bool DataCenter::isMusic() {
    return store()->getBoolForKey(kMusic, true);
}
bool DataCenter::isNotify() {
    return store()->getBoolForKey(kNotify, true);
}
void DataCenter::setSoud(bool on) {
    storeBool(kSound, on);
}
void DataCenter::setMusic(bool on) {
    storeBool(kMusic, on);
}
void DataCenter::setNotify(bool on) {
    storeBool(kNotify, on);
}

bool DataCenter::isRated() {
    return store()->getBoolForKey(kRated, false);
}

// Marks the current version too, so a player who has just rated is not asked for an update rating
// in the same version. Both flags go out with one save.
void DataCenter::setRated() {
    store()->setBoolForKey(kRated, true);
    store()->setBoolForKey(updateRatedKey(), true);
    store()->save();
}

void DataCenter::setUpdateRated() {
    storeBool(updateRatedKey().c_str(), true);
}

bool DataCenter::isUpdateRated() {
    // An update rating is wanted only while the configured version equals the running one;
    // otherwise the answer is true, meaning nothing is left to ask.
    if (update_rate_version != build::kAppVersion) return true;
    return store()->getBoolForKey(updateRatedKey(), false);
}

bool DataCenter::countRateCheck() {
    // The count is stored before the frequency is looked at, so checks are counted even while the
    // frequency rules out a prompt.
    int count = store()->getIntegerForKey(kRateCount, 0) + 1;
    store()->setIntegerForKey(kRateCount, count);
    store()->save();
    // The frequency comes from the server: 0 or less means never, not a division by zero.
    if (rate_freq <= 0) return false;
    // With the start values, limit 50 and frequency 5, the answer is true at counts 50, 55, 60 and
    // so on.
    return count >= rate_limit && count % rate_freq == 0;
}

bool DataCenter::needRate() {
    if (isRated()) return false;
    if (rate_type == 0) return false;
    // Called last because it moves the stored counter: players who have rated, or whose prompts
    // are off, add nothing to it.
    return countRateCheck();
}

// Needs an earlier rating where needRate needs none, so at most one of the two counts at a time,
// though both use the same counter.
bool DataCenter::needUpdateRate() {
    if (!isRated()) return false;
    if (isUpdateRated()) return false;
    if (rate_type == 0 || update_rate_version != build::kAppVersion) return false;
    return countRateCheck();
}

bool DataCenter::isFacebookUser() {
    return store()->getBoolForKey(kFacebookUser, false);
}
void DataCenter::setFacebookUser(bool on) {
    storeBool(kFacebookUser, on);
}

void DataCenter::setGuestPlayerId(const std::string& id) {
    store()->setStringForKey(kGuestPlayerId, id);
    store()->save();
}

std::string DataCenter::getPlayerId() {
    if (!playerId.empty()) return playerId;
    std::string facebookId = store()->getStringForKey(kFacebookPlayerId, "");
    std::string guestId = store()->getStringForKey(kGuestPlayerId, "");
    eng::log("facebookId = %s", facebookId.c_str());
    eng::log("guestId= %s", guestId.c_str());
    return isFacebookUser() ? facebookId : guestId;
}

int DataCenter::getSpecialBonusTimeout() const {
    // The clock's milliseconds are cut to whole seconds first: a timeout of 1000 at 940500 ms
    // gives 1000 - 940 = 60.
    return static_cast<int>(bonuse_timeout - eng::WallClock::nowMs() / 1000);
}

std::vector<std::string> DataCenter::getFirstPaymentList() const {
    std::vector<std::string> slots(kFirstPaymentSlots);
    size_t offers = pays_first.size();
    if (offers > slots.size()) {
        eng::log("getFirstPaymentList: %zu first-purchase offers, only the first %zu are used", offers,
                 slots.size());
        offers = slots.size();
    }
    // Runs from the last offer down and stops at the first one not bought. With three offers and
    // the last bought, slot 1 gets its id and the other slots stay empty.
    for (size_t i = offers; i-- > 0;) {
        const PayInfo& offer = pays_first[i];
        if (boughtProducts.count(offer.price) != 0) continue;
        slots[i] = offer.payID;
        break;
    }
    return slots;
}

void DataCenter::markFirstPayment(const std::string& productId) {
    eng::log("markFirstPayment %s", productId.c_str());
    for (const std::vector<PayInfo>* offers : {&pays_first, &pays_coins}) {
        for (const PayInfo& offer : *offers) {
            if (offer.payID != productId) continue;
            eng::log("found");
            // Keyed by price text because getFirstPaymentList looks offers up that way. The break
            // ends only the current list, so the coin offers are still searched.
            boughtProducts[offer.price] = 1;
            break;
        }
    }
}

namespace {
// Wiring, not state: it outlives resetForTest.
DataCenter::SceneFactory g_loginSceneFactory = nullptr;
DataCenter::SceneFactory g_gameListSceneFactory = nullptr;
}  // namespace

eng::Scene* DataCenter::gameListScene() {
    if (!g_gameListSceneFactory) {
        eng::log("gameListScene: no machine list registered");
        return nullptr;
    }
    return g_gameListSceneFactory();
}

void DataCenter::setGameListSceneFactory(SceneFactory factory) {
    g_gameListSceneFactory = factory;
}

void DataCenter::setLoginSceneFactory(SceneFactory factory) {
    g_loginSceneFactory = factory;
}

void DataCenter::jump2Loading() {
    if (!g_loginSceneFactory) {
        eng::log("jump2Loading: no login scene registered");
        return;
    }
    Util::replaceScene(g_loginSceneFactory());
}

void DataCenter::resetForTest() {
    // Rebuilt in place, so the pointer Singleton handed out stays good. Nothing
    // is read from the store ahead of time, so the store open now is the one used.
    this->~DataCenter();
    new (this) DataCenter();
}
