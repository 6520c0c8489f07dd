package com.tolvanic.util;

/**
 * The static methods the core calls, with the names and signatures the core looks up. On a device
 * they reach the store, Facebook, the advert and offer-wall services and the notification service;
 * on a desktop they are recorded (see DesktopSide) and queries answer from a table.
 */
public final class U {
    private U() {}

    // --- calls with one number
    public static void buyProduct(int product) { DesktopSide.record("buyProduct", product); }
    public static void bonusNotify(int seconds) { DesktopSide.record("bonusNotify", seconds); }
    public static void showRateDlg(int kind) { DesktopSide.record("showRateDlg", kind); }

    // --- calls with one text
    public static void umenOnEvent(String event) { DesktopSide.record("umenOnEvent", event); }
    public static void openURL(String url) { DesktopSide.record("openURL", url); }
    public static void addDNAEvent(String json) { DesktopSide.record("addDNAEvent", json); }
    public static void matPurchase(String text) { DesktopSide.record("matPurchase", text); }
    public static void adjustPurchase(String text) { DesktopSide.record("adjustPurchase", text); }
    public static void logError(String text) { DesktopSide.record("logError", text); }
    public static void buyItem(String productAndPlayer) {
        DesktopSide.record("buyItem", productAndPlayer);
        SandboxStore.buy(productAndPlayer);
    }
    public static void buyRoulette(String productAndPlayer) {
        DesktopSide.record("buyRoulette", productAndPlayer);
    }
    public static void emptyDir(String path) {
        DesktopSide.record("emptyDir", path);
        DesktopSide.emptyDir(path);
    }
    public static void deleteFile(String path) {
        DesktopSide.record("deleteFile", path);
        DesktopSide.deleteFile(path);
    }
    public static void updateUrl(String url) { DesktopSide.record("updateUrl", url); }
    public static void inviteFriendsForCode(String code) { DesktopSide.record("inviteFriendsForCode", code); }
    public static void playVibrateEffect(String name) { DesktopSide.record("playVibrateEffect", name); }

    // --- queries
    public static String getImei() { return DesktopSide.answer("getImei"); }
    public static String getADID() { return DesktopSide.answer("getADID"); }
    public static String getUUID() { return DesktopSide.answer("getUUID"); }
    public static String getExtPath() { return DesktopSide.answer("getExtPath"); }
    public static String getAvatarPath() { return DesktopSide.answer("getAvatarPath"); }
    public static String getEmails() { return DesktopSide.answer("getEmails"); }

    // --- calls without argument
    public static void feedback() { DesktopSide.record("feedback"); }
    public static void inviteFriend() { DesktopSide.record("inviteFriend"); }
    public static void clickPokerAds() { DesktopSide.record("clickPokerAds"); }
    public static void updateMe() { DesktopSide.record("updateMe"); }
    public static void showUploadAvatar() { DesktopSide.record("showUploadAvatar"); }
    public static void uploadAvatarFinish() { DesktopSide.record("uploadAvatarFinish"); }
    public static void removeAvatars() { DesktopSide.record("removeAvatars"); }
    public static void rate() { DesktopSide.record("rate"); }
    public static void initAppLovin() { DesktopSide.record("initAppLovin"); }
    public static void showAppLovin() { DesktopSide.record("showAppLovin"); }
    public static void doTapjoy() { DesktopSide.record("doTapjoy"); }
    public static void initTapjoy() { DesktopSide.record("initTapjoy"); }
    public static void showTapjoy() { DesktopSide.record("showTapjoy"); }
    public static void initSponsor() { DesktopSide.record("initSponsor"); }
    public static void showSponsor() { DesktopSide.record("showSponsor"); }
    public static void initSupersonicads() { DesktopSide.record("initSupersonicads"); }
    public static void showSupersonicads() { DesktopSide.record("showSupersonicads"); }
    public static void initAppflood() { DesktopSide.record("initAppflood"); }
    public static void loginFacebook() { DesktopSide.record("loginFacebook"); }
    public static void logoutFacebook() { DesktopSide.record("logoutFacebook"); }
    public static void initDNA() { DesktopSide.record("initDNA"); }
    public static void uploadDNAEvent() { DesktopSide.record("uploadDNAEvent"); }
    public static void retryRoulettePayment() { DesktopSide.record("retryRoulettePayment"); }
    public static void stopVibrateEffect() { DesktopSide.record("stopVibrateEffect"); }

    // --- desktop only: the entries tests and the host use; the core never calls them

    /** Every call recorded since the last reset, oldest first. */
    public static String[] desktopCalls() { return DesktopSide.calls(); }
    /** Forgets the calls, the answers, the failures asked for and the sandbox's pending purchases. */
    public static void desktopReset() {
        DesktopSide.reset();
        SandboxStore.reset();
    }
    /** Runs, on the calling thread (the engine's main thread), the sandbox store's due answers. */
    public static int desktopRunDue() { return SandboxStore.runDue(); }
    /** What a query answers from now on; null: nothing (the query answers null). */
    public static void desktopSetAnswer(String method, String value) { DesktopSide.setAnswer(method, value); }
    /** The next call of `method` throws after it is recorded. */
    public static void desktopFailNext(String method) { DesktopSide.failNext(method); }
    public static String desktopLastArgumentUnits() { return DesktopSide.lastArgumentUnits(); }
    public static String desktopLastCallerName() { return DesktopSide.lastCallerName(); }
    public static boolean desktopLastCallerAlive() { return DesktopSide.lastCallerAlive(); }
    /** Calls a native method of C on "caller" or a new "worker" thread; see DesktopSide. */
    public static String desktopRunNative(String thread, String method, String a, String b, int code)
            throws Exception {
        return DesktopSide.runNative(thread, method, a, b, code);
    }
}
