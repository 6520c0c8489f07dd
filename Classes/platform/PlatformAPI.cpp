/*
 * Joins the game to the Java side. Outgoing calls prepare an argument, set flags in DataCenter
 * where needed and go through JniBridge; incoming ones update DataCenter and post notifications. A
 * purchase begins in buyItem or buyRoulette, Java fetches a signed verification address from here,
 * and the answer ends in a success handler or in androidPurchaseVerifyFailed. Cached folders, the
 * device id and one waiting picture observer are static and have no lock, so the methods using
 * them must stay on one thread.
 */
#include "platform/PlatformAPI.h"

#include <json/json.h>

#include <climits>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "base/Log.h"
#include "base/Value.h"
#include "platform/JniBridge.h"
#include "platform/PickImageObserver.h"
#include "platform/ZQPayData.h"
#include "platform/ZQRoulettePayData.h"
#include "services/FileUtils.h"
#include "services/MessageBox.h"
#include "services/Notifier.h"
#include "services/SettingsStore.h"
#include "util/AppConfig.h"
#include "util/BuildConstants.h"
#include "util/DataCenter.h"
#include "util/RequestSigner.h"
#include "util/ServerAddress.h"
#include "util/ServerJson.h"
#include "util/Singleton.h"
#include "util/Util.h"

std::string PlatformAPI::m_extpath;
std::string PlatformAPI::m_avatarpath;
std::string PlatformAPI::m_deviceId;
// A separate flag, because the stored id starts with a fixed prefix and so cannot show by being
// empty whether Java was asked.
bool PlatformAPI::m_deviceIdKnown = false;
// Not owned. An observer that may die before its result arrives has to call
// forgetPickImageObserver first.
PickImageObserver* PlatformAPI::m_pickImageObserver = nullptr;

namespace {

const char* const kUserIdPrefix = "skin1";

DataCenter* dataCenter() {
    return Singleton<DataCenter>::getInstance();
}

// Building a std::string from a null pointer is undefined, so null becomes empty text here.
std::string text(const char* s) {
    return s ? std::string(s) : std::string();
}

// A folder the Java side names: "NONE" stands for the engine's writable folder; an empty answer is
// not kept, so it is asked again.
std::string folderFromJava(std::string& cache, std::optional<std::string> (*query)()) {
    if (!cache.empty()) return cache;
    std::string folder = query().value_or(std::string());
    if (folder == PlatformAPI::kNoFolder) folder = eng::FileUtils::getInstance()->getWritablePath();
    // Holds the folder after "NONE" has been translated, so later calls need neither Java nor the
    // translation.
    cache = folder;
    return folder;
}

// The verification address: the lobby root, the path, the values percent-encoded in the order of the
// query, the key signed over the raw parameter list, then the application id.
struct QueryValue {
    const char* name;
    std::string value;
};

// The order of `values` is the order in the address: for Google playerId, data, signature, key,
// appId. `paramList` feeds only the signature and must be built from the same raw values.
std::string verificationAddress(const char* path, const std::string& paramList,
                                const std::vector<QueryValue>& values, bool sandbox) {
    ServerAddress address = ServerAddress::lobby(path);
    for (const QueryValue& v : values) address.field(v.name, v.value);
    address.field("key", RequestSigner::sign(paramList)).field("appId", build::kAppId);
    if (sandbox) address.field("sandbox", "true");
    return address.str();
}

std::string googleAddress(const char* path, const std::string& data, const std::string& signature) {
    // Read once, so the signed list and the query carry the same player id.
    const std::string playerId = dataCenter()->getPlayerId();
    return verificationAddress(path, RequestSigner::googleVerifyList(playerId, data, signature),
                               {{"playerId", playerId}, {"data", data}, {"signature", signature}}, false);
}

std::string amazonAddress(const char* path, const std::string& data, const std::string& userId) {
    const std::string playerId = dataCenter()->getPlayerId();
    // The signed list takes userId before data, while the query puts data before userId. All are
    // strings, so a swap would compile and only change the signature.
    return verificationAddress(path, RequestSigner::amazonVerifyList(playerId, userId, data),
                               {{"playerId", playerId}, {"data", data}, {"userId", userId}}, true);
}

// Typed reads of the verification answers: a missing member and one of another type are alike.
bool readInt64(const Json::Value& root, const char* key, std::int64_t& out) {
    // When the read fails `out` is left alone, so the caller's earlier value serves as the
    // default.
    const Json::Value& v = ServerJson::member(root, key);
    if (!v.isInt64()) return false;
    out = v.asInt64();
    return true;
}

bool readInt(const Json::Value& root, const char* key, int& out) {
    const Json::Value& v = ServerJson::member(root, key);
    // Also false for a number beyond 32 bits: 3000000000 leaves `out` unchanged.
    if (!v.isInt()) return false;
    out = v.asInt();
    return true;
}

// What a purchase added, saturated to 32 bits.
int increment(std::int64_t now, std::int64_t before) {
    std::int64_t diff = 0;
    // The subtraction itself can overflow 64 bits, and then only the comparison still tells the
    // direction. In the ordinary case 1500 after 1000 gives 500; 5000000000 after 0 fits 64 bits
    // and is capped below at 2147483647.
    if (__builtin_sub_overflow(now, before, &diff)) return now > before ? INT_MAX : INT_MIN;
    if (diff > INT_MAX) return INT_MAX;
    if (diff < INT_MIN) return INT_MIN;
    return static_cast<int>(diff);
}

// A verification answer the core cannot use counts as a refused verification, the one the Java side
// reports itself: the screens waiting on the purchase hear of it, no balance moves, and every flag
// ends as after that refusal. The purchase-in-progress flag in particular stays for the life cycle
// to end (a login scene, a return to the foreground), as it does after any refusal.
void verificationRefused(const char* what) {
    eng::log("%s: the verification answer is not a JSON object with \"newCredits\"; treated as refused",
             what);
    PlatformAPI::androidPurchaseVerifyFailed();
}

// Only "newCredits" is required. `newCredits` is written only on success, and `root` stays filled
// so that the caller can read the optional members.
bool parseVerification(const std::string& json, Json::Value& root, std::int64_t& newCredits) {
    if (!ServerJson::parse(json, root) || !root.isObject()) return false;
    const auto credits = ServerJson::balance(root, "newCredits");
    if (credits) newCredits = *credits;
    return credits.has_value();
}

}  // namespace

