// The parsing adapter and its typed readers: no text and no value type gets an exception out of them.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>

#include "util/ServerJson.h"

namespace {

TEST(ServerJson, ParsesExactlyOneValue) {
    const struct {
        std::string text;
        bool ok;
    } cases[] = {
        {"{\"status\":\"ok\"}", true},
        {"  [1, 2, 3]\n", true},
        {"\"text\"", true},
        {"// note\n{\"a\":1} /* end */", true},
        {"", false},
        {"   ", false},
        {"{\"a\":1} x", false},
        {"{\"a\":1}{}", false},
        {"{\"a\":", false},
        {"{'a':1}", false},
        {"{\"a\":NaN}", false},
        {std::string(1001, '[') + std::string(1001, ']'), false},
        {std::string(100000, '['), false},
        {std::string("{\"a\":1}\0", 8), false},
    };
    for (const auto& c : cases) {
        Json::Value value(42);
        std::string error;
        const bool ok = ServerJson::parse(c.text, value, &error);
        EXPECT_EQ(ok, c.ok) << c.text.substr(0, 40);
        if (!ok) {
            EXPECT_TRUE(value.isNull()) << "a refused text left a value behind";
            EXPECT_FALSE(error.empty());
        }
    }
}

TEST(ServerJson, TypedReadsAnswerTheDefaultForMissingOrMistypedValues) {
    Json::Value answer;
    ASSERT_TRUE(ServerJson::parse(R"({
        "int": 7, "neg": -2147483648, "big": 2147483648, "i64max": 9223372036854775807,
        "over64": 9223372036854775808, "real": 2.5, "text": "hi", "flag": true, "null": null,
        "list": [1, "two"], "obj": {"inner": 3}
    })",
                                  answer));
    EXPECT_EQ(ServerJson::getInt(answer, "int", -1), 7);
    EXPECT_EQ(ServerJson::getInt(answer, "neg", -1), INT_MIN);
    EXPECT_EQ(ServerJson::getInt(answer, "big", -1), -1);
    EXPECT_EQ(ServerJson::getInt(answer, "real", -1), -1);
    EXPECT_EQ(ServerJson::getInt(answer, "text", -1), -1);
    EXPECT_EQ(ServerJson::getInt(answer, "flag", -1), -1);
    EXPECT_EQ(ServerJson::getInt(answer, "missing", -1), -1);
    EXPECT_EQ(ServerJson::getInt64(answer, "big", -1), 2147483648LL);
    EXPECT_EQ(ServerJson::getInt64(answer, "i64max", -1), INT64_MAX);
    EXPECT_EQ(ServerJson::getInt64(answer, "over64", -1), -1);
    EXPECT_EQ(ServerJson::getDouble(answer, "real", -1), 2.5);
    EXPECT_EQ(ServerJson::getDouble(answer, "int", -1), 7.0);
    EXPECT_EQ(ServerJson::getDouble(answer, "flag", -1), -1);
    EXPECT_EQ(ServerJson::getString(answer, "text", "d"), "hi");
    EXPECT_EQ(ServerJson::getString(answer, "int", "d"), "d");
    EXPECT_EQ(ServerJson::getString(answer, "null", "d"), "d");
    EXPECT_TRUE(ServerJson::getBool(answer, "flag", false));
    EXPECT_TRUE(ServerJson::getBool(answer, "int", true));
    EXPECT_FALSE(ServerJson::getBool(answer, "text", false));

    // Walking into what is not there is harmless.
    EXPECT_EQ(ServerJson::getInt(ServerJson::member(answer, "obj"), "inner", -1), 3);
    EXPECT_EQ(ServerJson::getInt(ServerJson::member(answer, "list"), "inner", -1), -1);
    EXPECT_EQ(ServerJson::getInt(ServerJson::member(answer, "text"), "inner", -1), -1);
    EXPECT_TRUE(ServerJson::member(answer, nullptr).isNull());
    EXPECT_EQ(ServerJson::size(ServerJson::member(answer, "list")), 2u);
    EXPECT_EQ(ServerJson::size(ServerJson::member(answer, "obj")), 0u);
    EXPECT_EQ(ServerJson::asInt(ServerJson::element(ServerJson::member(answer, "list"), 0), -1), 1);
    EXPECT_EQ(ServerJson::asInt(ServerJson::element(ServerJson::member(answer, "list"), 1), -1), -1);
    EXPECT_TRUE(ServerJson::element(ServerJson::member(answer, "list"), 2).isNull());
    EXPECT_TRUE(ServerJson::element(ServerJson::member(answer, "obj"), 0).isNull());
    const Json::Value notObject(5);
    EXPECT_EQ(ServerJson::getString(notObject, "x", "d"), "d");
}

}  // namespace
