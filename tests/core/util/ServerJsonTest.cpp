// The parsing adapter and its typed readers: no text and no value type gets an exception out of them.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <optional>
#include <string>

#include "base/Log.h"
#include "util/ServerJson.h"

namespace {

TEST(ServerJson, ParsesExactlyOneValue) {
    const struct {
        // A std::string, not a C string, so that a row can carry a zero byte: the text of 7
        // characters with length 8 has one at its end and is refused.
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
        // jsoncpp reads "-" as 0, "01" as 1, "+1" and "1." as numbers; every number that RFC 8259
        // refuses is refused wherever it stands, and look-alikes in strings and comments are left alone.
        {"-", false},
        {"[-]", false},
        {"{\"v\":-,\"w\":1}", false},
        {"{\"credits\":-}", false},
        {"-e", false},
        {"01", false},
        {"-01", false},
        {"00", false},
        {"+1", false},
        {"1.", false},
        {"1.e5", false},
        {"-.5", false},
        {".5", false},
        {"1e", false},
        {"1e+", false},
        {"[1,-]", false},
        {"[1, 2, --3]", false},
        {"{\"a\": \"x\", \"b\": [true, 1-2]}", false},
        {"// note\r01", false},
        {"0", true},
        {"-0", true},
        {"[0, -1, 10, 1.5, -0.25, 1e5, 1E+5, 2.5e-3, 9223372036854775807]", true},
        {"{\"t\":true,\"f\":false,\"n\":null,\"e\":1e0}", true},
        {"{\"a\":\"- 01 +1 1. \\\" -\"}", true},
        {"{\"a\":\"\\\\\", \"b\": 2}", true},
        {"// - 01\n[1] /* +1 . */", true},
    };
    for (const auto& c : cases) {
        // Starts with a value, so the null check below proves that a refused parse clears the
        // output and does not merely leave it alone.
        Json::Value value(42);
        std::string error;
        // Comments and blanks around the value are accepted, but a second value or stray text
        // after it is not. Nesting of 1001 levels is already too deep.
        const bool ok = ServerJson::parse(c.text, value, &error);
        EXPECT_EQ(ok, c.ok) << c.text.substr(0, 40);
        if (!ok) {
            EXPECT_TRUE(value.isNull()) << "a refused text left a value behind";
            EXPECT_FALSE(error.empty());
        }
    }
    std::string error;
    Json::Value value;
    ASSERT_FALSE(ServerJson::parse("{\"credits\": -, \"gems\": 4}", value, &error));
    // Offsets count from 0: the brace is 0, the quoted name takes 1 to 9, the colon is 10, the
    // blank 11 and the lone minus 12.
    EXPECT_NE(error.find("'-' at offset 12"), std::string::npos) << error;
}

TEST(ServerJson, TypedReadsAnswerTheDefaultForMissingOrMistypedValues) {
    Json::Value answer;
    // The error argument is left out here; it is optional.
    ASSERT_TRUE(ServerJson::parse(R"({
        "int": 7, "neg": -2147483648, "big": 2147483648, "i64max": 9223372036854775807,
        "over64": 9223372036854775808, "real": 2.5, "text": "hi", "flag": true, "null": null,
        "list": [1, "two"], "obj": {"inner": 3}
    })",
                                  answer));
    EXPECT_EQ(ServerJson::getInt(answer, "int", -1), 7);
    EXPECT_EQ(ServerJson::getInt(answer, "neg", -1), INT_MIN);
    // 2147483648 is one more than an int holds. The answer is the default, not a wrapped or
    // clipped number; getInt64 below reads the same member in full.
    EXPECT_EQ(ServerJson::getInt(answer, "big", -1), -1);
    EXPECT_EQ(ServerJson::getInt(answer, "real", -1), -1);
    EXPECT_EQ(ServerJson::getInt(answer, "text", -1), -1);
    // A flag is not read as 1, just as a text or a fraction is not turned into an int.
    EXPECT_EQ(ServerJson::getInt(answer, "flag", -1), -1);
    EXPECT_EQ(ServerJson::getInt(answer, "missing", -1), -1);
    EXPECT_EQ(ServerJson::getInt64(answer, "big", -1), 2147483648LL);
    EXPECT_EQ(ServerJson::getInt64(answer, "i64max", -1), INT64_MAX);
    EXPECT_EQ(ServerJson::getInt64(answer, "over64", -1), -1);
    EXPECT_EQ(ServerJson::getDouble(answer, "real", -1), 2.5);
    // A whole number is fine where a double is asked for; this is the one widening the readers
    // make here.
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
    // member answers null for anything that is not an object, and the readers give their default
    // for null or a list, so calls can be chained without checking each step.
    EXPECT_EQ(ServerJson::getInt(ServerJson::member(answer, "list"), "inner", -1), -1);
    EXPECT_EQ(ServerJson::getInt(ServerJson::member(answer, "text"), "inner", -1), -1);
    EXPECT_TRUE(ServerJson::member(answer, nullptr).isNull());
    EXPECT_EQ(ServerJson::size(ServerJson::member(answer, "list")), 2u);
    // Only list elements are counted, so an object with one member has size 0 and a loop over
    // elements does not start.
    EXPECT_EQ(ServerJson::size(ServerJson::member(answer, "obj")), 0u);
    EXPECT_EQ(ServerJson::asInt(ServerJson::element(ServerJson::member(answer, "list"), 0), -1), 1);
    EXPECT_EQ(ServerJson::asInt(ServerJson::element(ServerJson::member(answer, "list"), 1), -1), -1);
    // The list has two elements, so index 2 is the first one past its end.
    EXPECT_TRUE(ServerJson::element(ServerJson::member(answer, "list"), 2).isNull());
    EXPECT_TRUE(ServerJson::element(ServerJson::member(answer, "obj"), 0).isNull());
    const Json::Value notObject(5);
    EXPECT_EQ(ServerJson::getString(notObject, "x", "d"), "d");
}

