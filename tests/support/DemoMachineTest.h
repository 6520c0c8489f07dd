#pragma once
// A machine played against the demo lobby server as a process, from a fresh lobby state: the guest
// on the boards of one seed, the buttons a play taps given their sizes, and the machine opened from
// the guest's lobby record through its loading scene. Header-only, like CoreHarness.h.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "DemoGuest.h"
#include "DemoPlay.h"
#include "Harness.h"
#include "LobbySettings.h"
#include "art/ArtManifest.h"
#include "util/DataCenter.h"
#include "util/Singleton.h"

namespace testing_support {

class DemoMachineTest : public ::testing::Test, protected FreshLobbyState {
protected:
    explicit DemoMachineTest(const char* seed) : DemoMachineTest(std::vector<std::string>{"--seed", seed}) {}
    // The server started with these arguments.
    explicit DemoMachineTest(std::vector<std::string> args) : guest(std::move(args)) {
        eng::ArtManifest& art = eng::ArtManifest::getInstance();
        art.set("spin_button.png", eng::Size(120, 100));
        art.set("ui/touch_to_start.png", eng::Size(300, 80));
    }
    ~DemoMachineTest() override { eng::ArtManifest::getInstance().clear(); }

    static DataCenter* dc() { return Singleton<DataCenter>::getInstance(); }

    // The machine of theme word `word` from the guest's lobby record, past its entrance; null when it
    // does not open. The record's game id must be `gameId`.
    template <class Machine, class LoadingScene>
    Machine* openFromLobby(const std::string& word, int gameId) {
        const GameInfo info = DemoGuest::machine(word);
        EXPECT_EQ(info.gameId, gameId);
        return openFromLoading<Machine>(h, LoadingScene::scene(info));
    }

    DemoGuest guest;
    Harness h;
    EndRequests endRequests;
};

}  // namespace testing_support
