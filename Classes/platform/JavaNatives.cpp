// The library-load entry and the native methods of com/tolvanic/util/C. Each converts its Java
// strings to UTF-8 text (a null string reads as empty text), hands the work to PlatformAPI and gives
// a text result back as a new Java string. The Java side calls them on the engine's main thread,
// except `k`, which touches no shared state.
#include <jni.h>

#include <string>

#include "base/Log.h"
#include "platform/JavaSupport.h"
#include "platform/JniBridge.h"
#include "platform/PlatformAPI.h"
#include "util/AppConfig.h"
#include "util/Singleton.h"

namespace {

std::string fromJava(jstring text) {
    return JniBridge::jstringTostring2(text).value_or(std::string());
}

// Null (Java sees null) only when Java refused to make the string; that is logged there.
jstring toJava(const std::string& text) {
    return JniBridge::string2jstring(text);
}

}  // namespace

extern "C" {

JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
    JNIEnv* env = nullptr;
    if (vm->GetEnv(reinterpret_cast<void**>(&env), JavaSupport::kJniVersion) != JNI_OK) env = nullptr;
    JavaSupport::setJavaVM(vm, env);
    return JavaSupport::kJniVersion;
}

JNIEXPORT jstring JNICALL Java_com_tolvanic_util_C_k(JNIEnv*, jclass) {
    const std::string& key = Singleton<AppConfig>::getInstance()->storePublicKey();
    if (key.empty()) eng::log("k: no store public key is set (QH_STORE_PUBLIC_KEY)");
    return toJava(key);
}

JNIEXPORT void JNICALL Java_com_tolvanic_util_C_uploadAvatar(JNIEnv*, jclass, jint code, jstring path) {
    PlatformAPI::uplodAvatar(static_cast<int>(code), fromJava(path));
}

JNIEXPORT jstring JNICALL Java_com_tolvanic_util_C_getGooglePayUrl(JNIEnv*, jclass, jstring data,
                                                                   jstring signature) {
    return toJava(PlatformAPI::getGooglePayUrl(fromJava(data), fromJava(signature)));
}

JNIEXPORT jstring JNICALL Java_com_tolvanic_util_C_getGoogleRouletteUrl(JNIEnv*, jclass, jstring data,
                                                                        jstring signature) {
    return toJava(PlatformAPI::getGoogleRouletteUrl(fromJava(data), fromJava(signature)));
}

JNIEXPORT jstring JNICALL Java_com_tolvanic_util_C_getAmazonPayUrl(JNIEnv*, jclass, jstring data,
                                                                   jstring userId) {
    return toJava(PlatformAPI::getAmazonPayUrl(fromJava(data), fromJava(userId)));
}

JNIEXPORT jstring JNICALL Java_com_tolvanic_util_C_getAmazonRouletteUrl(JNIEnv*, jclass, jstring data,
                                                                        jstring userId) {
    return toJava(PlatformAPI::getAmazonRouletteUrl(fromJava(data), fromJava(userId)));
}

JNIEXPORT void JNICALL Java_com_tolvanic_util_C_androidPaymentSuccess(JNIEnv*, jclass, jstring json) {
    PlatformAPI::androidPaymentSuccess(fromJava(json));
}

JNIEXPORT void JNICALL Java_com_tolvanic_util_C_androidRouletteVerifySuccess(JNIEnv*, jclass, jstring json) {
    PlatformAPI::androidRouletteVerifySuccess(fromJava(json));
}

JNIEXPORT void JNICALL Java_com_tolvanic_util_C_androidPurchaseFailed(JNIEnv*, jclass) {
    PlatformAPI::androidPurchaseFailed();
}

JNIEXPORT void JNICALL Java_com_tolvanic_util_C_androidPurchaseVerifyFailed(JNIEnv*, jclass) {
    PlatformAPI::androidPurchaseVerifyFailed();
}

JNIEXPORT void JNICALL Java_com_tolvanic_util_C_unlockRoulette(JNIEnv*, jclass) {
    PlatformAPI::unlockRoulette();
}

JNIEXPORT void JNICALL Java_com_tolvanic_util_C_fbloginsuccess(JNIEnv*, jclass, jstring token) {
    PlatformAPI::facebookLoginSuccess(fromJava(token).c_str());
}

JNIEXPORT void JNICALL Java_com_tolvanic_util_C_fbloginfailed(JNIEnv*, jclass) {
    PlatformAPI::facebookLoginFailed();
}

JNIEXPORT jstring JNICALL Java_com_tolvanic_util_C_uid(JNIEnv*, jclass) {
    return toJava(PlatformAPI::getUserId());
}

JNIEXPORT jstring JNICALL Java_com_tolvanic_util_C_clickRate(JNIEnv*, jclass) {
    return toJava(PlatformAPI::getClickRate());
}

JNIEXPORT jstring JNICALL Java_com_tolvanic_util_C_activeRate(JNIEnv*, jclass) {
    return toJava(PlatformAPI::getActiveRate());
}

}  // extern "C"
