#pragma once
// The core's one gateway to the app's Java side: device identifiers and folders, store and
// prize-wheel purchases with their signed verification addresses and outcomes, adverts and the offer
// wall, Facebook, the timed-bonus notification, avatar picking, files and other apps. Static members
// only; main thread only (the Java side calls the native methods that lead here on the engine's
// main thread). Many operations serve other platforms or partners no longer used and do nothing;
// they stay so that callers can rely on them. Haptic effects do nothing on this platform.
#include <string>
#include <vector>

class PickImageObserver;
class ZQRoulettePayData;

class PlatformAPI {
public:
    // Joins the product id and the player id handed to the store.
    static constexpr const char* kProductSeparator = "||";
    // A folder answer that means "use the engine's writable folder".
    static constexpr const char* kNoFolder = "NONE";
    static constexpr int kRouletteProducts = 6;

    // --- identifiers and folders
    // "skin1" and the Java side's device UUID; asked once per process.
    static std::string getUUID();
    // The advertising id; empty when there is none.
    static std::string getADID();
    static std::string getKey();
    // The player id held in memory (empty before a login answer).
    static std::string getUserId();
    // The external storage folder and the avatar folder, kept once known; "NONE" from the Java side
    // means the engine's writable folder; an empty answer is asked again next time.
    static std::string getExtpath();
    static std::string getAvatarDir();
    // Hands the layers below the folders they cannot ask the Java side for (start-up calls it).
    static void registerRoutes();
    static std::string getClickRate();
    static std::string getActiveRate();

    // --- purchases
    // Hands "productId||playerId" to the store and marks a purchase as being with the Java side.
    static void buyItem(const char* productId, const char* playerId);
    // The same with the prize wheel's product at `wheelIndex` (0 to 5); another index buys nothing.
    static void buyRoulette(int wheelIndex, const char* playerId);
    static void retryRoulettePayment();
    // The signed addresses with which the Java side has a purchase verified. The values are
    // percent-encoded in the address; the signature is over the raw values.
    static std::string getGooglePayUrl(const std::string& data, const std::string& signature);
    static std::string getGoogleRouletteUrl(const std::string& data, const std::string& signature);
    static std::string getAmazonPayUrl(const std::string& data, const std::string& userId);
    static std::string getAmazonRouletteUrl(const std::string& data, const std::string& userId);
    // The lobby server's verification answers. An answer that is not a JSON object or lacks a
    // usable "newCredits" counts as a refused verification ("NOTIFY_PAYMENT_VERIFY_FAILED").
    static void androidPaymentSuccess(const std::string& json);
    static void androidRouletteVerifySuccess(const std::string& json);
    static void androidPurchaseFailed();
    static void androidPurchaseVerifyFailed();
    static void unlockRoulette();
    static void buyIAP(int product);
    static void initStore() {}
    static void matPurchase(double) {}
    static void adjustPurchase(double) {}
    static void iosPaymentSuccess() {}
    static void iosPaymentFailed(const char*) {}
    static void iosPayFinish(const char*, const char*) {}
    static void iosRoulettePaymentSuccess(ZQRoulettePayData*) {}
    static void doIosPayFinish(const char*) {}
    static void doIosRoulettePayFinish(const char*, ZQRoulettePayData*) {}

    // --- adverts, offer wall, Facebook
    static void initAppLovin();
    // Nothing for a paying player.
    static void showAppLovin();
    static void initFyber();
    static void showFyberOfferWall();
    static void adApplovin() {}
    static void initTapjoy();
    static void showTapjoy();
    static void showTapjoyOfferWall();
    static void initSupersonicads();
    static void showSupersonicadsOfferWall();
    static void initAppflood();
    static void doTapjoy() {}
    static void showAppfloodOfferWall() {}
    static void startChartboostSDK() {}
    static void showChartboostAds() {}
    static void loginFacebook();
    static void logoutFacebook();
    static void facebookLoginSuccess(const char* accessToken);
    static void facebookLoginFailed();

    // --- notifications, rating, feedback, pages
    // Only while the player allows notifications ("is_notify").
    static void bonusNotify(int seconds);
    static void rate();
    static void feedback();
    static void showUpdate();
    static void openURL(const char* url);
    static void showPolicy();
    static void showRateDlg(int) {}
    static void idleTimerDisabled(bool) {}
    static void eventLog(const std::string&) {}
    static void initUMENG() {}
    static void inviteFriend() {}
    static void logError(const char*) {}
    static void downloadImg(const std::string&, const std::string&) {}
    static void saveUDID2Keychain(const std::string&, const std::string&) {}
    static std::string getUDIDFromKeychain(const std::string&) { return std::string(); }
    static bool canGetEmails() { return true; }
    static bool isGetEmailNeedNotify() { return false; }
    static void getEmails() {}
    static void sendInviteCodeEmail(const std::string& code, const std::vector<std::string>& emails);

    // --- avatar pictures and files
    // Remembers the one observer (replacing an earlier one) and lets the player pick a picture.
    static void openGallary(PickImageObserver* observer);
    // An observer going away before its answer came stops waiting.
    static void forgetPickImageObserver(PickImageObserver* observer);
    // The Java side's answer: code 1 with the picture's path, else a failure code. Reaches the
    // waiting observer once, then it is forgotten.
    static void uplodAvatar(int code, std::string path);
    static void showUploadAvatar();
    static void uploadAvatrFinish() {}
    static void emptyDir(const char* path);
    static void removeFileAtPath(const char* path);

    // --- device effects and analytics
    // Does nothing on this platform but tell the listener, when one is set (the tests' recorder).
    static void playVibrateEffect(const std::string& name);
    using VibrateListener = void (*)(const std::string& name);
    static void setVibrateListener(VibrateListener listener);
    static void stopVibrateEffect() {}
    static void initDNA();
    static void uploadDNAEvents();
    // Only the JSON text goes to the Java side.
    static void addDNAEvent(const std::string& name, const std::string& json);

    // Tests: forgets the cached folders and device id and the waiting observer.
    static void resetForTest();

    PlatformAPI() = delete;

private:
    static std::string m_extpath;
    static std::string m_avatarpath;
    static std::string m_deviceId;
    static bool m_deviceIdKnown;
    static PickImageObserver* m_pickImageObserver;
};
