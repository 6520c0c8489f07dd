// Knight end to end against the demo lobby server as a process: a guest's Knight opens on its
// history and auto-spins twenty times without an error, the shown balance staying the server's,
// the long wilds following the server's held reels, and no log line holding the player's token.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "DemoGuest.h"
#include "Harness.h"
#include "classic_slots/knight/KnightAPI.h"
#include "classic_slots/knight/KnightLoadingScene.h"
#include "classic_slots/knight/KnightSlotsScene.h"
#include "dialog/ConnectionErrorDialog.h"
#include "dialog/LevelUpDialog.h"
#include "dialog/RateDialog.h"
#include "scene/Scene.h"
#include "util/DataCenter.h"
#include "util/Singleton.h"
#include "util/Util.h"
#include "widgets/NumberLabel.h"

namespace {

using testing_support::DemoGuest;

class KnightDemoServerTest : public ::testing::Test, protected testing_support::FreshLobbyState {
protected:
    static DataCenter* dc() { return Singleton<DataCenter>::getInstance(); }

    DemoGuest guest{{"--seed", "11"}};
    testing_support::Harness h;
    testing_support::EndRequests endRequests;
};

TEST_F(KnightDemoServerTest, TheLobbysKnightAutoSpinsTwentyTimesOnTheServersBalance) {
    h.director().setDrawingEnabled(false);  // thousands of frames; nothing here looks at pixels
    ASSERT_TRUE(guest.logIn(h)) << "the guest's login and lobby configuration";
    const GameInfo info = DemoGuest::machine("knight");
    ASSERT_EQ(info.gameId, 6);
    const std::string token = dc()->token;
    ASSERT_FALSE(token.empty());

    eng::RefPtr<KnightSlotsScene> machine(
        DemoGuest::openMachine<KnightSlotsScene>(h, KnightLoadingScene::scene(info)));
    ASSERT_NE(machine.get(), nullptr) << h.sceneTree();
    h.frames(60);

    // Held past a second, the spin button starts auto-spin; free spins end it, and it starts again.
    const eng::Vec2 at = testing_support::Harness::centreOf(machine->getSpinButton());
    auto startAutoSpin = [&] {
        h.touchDown(at);
        h.frames(72);
        h.touchUp(at);
    };
    startAutoSpin();
    ASSERT_EQ(machine->getStatus(), StatusAutoSpin);

    // The player closes what asks for a tap: a level-up once it may close, the rating's "later", the
    // free spins' "touch to start".
    auto spins = [&] { return h.log().count("knight.spin?"); };
    int levelUpFrames = 0, idleFrames = 0;
    bool wildsFollowTheList = true, heldSeen = false, seriesEnded = false, inFreeSpins = false;
    auto playing = [&] {
        const int status = machine->getStatus();
        return spins() < 21 || !seriesEnded || status == StatusFreeSpin || status == 4;
    };
    for (int i = 0; i < 60000 && playing(); ++i) {
        h.settle(0.005);
        ASSERT_EQ(h.find<ConnectionErrorDialog>(), nullptr) << h.sceneTree();
        levelUpFrames = h.find<LevelUpDialog>() ? levelUpFrames + 1 : 0;
        if (levelUpFrames > 150) {
            h.touchDown(eng::Vec2(480, 320));
            h.touchUp(eng::Vec2(480, 320));
        }
        if (RateDialog* rate = h.find<RateDialog>()) {
            if (eng::Node* later = h.findByResource("ui/dialog/rate_game/later_btn.png", rate)) h.tap(later);
        }
        // The ticket-collection event's first spin opens its start dialog.
        if (eng::Node* start = h.findByResource("knight_collection_start_button.png")) h.tap(start);
        if (eng::Node* start = h.findByResource("ui/touch_to_start.png", machine->getFlipLayer()))
            if (start->getOpacity() == 255) h.tap(start);
        const bool free = machine->getStatus() == StatusFreeSpin;
        if (free && machine->isLineAnimating()) {
            wildsFollowTheList =
                wildsFollowTheList && machine->longWilds().size() == machine->getHoldColumns().size();
            heldSeen = heldSeen || !machine->getHoldColumns().empty();
        }
        seriesEnded = seriesEnded || (inFreeSpins && machine->getStatus() == StatusNormal);
        inFreeSpins = inFreeSpins || free;
        // Back in normal play with the buttons open: auto-spin again.
        idleFrames = machine->getStatus() == StatusNormal && machine->getSpinButton()->isEnabled() &&
                             machine->getSpinButton()->isVisible()
                         ? idleFrames + 1
                         : 0;
        if (idleFrames > 60 && playing()) startAutoSpin();
    }
    // Auto-spin ends with the spin it is on; its chain and any celebration play out.
    if (machine->getStatus() == StatusAutoSpin) machine->onStopAutoSpin();
    h.settle(10.0);
    h.frames(600);
    EXPECT_GE(spins(), 20u) << "auto-spin kept going";
    EXPECT_TRUE(seriesEnded) << "a whole series of free spins";
    EXPECT_TRUE(heldSeen) << "held reels in the series";
    EXPECT_TRUE(wildsFollowTheList) << "a long wild for every held reel once the reels stand";
    EXPECT_EQ(h.find<ConnectionErrorDialog>(), nullptr);
    EXPECT_EQ(machine->getCreditsLabel()->getValue(), dc()->getCoin()) << "the shown balance is the server's";
    for (const std::string& line : h.log().lines()) EXPECT_EQ(line.find(token), std::string::npos) << line;
}

TEST_F(KnightDemoServerTest, InFreeSpinsAReelAWildLandsOnStaysWildForTheRestOfTheSeries) {
    ASSERT_TRUE(guest.logIn(h));
    const GameInfo info = DemoGuest::machine("knight");
    int series = 0;
    std::vector<int> held;
    bool inSeries = false;
    for (int spin = 0; spin < 400 && series < 2; ++spin) {
        DemoGuest::Caller caller;
        eng::RefPtr<KnightAPI> request(KnightAPI::createSpinAPI(&caller, info, 25));
        ASSERT_TRUE(DemoGuest::send(h, request.get(), caller)) << "spin " << spin;
        ASSERT_EQ(request->m_spinDatas.size(), 1u);
        const SpinData& record = request->m_spinDatas.back();
        if (!inSeries) {
            EXPECT_TRUE(request->holdColumns().empty()) << "normal play holds nothing";
            inSeries = record.freeCount > 0;
            held.clear();
            continue;
        }
        // Every reel held before stays held and shows only wilds; a reel a wild landed on joins.
        EXPECT_EQ(request->holdColumns(), held) << "spin " << spin;
        for (int reel : held)
            EXPECT_EQ(record.matrix[static_cast<size_t>(reel - 1)], (std::vector<int>{9, 9, 9}));
        for (size_t reel = 0; reel < record.matrix.size(); ++reel) {
            const int number = static_cast<int>(reel) + 1;
            const auto& column = record.matrix[reel];
            if (std::find(held.begin(), held.end(), number) == held.end() &&
                std::find(column.begin(), column.end(), 9) != column.end())
                held.push_back(number);
        }
        if (record.freeCount == 0) {
            inSeries = false;
            ++series;
        }
    }
    EXPECT_EQ(series, 2) << "two whole series of free spins";
}

}  // namespace