// --- identifiers and folders

std::string PlatformAPI::getUUID() {
    // Java is asked once. A missing answer is kept too and leaves the bare prefix, unlike the
    // folders, which are asked for again; an answer of "ab12" gives "skin1ab12".
    if (!m_deviceIdKnown) {
        m_deviceId = kUserIdPrefix + JniBridge::javaGetMgetUUID().value_or(std::string());
        m_deviceIdKnown = true;
    }
    return m_deviceId;
}

std::string PlatformAPI::getADID() {
    return JniBridge::javaGetMgetADID().value_or(std::string());
}

std::string PlatformAPI::getKey() {
    return JniBridge::javaGetMgetImei().value_or(std::string());
}

std::string PlatformAPI::getUserId() {
    return dataCenter()->playerId;
}

std::string PlatformAPI::getExtpath() {
    return folderFromJava(m_extpath, &JniBridge::javaGetMgetExtPath);
}

std::string PlatformAPI::getAvatarDir() {
    return folderFromJava(m_avatarpath, &JniBridge::javaGetMgetAvatarPath);
}

namespace {
// Null means nobody listens and playVibrateEffect does nothing. There is one slot, so setting a
// listener replaces the previous one.
PlatformAPI::VibrateListener g_vibrateListener = nullptr;
}  // namespace

void PlatformAPI::playVibrateEffect(const std::string& name) {
    if (g_vibrateListener) g_vibrateListener(name);
}

void PlatformAPI::setVibrateListener(VibrateListener listener) {
    g_vibrateListener = listener;
}

void PlatformAPI::registerRoutes() {
    // Passes the function, not its result, so registering does not itself ask Java for the folder.
    Util::setAvatarFolderSource(&PlatformAPI::getAvatarDir);
}

std::string PlatformAPI::getClickRate() {
    return std::to_string(dataCenter()->tapjoyClick);
}

std::string PlatformAPI::getActiveRate() {
    return std::to_string(dataCenter()->tapjoyActive);
}

// --- purchases

