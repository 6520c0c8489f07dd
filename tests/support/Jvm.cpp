/*
 * Starts one Java VM inside the test process and wraps the JNI calls by which tests reach static
 * methods of U. The test environment creates the VM and loads the core once; after that each call
 * fetches the environment of the current thread, looks the method up by name and signature, and
 * converts strings on the way in and out. A Java exception is printed, cleared and turned into a
 * test failure, and the caller gets an empty or default result. Calls therefore need SetUp to have
 * run and a thread that is attached to the VM.
 */
#include "Jvm.h"

#include "base/Utf8.h"

#include <cstdint>
#include <cstdio>
#include <utility>

namespace testing_support {

namespace {

// Null until SetUp has created the VM, and not cleared by TearDown.
JavaVM* g_vm = nullptr;

const char* const kU = "com/tolvanic/util/U";

// A local reference released at the end of the scope.
class Local {
public:
    // Takes over the reference, which may be null. Java frees local references when a native
    // method returns to it, but the thread that created the VM is not inside one, so without this
    // class they would pile up for the whole run.
    Local(JNIEnv* env, jobject ref) : m_env(env), m_ref(ref) {}
    ~Local() {
        if (m_ref) m_env->DeleteLocalRef(m_ref);
    }
    Local(const Local&) = delete;
    Local& operator=(const Local&) = delete;
    template <class T = jobject>
    T get() const {
        // The cast is not checked, so T has to match the real Java type. This object still owns
        // the reference, and the result must not be used after it is gone.
        return static_cast<T>(m_ref);
    }

private:
    JNIEnv* m_env;
    jobject m_ref;
};

JNIEnv* mainEnv() {
    JNIEnv* env = JvmEnvironment::env();
    // Records the failure but does not stop the test, so callers still have to check for null.
    if (!env) ADD_FAILURE() << "no Java environment on this thread";
    return env;
}

// Finds a static method of U; null (and a test failure) when it is missing.
jmethodID staticOfU(JNIEnv* env, jclass& type, const char* name, const char* signature) {
    // On success `type` holds a local reference that the caller has to release, which the callers
    // do by wrapping it in a Local. On failure it ends up null and there is nothing to release.
    type = env->FindClass(kU);
    if (jvm::failOnException(env, "FindClass U") || !type) return nullptr;
    jmethodID id = env->GetStaticMethodID(type, name, signature);
    if (jvm::failOnException(env, name) || !id) {
        env->DeleteLocalRef(type);
        type = nullptr;
        return nullptr;
    }
    return id;
}

jstring ascii(JNIEnv* env, const std::string& text) {
    // NewStringUTF reads Java's modified UTF-8 up to the first zero byte, which matches plain text
    // only for ASCII without zeros. Other text has to go through utf16 and newString.
    return env->NewStringUTF(text.c_str());
}

jstring optionalString(JNIEnv* env, const std::optional<std::u16string>& text) {
    // A missing value becomes a Java null and an empty one an empty Java string, so the two stay
    // distinct.
    return text ? jvm::newString(env, *text) : nullptr;
}

std::optional<std::u16string> takeString(JNIEnv* env, jobject answer) {
    if (!answer) return std::nullopt;
    // Ownership of the answer passes to this function, and the caller must not use the reference
    // afterwards. A null answer gives nullopt, an empty string an empty value.
    Local ref(env, answer);
    return jvm::units(env, ref.get<jstring>());
}

std::optional<std::u16string> callStringOfU(const char* name) {
    JNIEnv* env = mainEnv();
    if (!env) return std::nullopt;
    jclass type = nullptr;
    jmethodID id = staticOfU(env, type, name, "()Ljava/lang/String;");
    if (!id) return std::nullopt;
    Local typeRef(env, type);
    jobject answer = env->CallStaticObjectMethod(type, id);
    // Checked before the answer is touched, because the result of a call that threw is not
    // meaningful.
    if (jvm::failOnException(env, name)) return std::nullopt;
    return takeString(env, answer);
}

}  // namespace

JvmEnvironment::JvmEnvironment(std::string classPath, std::string coreLibrary)
    : m_classPath(std::move(classPath)), m_coreLibrary(std::move(coreLibrary)) {}

void JvmEnvironment::SetUp() {
    // The options below only point into these two strings, so both must stay alive and unchanged
    // until JNI_CreateJavaVM has returned.
    std::string classPathOption = "-Djava.class.path=" + m_classPath;
    std::string libraryOption = "-Dquillhaven.gamecore=" + m_coreLibrary;
    JavaVMOption options[] = {
        {const_cast<char*>(classPathOption.c_str()), nullptr},
        {const_cast<char*>(libraryOption.c_str()), nullptr},
        // The JVM keeps its hands off the process's signals (the sanitizers and gtest own them).
        {const_cast<char*>("-Xrs"), nullptr},
        // Java's own checks of every JNI call the core and the tests make.
        {const_cast<char*>("-Xcheck:jni"), nullptr},
        {const_cast<char*>("-XX:+UseSerialGC"), nullptr},
        {const_cast<char*>("-XX:-UsePerfData"), nullptr},
    };
    JavaVMInitArgs args{};
    args.version = JNI_VERSION_1_8;
    args.nOptions = static_cast<jint>(sizeof options / sizeof options[0]);
    args.options = options;
    // An option the VM does not know makes the start fail instead of being skipped silently.
    args.ignoreUnrecognized = JNI_FALSE;
    JavaVM* vm = nullptr;
    JNIEnv* env = nullptr;
    jint rc = JNI_CreateJavaVM(&vm, reinterpret_cast<void**>(&env), &args);
    ASSERT_EQ(rc, JNI_OK) << "the Java VM did not start";
    // Stored before the class is loaded, so env() already works even if an assertion below ends
    // SetUp early.
    g_vm = vm;

    // Initialising C loads the core, as the app's first use of C does on a device.
    jclass c = env->FindClass("com/tolvanic/util/C");
    ASSERT_FALSE(jvm::failOnException(env, "loading com/tolvanic/util/C")) << "class path " << m_classPath;
    ASSERT_NE(c, nullptr);
    // The method is looked up but not called: JNI has this lookup initialise a class that is not
    // yet initialised.
    jmethodID k = env->GetStaticMethodID(c, "k", "()Ljava/lang/String;");
    ASSERT_FALSE(jvm::failOnException(env, "initialising com/tolvanic/util/C")) << "core " << m_coreLibrary;
    ASSERT_NE(k, nullptr);
    env->DeleteLocalRef(c);
}

void JvmEnvironment::TearDown() {
    // The VM stays until the process ends: the core keeps its pointer, and static destructors that
    // run after the tests may still reach it.
}

JavaVM* JvmEnvironment::vm() {
    return g_vm;
}

JNIEnv* JvmEnvironment::env() {
    if (!g_vm) return nullptr;
    JNIEnv* env = nullptr;
    // GetEnv does not attach the thread. On one that the VM does not know it reports an error, and
    // the caller gets null.
    if (g_vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_8) != JNI_OK) return nullptr;
    return env;
}

