// The cascade machines end to end against the demo lobby server as a process: a guest's lobby opens
// Cowboy's loading scene, or Maya's; the machine opens on its history, auto-spins twenty times
// and plays a free-spin series through cascades of three records and more and flying tickets,
// without an error, the shown balance staying the server's and no log line holding the token.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "DemoMachineTest.h"
#include "Harness.h"
#include "Sanitized.h"
#include "art/Sprite.h"
#include "classic_slots/cowboy/CowboySlotsScene.h"
#include "classic_slots/maya/MayaSlotsScene.h"

namespace {

class CascadeDemoServerTest : public testing_support::DemoMachineTest {
protected:
    // The ticket windows are real seconds on the server: long enough that no window runs out while a
    // slow build (a sanitizer's, a loaded machine) plays, which would change what the rounds see.
    CascadeDemoServerTest()
        : DemoMachineTest(std::vector<std::string>{"--seed", "5", "--collection-seconds", "3600"}) {}

    // Plays `machine` round and reports what was seen of it.
    template <class Machine>
    void playRound(Machine* machine, const std::string& word, const std::string& token) {
        ASSERT_NE(machine, nullptr);
        size_t longest = 0;
        bool ticketsFlew = false;
        const bool series = testing_support::playTwentySpinsAndASeries(h, machine, word, [&] {
            longest = std::max(longest, machine->spinState().records.size());
            for (eng::Node* child : machine->getAnimLayer()->getChildren()) {
                const auto* sprite = dynamic_cast<eng::Sprite*>(child);
                ticketsFlew = ticketsFlew || (sprite && sprite->getResourceName() == word + "_item_collection.png");
            }
        });
        EXPECT_TRUE(series) << word << ": twenty auto-spins, then a whole series of free spins; status "
                            << machine->spinState().status << " after " << testing_support::spinsLogged(h, word)
                            << " spins";
        EXPECT_GE(testing_support::spinsLogged(h, word), 20u) << word;
        EXPECT_GE(longest, 3u) << word << ": a cascade of three records or more";
        EXPECT_TRUE(ticketsFlew) << word;
        testing_support::expectOnTheServersTerms(h, machine, token);
    }
};

// Each machine on a server of its own, so that the two long rounds run side by side.
TEST_F(CascadeDemoServerTest, CowboyAutoSpinsThroughCascadesTicketsAndAFreeSpinSeries) {
    if (testing_support::kThreadSanitized)
        GTEST_SKIP() << "thousands of cascade frames take over twenty minutes under the thread sanitizer; the "
                        "plain and address-sanitized builds play them";
    h.director().setDrawingEnabled(false);  // thousands of frames; nothing here looks at pixels
    ASSERT_TRUE(guest.logIn(h)) << "the guest's login and lobby configuration";
    const std::string token = dc()->token;
    ASSERT_FALSE(token.empty());
    eng::RefPtr<CowboySlotsScene> cowboy(openFromLobby<CowboySlotsScene, CowboyLoadingScene>("cowboy", 2));
    playRound(cowboy.get(), "cowboy", token);
}

TEST_F(CascadeDemoServerTest, MayaAutoSpinsThroughCascadesTicketsAndAFreeSpinSeries) {
    if (testing_support::kThreadSanitized)
        GTEST_SKIP() << "thousands of cascade frames take over twenty minutes under the thread sanitizer; the "
                        "plain and address-sanitized builds play them";
    h.director().setDrawingEnabled(false);
    ASSERT_TRUE(guest.logIn(h)) << "the guest's login and lobby configuration";
    const std::string token = dc()->token;
    ASSERT_FALSE(token.empty());
    eng::RefPtr<MayaSlotsScene> maya(openFromLobby<MayaSlotsScene, MayaLoadingScene>("maya", 13));
    playRound(maya.get(), "maya", token);
}

}  // namespace
