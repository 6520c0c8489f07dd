// Addresses and answers as they are logged: the secret values are masked, everything else is kept.
#include <gtest/gtest.h>

#include <string>

#include "network/LogRedaction.h"

namespace {

TEST(LogRedaction, AddressesKeepEverythingButTheSecretValues) {
    // Names match whole and whatever their case: Token= is masked, tokens= is kept. In a path the
    // segment after token is masked, so token in the host or as the last segment changes nothing.
    // An empty value is masked too, and a value runs to the next &, which is why #frag disappears
    // together with k.
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"https://lobby.test/app/lobbyConfigure.reskin?skin=100&token=abc123&version=622&device=1",
         "https://lobby.test/app/lobbyConfigure.reskin?skin=100&token=***&version=622&device=1"},
        {"https://lobby.test/player/collectbonus?playerId=skin1_9&key=0123abcd",
         "https://lobby.test/player/collectbonus?playerId=skin1_9&key=***"},
        {"https://lobby.test/player/login_facebook_mobile?at=EAAB&uid=d1&key=ff&playerId=p",
         "https://lobby.test/player/login_facebook_mobile?at=***&uid=d1&key=***&playerId=p"},
        {"https://lobby.test/pay/"
         "verifyGooglePayReskin?playerId=p&data=%7B%22o%22%7D&signature=sig&key=k&appId=q",
         "https://lobby.test/pay/verifyGooglePayReskin?playerId=p&data=***&signature=***&key=***&appId=q"},
        {"https://lobby.test/user/getUserInfo/playerId/p7/token/abc",
         "https://lobby.test/user/getUserInfo/playerId/p7/token/***"},
        {"https://lobby.test/user/updateName/token/abc/name/Ann",
         "https://lobby.test/user/updateName/token/***/name/Ann"},
        {"https://up.test/token/abc", "https://up.test/token/***"},
        {"https://token.test/token", "https://token.test/token"},
        {"https://lobby.test/app/a.spin?Token=x&tokens=y",
         "https://lobby.test/app/a.spin?Token=***&tokens=y"},
        {"https://lobby.test/a?token=&flag&key=k#frag&data=d",
         "https://lobby.test/a?token=***&flag&key=***&data=***"},
        {"no address at all", "no address at all"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(LogRedaction::url(c.in), c.out) << c.in;
}

TEST(LogRedaction, AnswersKeepEverythingButTheSecretStrings) {
    // A name counts only in front of a colon, so "name":"token" stays, and only a string value is
    // masked, so the 5 stays. An escaped quote does not end the value, and a value with no closing
    // quote is masked to the end of the text.
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {R"({"status":"ok","token":"abc","playerId":"p"})",
         R"({"status":"ok","token":"***","playerId":"p"})"},
        {R"({"result": {"token" : "a\"b", "level": 3}})", R"({"result": {"token" : "***", "level": 3}})"},
        {R"({"tokenized":"keep","name":"token"})", R"({"tokenized":"keep","name":"token"})"},
        {R"({"key":5})", R"({"key":5})"},
        {R"({"token":"unterminated)", R"({"token":"***)"},
        {"not json", "not json"},
    };
    for (const auto& c : cases) EXPECT_EQ(LogRedaction::json(c.in), c.out) << c.in;
}

TEST(LogRedaction, ALongAnswerIsCutToItsFirstKilobytesWithItsLength) {
    const size_t kMax = LogRedaction::kMaxLoggedBytes;
    const std::string head = R"({"status":"ok","players":[)";
    const std::string spaces(kMax - 12, ' ');  // the token's value starts 3 bytes before the bound
    // Past the bound, the result is the masked first kMax bytes and a note of the full length:
    // head has 26 bytes, so the 50 MB case ends in "... (52428826 bytes)". The token case is kMax
    // - 12 spaces plus 35 bytes, hence kMax + 23, and loses its closing quote to the cut. The
    // character case is kMax - 1 + 3 + 4, hence kMax + 6.
    const struct {
        const char* name;
        std::string in;
        std::string out;
    } cases[] = {
        {"at the bound: whole", std::string(kMax, 'x'), std::string(kMax, 'x')},
        {"50 MB", head + std::string(50u << 20, '1'),
         head + std::string(kMax - head.size(), '1') + "... (" + std::to_string(head.size() + (50u << 20)) +
             " bytes)"},
        // A secret the cut runs through is masked like any other.
        {"a token across the cut", spaces + R"("token":"SECRETSECRETSECRET","x":1})",
         spaces + R"("token":"***... ()" + std::to_string(kMax + 23) + " bytes)"},
        // Three bytes of "€" across the bound: the cut keeps none of it.
        {"a character across the cut", std::string(kMax - 1, 'a') + "\xE2\x82\xAC" + "tail",
         std::string(kMax - 1, 'a') + "... (" + std::to_string(kMax + 6) + " bytes)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string logged = LogRedaction::json(c.in);
        EXPECT_EQ(logged.size(), c.out.size());
        // Compares inside EXPECT_TRUE and prints the last 200 bytes, where the cut is, instead of
        // two texts of kilobytes.
        EXPECT_TRUE(logged == c.out) << logged.substr(logged.size() > 200 ? logged.size() - 200 : 0);
        // A shorter remnant such as SEC would slip past this search but fails the comparison
        // above.
        EXPECT_EQ(logged.find("SECRET"), std::string::npos);
    }
}

}  // namespace
