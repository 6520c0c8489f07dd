/*
 * Carries calls and text from C++ to static Java methods and back. callVoid, callWithInt and
 * callWithString each give callStatic a signature and a small lambda; callStatic has lookUp
 * resolve the method, runs the lambda and clears what it threw. query uses lookUp directly because
 * it needs the returned object. Strings cross as byte arrays through Java's own String class, and
 * local references are deleted along the way, since a thread attached by native code has no return
 * to Java that would free them.
 */
#include "platform/JniBridge.h"

#include "base/Log.h"
#include "platform/JavaSupport.h"

namespace {

// The three log texts say that the function exists, that it does not exist, and that the Java
// function has finished.
const char* const kFound = "jni:此函数存在";
const char* const kMissing = "jni:此函数不存在";
const char* const kDone = "jni-java函数执行完毕";

// Logs the method's name and looks it up; null (after its miss is logged) when the class, the method
// or the environment is missing. `env` and `type` receive what the call needs.
jmethodID lookUp(const char* method, const char* signature, JNIEnv*& env, jclass& type) {
    eng::log("jni:%s", method);
    // Both outputs start as null and are filled only together with a valid ID, so a caller never
    // sees half a result.
    env = nullptr;
    type = nullptr;
    JNIEnv* e = nullptr;
    if (JniBridge::getEnv(&e)) {
        jclass c = JavaSupport::findClass(e, JniBridge::kJavaClass);
        if (c) {
            // A failed lookup leaves a NoSuchMethodError pending: cleared here, reported by the miss line.
            jmethodID id = e->GetStaticMethodID(c, method, signature);
            if (id) {
                eng::log("%s", kFound);
                env = e;
                type = c;
                // The class reference now belongs to the caller, which must delete it; on a miss
                // it is deleted below instead.
                return id;
            }
            JavaSupport::clearExceptionQuietly(e);
            e->DeleteLocalRef(c);
        }
    }
    eng::log("%s", kMissing);
    return nullptr;
}

template <class Call>
void callStatic(const char* method, const char* signature, Call call) {
    JNIEnv* env = nullptr;
    jclass type = nullptr;
    if (jmethodID id = lookUp(method, signature, env, type)) {
        // Takes over the reference from lookUp and frees it at the end of this block, after the
        // call and the exception check.
        LocalRef typeRef(env, type);
        call(env, type, id);
        JavaSupport::clearException(env, method);
    }
    eng::log("%s", kDone);
}

}  // namespace

// A caller that only wants to know whether Java is reachable may pass null. Otherwise *env is
// written in both cases, with null on failure.
bool JniBridge::getEnv(JNIEnv** env) {
    JNIEnv* e = JavaSupport::env();
    if (env) *env = e;
    return e != nullptr;
}

// Only a missing environment gives no value; a conversion that fails inside Java is logged and
// gives empty text.
std::optional<std::string> JniBridge::jstringTostring2(jstring text) {
    JNIEnv* env = nullptr;
    if (!getEnv(&env)) return std::nullopt;
    if (!text) return std::string();
    LocalRef stringClass(env, env->FindClass("java/lang/String"));
    // GetStringUTFChars would return modified UTF-8: U+1F600 would come as six bytes, where
    // getBytes gives the four bytes F0 9F 98 80.
    jmethodID getBytes =
        stringClass ? env->GetMethodID(stringClass.as<jclass>(), "getBytes", "(Ljava/lang/String;)[B")
                    : nullptr;
    if (!getBytes) {
        JavaSupport::clearException(env, "String.getBytes lookup");
        return std::string();
    }
    LocalRef charset(env, env->NewStringUTF("utf-8"));
    if (!charset) {
        JavaSupport::clearException(env, "NewStringUTF");
        return std::string();
    }
    LocalRef bytes(env, env->CallObjectMethod(text, getBytes, charset.get()));
    if (JavaSupport::clearException(env, "String.getBytes") || !bytes) return std::string();
    // The size comes from the array and not from a terminator, so a zero character inside the text
    // is kept.
    jsize length = env->GetArrayLength(bytes.as<jbyteArray>());
    std::string out(static_cast<size_t>(length), '\0');
    if (length > 0) {
        env->GetByteArrayRegion(bytes.as<jbyteArray>(), 0, length, reinterpret_cast<jbyte*>(&out[0]));
        if (JavaSupport::clearException(env, "GetByteArrayRegion")) return std::string();
    }
    return out;
}