TEST(ServerJson, ABalanceIsOnlyAWholeNumberThatFitsSixtyFourBits) {
    const struct {
        const char* value;  // the member "gems", or none when null
        // An empty optional means that no balance was given, which a caller must be able to tell
        // from a balance of 0.
        std::optional<std::int64_t> balance;
        bool logged;
    } cases[] = {
        {"40", 40, false},
        {"0", 0, false},
        {"-3", -3, false},
        {"1099511627776", std::int64_t{1} << 40, false},
        {"9223372036854775807", INT64_MAX, false},
        {"-9223372036854775808", INT64_MIN, false},
        {"4e1", 40, false},
        {"40.0", 40, false},
        {"\"40\"", std::nullopt, true},
        {"\"x\"", std::nullopt, true},
        {"[]", std::nullopt, true},
        {"[40]", std::nullopt, true},
        {"{}", std::nullopt, true},
        {"true", std::nullopt, true},
        {"40.5", std::nullopt, true},
        {"9223372036854775808", std::nullopt, true},
        {"1e19", std::nullopt, true},
        {"null", std::nullopt, false},
        {nullptr, std::nullopt, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value ? c.value : "(missing)");
        Json::Value answer;
        ASSERT_TRUE(ServerJson::parse(c.value ? std::string(R"({"gems":)") + c.value + "}" : "{}", answer));
        // Created after the parse and anew for each row, so the count covers this one call to
        // balance.
        eng::LogCapture log;
        EXPECT_EQ(ServerJson::balance(answer, "gems"), c.balance);
        // Checks the exact count: one line for a bad value, not several, and none for the others.
        EXPECT_EQ(log.count("\"gems\" is not a whole number"), c.logged ? 1u : 0u);
    }
    // Not an object: nothing to read, nothing to say.
    eng::LogCapture log;
    EXPECT_EQ(ServerJson::balance(Json::Value(5), "gems"), std::nullopt);
    EXPECT_EQ(ServerJson::balance(Json::Value(Json::arrayValue), "gems"), std::nullopt);
    EXPECT_TRUE(log.lines().empty());
}

}  // namespace
