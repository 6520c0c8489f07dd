// Wolf's requests: the twin flags and the pools read from an answer, the lists that read as no twin
// reels, and the ticket event's state that a machine without the event never keeps.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../../slots_scene/SceneFixture.h"
#include "SpinAnswers.h"
#include "classic_slots/wolf/WolfAPI.h"
#include "classic_slots/wolf/WolfSlotsScene.h"

namespace {

// One inner list per reel: five reels of three symbols. Each answer built by decoded() carries
// this board, so the cases differ just in the text put beside it.
const char* const kBoard = "[[1,2,3],[4,5,6],[7,8,9],[1,2,3],[4,5,6]]";

class WolfAPITest : public slots_scene_test::BuiltMachineSceneTest<WolfSlotsScene> {
protected:
    WolfAPITest() : BuiltMachineSceneTest(14, "wolf") {}

    // Decodes straight from text, with no request sent. The result text is pasted in as raw JSON
    // members, so it has to be empty or end with a comma.
    WolfAPI* decoded(const std::string& result) {
        WolfAPI* spin = WolfAPI::createSpinAPI(nullptr, m_info, 25);
        EXPECT_NE(spin, nullptr);
        spin->decodeText(testing_support::spinAnswer(999250, testing_support::spinRecord(kBoard), result));
        return spin;
    }
};

// hasTwins() tells that the key was there, twins() what could be used of it. One bad element drops
// the whole list: [1,"x",1] gives {} and not {1,1}. Integers other than 0 and 1 pass unchanged.
TEST_F(WolfAPITest, TheTwinsAreReadAsIntegersAndAnythingElseReadsAsNoTwinReels) {
    struct Case {
        const char* name;
        std::string twins;  // empty: the answer has none
        bool has;
        std::vector<int> flags;
    };
    const Case cases[] = {
        {"a run", "[0,1,1,1,0]", true, {0, 1, 1, 1, 0}},
        {"other values", "[2,1,1,-1,0]", true, {2, 1, 1, -1, 0}},
        {"a text among them", R"([1,"x",1])", true, {}},
        {"a fraction among them", "[1,1.5,1,0,0]", true, {}},
        {"an object", R"({"0":1})", true, {}},
        {"an empty list", "[]", true, {}},
        {"none", "", false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // An empty case string leaves the key out, which differs from "[]": the first reads as no
        // twins, the second as twins with no flags.
        WolfAPI* spin = decoded(c.twins.empty() ? "" : R"("twins":)" + c.twins + ",");
        ASSERT_TRUE(spin->isDecoded);
        EXPECT_EQ(spin->hasTwins(), c.has);
        EXPECT_EQ(spin->twins(), c.flags);
    }
}

// The major pool of 3,000,000,000 is above 2,147,483,647, so a 32-bit field would fail here. The
// missing winMega key reads false.
TEST_F(WolfAPITest, ThePoolsAreReadFromTheCollectionAndNeverAsATicketEvent) {
    WolfAPI* spin = decoded(
        R"("collection":{"winMini":true,"miniCount":10,"miniMax":10,"miniPool":5000,"majorPool":3000000000,)"
        R"("megaCount":"7","megaMax":50},)");
    ASSERT_TRUE(spin->isDecoded);
    ASSERT_TRUE(spin->hasPools());
    EXPECT_TRUE(spin->pools().winMini);
    EXPECT_FALSE(spin->pools().winMega);
    EXPECT_EQ(spin->pools().miniCount, 10);
    EXPECT_EQ(spin->pools().majorPool, 3000000000LL);
    EXPECT_EQ(spin->pools().megaCount, 0) << "a count in quotes reads 0";
    EXPECT_FALSE(spin->m_haveCollectionInfo);
    EXPECT_FALSE(decoded("")->hasPools());
    // A refused answer reads nothing of either.
    WolfAPI* refused = WolfAPI::createSpinAPI(nullptr, m_info, 25);
    // Both keys are present here, so the flags below are false because of the status and not for
    // want of data.
    refused->decodeText(R"({"status":"error","result":{"twins":[1,1,0,0,0],"collection":{"miniCount":3}}})");
    EXPECT_FALSE(refused->isDecoded);
    EXPECT_FALSE(refused->hasTwins());
    EXPECT_FALSE(refused->hasPools());
}

}  // namespace