jstring JniBridge::string2jstring(const std::string& text) {
    JNIEnv* env = nullptr;
    if (!getEnv(&env)) return nullptr;
    // Not NewStringUTF: it takes modified UTF-8, which writes characters outside the basic plane as
    // surrogate pairs and would garble real four-byte UTF-8.
    LocalRef stringClass(env, env->FindClass("java/lang/String"));
    // "<init>" is JNI's name for a constructor; the signature picks the one taking bytes and a
    // charset name.
    jmethodID init = stringClass
                         ? env->GetMethodID(stringClass.as<jclass>(), "<init>", "([BLjava/lang/String;)V")
                         : nullptr;
    if (!init) {
        JavaSupport::clearException(env, "String(byte[], String) lookup");
        return nullptr;
    }
    // Counts bytes, not characters: "é" has length 2.
    const jsize length = static_cast<jsize>(text.size());
    LocalRef bytes(env, env->NewByteArray(length));
    if (!bytes) {
        JavaSupport::clearException(env, "NewByteArray");
        return nullptr;
    }
    if (length > 0) {
        env->SetByteArrayRegion(bytes.as<jbyteArray>(), 0, length,
                                reinterpret_cast<const jbyte*>(text.data()));
        if (JavaSupport::clearException(env, "SetByteArrayRegion")) return nullptr;
    }
    LocalRef charset(env, env->NewStringUTF("UTF-8"));
    if (!charset) {
        JavaSupport::clearException(env, "NewStringUTF");
        return nullptr;
    }
    // Not wrapped in a LocalRef, because the reference is handed to the caller.
    jobject made = env->NewObject(stringClass.as<jclass>(), init, bytes.get(), charset.get());
    if (JavaSupport::clearException(env, "new String(bytes, \"UTF-8\")")) {
        if (made) env->DeleteLocalRef(made);
        return nullptr;
    }
    return static_cast<jstring>(made);
}

// For references such as string2jstring returns, when they do not go back to Java; null is
// ignored.
void JniBridge::deletejstring(jstring text) {
    JNIEnv* env = nullptr;
    if (text && getEnv(&env)) env->DeleteLocalRef(text);
}

void JniBridge::callVoid(const char* method) {
    callStatic(method, "()V",
               [](JNIEnv* env, jclass type, jmethodID id) { env->CallStaticVoidMethod(type, id); });
}

void JniBridge::callWithInt(const char* method, int value) {
    callStatic(method, "(I)V", [value](JNIEnv* env, jclass type, jmethodID id) {
        env->CallStaticVoidMethod(type, id, static_cast<jint>(value));
    });
}

void JniBridge::callWithString(const char* method, const std::string& value) {
    // Capturing by reference holds because callStatic runs the lambda before it returns.
    callStatic(method, "(Ljava/lang/String;)V", [&value, method](JNIEnv* env, jclass type, jmethodID id) {
        LocalRef argument(env, string2jstring(value));
        if (!argument) {
            // Passing null would tell Java something the core never meant.
            eng::log("jni:%s skipped: its text could not be made into a Java string", method);
            return;
        }
        // If this throws, the argument is deleted while the exception is still pending, which JNI
        // allows for DeleteLocalRef; callStatic clears the exception afterwards.
        env->CallStaticVoidMethod(type, id, argument.get());
    });
}

std::optional<std::string> JniBridge::query(const char* method) {
    JNIEnv* env = nullptr;
    jclass type = nullptr;
    jmethodID id = lookUp(method, "()Ljava/lang/String;", env, type);
    if (!id) return std::nullopt;
    LocalRef typeRef(env, type);
    LocalRef answer(env, env->CallStaticObjectMethod(type, id));
    if (JavaSupport::clearException(env, method) || !answer) return std::nullopt;
    // An empty Java string comes back as empty text, which differs from no value. The text is
    // copied out before the guards free the answer and the class.
    return jstringTostring2(answer.as<jstring>());
}
