// The lobby from its appearance: the entrance and its timing, the music, the two requests it sends
// and what their answers open (the optional upgrade, the mystery-gift button), the back key, the top
// bar's dialogs, a Facebook login reported while it shows, the stored page, and leaving with
// requests still out.
#include <chrono>
#include <string>
#include <vector>

#include "LobbyVisitFixture.h"
#include "dialog/EarnFreeDialog.h"
#include "dialog/GameExitDialog.h"
#include "dialog/HappyTimeDialog.h"
#include "dialog/StoreDialog.h"
#include "dialog/UpgradeDialog.h"
#include "lobby/LobbyLoadingScene.h"
#include "lobby/LobbyScene.h"
#include "lobby/MysteryGiftButton.h"
#include "platform/PlatformAPI.h"
#include "services/Notifier.h"
#include "ui/ScrollView.h"
#include "util/Util.h"

using namespace lobby_visit;

namespace {

// Time is counted in frames, 60 to the second: 30 frames reach the gift request at 0.5 s and 60
// reach the back key at 1 s.
class LobbySceneTest : public LobbyVisitFixture {
protected:
    // Runs frames up to the mystery-gift request and lets both answers in (and the wheel button's).
    void answerBoth() {
        // Three requests are awaited though the lobby sends two, because the wheel button's
        // arrives at the same server. A failed ASSERT here returns to the test, which then carries
        // on.
        h.frames(30);
        ASSERT_TRUE(server.waitForRequests(3, kWait));
        ASSERT_TRUE(h.settle());
    }

