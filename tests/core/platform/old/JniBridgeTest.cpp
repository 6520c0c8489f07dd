// An older Java side whose U lacks bonusNotify, getAvatarPath, getADID and retryRoulettePayment: the
// core logs each miss, skips the call and goes on, with no Java exception left behind.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "../PlatformFixture.h"
#include "platform/JniBridge.h"
#include "util/Util.h"

namespace platform_test {
namespace {

using OldJavaSideTest = PlatformTest;

// A missing call without a result leaves three log lines: the method's name, the line saying it
// does not exist, and the closing line. The whole log is compared, so one more line of any kind
// fails the test.
TEST_F(OldJavaSideTest, AMissingCallLogsTheThreeLinesAndDoesNothingElse) {
    PlatformAPI::bonusNotify(3600);
    EXPECT_EQ(logLines(),
              (std::vector<std::string>{"jni:bonusNotify", "jni:此函数不存在", "jni-java函数执行完毕"}));
    EXPECT_TRUE(DesktopU::calls().empty());
    EXPECT_FALSE(JvmEnvironment::env()->ExceptionCheck());

    // Drops the first call's three lines, which would otherwise stand in front of the second's.
    m_log.clear();
    PlatformAPI::retryRoulettePayment();
    EXPECT_EQ(jniLines(), (std::vector<std::string>{"jni:retryRoulettePayment", "jni:此函数不存在",
                                                    "jni-java函数执行完毕"}));
    EXPECT_FALSE(JvmEnvironment::env()->ExceptionCheck());
}

// A missing query logs two lines, without the closing one of a missing call. The bridge gives
// nullopt and getAvatarDir gives empty text; asking twice logs two pairs, so an empty answer is
// not kept for later.
TEST_F(OldJavaSideTest, AMissingQueryAnswersEmptyTextAndIsAskedAgain) {
    EXPECT_EQ(JniBridge::javaGetMgetAvatarPath(), std::nullopt);
    m_log.clear();
    EXPECT_EQ(PlatformAPI::getAvatarDir(), "");
    EXPECT_EQ(PlatformAPI::getAvatarDir(), "");
    EXPECT_EQ(jniLines(), (std::vector<std::string>{"jni:getAvatarPath", "jni:此函数不存在",
                                                    "jni:getAvatarPath", "jni:此函数不存在"}));
    EXPECT_EQ(PlatformAPI::getADID(), "");
    EXPECT_EQ(Util::getAvatarImage("123"), "123.avatar") << "the folder text is used as it is, here empty";
    EXPECT_FALSE(JvmEnvironment::env()->ExceptionCheck());
    EXPECT_TRUE(DesktopU::calls().empty());
}

// The set answer "old-device" comes back as "skin1old-device". The missing bonusNotify leaves no
// entry among the recorded calls, while feedback and getUUID appear in the order they were made.
TEST_F(OldJavaSideTest, WhatTheOlderSideHasStillWorks) {
    DesktopU::setAnswer("getUUID", "old-device");
    PlatformAPI::bonusNotify(60);
    PlatformAPI::feedback();
    EXPECT_EQ(PlatformAPI::getUUID(), "skin1old-device");
    EXPECT_EQ(DesktopU::calls(), (std::vector<std::string>{"feedback()", "getUUID()"}));
    EXPECT_TRUE(dc()->needKeepAppAlive);
    EXPECT_EQ(DesktopU::native("clickRate"), std::optional<std::string>("0"));
}

}  // namespace
}  // namespace platform_test
