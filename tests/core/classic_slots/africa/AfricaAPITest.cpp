// Africa's requests: their addresses on the machine's server, and the boards a spin answer must hold
// to be used; a history answer keeps what it holds, as the machine opens on any saved state.
#include <gtest/gtest.h>

#include <string>

#include "AfricaFixture.h"
#include "classic_slots/africa/AfricaSlotsScene.h"

using namespace africa_test;

namespace {

class AfricaAPITest : public AfricaTest {};

// Splices `data` in as raw JSON, unescaped, so it must be a complete JSON value; the closing
// braces end `result` and then the root object.
std::string answerWith(const std::string& data) {
    return R"({"status":"ok","result":{"account":{"credits":5000},"data":)" + data + "}}";
}

TEST_F(AfricaAPITest, BuildsTheMachinesAddressesWithItsWord) {
    AfricaAPI* spin = AfricaAPI::createSpinAPI(nullptr, africa, 25);
    AfricaAPI* history = AfricaAPI::createGetHistoryAPI(nullptr, africa);
    ASSERT_NE(spin, nullptr);
    ASSERT_NE(history, nullptr);
    EXPECT_EQ(spin->getUrl(), server.url(kSpinPath) + "?bet=25&uid=100001&token=tok1&device=1");
    EXPECT_EQ(history->getUrl(), server.url(kHistoryPath) + "?uid=100001&token=tok1&device=1");
    EXPECT_TRUE(spin->isSpinRequest());
    EXPECT_FALSE(history->isSpinRequest());
    // Both addresses carry the token, so building them must not write it to the log.
    EXPECT_EQ(h.log().count("tok1"), 0u);
}

TEST_F(AfricaAPITest, ASpinAnswerWithoutABoardToLandOnIsNotUsedAHistoryIsKept) {
    // The outer array holds the reels and each inner one a reel's rows: five reels of three rows
    // fit, `four` lacks a reel, and `shortColumn` has two rows on its second reel.
    const std::string board = "[[1,2,3],[4,5,6],[7,8,9],[1,2,3],[4,5,6]]";
    const std::string four = "[[1,2,3],[4,5,6],[7,8,9],[1,2,3]]";
    const std::string shortColumn = "[[1,2,3],[4,5],[7,8,9],[1,2,3],[4,5,6]]";
    struct Case {
        const char* name;
        std::string answer;
        // Expected `isDecoded` of the spin request only; the history request is expected to keep
        // every answer below.
        bool spinUsed;
    };
    // A spin needs a fitting board in both its first and last records, while an empty matrix
    // between two good ones passes. The maintenance answer has no board yet counts as decoded,
    // since its status is not "ok".
    const Case cases[] = {
        {"one good record", answerWith(R"([{"matrix":)" + board + "}]"), true},
        {"no record", answerWith("[]"), false},
        {"no data at all", R"({"status":"ok","result":{}})", false},
        {"a first board of four reels",
         answerWith(R"([{"matrix":)" + four + R"(},{"matrix":)" + board + "}]"), false},
        {"a last board of four reels", answerWith(R"([{"matrix":)" + board + R"(},{"matrix":)" + four + "}]"),
         false},
        {"a column of two rows", answerWith(R"([{"matrix":)" + shortColumn + "}]"), false},
        {"a middle record that does not fit",
         answerWith(R"([{"matrix":)" + board + R"(},{"matrix":[]},{"matrix":)" + board + "}]"), true},
        {"maintenance", R"({"status":"maintance","maintance_time":60})", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // New requests for each case keep one answer's result from carrying into the next; the
        // text is decoded directly, with no transfer.
        AfricaAPI* spin = AfricaAPI::createSpinAPI(nullptr, africa, 25);
        spin->decodeText(c.answer);
        EXPECT_EQ(spin->isDecoded, c.spinUsed);
        AfricaAPI* history = AfricaAPI::createGetHistoryAPI(nullptr, africa);
        history->decodeText(c.answer);
        EXPECT_TRUE(history->isDecoded) << "the scene decides what a saved state is worth";
    }
}

}  // namespace