void PlatformAPI::buyItem(const char* productId, const char* playerId) {
    // A null id becomes empty text, but the separator is still written, so the text keeps its
    // two-part form.
    const std::string item = text(productId) + kProductSeparator + text(playerId);
    // Set before the bridge call, so it already holds if Java reports back during that call. It is
    // a different flag from isBuying, which the result handlers reset.
    dataCenter()->isPaying = true;
    JniBridge::javaSetMbuyItem(item);
}

void PlatformAPI::buyRoulette(int wheelIndex, const char* playerId) {
    const std::vector<std::string>& products = dataCenter()->rouletteProductIds;
    // The index must fit both the fixed number of wheel products and the list as it stands, which
    // may be shorter or empty. Negative values are refused before the cast to size_t below. A
    // refused index returns before isPaying is touched.
    if (wheelIndex < 0 || wheelIndex >= kRouletteProducts ||
        wheelIndex >= static_cast<int>(products.size())) {
        eng::log("buyRoulette: no prize-wheel product at index %d; nothing is bought", wheelIndex);
        return;
    }
    const std::string item = products[static_cast<size_t>(wheelIndex)] + kProductSeparator + text(playerId);
    dataCenter()->isPaying = true;
    JniBridge::javaSetMbuyRoulette(item);
}

void PlatformAPI::retryRoulettePayment() {
    JniBridge::javaVoidMretryRoulettePayment();
}

// This and the next three differ only in path and helper. The finished address is returned as text
// to Java, which calls in through the native method of the same name.
std::string PlatformAPI::getGooglePayUrl(const std::string& data, const std::string& signature) {
    return googleAddress("pay/verifyGooglePayReskin", data, signature);
}

std::string PlatformAPI::getGoogleRouletteUrl(const std::string& data, const std::string& signature) {
    return googleAddress("roll/verifyGoogleRoll", data, signature);
}

std::string PlatformAPI::getAmazonPayUrl(const std::string& data, const std::string& userId) {
    return amazonAddress("pay/verifyAmazonPayReskin2", data, userId);
}

std::string PlatformAPI::getAmazonRouletteUrl(const std::string& data, const std::string& userId) {
    return amazonAddress("roll/verifyAmazonRoll", data, userId);
}

void PlatformAPI::androidPaymentSuccess(const std::string& json) {
    Json::Value root;
    std::int64_t newCredits = 0;
    // Nothing has been changed at this point, so a refused answer leaves the balances as they
    // were.
    if (!parseVerification(json, root, newCredits)) {
        verificationRefused("androidPaymentSuccess");
        return;
    }
    DataCenter* dc = dataCenter();
    // A value the answer leaves out stays as it is.
    const std::int64_t newGems = ServerJson::balance(root, "newGems").value_or(dc->getGem());
    // The default is the current count, so an answer without "newTickets" yields an increase of 0
    // below.
    const std::int64_t newTickets = ServerJson::balance(root, "newTickets").value_or(dc->tickets);

    ZQPayData* pay = ZQPayData::create();
    // The increases must be worked out before the balances are overwritten: with 1000 coins held
    // and "newCredits" 1500 this gives 500, while after setCoin it would give 0.
    pay->coinsAdded = increment(newCredits, dc->getCoin());
    pay->gemsAdded = increment(newGems, dc->getGem());
    pay->ticketsAdded = increment(newTickets, dc->tickets);

    // The answer holds new totals, not amounts to add, so storing the same answer twice does not
    // add the purchase twice.
    dc->setCoin(newCredits);
    dc->tickets = newTickets;
    dc->setGem(newGems);
    eng::messageBox("Purchase Success", "Purchase");
    // Posted after the balances are stored, so an observer that reads them sees the new totals.
    // isBuying is reset only afterwards, so an observer running during the post still finds it as
    // it was.
    eng::Notifier::getInstance()->postNotification("PAYMENT", pay);
    dc->isBuying = false;
    eng::SettingsStore* settings = eng::SettingsStore::getInstance();
    settings->setBoolForKey("is_pay_user", true);
    settings->flush();

    // The product mark is optional and comes last: a missing or null "sku" is passed over, another
    // type is logged, and in both cases the balances are already stored.
    const Json::Value& sku = ServerJson::member(root, "sku");
    if (sku.isString()) {
        dc->markFirstPayment(sku.asString());
    } else if (!sku.isNull()) {
        eng::log("androidPaymentSuccess: \"sku\" is not text; no product is marked as bought");
    }
}

