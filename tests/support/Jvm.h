#pragma once
// The JVM fixture: one Java VM per test process, created by a GoogleTest environment (never during
// static initialisation) with -Xrs and the built class path. Starting it initialises
// com/tolvanic/util/C, whose static initialiser loads libgamecore.so; the core then receives the VM
// through JNI_OnLoad, exactly as on a device.
//
// The helpers below speak to the desktop U through plain JNI and Java's own UTF-16, never through
// the core's bridge, so tests can hold the core's conversions against something independent.
#include <gtest/gtest.h>
#include <jni.h>

#include <optional>
#include <string>
#include <vector>

namespace testing_support {

class JvmEnvironment : public ::testing::Environment {
public:
    // `classPath`: the folder of the built Java classes; `coreLibrary`: the path of libgamecore.so,
    // handed to C through the system property "quillhaven.gamecore".
    JvmEnvironment(std::string classPath, std::string coreLibrary);

    void SetUp() override;
    void TearDown() override;

    // The VM, once it started and loaded the core.
    static JavaVM* vm();
    // The calling thread's environment; null for a thread that is not attached.
    static JNIEnv* env();

private:
    std::string m_classPath;
    std::string m_coreLibrary;
};

// One line in one source file of a test program makes it a JVM program.
#define QH_JVM_TEST_PROGRAM(classPath, coreLibrary)                            \
    static ::testing::Environment* const qh_jvm_environment [[maybe_unused]] = \
        ::testing::AddGlobalTestEnvironment(new ::testing_support::JvmEnvironment(classPath, coreLibrary))

namespace jvm {

// Conversions of the tests' own, independent of the core's.
std::u16string utf16(const std::string& utf8);
std::string utf8(const std::u16string& utf16);

// A new Java string of these UTF-16 units (a local reference of the caller's).
jstring newString(JNIEnv* env, const std::u16string& units);
std::u16string units(JNIEnv* env, jstring text);
// Fails the running test when a Java exception is pending (printing it) and clears it.
bool failOnException(JNIEnv* env, const char* where);

// The desktop U's test entries (the core never calls them). Main thread.
class DesktopU {
public:
    // Every call the core made, as text ("buyItem(coins_1||123456)"), oldest first.
    static std::vector<std::string> calls();
    // The calls whose method is `method`.
    static std::vector<std::string> callsOf(const std::string& method);
    // Forgets calls, answers and failures.
    static void reset();
    // What a query answers from now on; nothing: the query answers null.
    static void setAnswer(const std::string& method, const std::optional<std::u16string>& value);
    static void setAnswer(const std::string& method, const std::string& asciiValue) {
        setAnswer(method, std::optional<std::u16string>(utf16(asciiValue)));
    }
    // The next call of `method` throws after it is recorded.
    static void failNext(const std::string& method);
    // Runs the desktop side's due work on this thread (the sandbox store's answers); how many ran,
    // -1 when U has no such entry.
    static int runDue();
    // A Java system property, from now on.
    static void setSystemProperty(const std::string& name, const std::string& value);
    // The UTF-16 units of the last text argument, as hexadecimal ("0061 d83d de00 0062").
    static std::string lastArgumentUnits();
    static std::string lastCallerName();
    static bool lastCallerAlive();
    // Has Java call the native method C.<method> on "caller" (this thread) or "worker" (a new Java
    // thread); answers its text result (nothing for null or a method without one).
    static std::optional<std::u16string> runNative(const std::string& thread, const std::string& method,
                                                   const std::optional<std::u16string>& a = std::nullopt,
                                                   const std::optional<std::u16string>& b = std::nullopt,
                                                   int code = 0);
    // The same on this thread, with UTF-8 arguments and result.
    static std::optional<std::string> native(const std::string& method,
                                             const std::optional<std::string>& a = std::nullopt,
                                             const std::optional<std::string>& b = std::nullopt,
                                             int code = 0);
};

}  // namespace jvm

}  // namespace testing_support
