// The Java bridge against the real JVM and the desktop U: lookups, the log lines, text in both
// directions, pending exceptions and threads the bridge attaches.
#include "platform/JniBridge.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "PlatformFixture.h"
#include "platform/JavaSupport.h"

namespace platform_test {
namespace {

using testing_support::jvm::newString;
using testing_support::jvm::units;
using testing_support::jvm::utf16;

// Builds the log a call leaves when its method is found: for "feedback" that is "jni:feedback",
// the line saying the function exists, and the end line. Queries write no end line, so their
// expectations are spelled out by hand.
std::vector<std::string> foundCall(const std::string& method) {
    return {"jni:" + method, "jni:此函数存在", "jni-java函数执行完毕"};
}

using BridgeTest = PlatformTest;

TEST_F(BridgeTest, EachKindOfCallReachesUWithItsArgumentAndLogsItsThreeLines) {
    // One call for each argument shape: text, a number and none. The order matters, because both
    // the recorded calls and the log lines are compared as ordered lists.
    JniBridge::javaSetMopenURL("https://example.test/a?b=c");
    JniBridge::javaSetMbonusNotify(3600);
    JniBridge::javaVoidMfeedback();

    EXPECT_EQ(DesktopU::calls(), (std::vector<std::string>{"openURL(https://example.test/a?b=c)",
                                                           "bonusNotify(3600)", "feedback()"}));
    std::vector<std::string> expected;
    for (const char* method : {"openURL", "bonusNotify", "feedback"}) {
        for (const std::string& line : foundCall(method)) expected.push_back(line);
    }
    EXPECT_EQ(jniLines(), expected);
}

TEST_F(BridgeTest, AQueryAnswersJavasTextAndLogsNoEndLine) {
    DesktopU::setAnswer("getUUID", "dev-42");
    EXPECT_EQ(JniBridge::javaGetMgetUUID(), std::optional<std::string>("dev-42"));
    EXPECT_EQ(jniLines(), (std::vector<std::string>{"jni:getUUID", "jni:此函数存在"}));

    // Empty text is still an answer: the optional holds "", which callers can tell apart from the
    // null case below.
    DesktopU::setAnswer("getUUID", "");
    EXPECT_EQ(JniBridge::javaGetMgetUUID(), std::optional<std::string>(""));

    // Java answers null: the query has nothing, never an undefined value.
    DesktopU::setAnswer("getUUID", std::nullopt);
    EXPECT_EQ(JniBridge::javaGetMgetUUID(), std::nullopt);
    // Three queries, three Java calls: the bridge remembers no answer, so any asking only once has
    // to happen in its callers.
    EXPECT_EQ(DesktopU::callsOf("getUUID").size(), 3u);
}

TEST_F(BridgeTest, AMissingMethodIsLoggedAndSkippedWithNoExceptionLeft) {
    // Present under another signature only: the lookup is by name and signature.
    JniBridge::callWithString("bonusNotify", "3600");
    EXPECT_EQ(jniLines(),
              (std::vector<std::string>{"jni:bonusNotify", "jni:此函数不存在", "jni-java函数执行完毕"}));
    // A failed JNI lookup leaves a NoSuchMethodError pending, and most JNI functions must not be
    // called while one is. The bridge therefore has to clear it before it returns.
    EXPECT_FALSE(JvmEnvironment::env()->ExceptionCheck());

    m_log.clear();
    EXPECT_EQ(JniBridge::query("getNothing"), std::nullopt);
    EXPECT_EQ(jniLines(), (std::vector<std::string>{"jni:getNothing", "jni:此函数不存在"}));
    EXPECT_FALSE(JvmEnvironment::env()->ExceptionCheck());
    EXPECT_TRUE(DesktopU::calls().empty());
}

struct TextCase {
    const char* name;
    std::string utf8;
};

// The rows go by encoded length. A four-byte character is the hard one: it takes two UTF-16 units,
// and JNI's own modified UTF-8 writes those as two three-byte groups instead of four bytes. The
// literal is split before "b" because b is a hex digit and would otherwise be read as part of the
// \x80 escape.
const TextCase kTexts[] = {
    {"empty", ""},
    {"ascii", "coins_1||123456"},
    {"two-byte", "caf\xC3\xA9"},
    {"three-byte", "\xE4\xB8\xAD\xE6\x96\x87"},
    {"four-byte",
     "a\xF0\x9F\x98\x80"
     "b"},
    {"four-byte pair", "\xF0\x9F\x98\x80\xF0\x9F\x8E\xB0"},
    {"json", "{\"sku\":\"coins_1\",\"note\":\"\xF0\x9F\x98\x80\"}"},
};

TEST_F(BridgeTest, TextCrossesAsUtf8BytesInBothDirections) {
    JNIEnv* env = JvmEnvironment::env();
    for (const TextCase& c : kTexts) {
        SCOPED_TRACE(c.name);
        // Core to Java: the Java string holds exactly the UTF-16 units of the text.
        jstring made = JniBridge::string2jstring(c.utf8);
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(units(env, made), utf16(c.utf8));
        // And back, byte for byte.
        EXPECT_EQ(JniBridge::jstringTostring2(made), std::optional<std::string>(c.utf8));
        // Local references are released in every round, since on a native thread they stay until
        // deleted or until the thread detaches.
        JniBridge::deletejstring(made);

        // Java to core, from a string Java made itself.
        jstring fromJava = newString(env, utf16(c.utf8));
        EXPECT_EQ(JniBridge::jstringTostring2(fromJava), std::optional<std::string>(c.utf8));
        env->DeleteLocalRef(fromJava);
    }
    // A null reference converts to empty text, while a query that Java answers with null gives no
    // value. The two rules differ on purpose of the caller: only a query needs to report that
    // nothing came.
    EXPECT_EQ(JniBridge::jstringTostring2(nullptr), std::optional<std::string>(""));
}

TEST_F(BridgeTest, AFourByteCharacterSurvivesACallAndAQuery) {
    const std::string text =
        "a\xF0\x9F\x98\x80"
        "b";
    JniBridge::javaSetMopenURL(text);
    // U+1F600 less 0x10000 is 0xF600. Its upper ten bits, 0x3D, give d83d and its lower ten,
    // 0x200, give de00.
    EXPECT_EQ(DesktopU::lastArgumentUnits(), "0061 d83d de00 0062");

    DesktopU::setAnswer("getUUID", std::optional<std::u16string>(u"a\U0001F600b"));
    const std::optional<std::string> answer = JniBridge::javaGetMgetUUID();
    ASSERT_TRUE(answer);
    EXPECT_EQ(*answer, text);
    // One byte for each letter and four for the emoji make 6; in modified UTF-8 the same text
    // would take 8.
    EXPECT_EQ(answer->size(), 6u) << "the emoji must stay four bytes";
}

TEST_F(BridgeTest, AnExceptionThrownByJavaIsClearedWithALogLine) {
    DesktopU::failNext("openURL");
    JniBridge::javaSetMopenURL("x");
    EXPECT_EQ(jniLines(),
              (std::vector<std::string>{"jni:openURL", "jni:此函数存在",
                                        "jni: openURL threw java.lang.IllegalStateException; cleared",
                                        "jni-java函数执行完毕"}));
    EXPECT_FALSE(JvmEnvironment::env()->ExceptionCheck());

    DesktopU::failNext("getExtPath");
    // The answer is set as well, so the missing value below can only come from the exception. It
    // stays in place for the later query, which does receive it.
    DesktopU::setAnswer("getExtPath", "/sdcard/");
    EXPECT_EQ(JniBridge::javaGetMgetExtPath(), std::nullopt);
    EXPECT_FALSE(JvmEnvironment::env()->ExceptionCheck());

    // The next calls go through as usual.
    JniBridge::javaSetMopenURL("y");
    EXPECT_EQ(JniBridge::javaGetMgetExtPath(), std::optional<std::string>("/sdcard/"));
    // The call that threw is recorded too, because the method was entered before it failed.
    EXPECT_EQ(DesktopU::callsOf("openURL"), (std::vector<std::string>{"openURL(x)", "openURL(y)"}));
}

TEST_F(BridgeTest, AWorkerThreadIsAttachedForItsCallsAndDetachedWhenItEnds) {
    JavaVM* vm = JvmEnvironment::vm();
    // Both start at values the checks below reject, so a worker that never stored its results
    // could not pass.
    jint before = JNI_OK;
    jint after = JNI_ERR;
    bool aliveDuring = false;
    std::thread worker([&] {
        // A JNIEnv belongs to one thread, so the worker has to ask the process-wide JavaVM for its
        // own.
        JNIEnv* env = nullptr;
        before = vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_4);
        JniBridge::javaVoidMfeedback();
        JniBridge::javaSetMopenURL("from a worker");
        after = vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_4);
        // Read while the worker still runs; after the join the same question must give false.
        aliveDuring = DesktopU::lastCallerAlive();
    });
    // The join makes the worker's writes visible here and lets its thread-exit work finish before
    // the last check looks for a detached thread.
    worker.join();

    EXPECT_EQ(before, JNI_EDETACHED);
    EXPECT_EQ(after, JNI_OK) << "one attachment serves every call of the thread";
    EXPECT_TRUE(aliveDuring);
    EXPECT_EQ(DesktopU::calls(), (std::vector<std::string>{"feedback()", "openURL(from a worker)"}));
    EXPECT_EQ(DesktopU::lastCallerName(), "core-worker");
    EXPECT_FALSE(DesktopU::lastCallerAlive()) << "the thread ended without detaching";
}

TEST_F(BridgeTest, NativeMethodsRunOnAThreadJavaStarted) {
    // Java's own threads come with an environment: nothing is attached, nothing stored.
    EXPECT_EQ(DesktopU::runNative("worker", "k"), std::optional<std::u16string>(utf16(storeKey())));
}

}  // namespace
}  // namespace platform_test
