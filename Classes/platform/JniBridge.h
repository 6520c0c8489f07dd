#pragma once
// The thin layer under PlatformAPI and the native methods: the calling thread's Java environment,
// text in both directions as UTF-8 bytes, and one wrapper per static method of com/tolvanic/util/U.
// Each wrapper looks its method up by name and signature at the moment of the call (nothing is
// cached: an older Java side may lack it), logs "jni:<name>", then "jni:此函数存在" and calls it, or
// "jni:此函数不存在" and skips it; calls (not queries) end with "jni-java函数执行完毕" either way.
// A Java exception left by a call is cleared with a log line. Runs on any thread.
#include <jni.h>

#include <optional>
#include <string>

class JniBridge {
public:
    static constexpr const char* kJavaClass = "com/tolvanic/util/U";

    // True with the calling thread's environment (attaching the thread when needed).
    static bool getEnv(JNIEnv** env);

    // The Java string's UTF-8 bytes (through String.getBytes("utf-8"), so a character outside the
    // basic plane stays its four bytes); empty for a null or empty string; nothing without an
    // environment.
    static std::optional<std::string> jstringTostring2(jstring text);
    // A new Java string (a local reference the caller owns) from UTF-8 bytes, made through
    // new String(bytes, "UTF-8"); null without an environment or when Java refuses.
    static jstring string2jstring(const std::string& text);
    static void deletejstring(jstring text);

    // The three kinds of wrapper. A query answers nothing when the method is missing, when it
    // answers null or throws, and without an environment.
    static void callVoid(const char* method);
    static void callWithInt(const char* method, int value);
    static void callWithString(const char* method, const std::string& value);
    static std::optional<std::string> query(const char* method);

    // --- "()V"
    static void javaVoidMfeedback() { callVoid("feedback"); }
    static void javaVoidMupdateMe() { callVoid("updateMe"); }
    static void javaVoidMshowUploadAvatar() { callVoid("showUploadAvatar"); }
    static void javaVoidMrate() { callVoid("rate"); }
    static void javaVoidMinitAppLovin() { callVoid("initAppLovin"); }
    static void javaVoidMshowAppLovin() { callVoid("showAppLovin"); }
    static void javaVoidMinitTapjoy() { callVoid("initTapjoy"); }
    static void javaVoidMshowTapjoy() { callVoid("showTapjoy"); }
    static void javaVoidMinitSponsor() { callVoid("initSponsor"); }
    static void javaVoidMshowSponsor() { callVoid("showSponsor"); }
    static void javaVoidMinitSupersonicads() { callVoid("initSupersonicads"); }
    static void javaVoidMshowSupersonicads() { callVoid("showSupersonicads"); }
    static void javaVoidMinitAppflood() { callVoid("initAppflood"); }
    static void javaVoidMloginFacebook() { callVoid("loginFacebook"); }
    static void javaVoidMlogoutFacebook() { callVoid("logoutFacebook"); }
    static void javaVoidMinitDNA() { callVoid("initDNA"); }
    static void javaVoidMuploadDNAEvent() { callVoid("uploadDNAEvent"); }
    static void javaVoidMretryRoulettePayment() { callVoid("retryRoulettePayment"); }

    // --- "(I)V"
    static void javaSetMbuyProduct(int product) { callWithInt("buyProduct", product); }
    static void javaSetMbonusNotify(int seconds) { callWithInt("bonusNotify", seconds); }

    // --- "(Ljava/lang/String;)V"
    static void javaSetMopenURL(const std::string& url) { callWithString("openURL", url); }
    static void javaSetMaddDNAEvent(const std::string& json) { callWithString("addDNAEvent", json); }
    static void javaSetMbuyItem(const std::string& text) { callWithString("buyItem", text); }
    static void javaSetMbuyRoulette(const std::string& text) { callWithString("buyRoulette", text); }
    static void javaSetMemptyDir(const std::string& path) { callWithString("emptyDir", path); }
    static void javaSetMdeleteFile(const std::string& path) { callWithString("deleteFile", path); }
    static void javaSetMupdateUrl(const std::string& url) { callWithString("updateUrl", url); }

    // --- "()Ljava/lang/String;"
    static std::optional<std::string> javaGetMgetImei() { return query("getImei"); }
    static std::optional<std::string> javaGetMgetADID() { return query("getADID"); }
    static std::optional<std::string> javaGetMgetUUID() { return query("getUUID"); }
    static std::optional<std::string> javaGetMgetExtPath() { return query("getExtPath"); }
    static std::optional<std::string> javaGetMgetAvatarPath() { return query("getAvatarPath"); }

    JniBridge() = delete;
};
