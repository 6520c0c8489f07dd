// Opening Africa: the loading scene asks for the player information, then the machine's history,
// and opens the machine on what the history says.
#include <gtest/gtest.h>

#include <set>

#include "AfricaFixture.h"
#include "dialog/ConnectionErrorDialog.h"
#include "dialog/MaintenanceDialog.h"
#include "scene/Transition.h"
#include "text/TextLabel.h"

using namespace africa_test;

namespace {

// Drives the loading scene from its first frame to the opened machine and checks what different
// history answers leave on the reels, the bottom bar, the music and the log. Each test queues its
// history answer first, then calls loadMachine, which runs both requests and the cross-fade and
// leaves the machine in m_scene. The symbol and bottom bar checks read m_scene, so they count only
// after loadMachine has returned non-null. Spin answers are likewise set up before the spin that
// takes them.
class AfricaLoadingSceneTest : public AfricaTest {
protected:
    // The loading scene as the first scene, through both requests, until the cross-fade into the
    // machine has begun (false when it never does).
    bool loadUntilFade() {
        // In a test that loads twice, the previous machine is still running here, so the loading
        // scene only takes over in the frame run next.
        show(AfricaLoadingScene::scene(africa));
        h.frames(1);
        // The player information and the history are asked for one after the other, so one settle
        // may not reach the fade. Four rounds bound the wait, and a settle that fails ends it at
        // once.
        for (int i = 0; i < 4; ++i) {
            if (!h.settle(10.0)) return false;
            if (dynamic_cast<eng::Transition*>(h.runningScene())) return true;
        }
        return false;
    }
    // The loaded machine after its 36-frame cross-fade.
    AfricaSlotsScene* loadMachine() {
        if (!loadUntilFade()) {
            ADD_FAILURE() << "no cross-fade into the machine\n" << h.sceneTree();
            return nullptr;
        }
        auto* fade = dynamic_cast<eng::Transition*>(h.runningScene());
        EXPECT_EQ(fade->getKind(), eng::Transition::Kind::CrossFade);
        // 35 frames and then one more pin the fade's length to exactly 36: a shorter one fails the
        // first check, a longer one the second.
        h.frames(35);
        EXPECT_EQ(h.runningScene(), fade) << "still fading after 35 frames";
        h.frames(1);
        EXPECT_EQ(dynamic_cast<eng::Transition*>(h.runningScene()), nullptr);
        m_scene = h.find<AfricaSlotsScene>();
        EXPECT_NE(m_scene.get(), nullptr) << h.sceneTree();
        return m_scene.get();
    }
    // Every cell shows a picture of the map's normal symbols.
    void expectRandomSymbols() {
        // A cell without a symbol reads as an empty string, which is not among these pictures, so
        // an unfilled reel fails too.
        std::set<std::string> pictures;
        for (const auto& entry : AfricaTheme::get().symbols) pictures.insert(entry.second.imgName);
        for (int reel = 0; reel < 5; ++reel) {
            for (int row = 0; row < 3; ++row)
                EXPECT_EQ(pictures.count(symbolAt(reel, row)), 1u) << reel << "," << row;
        }
    }
};

TEST_F(AfricaLoadingSceneTest, AsksForThePlayerThenTheHistoryAndOpensOnTheLastBoard) {
    server.queue(kHistoryPath, file("history_africa_one"));
    ASSERT_NE(loadMachine(), nullptr);
    const auto info = server.requestsTo(MachineServer::kPlayerInfo);
    ASSERT_EQ(info.size(), 1u);
    // rfind from position 0 matches only at the start, so the key's value after the prefix is left
    // open.
    EXPECT_EQ(info[0].target.rfind("/player/playerinfo?playerId=100001&gameId=7&key=", 0), 0u)
        << info[0].target;
    const auto asked = server.requestsTo(kHistoryPath);
    ASSERT_EQ(asked.size(), 1u);
    // The whole query is compared, so the order of its parameters counts as well.
    EXPECT_EQ(asked[0].rawQuery, "uid=100001&token=tok1&device=1");

    EXPECT_EQ(symbolAt(3, 0), "africa_item_wild.png");
    EXPECT_EQ(symbolAt(3, 1), "africa_item_scatter.png");
    EXPECT_EQ(symbolAt(3, 2), "africa_item_1.png");
    EXPECT_EQ(m_scene->getBottomBar()->getWinLabel()->getShownValue(), 0);
    EXPECT_TRUE(m_scene->getBottomBar()->getSpinButton()->isEnabled())
        << "unlocked once the entrance is over";
    EXPECT_EQ(m_scene->getCover(), nullptr);
    EXPECT_EQ(m_scene->spinState().status, StatusNormal);
}

TEST_F(AfricaLoadingSceneTest, AnEmptyHistoryOrABoardThatDoesNotFitOpensOnRandomSymbols) {
    struct Case {
        const char* file;
        bool logged;
    };
    // The second case loads over the machine the first one left running, so the log is cleared to
    // count only its own lines.
    for (const Case& c : {Case{"history_africa_empty", false}, Case{"history_africa_four_columns", true}}) {
        SCOPED_TRACE(c.file);
        server.queue(kHistoryPath, file(c.file));
        h.log().clear();
        ASSERT_NE(loadMachine(), nullptr);
        expectRandomSymbols();
        EXPECT_EQ(m_scene->getBottomBar()->getWinLabel()->getShownValue(), 0);
        EXPECT_TRUE(m_scene->getBottomBar()->getSpinButton()->isEnabled());
        EXPECT_EQ(m_scene->spinState().status, StatusNormal) << "no free spins from a record that was dropped";
        EXPECT_EQ(h.log().count("africa: the saved board does not fit 5 x 3; opening without it"),
                  c.logged ? 1 : 0);
        EXPECT_EQ(h.find<ConnectionErrorDialog>(), nullptr);
    }
}

TEST_F(AfricaLoadingSceneTest, PendingFreeSpinsOpenInFreeSpinArtAndSpinByThemselves) {
    server.queue(kHistoryPath, file("history_africa_free"));
    ASSERT_NE(loadMachine(), nullptr);
    EXPECT_EQ(m_scene->spinState().status, StatusFreeSpin);
    EXPECT_EQ(m_scene->getShowType(), ShowTypeFreeSpin);
    EXPECT_EQ(m_scene->getBottomBar()->getFreeSpinLabel()->getString(), "3");
    EXPECT_EQ(m_scene->getBottomBar()->getWinLabel()->getShownValue(), 1200);
    EXPECT_EQ(m_scene->getBgFree()->getOpacity(), 255);
    // The last record: [[5,6,7],[8,5,6],[7,8,1],[2,3,4],[5,6,7]].
    EXPECT_EQ(symbolAt(0, 0), "africa_item_5_free.png");
    // Each inner list is a reel from top to bottom: reel 1, row 0 is the 8 of [8,5,6], and reel 2,
    // row 2 is the 1 of [7,8,1], which keeps its normal picture.
    EXPECT_EQ(symbolAt(0, 1), "africa_item_6_free.png");
    EXPECT_EQ(symbolAt(0, 2), "africa_item_7_free.png");
    EXPECT_EQ(symbolAt(1, 0), "africa_item_8_free.png");
    EXPECT_EQ(symbolAt(2, 2), "africa_item_1.png");
    for (eng::Sprite* bg : m_scene->getItemBgs()) EXPECT_EQ(bg->getResourceName(), "africa_item_bg_free.png");
    bool looping = false;
    // The music starts while the machine loads, so the whole list of calls is searched, not just
    // the last one.
    for (const eng::AudioCall& c : h.audioCalls())
        looping =
            looping || (c.op == "playBackgroundMusic" && c.file == art("sound/africa_free_bg.mp3") && c.loop);
    EXPECT_TRUE(looping);

    // A default answer, not a queued one, serves however many free spins start by themselves.
    answerAlways("spin_africa_nowin");
    const std::int64_t coins = dc()->getCoin();
    // At 60 frames a second, 59 frames stop just short of the first free spin and the 60th starts
    // it, taking the label from 3 to 2.
    h.frames(59);
    EXPECT_TRUE(server.requestsTo(kSpinPath).empty());
    EXPECT_FALSE(m_scene->getColumns()[0]->isRolling());
    h.frames(1);
    EXPECT_TRUE(m_scene->getColumns()[0]->isRolling()) << "the first free spin, 1 s after the entrance";
    EXPECT_EQ(m_scene->getBottomBar()->getFreeSpinLabel()->getString(), "2");
    EXPECT_EQ(dc()->getCoin(), coins) << "a free spin takes no coins";
    ASSERT_TRUE(answered());
    EXPECT_EQ(server.requestsTo(kSpinPath).size(), 1u);
}

TEST_F(AfricaLoadingSceneTest, MaintenanceOpensTheMachineEmptyAndItsFirstSpinShowsTheNotice) {
    server.queue(kHistoryPath, file("history_africa_maintenance"));
    ASSERT_NE(loadMachine(), nullptr);
    // The maintenance answer leaves no records behind, yet the spin button works, so the notice
    // can come from the spin's own answer.
    EXPECT_TRUE(m_scene->spinState().records.empty());
    EXPECT_TRUE(m_scene->getBottomBar()->getSpinButton()->isEnabled());
    answer("spin_africa_maintenance");
    tapSpin();
    ASSERT_TRUE(answered());
    // The answer is already handled here; these frames give the dialog time to appear.
    h.frames(20);
    EXPECT_NE(h.find<MaintenanceDialog>(), nullptr) << h.sceneTree();
    EXPECT_EQ(m_scene->getSpinAPI(), nullptr) << "released after its answer";
}

}  // namespace
