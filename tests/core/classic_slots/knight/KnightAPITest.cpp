// Knight's requests: their addresses with the machine's word, and the held reels read off an answer:
// the last record's list, duplicates kept, numbers that name no reel left out with a log line, and
// answers the machine does not go on with leaving the list as it was.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "KnightFixture.h"
#include "classic_slots/knight/KnightAPI.h"

using namespace knight_test;

namespace {

class KnightAPITest : public KnightTest {};

// Wraps the records in a successful answer, with the record list under result.data.
std::string answerWith(const std::string& records) {
    return R"({"status":"ok","result":{"account":{"credits":5000},"data":)" + records + "}}";
}
// An empty string leaves the hold_columns key out altogether, which is a different case from
// sending an empty list.
std::string recordHolding(const std::string& held) {
    return R"({"matrix":)" + std::string(kBoard) + (held.empty() ? "" : R"(,"hold_columns":)" + held) + "}";
}

// The two addresses share the player's fields; the bet is in the spin's alone, and a new request
// holds no reels before it has decoded anything.
TEST_F(KnightAPITest, BuildsTheMachinesAddressesWithItsWord) {
    KnightAPI* spin = KnightAPI::createSpinAPI(nullptr, knight, 25);
    KnightAPI* history = KnightAPI::createGetHistoryAPI(nullptr, knight);
    ASSERT_NE(spin, nullptr);
    ASSERT_NE(history, nullptr);
    EXPECT_EQ(spin->getUrl(), server.url(kSpinPath) + "?bet=25&uid=100001&token=tok1&device=1");
    EXPECT_EQ(history->getUrl(), server.url(kHistoryPath) + "?uid=100001&token=tok1&device=1");
    EXPECT_TRUE(spin->holdColumns().empty());
}

// Decodes each answer with both kinds of request, since the held reels have to be read alike from
// a spin and from the history.
TEST_F(KnightAPITest, TheLastRecordsHeldReelsAreTaken) {
    struct Case {
        const char* name;
        std::string answer;
        std::vector<int> held;
        size_t logged;  // entries left out
    };
    // Reel numbers run from 1 to 5. Of the eight entries in the mixed list just 3 stays: 0, 6 and
    // -1 are out of range, and "2", 2.5, true and null are not whole numbers, which makes seven
    // log lines.
    const Case cases[] = {
        {"one record", answerWith("[" + recordHolding("[2,4]") + "]"), {2, 4}, 0},
        {"in the server's order, twice kept", answerWith("[" + recordHolding("[5,1,5]") + "]"), {5, 1, 5}, 0},
        {"the last record has none",
         answerWith("[" + recordHolding("[1]") + "," + recordHolding("") + "]"),
         {},
         0},
        {"the last record's list wins",
         answerWith("[" + recordHolding("[1]") + "," + recordHolding("[3]") + "]"),
         {3},
         0},
        {"numbers that name no reel",
         answerWith("[" + recordHolding(R"([0,6,"2",-1,3,2.5,true,null])") + "]"),
         {3},
         7},
        {"not a list", answerWith("[" + recordHolding(R"("x")") + "]"), {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        h.log().clear();
        for (bool spin : {true, false}) {
            KnightAPI* request = spin ? KnightAPI::createSpinAPI(nullptr, knight, 25)
                                      : KnightAPI::createGetHistoryAPI(nullptr, knight);
            request->decodeText(c.answer);
            EXPECT_TRUE(request->isDecoded);
            EXPECT_EQ(request->holdColumns(), c.held);
        }
        // Twice the number in the table because the log is cleared once per case and both requests
        // decode the answer: 2 x 7 = 14 for the mixed list.
        EXPECT_EQ(h.log().count("hold_columns entry"), 2 * c.logged);
    }
}

// Reuses one request for all the answers, so that the list it took from a good answer is at stake
// every time.
TEST_F(KnightAPITest, AnAnswerWithoutRecordsLeavesTheListAsItWas) {
    KnightAPI* request = KnightAPI::createGetHistoryAPI(nullptr, knight);
    request->decodeText(answerWith("[" + recordHolding("[2]") + "]"));
    ASSERT_EQ(request->holdColumns(), (std::vector<int>{2}));
    // The maintenance and error answers carry a held reel 1 on purpose: a decoder that read the
    // records before the status would turn the list into 1.
    const char* const answers[] = {
        R"({"status":"ok","result":{"data":[]}})",
        R"({"status":"ok","result":{}})",
        R"({"status":"maintance","maintance_time":60,"result":{"data":[{"hold_columns":[1]}]}})",
        R"({"status":"error","result":{"data":[{"hold_columns":[1]}]}})",
        "<html>",
    };
    for (const char* answer : answers) {
        SCOPED_TRACE(answer);
        request->decodeText(answer);
        EXPECT_EQ(request->holdColumns(), (std::vector<int>{2}));
    }
    // The flag lies in the data centre and not in the request, so it is put back for the tests
    // that follow.
    dc()->isMaintance = false;
}

}  // namespace