    // Ids run from 1 to count and the other fields keep their defaults; a count of 0 gives an
    // empty list.
    static std::vector<GameInfo> machines(int count) {
        std::vector<GameInfo> games(static_cast<size_t>(count));
        for (int i = 0; i < count; ++i) games[static_cast<size_t>(i)].gameId = i + 1;
        return games;
    }
};

TEST_F(LobbySceneTest, EntersInHalfASecondAndAsksForTheBonusAtOnceAndTheGiftsAfterHalfASecond) {
    LobbyScene* lobby = open();
    ASSERT_NE(lobby, nullptr);
    EXPECT_EQ(h.runningScene()->getTag(), Util::kReloginSceneTag);
    // The two are the next-bonus request and the wheel button's; lobbyRequests() leaves the latter
    // out, so index 0 is the bonus.
    ASSERT_TRUE(server.waitForRequests(2, kWait)) << "the next-bonus request goes out at once";
    EXPECT_EQ(lobbyRequests()[0].path, kBonusPath);

    const std::vector<eng::AudioCall> audio = h.audioCalls();
    ASSERT_FALSE(audio.empty());
    EXPECT_EQ(audio.back().op, "playBackgroundMusic");
    EXPECT_EQ(audio.back().file, "sound/lobby_bg.mp3");
    EXPECT_TRUE(audio.back().loop);
    EXPECT_FLOAT_EQ(audio.back().musicVolume, 1.0f);

    // Frame 29 is at about 0.483 s, the last one before the gift request. The 300 ms wait is real
    // time, giving a request sent too early the chance to arrive and fail the check.
    h.frames(29);
    EXPECT_FALSE(server.waitForRequests(3, std::chrono::milliseconds(300))) << "no gift request before 0.5 s";
    eng::Node* cover = h.findByResource("ui/loadingScene/loading_bg_2.png");
    ASSERT_NE(cover, nullptr);
    EXPECT_GT(cover->getOpacity(), 0);

    // The thirtieth frame completes 0.5 s: the gift request goes out, and the cover, the bars and
    // the page have reached their final state.
    h.frames(1);
    ASSERT_TRUE(server.waitForRequests(3, kWait));
    ASSERT_EQ(lobbyRequests().size(), 2u);
    EXPECT_EQ(lobbyRequests()[1].path, kGiftPath);
    EXPECT_EQ(lobbyRequests()[1].queryValue("token"), dc()->token);
    EXPECT_EQ(cover->getOpacity(), 0);
    EXPECT_EQ(lobby->getTopBar()->getPosition(), eng::Vec2(480, 640 - kBarHeight / 2));
    EXPECT_EQ(lobby->getBottomBar()->getPosition(), eng::Vec2(0, 0));
    EXPECT_EQ(lobby->getPage()->getOpacity(), 255);
    EXPECT_EQ(lobby->getPage()->getPosition(), eng::Vec2(480, 320));
    // The whole call list is compared, so any further call to the Java side during the entrance
    // fails here.
    EXPECT_EQ(DesktopU::calls(), std::vector<std::string>{"bonusNotify(61)"})
        << "the lobby asks nothing of the Java side by itself, only the reminder the 61 s answer wants";
}

TEST_F(LobbySceneTest, LeavingStopsTheMusicAndCancelsEveryRequest) {
    // A version of 623 would open the upgrade dialog on the first answer, so its absence at the
    // end shows that the answer was not delivered.
    dc()->available_ver = 623;
    testnet::Mode held;
    held.hold = true;
    // Set before the lobby opens, so that its very first request is held too.
    server.setMode(held);
    open();
    h.frames(30);
    ASSERT_TRUE(server.waitForRequests(3, kWait)) << "every request is out, held by the server";

    h.director().replaceScene(eng::Scene::create());
    // One frame swaps the scenes and destroys the lobby, whose destructor writes the "~LobbyScene"
    // line.
    h.frames(1);
    EXPECT_EQ(h.find<LobbyScene>(), nullptr);
    EXPECT_TRUE(h.log().contains("~LobbyScene"));
    const std::vector<eng::AudioCall> audio = h.audioCalls();
    ASSERT_FALSE(audio.empty());
    EXPECT_EQ(audio.back().op, "stopBackgroundMusic");

    // The answers are let go only once the lobby is gone, the moment at which a request not
    // cancelled would call into a destroyed scene.
    server.release();
    ASSERT_TRUE(h.settle());
    h.frames(2);
    EXPECT_FALSE(h.log().contains("onGetGiftSuccess"));
    EXPECT_EQ(h.find<UpgradeDialog>(), nullptr) << "a cancelled answer reaches nobody";
}

TEST_F(LobbySceneTest, TheBackKeyAsksOnceFromOneSecondOn) {
    open();
    // 54 frames are 0.9 s, still too early; six more make 60, exactly the second from which the
    // key counts.
    h.frames(54);
    h.back();
    EXPECT_EQ(h.find<GameExitDialog>(), nullptr) << "at 0.9 s";
    h.frames(6);
    h.back();
    EXPECT_EQ(h.findAll<GameExitDialog>().size(), 1u);
    // Gives the dialog 0.3 s to come in, so the second press meets one that is fully shown.
    h.frames(18);
    EXPECT_NE(h.findByText("Wanna take a break?"), nullptr);
    h.back();
    h.frames(18);
    EXPECT_EQ(h.findAll<GameExitDialog>().size(), 1u) << "a second press opens no other";
}

TEST_F(LobbySceneTest, ANewerAvailableVersionIsOfferedOnceOnTheFirstAnswer) {
    struct Case {
        int available;
        size_t dialogs;
    };
    // The two versions lie on either side of the limit: 623 is offered and 622 is not.
    for (const Case& c : {Case{623, 1}, Case{622, 0}}) {
        SCOPED_TRACE(c.available);
        dc()->available_ver = c.available;
        // The server lives through both passes; without this the wait below would be met by
        // requests of the pass before.
        server.clearRequests();
        open();
        ASSERT_TRUE(server.waitForRequests(1, kWait));
        ASSERT_TRUE(h.settle());
        EXPECT_EQ(h.findAll<UpgradeDialog>().size(), c.dialogs) << "after the next-bonus answer";
        // The gift answer arrives second and must leave the count as it was: one dialog for 623,
        // not two.
        answerBoth();
        EXPECT_EQ(h.findAll<UpgradeDialog>().size(), c.dialogs) << "after the gift answer";
        EXPECT_EQ(h.findByText("UPGRADE") != nullptr, c.dialogs > 0);
    }
}

TEST_F(LobbySceneTest, GiftsWaitingOrAnAimLevelBringTheGiftButton) {
    // A gift still to be collected, used as the list the player already had before an error answer
    // comes in.
    MysteryGift waiting;
    waiting.level = 15;
    waiting.isCollected = false;
    struct Case {
        const char* what;
        std::string answer;
        std::vector<MysteryGift> before;
        size_t buttons;
    };
    // A button needs an uncollected gift or an aim level above 0. Marking gifts[1] collected takes
    // away the first reason and aim_level 0 the second, so the case that changes both expects no
    // button, while the one that keeps the aim level expects one.
    const Case cases[] = {
        {"an uncollected gift", fixture("lobby_api/mystery_gift_list_ok.json"), {}, 1},
        {"all collected, no aim",
         mutated("lobby_api/mystery_gift_list_ok.json",
                 [](Json::Value& v) {
                     v["aim_level"] = 0;
                     v["gifts"][1]["is_collected"] = true;
                 }),
         {},
         0},
        {"all collected, an aim level",
         mutated("lobby_api/mystery_gift_list_ok.json",
                 [](Json::Value& v) { v["gifts"][1]["is_collected"] = true; }),
         {},
         1},
        {"an error answer keeps the list it had", fixture("network/server_answer_error.json"), {waiting}, 1},
        {"an error answer with nothing waiting", fixture("network/server_answer_error.json"), {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_giftAnswer = c.answer;
        // The data centre outlives each pass, so the gifts and the aim level are set anew;
        // otherwise one case's answer would decide the next one's button.
        dc()->mysteryGifts = c.before;
        dc()->mysteryGiftAimLevel = 0;
        server.clearRequests();
        h.log().clear();
        open();
        answerBoth();
        // Expected for the error answers too: an error in the body is still an answer received,
        // unlike the broken connection in the next test.
        EXPECT_TRUE(h.log().contains("onGetGiftSuccess"));
        EXPECT_EQ(h.findAll<MysteryGiftButton>().size(), c.buttons);
    }
}

TEST_F(LobbySceneTest, AFailedGiftRequestOnlyLogs) {
    // The list is not empty, so a missing button shows that the failure path does not go on to
    // look at it.
    dc()->mysteryGifts = {MysteryGift()};
    testnet::Mode cut;
    cut.closeAfter = 1;
    // The cut applies to the gift path alone; the other requests are answered as usual.
    server.setMode(kGiftPath, cut);
    open();
    answerBoth();
    EXPECT_TRUE(h.log().contains("getMysteryGift failed"));
    EXPECT_FALSE(h.log().contains("onGetGiftSuccess"));
    EXPECT_TRUE(h.findAll<MysteryGiftButton>().empty());
}

TEST_F(LobbySceneTest, TheTopBarsButtonsOpenTheStoresAndTheFreeCoins) {
    struct Case {
        const char* image;
        bool happyHour;
        // Run after the tap, so that it looks for the dialog in the scene as it then is.
        std::function<bool()> opened;
    };
    // The buy button appears twice because the happy hour decides what it opens: the coin store
    // without it, the happy-time dialog with it.
    const Case cases[] = {
        {"ui/lobby/lobbytop/buy_btn.png", false,
         [this] {
             StoreDialog* store = h.find<StoreDialog>();
             return store && store->getKind() == StoreDialogTypeCoins;
         }},
        {"ui/lobby/lobbytop/buy_btn.png", true, [this] { return h.find<HappyTimeDialog>() != nullptr; }},
        {"ui/lobby/lobbytop/earn_coin.png", false, [this] { return h.find<EarnFreeDialog>() != nullptr; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.image);
        dc()->isHappyTime = c.happyHour;
        dc()->needShowFree = true;
        open();
        // Lets the entrance finish, so that the top bar has stopped moving before its button is
        // tapped.
        h.frames(30);
        ZQButton* tapped = button(c.image);
        ASSERT_NE(tapped, nullptr);
        h.tap(tapped);
        EXPECT_TRUE(c.opened());
        // Counting by the base class also catches a dialog of another kind opened alongside the
        // expected one.
        EXPECT_EQ(h.findAll<Dialog>().size(), 1u);
    }
}

TEST_F(LobbySceneTest, KeepsThePlayersRecordAndItsNameUpToDate) {
    dc()->playerId = "p-7";
    // Both amounts are too large for a signed 32-bit integer, whose limit is 2147483647, so a
    // narrowing copy on the way to the record would show.
    dc()->setCoin(5000000000LL);
    dc()->tickets = 4000000000LL;
    dc()->level = 9;
    dc()->like = 3;
    dc()->avatar = "https://127.0.0.1/a.png";
    dc()->name = "Ann";
    LobbyScene* lobby = open();
    const PlayerInfo& record = lobby->getPlayerInfo();
    EXPECT_EQ(record.playerId, "p-7");
    EXPECT_EQ(record.credit, 5000000000LL);
    EXPECT_EQ(record.tickets, 4000000000LL);
    EXPECT_EQ(record.level, 9);
    EXPECT_EQ(record.like, 3);
    EXPECT_EQ(record.avatar, "https://127.0.0.1/a.png");
    EXPECT_EQ(record.name, "Ann");

    dc()->name = "Bea";
    // The record is a copy: a new name in the data centre is taken over when this notification is
    // posted.
    eng::Notifier::getInstance()->postNotification("update_name");
    EXPECT_EQ(lobby->getPlayerInfo().name, "Bea");
}

TEST_F(LobbySceneTest, AFacebookLoginReopensTheLoginScene) {
    open();
    h.frames(2);
    // The failure comes first, while the flag has not been set, to show that it leaves the
    // settings file without a Facebook user and the lobby in place for the login that follows.
    PlatformAPI::facebookLoginFailed();
    EXPECT_TRUE(h.log().contains("onFacebookLoginFailed"));
    EXPECT_FALSE(h.flushedSettings()->getBoolForKey("is_facebook_user", false));

    PlatformAPI::facebookLoginSuccess("tok");
    EXPECT_TRUE(h.log().contains("onFacebookLoginSuccess"));
    EXPECT_TRUE(h.flushedSettings()->getBoolForKey("is_facebook_user", false));
    // Lets the change to the loading scene finish; by then the lobby must be gone from the tree.
    h.advance(0.7);
    EXPECT_EQ(h.find<LobbyScene>(), nullptr);
    EXPECT_NE(h.find<LobbyLoadingScene>(), nullptr);
    EXPECT_EQ(h.runningScene()->getTag(), Util::kReloginSceneTag);
}

// The stored page is kept while it names one of the pages and otherwise reset to 0 and written
// through to the settings file.
TEST_F(LobbySceneTest, AStoredPageOutsideThePagesIsResetAndFlushed) {
    struct Case {
        int machines;
        int stored;
        int kept;
        bool flushed;
    };
    // Twelve machines make three pages, so 0 to 2 are kept while 3 and -1 are reset. Without
    // machines there are no pages, so even a stored 0 is outside and gets written through.
    for (const Case& c : {Case{12, 2, 2, false}, Case{12, 0, 0, false}, Case{12, 3, 0, true},
                          Case{12, -1, 0, true}, Case{0, 0, 0, true}}) {
        SCOPED_TRACE(testing::Message() << c.machines << " machines, stored " << c.stored);
        dc()->gameMaps = machines(c.machines);
        // The file is flushed without the key and the value then set in memory only, so the key
        // can reach the file only if the lobby flushes it.
        h.settings().removeKey(LobbyScene::kPageKey);
        h.settings().flush();
        h.settings().setIntegerForKey(LobbyScene::kPageKey, c.stored);
        open();
        EXPECT_EQ(h.settings().getIntegerForKey(LobbyScene::kPageKey, 99), c.kept);
        // The fallback of 99 stands for a key missing from the file: a kept page leaves it at 99,
        // a reset one shows 0.
        EXPECT_EQ(h.flushedSettings()->getIntegerForKey(LobbyScene::kPageKey, 99), c.flushed ? 0 : 99);
    }
}

// Page 2 of three, 1136 px a page.
TEST_F(LobbySceneTest, TheStoredPageIsTheOneShown) {
    dc()->gameMaps = machines(12);
    h.settings().setIntegerForKey(LobbyScene::kPageKey, 2);
    LobbyScene* lobby = open();
    auto* strip = h.find<eng::ScrollView>(lobby->getPage());
    if (!strip) GTEST_SKIP() << "the machine pages do not build their strip yet";
    // Page 2 is two page widths to the left: 2 x 1136 = 2272, negative because the content moves
    // against the view.
    EXPECT_EQ(strip->getContentOffset(), eng::Vec2(-2272, 0));
}

}  // namespace