namespace jvm {

// Expects well-formed UTF-8: the lead byte alone decides how many bytes follow, and the top bits
// of those bytes are not checked.
std::u16string utf16(const std::string& utf8) {
    std::u16string out;
    size_t i = 0;
    while (i < utf8.size()) {
        const unsigned char c = static_cast<unsigned char>(utf8[i]);
        // Kept when the byte cannot start a character, such as a lone 0x80, so that byte alone
        // becomes one replacement character.
        std::uint32_t cp = 0xFFFD;
        size_t extra = 0;
        if (c < 0x80) {
            cp = c;
        } else if ((c & 0xE0) == 0xC0) {
            cp = c & 0x1F;
            extra = 1;
        } else if ((c & 0xF0) == 0xE0) {
            cp = c & 0x0F;
            extra = 2;
        } else if ((c & 0xF8) == 0xF0) {
            cp = c & 0x07;
            extra = 3;
        }
        ++i;
        // The size check ends the loop when the text stops in the middle of a character. Each
        // following byte adds six bits: C3 A9 starts as 3, and 3 << 6 | 0x29 gives 0xE9.
        for (size_t k = 0; k < extra && i < utf8.size(); ++k, ++i) {
            cp = (cp << 6) | (static_cast<unsigned char>(utf8[i]) & 0x3F);
        }
        if (cp >= 0x10000) {
            // Code points above 0xFFFF need two units. For U+1F600 the remainder is 0xF600, whose
            // upper bits 0x3D give D83D and lower ten bits 0x200 give DE00.
            cp -= 0x10000;
            out += static_cast<char16_t>(0xD800 + (cp >> 10));
            out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
        } else {
            out += static_cast<char16_t>(cp);
        }
    }
    return out;
}

std::string utf8(const std::u16string& units) {
    std::string out;
    for (size_t i = 0; i < units.size(); ++i) {
        std::uint32_t cp = units[i];
        // Two units are joined only when a high surrogate is directly followed by a low one. A
        // lone surrogate is passed on to append with its own value.
        if (cp >= 0xD800 && cp < 0xDC00 && i + 1 < units.size() && units[i + 1] >= 0xDC00 &&
            units[i + 1] < 0xE000) {
            // The reverse of the split in utf16: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 =
            // 0x1F600. The extra step of i then skips the low half.
            cp = 0x10000 + ((cp - 0xD800) << 10) + (units[i + 1] - 0xDC00);
            ++i;
        }
        eng::utf8::append(out, cp);
    }
    return out;
}

jstring newString(JNIEnv* env, const std::u16string& units) {
    // The length is passed explicitly, so zero units inside the text and lone surrogates reach
    // Java as they are.
    return env->NewString(reinterpret_cast<const jchar*>(units.data()), static_cast<jsize>(units.size()));
}

std::u16string units(JNIEnv* env, jstring text) {
    // Null and empty text look the same in the result; takeString checks for null first to keep
    // them apart.
    if (!text) return std::u16string();
    const jsize length = env->GetStringLength(text);
    std::u16string out(static_cast<size_t>(length), u'\0');
    // The region call copies into our own buffer, so unlike GetStringChars there is nothing to
    // release afterwards.
    if (length > 0) env->GetStringRegion(text, 0, length, reinterpret_cast<jchar*>(&out[0]));
    return out;
}

bool failOnException(JNIEnv* env, const char* where) {
    // Most JNI functions must not be called while an exception is pending, so this check has to
    // follow each call that can throw, before the next one.
    if (!env->ExceptionCheck()) return false;
    std::fprintf(stderr, "Java exception at %s:\n", where);
    env->ExceptionDescribe();  // prints and clears
    env->ExceptionClear();
    ADD_FAILURE() << "a Java exception was pending at " << where;
    return true;
}

std::vector<std::string> DesktopU::calls() {
    std::vector<std::string> out;
    JNIEnv* env = mainEnv();
    if (!env) return out;
    jclass type = nullptr;
    jmethodID id = staticOfU(env, type, "desktopCalls", "()[Ljava/lang/String;");
    if (!id) return out;
    Local typeRef(env, type);
    Local array(env, env->CallStaticObjectMethod(type, id));
    if (failOnException(env, "desktopCalls") || !array.get()) return out;
    const jsize n = env->GetArrayLength(array.get<jobjectArray>());
    for (jsize i = 0; i < n; ++i) {
        // Scoped to the loop body, so each element's reference is released before the next is
        // fetched and a long list does not fill the local reference table.
        Local item(env, env->GetObjectArrayElement(array.get<jobjectArray>(), i));
        out.push_back(utf8(units(env, item.get<jstring>())));
    }
    return out;
}

std::vector<std::string> DesktopU::callsOf(const std::string& method) {
    std::vector<std::string> out;
    for (const std::string& call : calls()) {
        // The bracket is part of the comparison, so "open" matches "open(x)" but not "openUrl(x)".
        if (call.compare(0, method.size() + 1, method + "(") == 0) out.push_back(call);
    }
    return out;
}

void DesktopU::reset() {
    JNIEnv* env = mainEnv();
    if (!env) return;
    jclass type = nullptr;
    jmethodID id = staticOfU(env, type, "desktopReset", "()V");
    if (!id) return;
    Local typeRef(env, type);
    env->CallStaticVoidMethod(type, id);
    failOnException(env, "desktopReset");
}

void DesktopU::setAnswer(const std::string& method, const std::optional<std::u16string>& value) {
    JNIEnv* env = mainEnv();
    if (!env) return;
    jclass type = nullptr;
    jmethodID id = staticOfU(env, type, "desktopSetAnswer", "(Ljava/lang/String;Ljava/lang/String;)V");
    if (!id) return;
    Local typeRef(env, type);
    Local name(env, ascii(env, method));
    Local text(env, optionalString(env, value));
    env->CallStaticVoidMethod(type, id, name.get(), text.get());
    failOnException(env, "desktopSetAnswer");
}

void DesktopU::failNext(const std::string& method) {
    JNIEnv* env = mainEnv();
    if (!env) return;
    jclass type = nullptr;
    jmethodID id = staticOfU(env, type, "desktopFailNext", "(Ljava/lang/String;)V");
    if (!id) return;
    Local typeRef(env, type);
    Local name(env, ascii(env, method));
    env->CallStaticVoidMethod(type, id, name.get());
    failOnException(env, "desktopFailNext");
}

int DesktopU::runDue() {
    JNIEnv* env = mainEnv();
    if (!env) return -1;
    jclass type = nullptr;
    jmethodID id = staticOfU(env, type, "desktopRunDue", "()I");
    if (!id) return -1;
    Local typeRef(env, type);
    const jint answered = env->CallStaticIntMethod(type, id);
    // A result of -1 means that the call could not be made or threw, which keeps it apart from an
    // answer of zero.
    return failOnException(env, "desktopRunDue") ? -1 : static_cast<int>(answered);
}

void DesktopU::setSystemProperty(const std::string& name, const std::string& value) {
    JNIEnv* env = mainEnv();
    if (!env) return;
    jclass system = env->FindClass("java/lang/System");
    if (failOnException(env, "FindClass System") || !system) return;
    Local systemRef(env, system);
    jmethodID id = env->GetStaticMethodID(system, "setProperty",
                                          "(Ljava/lang/String;Ljava/lang/String;)Ljava/lang/String;");
    if (failOnException(env, "System.setProperty") || !id) return;
    Local key(env, ascii(env, name));
    Local text(env, ascii(env, value));
    // setProperty returns the previous value, or null if there was none. It is held only so that
    // its reference gets released.
    Local old(env, env->CallStaticObjectMethod(system, id, key.get(), text.get()));
    failOnException(env, "System.setProperty");
}

std::string DesktopU::lastArgumentUnits() {
    // A null answer and a failed call both come back as an empty string; only the failed call also
    // fails the test.
    return utf8(callStringOfU("desktopLastArgumentUnits").value_or(u""));
}

std::string DesktopU::lastCallerName() {
    return utf8(callStringOfU("desktopLastCallerName").value_or(u""));
}

bool DesktopU::lastCallerAlive() {
    JNIEnv* env = mainEnv();
    if (!env) return false;
    jclass type = nullptr;
    jmethodID id = staticOfU(env, type, "desktopLastCallerAlive", "()Z");
    if (!id) return false;
    Local typeRef(env, type);
    jboolean alive = env->CallStaticBooleanMethod(type, id);
    // False can mean a failed call as well as a caller that is gone, but a failed call is also
    // recorded as a test failure.
    if (failOnException(env, "desktopLastCallerAlive")) return false;
    return alive == JNI_TRUE;
}

std::optional<std::u16string> DesktopU::runNative(const std::string& thread, const std::string& method,
                                                  const std::optional<std::u16string>& a,
                                                  const std::optional<std::u16string>& b, int code) {
    JNIEnv* env = mainEnv();
    if (!env) return std::nullopt;
    jclass type = nullptr;
    jmethodID id = staticOfU(env, type, "desktopRunNative",
                             "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;I)"
                             "Ljava/lang/String;");
    if (!id) return std::nullopt;
    Local typeRef(env, type);
    Local threadName(env, ascii(env, thread));
    Local methodName(env, ascii(env, method));
    Local first(env, optionalString(env, a));
    Local second(env, optionalString(env, b));
    // The answer is left unwrapped because takeString releases it; a Local here would delete the
    // same reference twice.
    jobject answer = env->CallStaticObjectMethod(type, id, threadName.get(), methodName.get(), first.get(),
                                                 second.get(), static_cast<jint>(code));
    // Reports the native method that was asked for rather than desktopRunNative, so the message
    // shows which call threw.
    if (failOnException(env, method.c_str())) return std::nullopt;
    return takeString(env, answer);
}

std::optional<std::string> DesktopU::native(const std::string& method, const std::optional<std::string>& a,
                                            const std::optional<std::string>& b, int code) {
    // Keeps a missing argument missing, so it still arrives in Java as null. Text that UTF-8
    // cannot hold, such as a lone surrogate, has to go through runNative directly.
    auto wide = [](const std::optional<std::string>& s) {
        return s ? std::optional<std::u16string>(utf16(*s)) : std::nullopt;
    };
    std::optional<std::u16string> answer = runNative("caller", method, wide(a), wide(b), code);
    if (!answer) return std::nullopt;
    return utf8(*answer);
}

}  // namespace jvm

}  // namespace testing_support