void PlatformAPI::androidRouletteVerifySuccess(const std::string& json) {
    Json::Value root;
    std::int64_t newCredits = 0;
    if (!parseVerification(json, root, newCredits)) {
        verificationRefused("androidRouletteVerifySuccess");
        return;
    }
    ZQRoulettePayData* pay = ZQRoulettePayData::create();
    // The results of both reads are ignored on purpose: a member that is missing or of the wrong
    // type leaves the field as create() set it, and the payment still counts.
    readInt64(root, "reward", pay->reward);
    readInt(root, "stopIndex", pay->stopIndex);

    DataCenter* dc = dataCenter();
    dc->setCoin(newCredits);
    eng::messageBox("Roulette Purchase Success", "Purchase");
    // Raised before the notification, so its observers already find the wheel locked;
    // unlockRoulette, called from Java, lifts it.
    dc->isRouletteLocked = true;
    eng::Notifier::getInstance()->postNotification("ROULETTE_PAYMENT", pay);
}

// Posts first and resets isBuying second, the same order as in androidPaymentSuccess. No balance
// is touched.
void PlatformAPI::androidPurchaseFailed() {
    eng::Notifier::getInstance()->postNotification("PAYMENT_FAILED");
    dataCenter()->isBuying = false;
}

// Reached in two ways: from Java when it reports a refused verification, and from
// verificationRefused when an answer cannot be used. Effects added here therefore apply to both.
void PlatformAPI::androidPurchaseVerifyFailed() {
    eng::Notifier::getInstance()->postNotification("NOTIFY_PAYMENT_VERIFY_FAILED");
    dataCenter()->isBuying = false;
}

void PlatformAPI::unlockRoulette() {
    dataCenter()->isRouletteLocked = false;
}

void PlatformAPI::buyIAP(int product) {
    JniBridge::javaSetMbuyProduct(product);
}

// --- adverts, offer wall, Facebook

void PlatformAPI::initAppLovin() {
    JniBridge::javaVoidMinitAppLovin();
}

void PlatformAPI::showAppLovin() {
    // Only this advert is withheld from paying players; the offer walls below have no such check.
    if (dataCenter()->isPayUser) return;
    JniBridge::javaVoidMshowAppLovin();
}

void PlatformAPI::initFyber() {
    JniBridge::javaVoidMinitSponsor();
}

void PlatformAPI::showFyberOfferWall() {
    // Raised before the Java call, so it already holds if another screen takes over during that
    // call; rate and feedback keep the same order.
    dataCenter()->needKeepAppAlive = true;
    JniBridge::javaVoidMshowSponsor();
}

void PlatformAPI::initTapjoy() {
    JniBridge::javaVoidMinitTapjoy();
}

void PlatformAPI::showTapjoy() {
    JniBridge::javaVoidMshowTapjoy();
}

// Calls the same Java method as showTapjoy, so a change on the Java side affects both.
void PlatformAPI::showTapjoyOfferWall() {
    JniBridge::javaVoidMshowTapjoy();
}

void PlatformAPI::initSupersonicads() {
    JniBridge::javaVoidMinitSupersonicads();
}

void PlatformAPI::showSupersonicadsOfferWall() {
    JniBridge::javaVoidMshowSupersonicads();
}

void PlatformAPI::initAppflood() {
    JniBridge::javaVoidMinitAppflood();
}

void PlatformAPI::loginFacebook() {
    JniBridge::javaVoidMloginFacebook();
}

void PlatformAPI::logoutFacebook() {
    // Set before Java is called, so a result arriving at once finds it raised. Both login results
    // lower it again.
    dataCenter()->isChangingFacebookLogin = true;
    JniBridge::javaVoidMlogoutFacebook();
}

void PlatformAPI::facebookLoginSuccess(const char* accessToken) {
    // Lowered before the notification, so an observer running during the post sees the change as
    // finished; the purchase handlers reset their flag after posting instead.
    dataCenter()->isChangingFacebookLogin = false;
    // The token is copied into the notification's object here, because the pointer from the native
    // method is valid only during this call.
    eng::Notifier::getInstance()->postNotification("FACEBOOK_LOGIN_SUCCESS",
                                                   eng::String::create(text(accessToken)));
}

