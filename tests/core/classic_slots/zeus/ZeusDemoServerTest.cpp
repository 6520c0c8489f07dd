// Zeus end to end against the demo lobby server as a process: a guest's lobby opens Zeus's loading
// scene, the machine opens on its history and auto-spins twenty times without an error, its wilds
// growing on the answers of two records, the shown balance staying the server's and no log line
// holding the player's token.
#include <gtest/gtest.h>

#include <string>

#include "DemoGuest.h"
#include "Harness.h"
#include "classic_slots/zeus/ZeusLoadingScene.h"
#include "classic_slots/zeus/ZeusSlotsScene.h"
#include "dialog/ConnectionErrorDialog.h"
#include "dialog/LevelUpDialog.h"
#include "dialog/RateDialog.h"
#include "platform/PlatformAPI.h"
#include "scene/Scene.h"
#include "util/DataCenter.h"
#include "util/Singleton.h"
#include "util/Util.h"
#include "widgets/NumberLabel.h"

namespace {

using testing_support::DemoGuest;

class ZeusDemoServerTest : public ::testing::Test, protected testing_support::FreshLobbyState {
protected:
    static DataCenter* dc() { return Singleton<DataCenter>::getInstance(); }

    // What an answer of two records must hold: the first marks wilds of the middle reels only,
    // each on a wild, and the last shows each marked reel wholly wild.
    static ::testing::AssertionResult grows(const std::vector<SpinData>& records) {
        if (records.size() != 2) return ::testing::AssertionFailure() << records.size() << " records";
        const SpinData& first = records.front();
        const SpinData& last = records.back();
        bool any = false;
        for (size_t reel = 0; reel < 5; ++reel) {
            bool marked = false;
            for (size_t row = 0; row < 3; ++row) {
                const int mark = reel < first.wildMatrix.size() && row < first.wildMatrix[reel].size()
                                     ? first.wildMatrix[reel][row]
                                     : 0;
                if (mark != 1) continue;
                if (reel == 0 || reel == 4) return ::testing::AssertionFailure() << "a wild on reel " << reel;
                if (first.matrix[reel][row] != 9) return ::testing::AssertionFailure() << "a mark on no wild";
                marked = true;
            }
            if (marked && last.matrix[reel] != std::vector<int>{9, 9, 9})
                return ::testing::AssertionFailure() << "reel " << reel << " not grown";
            any = any || marked;
        }
        if (!any) return ::testing::AssertionFailure() << "no wild marked";
        return ::testing::AssertionSuccess();
    }

    DemoGuest guest{{"--seed", "11"}};
    testing_support::Harness h;
    testing_support::EndRequests endRequests;
};

TEST_F(ZeusDemoServerTest, TheLobbysZeusAutoSpinsTwentyTimesAndItsWildsGrow) {
    h.director().setDrawingEnabled(false);  // thousands of frames; nothing here looks at pixels
    ASSERT_TRUE(guest.logIn(h)) << "the guest's login and lobby configuration";
    const GameInfo info = DemoGuest::machine("zeus");
    ASSERT_EQ(info.gameId, 4);
    const std::string token = dc()->token;
    ASSERT_FALSE(token.empty());

    h.run(eng::Scene::create());
    h.frames(1);
    Util::replaceScene(ZeusLoadingScene::scene(info));
    ZeusSlotsScene* zeus = nullptr;
    for (int i = 0; i < 3000 && !zeus; ++i) {
        h.settle(0.01);
        zeus = h.find<ZeusSlotsScene>();
    }
    ASSERT_NE(zeus, nullptr) << h.sceneTree();
    eng::RefPtr<ZeusSlotsScene> machine(zeus);
    h.frames(60);

    // Held past a second, the spin button starts auto-spin.
    const eng::Vec2 at = testing_support::Harness::centreOf(machine->getSpinButton());
    h.touchDown(at);
    h.frames(72);
    h.touchUp(at);
    ASSERT_EQ(machine->getStatus(), StatusAutoSpin);

    // The player closes what asks for a tap: a level-up once it may close, the rating's "later".
    const std::string scale = PlatformAPI::getExtpath() + "zeus/sound/zeus_scale.mp3";
    auto spins = [&] { return h.log().count("zeus.spin?"); };
    int levelUpFrames = 0, grown = 0;
    size_t checkedAt = 0;
    for (int i = 0; i < 40000 && spins() < 21 && machine->getStatus() == StatusAutoSpin; ++i) {
        h.settle(0.005);
        ASSERT_EQ(h.find<ConnectionErrorDialog>(), nullptr) << h.sceneTree();
        if (machine->getSpinDatas().size() > 1 && checkedAt != spins()) {
            EXPECT_TRUE(grows(machine->getSpinDatas()));
            checkedAt = spins();
        }
        for (const eng::AudioCall& c : eng::Audio::getInstance()->calls()) grown += c.file == scale;
        eng::Audio::getInstance()->clearCalls();
        levelUpFrames = h.find<LevelUpDialog>() ? levelUpFrames + 1 : 0;
        if (levelUpFrames > 150) {
            h.touchDown(eng::Vec2(480, 320));
            h.touchUp(eng::Vec2(480, 320));
        }
        if (RateDialog* rate = h.find<RateDialog>()) {
            if (eng::Node* later = h.findByResource("ui/dialog/rate_game/later_btn.png", rate)) h.tap(later);
        }
    }
    EXPECT_GE(spins(), 20u) << "auto-spin kept going";
    EXPECT_GE(grown, 1) << "a wild grew";
    EXPECT_EQ(h.find<ConnectionErrorDialog>(), nullptr);
    EXPECT_EQ(machine->getCreditsLabel()->getValue(), dc()->getCoin()) << "the shown balance is the server's";
    for (const std::string& line : h.log().lines()) EXPECT_EQ(line.find(token), std::string::npos) << line;
}

}  // namespace
