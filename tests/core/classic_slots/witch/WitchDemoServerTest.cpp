// Witch end to end against the demo lobby server as a process: a guest's lobby opens Witch's loading
// scene, the machine opens on its history and auto-spins twenty times and through a free-spin series
// without an error, flipping every kind of wild, respinning with a pinned reel and flying tickets,
// the shown balance staying the server's and no log line holding the player's token; and the
// server's respins keep their stickies and pinned reels from record to record.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "DemoMachineTest.h"
#include "Harness.h"
#include "classic_slots/witch/WitchSlotsScene.h"
#include "dialog/ConnectionErrorDialog.h"
#include "services/Audio.h"
#include "widgets/NumberLabel.h"

namespace {

using testing_support::DemoGuest;

// The kinds' flip sounds, by wild id from 11.
const char* const kFlipSounds[] = {"sticky",        "double",           "expending",
                                   "sticky_double", "sticky_expending", "double_expending"};

class WitchDemoServerTest : public testing_support::DemoMachineTest {
protected:
    WitchDemoServerTest() : DemoMachineTest(kSeed) {}
    static constexpr const char* kSeed = "7";

    static bool has(eng::Node* layer, const std::string& frame) {
        for (eng::Node* child : layer->getChildren()) {
            const auto* sprite = dynamic_cast<eng::Sprite*>(child);
            if (sprite && sprite->getResourceName() == frame) return true;
        }
        return false;
    }
};

TEST_F(WitchDemoServerTest, TheLobbysWitchAutoSpinsThroughEveryKindARespinAndFreeSpins) {
    h.director().setDrawingEnabled(false);  // thousands of frames; nothing here looks at pixels
    ASSERT_TRUE(guest.logIn(h)) << "the guest's login and lobby configuration";
    const std::string token = dc()->token;
    ASSERT_FALSE(token.empty());
    eng::RefPtr<WitchSlotsScene> machine(openFromLobby<WitchSlotsScene, WitchLoadingScene>("witch", 9));
    ASSERT_NE(machine.get(), nullptr);

    std::set<std::string> flipped;
    bool pinnedRespin = false, ticketsFlew = false;
    const bool series = testing_support::playTwentySpinsAndASeries(h, machine.get(), "witch", [&] {
        for (const eng::AudioCall& c : eng::Audio::getInstance()->calls()) {
            for (const char* sound : kFlipSounds) {
                const std::string tail = std::string("witch/sound/") + sound + ".mp3";
                if (c.file.size() >= tail.size() &&
                    c.file.compare(c.file.size() - tail.size(), tail.size(), tail) == 0)
                    flipped.insert(sound);
            }
        }
        eng::Audio::getInstance()->clearCalls();
        pinnedRespin =
            pinnedRespin || (machine->respinIndex() > 0 &&
                             has(machine->getWildLayer(), "witch_item_wild_sticky_long_anim_24.png"));
        ticketsFlew = ticketsFlew || has(machine->getAnimLayer(), "witch_item_collection.png");
    });
    EXPECT_TRUE(series) << "twenty auto-spins, then a whole series of free spins; status "
                        << machine->spinState().status << " after "
                        << testing_support::spinsLogged(h, "witch") << " spins";
    EXPECT_GE(testing_support::spinsLogged(h, "witch"), 20u) << "auto-spin kept going";
    EXPECT_EQ(flipped.size(), 6u) << "every kind flipped";
    EXPECT_TRUE(pinnedRespin) << "a respin with a pinned reel";
    EXPECT_TRUE(ticketsFlew);
    testing_support::expectOnTheServersTerms(h, machine, token);
}

TEST_F(WitchDemoServerTest, TheServersRespinsKeepTheirStickiesAndPinnedReelsAndPayOnTheLast) {
    ASSERT_TRUE(guest.logIn(h));
    const GameInfo info = DemoGuest::machine("witch");
    int sequences = 0;
    for (int spin = 0; spin < 200; ++spin) {
        SCOPED_TRACE("spin " + std::to_string(spin + 1));
        DemoGuest::Caller caller;
        eng::RefPtr<WitchAPI> request(WitchAPI::createSpinAPI(&caller, info, 25));
        ASSERT_TRUE(DemoGuest::send(h, request.get(), caller));
        const std::vector<SpinData>& records = request->m_spinDatas;
        ASSERT_FALSE(records.empty());
        ASSERT_LE(records.size(), 3u);
        std::int64_t won = 0;
        for (size_t k = 0; k < records.size(); ++k) {
            std::int64_t lines = 0;
            for (const Combination& line : records[k].combinations) lines += line.win;
            won += lines;
            if (k + 1 == records.size()) break;
            ++sequences;
            // What record k keeps stands in record k + 1: its stickies' cells, a pinned reel whole.
            const SpinData& kept = records[k];
            for (size_t reel = 0; reel < 5; ++reel) {
                bool pinned = false;
                for (size_t row = 0; row < 3; ++row) pinned = pinned || kept.specialMatrix[reel][row] == 15;
                for (size_t row = 0; row < 3; ++row) {
                    const int held = kept.specialMatrix[reel][row];
                    if (pinned) {
                        EXPECT_EQ(records[k + 1].matrix[reel][row], kept.matrix[reel][row])
                            << reel << "," << row;
                    } else if (held == 11 || held == 14) {
                        EXPECT_EQ(records[k + 1].matrix[reel][row], held) << reel << "," << row;
                    }
                }
            }
        }
        EXPECT_EQ(records.back().win, won) << "the last record pays every record's lines";
    }
    EXPECT_GT(sequences, 0);
}

}  // namespace
