// Buying more time for Africa's ticket-collection event with gems, from the use-gems dialog after a
// spin and from the one the machine opens with: one request per purchase, the new time and gems,
// the gem store for a refused purchase, and the chain (or the opening's play) moving on once even
// when the dialog is cancelled while the answer is on its way, and only while the dialog it was sent
// from is the one open.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "AfricaCollectionFixture.h"
#include "dialog/ConnectionErrorDialog.h"
#include "dialog/LevelUpDialog.h"
#include "dialog/StoreDialog.h"

using namespace africa_test;

namespace {

class AfricaBuyTimeTest : public AfricaCollectionTest {
protected:
    // Africa on a running event, then a spin whose answer says the time ran out (with a level-up and
    // a line win); up to the use-gems dialog's entrance having ended.
    ClassicCollectionDialog* timeOverAfterASpin() {
        openOnAnswer(testing_support::fixture(file("history_africa_collection")));
        h.frames(30);
        spinToCollectionOn("spin_africa_collection_time_over");
        h.frames(30);
        ClassicCollectionDialog* dialog = useGemDialog();
        EXPECT_NE(dialog, nullptr) << h.sceneTree();
        return dialog;
    }
    // Africa opening after the time ran out, `freeSpins` left of the last spin; up to the
    // use-gems dialog's entrance having ended.
    ClassicCollectionDialog* timeOverOnOpening(int freeSpins) {
        openOnAnswer(lobby_api_test::mutated(file("history_africa_collection"), [freeSpins](Json::Value& v) {
            v["result"]["collection"]["time_over"] = true;
            v["result"]["collection"]["can_use_gem"] = true;
            v["result"]["data"][0]["free_count"] = freeSpins;
        }));
        h.frames(42);
        ClassicCollectionDialog* dialog = useGemDialog();
        EXPECT_NE(dialog, nullptr) << h.sceneTree();
        return dialog;
    }
    size_t buyTimeRequests() const { return server.requestsTo(kBuyTimePath).size(); }
    size_t spinRequests() const { return server.requestsTo(kSpinPath).size(); }
    size_t levelUps() { return h.findAll<LevelUpDialog>().size(); }
    // The level-up dialog closes on a tap from 2 s on.
    void closeLevelUp() {
        h.frames(120);
        tapBackground();
    }
    // The line win's sound, once per run of the chain's lines.
    int lineWinSounds() const { return playedPrefix("sound/win_sound/"); }
    void holdBuyTime() {
        testnet::Mode held;
        held.hold = true;
        server.loopback().setMode(kBuyTimePath, held);
    }
    // Waits in real time (a held request keeps the harness from settling) until `done` holds.
    static bool arrived(const std::function<bool()>& done, int waits = 1000) {
        for (int i = 0; i < waits && !done(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return done();
    }
    bool buyTimeArrived() {
        return arrived([this] { return buyTimeRequests() == 1; });
    }
};

TEST_F(AfricaBuyTimeTest, ADoubleTapBuysOnceAndTheChainGoesOnOnce) {
    ClassicCollectionDialog* dialog = timeOverAfterASpin();
    ASSERT_NE(dialog, nullptr);
    dc()->setGem(50);
    tapUseGems(dialog);
    tapUseGems(dialog);
    ASSERT_TRUE(answered());
    const auto asked = server.requestsTo(kBuyTimePath);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].rawQuery, "uid=100001&token=tok1&gameid=7");
    EXPECT_EQ(timeText(), "00:08:20");
    EXPECT_EQ(ticketText(), "3");
    EXPECT_EQ(countText(), "12/30");
    EXPECT_EQ(dc()->getGem(), 40);
    EXPECT_TRUE(dialog->isDismissing());
    EXPECT_EQ(m_scene->ticketEvent()->getUseGemDialog(), nullptr);
    EXPECT_EQ(levelUps(), 1u);
    h.frames(60);
    EXPECT_EQ(timeText(), "00:08:19") << "counting down from the new time";
    closeLevelUp();
    h.frames(120);
    EXPECT_EQ(levelUps(), 0u);
    EXPECT_EQ(lineWinSounds(), 1);
    EXPECT_TRUE(displayShown());
    EXPECT_TRUE(spinUnlocked());
    EXPECT_EQ(buyTimeRequests(), 1u);
}

TEST_F(AfricaBuyTimeTest, TheOpeningsDialogBuysAndThenStartsPlay) {
    ClassicCollectionDialog* dialog = timeOverOnOpening(0);
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(spinUnlocked());
    tapUseGems(dialog);
    tapUseGems(dialog);
    ASSERT_TRUE(answered());
    EXPECT_EQ(buyTimeRequests(), 1u);
    EXPECT_EQ(timeText(), "00:08:20");
    EXPECT_EQ(dc()->getGem(), 40);
    EXPECT_TRUE(dialog->isDismissing());
    EXPECT_TRUE(spinUnlocked());
    EXPECT_TRUE(displayShown());
}

TEST_F(AfricaBuyTimeTest, ARefusedPurchaseOpensTheGemStoreAndTheNextTapAsksAgainOnceItCloses) {
    const std::string answers[] = {
        testing_support::fixture(file("buy_time_error")),
        lobby_api_test::mutated("classic_slots/buy_time_ok.json",
                                [](Json::Value& v) { v["status"] = "maintance"; }),
        "<html>busy</html>",
    };
    for (const std::string& refusal : answers) {
        SCOPED_TRACE(refusal);
        ClassicCollectionDialog* dialog = timeOverAfterASpin();
        ASSERT_NE(dialog, nullptr);
        const size_t before = buyTimeRequests();
        dc()->setGem(3);
        server.queue(kBuyTimePath, testnet::Response::json(refusal));
        eng::Audio::getInstance()->clearCalls();
        tapUseGems(dialog);
        ASSERT_TRUE(answered());
        EXPECT_EQ(played("sound/you_need_more_gems.mp3"), 1);
        StoreDialog* store = h.find<StoreDialog>();
        ASSERT_NE(store, nullptr);
        EXPECT_EQ(store->getKind(), StoreDialogTypeGems);
        EXPECT_FALSE(dialog->isDismissing()) << "the use-gems dialog stays";
        EXPECT_EQ(dc()->getGem(), 3);
        EXPECT_EQ(levelUps(), 0u);
        EXPECT_EQ(timeText(), "00:00:00");

        h.frames(30);
        tapUseGems(dialog);  // under the store: nothing
        store->closeAction(nullptr);
        h.frames(30);
        tapUseGems(dialog);
        ASSERT_TRUE(answered());
        EXPECT_EQ(buyTimeRequests(), before + 2);
        EXPECT_TRUE(dialog->isDismissing()) << "the second try was sold";
        EXPECT_EQ(levelUps(), 1u);
    }
}

TEST_F(AfricaBuyTimeTest, ARefusedConnectionShowsTheConnectionErrorDialog) {
    testnet::LoopbackServer probe;
    const int port = probe.port();
    probe.stop();
    africa.gameUrl = "https://127.0.0.1:" + std::to_string(port) + MachineServer::machineRoot("africa");
    ClassicCollectionDialog* dialog = timeOverOnOpening(0);
    ASSERT_NE(dialog, nullptr);
    tapUseGems(dialog);
    ASSERT_TRUE(answered());
    EXPECT_NE(h.find<ConnectionErrorDialog>(), nullptr) << h.sceneTree();
}

TEST_F(AfricaBuyTimeTest, ACancelWhileTheAnswerIsOnItsWayMovesTheChainOnOnce) {
    ClassicCollectionDialog* dialog = timeOverAfterASpin();
    ASSERT_NE(dialog, nullptr);
    holdBuyTime();
    dc()->setGem(50);
    tapUseGems(dialog);
    ASSERT_TRUE(buyTimeArrived());
    tapCancel(dialog);
    EXPECT_EQ(levelUps(), 1u);
    h.frames(12);
    EXPECT_FALSE(displayShown());

    server.loopback().release();
    ASSERT_TRUE(answered());
    EXPECT_EQ(timeText(), "00:08:20") << "the time bought still shows";
    EXPECT_EQ(dc()->getGem(), 40);
    EXPECT_TRUE(displayShown());
    EXPECT_EQ(levelUps(), 1u);
    closeLevelUp();
    h.frames(120);
    EXPECT_EQ(lineWinSounds(), 1) << "one line cycle";
    EXPECT_EQ(levelUps(), 0u);
    EXPECT_TRUE(spinUnlocked());
}

TEST_F(AfricaBuyTimeTest, ACancelOnTheOpeningWhileTheAnswerIsOnItsWayStartsTheFreeSpinsOnce) {
    ClassicCollectionDialog* dialog = timeOverOnOpening(3);
    ASSERT_NE(dialog, nullptr);
    server.queue(kSpinPath, file("spin_africa_nowin"));
    holdBuyTime();
    tapUseGems(dialog);
    ASSERT_TRUE(buyTimeArrived());
    tapCancel(dialog);
    h.frames(59);
    EXPECT_FALSE(arrived([this] { return spinRequests() == 1; }, 20));
    h.frames(1);
    ASSERT_TRUE(arrived([this] { return spinRequests() == 1; })) << "a free spin a second after the cancel";

    // The answer comes while that spin rolls: it shows the time bought and starts nothing more.
    server.loopback().release();
    ASSERT_TRUE(answered());
    EXPECT_EQ(timeText(), "00:08:20");
    h.frames(90);
    ASSERT_TRUE(answered());
    EXPECT_EQ(spinRequests(), 1u);
    ASSERT_GE(untilLanded(), 0);
}

TEST_F(AfricaBuyTimeTest, AnOpeningsAnswerAfterItsCancelLeavesALaterUseGemsDialogOpen) {
    ClassicCollectionDialog* opening = timeOverOnOpening(0);
    ASSERT_NE(opening, nullptr);
    holdBuyTime();
    dc()->setGem(50);
    tapUseGems(opening);
    ASSERT_TRUE(buyTimeArrived());
    tapCancel(opening);
    h.frames(30);
    ASSERT_TRUE(spinUnlocked());

    // A spin whose answer says the time ran out again, played while the opening's answer is held.
    server.queue(kSpinPath, file("spin_africa_collection_time_over"));
    tapSpin();
    ClassicCollectionDialog* later = nullptr;
    for (int i = 0; i < 3000 && !later; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        h.frames(1);
        later = useGemDialog();
    }
    ASSERT_NE(later, nullptr) << h.sceneTree();
    h.frames(30);

    server.loopback().setMode(kBuyTimePath, testnet::Mode());
    server.loopback().release();
    ASSERT_TRUE(answered());
    EXPECT_EQ(timeText(), "00:08:20") << "the time bought still shows";
    EXPECT_FALSE(later->isDismissing()) << "the later dialog is not the opening's";
    EXPECT_EQ(m_scene->ticketEvent()->getUseGemDialog(), later);
    EXPECT_EQ(levelUps(), 0u) << "the later chain waits on its own dialog";

    tapUseGems(later);
    ASSERT_TRUE(answered());
    EXPECT_EQ(buyTimeRequests(), 2u);
    EXPECT_TRUE(later->isDismissing());
    EXPECT_EQ(levelUps(), 1u);
}

}  // namespace