void PlatformAPI::facebookLoginFailed() {
    dataCenter()->isChangingFacebookLogin = false;
    eng::Notifier::getInstance()->postNotification("FACEBOOK_LOGIN_FAILED");
}

// --- notifications, rating, feedback, pages

void PlatformAPI::bonusNotify(int seconds) {
    // With notifications turned off Java is not called at all, so whatever it was told earlier
    // stays as it is.
    if (!dataCenter()->isNotify()) return;
    JniBridge::javaSetMbonusNotify(seconds);
}

void PlatformAPI::rate() {
    dataCenter()->needKeepAppAlive = true;
    JniBridge::javaVoidMrate();
}

void PlatformAPI::feedback() {
    dataCenter()->needKeepAppAlive = true;
    JniBridge::javaVoidMfeedback();
}

void PlatformAPI::showUpdate() {
    const std::string& url = dataCenter()->update_url;
    // With an address Java is told where to go; without one updateMe is called and Java gets no
    // address.
    if (!url.empty()) {
        JniBridge::javaSetMupdateUrl(url);
    } else {
        JniBridge::javaVoidMupdateMe();
    }
}

void PlatformAPI::openURL(const char* url) {
    JniBridge::javaSetMopenURL(text(url));
}

void PlatformAPI::showPolicy() {
    // The pointer is needed only during this call, since openURL copies the text before passing it
    // on.
    openURL(Singleton<AppConfig>::getInstance()->privacyPolicyUrl().c_str());
}

void PlatformAPI::sendInviteCodeEmail(const std::string&, const std::vector<std::string>&) {
    Util::backSceneNoExit();
}

// --- avatar pictures and files

void PlatformAPI::openGallary(PickImageObserver* observer) {
    // Stored before Java is called, so a result delivered during the call finds it. There is one
    // slot: a second observer takes the place of the first, which then hears nothing.
    m_pickImageObserver = observer;
    JniBridge::javaVoidMshowUploadAvatar();
}

void PlatformAPI::forgetPickImageObserver(PickImageObserver* observer) {
    // The comparison keeps an observer that is going away from removing a newer one that has taken
    // the slot.
    if (m_pickImageObserver == observer) m_pickImageObserver = nullptr;
}

void PlatformAPI::uplodAvatar(int code, std::string path) {
    PickImageObserver* observer = m_pickImageObserver;
    // Forgotten first: the observer may open the gallery again from its handler.
    m_pickImageObserver = nullptr;
    // Without a waiting observer the result is dropped, for example after forgetPickImageObserver.
    if (!observer) return;
    // Code 1 alone means a picked picture; with another code the path is dropped and the observer
    // gets the code.
    if (code == 1) {
        observer->onPickImageSuccess(std::move(path));
    } else {
        observer->onPickImageFail(code);
    }
}

// Opens the same Java screen as openGallary but leaves the observer slot alone, so an observer
// already waiting there would receive the result.
void PlatformAPI::showUploadAvatar() {
    JniBridge::javaVoidMshowUploadAvatar();
}

void PlatformAPI::emptyDir(const char* path) {
    // Null is sent on as empty text; the call to Java is made either way.
    JniBridge::javaSetMemptyDir(text(path));
}

void PlatformAPI::removeFileAtPath(const char* path) {
    JniBridge::javaSetMdeleteFile(text(path));
}

// --- analytics

void PlatformAPI::initDNA() {
    JniBridge::javaVoidMinitDNA();
}

void PlatformAPI::uploadDNAEvents() {
    JniBridge::javaVoidMuploadDNAEvent();
}

void PlatformAPI::addDNAEvent(const std::string&, const std::string& json) {
    JniBridge::javaSetMaddDNAEvent(json);
}

// Returns the static members to their starting values. Empty folder caches and a lowered
// m_deviceIdKnown make the next getters ask Java again; clearing m_deviceId alone would not. A
// waiting observer is dropped without being told.
void PlatformAPI::resetForTest() {
    m_extpath.clear();
    m_avatarpath.clear();
    m_deviceId.clear();
    m_deviceIdKnown = false;
    m_pickImageObserver = nullptr;
}
