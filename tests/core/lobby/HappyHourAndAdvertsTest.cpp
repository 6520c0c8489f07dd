// Happy hour and adverts in the lobby: the happy-hour button with its countdown and its end on the
// server's clock, which advert a visit shows and when, the first-purchase deal in an advert's place,
// free-coins adverts only when wanted, a broken picture deleted and marked for a new download (never
// one outside the storage folder), a picture downloaded while the lobby shows, and no advert once a
// machine is being opened.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ArtFixtures.h"
#include "LobbyVisitFixture.h"
#include "base/Clock.h"
#include "classic_slots/machine_table/MachineTable.h"
#include "dialog/AdsDialog.h"
#include "dialog/FirstPaymentDialog.h"
#include "dialog/HappyTimeDialog.h"
#include "dialog/StoreDialog.h"
#include "download/DownloadMgr.h"
#include "services/Notifier.h"

namespace lobby_visit {
namespace {

namespace art = testing_support::art;

// Tests fill the shared data object with times, deals and adverts, then call open() and step
// frames, 60 to the second. An advert goes through two steps: about a second after the lobby
// appears an attempt picks a picture and checks or downloads it, and about a second later the
// dialog shows. That is why many waits below are 2.1 s, both steps plus a small margin. The
// helpers set up a picture's two separate facts, the file in the storage folder and the downloaded
// flag in the settings.
class HappyHourAndAdvertsTest : public LobbyVisitFixture {
protected:
    // A machine whose downloaded package passes the check, so selecting it opens it.
    GameInfo completeMachine() const {
        GameInfo g;
        g.gameId = 1;
        g.name = "aladdin";
        g.displayName = "Aladdin";
        g.zipVersion = 1;
        const MachineTable::Row* list = MachineTable::find(g.gameId);
        EXPECT_TRUE(art::writeTextFile(storage() + "aladdin/1", "1"));
        for (std::size_t i = 0; list && i < list->fileCount; ++i) {
            EXPECT_TRUE(art::writeTextFile(storage() + "aladdin/" + list->files[i], "x"));
        }
        return g;
    }
    // A real picture on disk, marked downloaded or not.
    ADInfo paidAd(int n, bool onDisk = true, bool marked = true) {
        // The number runs through the id, the picture name and the address, so paidAd(1) gives
        // ad-1 and paid_1.png, and a test can tell from the dialog which advert was picked.
        ADInfo ad;
        ad.payID = "ad-" + std::to_string(n);
        ad.imgName = "paid_" + std::to_string(n) + ".png";
        ad.imgUrl = server.url("/ads/" + ad.imgName);
        picture(ad.imgName, ad.imgUrl, onDisk, marked);
        return ad;
    }
    FreeADInfo freeAd(int n, bool onDisk = true, bool marked = true) {
        FreeADInfo ad;
        ad.freeType = "FYBER";
        ad.imgName = "free_" + std::to_string(n) + ".png";
        ad.imgUrl = server.url("/ads/" + ad.imgName);
        picture(ad.imgName, ad.imgUrl, onDisk, marked);
        return ad;
    }
    // The file and the flag are set independently, so a test can have a picture marked but absent,
    // or present but unmarked. The flag is keyed by the address, the file by its name. Passing
    // false for onDisk writes nothing but does not remove a file left by an earlier round.
    void picture(const std::string& name, const std::string& url, bool onDisk, bool marked) {
        if (onDisk) {
            EXPECT_TRUE(art::writePng(storage() + name, 4, 4));
        }
        h.settings().setBoolForKey(url.c_str(), marked);
    }

    // The wall clock at this second (and a half, so a frame's step cannot cross it).
    void wallAtSecond(std::int64_t second) {
        // The jump is a difference in milliseconds from the present clock, and may be negative.
        // For second 999 the target is 999500, so 60 frames later the clock stands near 1000500
        // and still reads second 1000.
        h.jumpWall(static_cast<double>(second * 1000 + 500 - eng::WallClock::nowMs()));
    }

    std::vector<AdsDialog*> adverts() { return h.findAll<AdsDialog>(); }

    static bool exists(const std::string& path) { return std::filesystem::exists(path); }
};

TEST_F(HappyHourAndAdvertsTest, TheHappyHourButtonCountsDownOnTheServersClockAndEndsWithIt) {
    dc()->happyBeginTime = 100;
    dc()->happyEndTime = 200;
    // One second before the end, so the countdown starts at 00:00:01 and the first tick finishes
    // the hour.
    dc()->serverTime = 199;
    dc()->isHappyTime = true;
    open();
    ZQButton* happy = button("ui/lobby/happy_time.png");
    ASSERT_NE(happy, nullptr);
    EXPECT_TRUE(happy->isVisible());
    EXPECT_NE(h.findByText("00:00:01", happy), nullptr);
    h.frames(31);
    EXPECT_EQ(happy->getPosition(), eng::Vec2(100, 640 - kBarHeight / 2 - 50));

    // Its own store while the hour lasts.
    h.tap(happy);
    EXPECT_EQ(effects().back(), "sound/click.mp3");
    ASSERT_NE(h.find<HappyTimeDialog>(), nullptr);
    // Taken away by hand so that the later search for this dialog proves what the buy button
    // opened, not what was left over from this tap.
    h.find<HappyTimeDialog>()->removeFromParent();

    // With the 31 frames above this makes 60, the full second that takes the server clock from 199
    // to 200.
    h.frames(29);
    EXPECT_FALSE(happy->isVisible()) << "the tick that reaches the end hides it";
    EXPECT_FALSE(dc()->isHappyTime);
    EXPECT_EQ(dc()->serverTime, 200);
    // The same buy button must now lead to the ordinary coin store, since the flag was cleared by
    // the tick.
    h.tap(button("ui/lobby/lobbytop/buy_btn.png"));
    EXPECT_EQ(h.find<HappyTimeDialog>(), nullptr);
    ASSERT_NE(h.find<StoreDialog>(), nullptr);
    EXPECT_EQ(h.find<StoreDialog>()->getKind(), StoreDialogTypeCoins);
}

TEST_F(HappyHourAndAdvertsTest, AHappyHourBeginningWhileTheLobbyShowsBringsTheButton) {
    dc()->happyBeginTime = 100;
    dc()->happyEndTime = 200;
    // Two ticks before the beginning: at 99 the button is still hidden, at 100 it appears, so the
    // beginning second belongs to the hour. The 100 seconds left until 200 read 00:01:40. The end
    // second does not belong to it, as the test above shows.
    dc()->serverTime = 98;
    open();
    ZQButton* happy = button("ui/lobby/happy_time.png");
    ASSERT_NE(happy, nullptr);
    EXPECT_FALSE(happy->isVisible());
    h.advance(1.0);
    EXPECT_FALSE(happy->isVisible());
    h.advance(1.0);
    EXPECT_TRUE(happy->isVisible());
    EXPECT_TRUE(dc()->isHappyTime);
    EXPECT_NE(h.findByText("00:01:40", happy), nullptr);
}

// Three pictures on disk at second 1000 of the wall clock: 1000 mod 3 picks the second, shown a
// second after the attempt (itself a second after the lobby appeared), unless a first-purchase deal
// is open.
TEST_F(HappyHourAndAdvertsTest, TheWallClockPicksTheAdvertOrTheOpenFirstPurchaseDealStandsIn) {
    for (bool dealOpen : {false, true}) {
        SCOPED_TRACE(dealOpen ? "a first-purchase deal open" : "no deal");
        dc()->ads = {paidAd(0), paidAd(1), paidAd(2)};
        // Both rounds share the same data object, so the deal list is emptied before the round
        // decides whether to fill it.
        dc()->pays_first.clear();
        if (dealOpen) {
            PayInfo deal;
            deal.payID = "first_1";
            deal.price = "0.99";
            dc()->pays_first = {deal};
        }
        open();
        // Set after the lobby is open, because the second that counts is the one at the attempt:
        // 60 frames on, the clock has moved from 999 to 1000.
        wallAtSecond(999);
        h.frames(60);
        EXPECT_TRUE(adverts().empty());
        // Frames 61 to 119 must stay empty and the 120th brings the dialog, which pins the delay
        // to the frame.
        h.frames(59);
        EXPECT_TRUE(adverts().empty()) << "a second after the attempt, not before";
        EXPECT_EQ(h.find<FirstPaymentDialog>(), nullptr);
        h.frames(1);
        if (dealOpen) {
            EXPECT_TRUE(adverts().empty());
            EXPECT_NE(h.find<FirstPaymentDialog>(), nullptr);
        } else {
            ASSERT_EQ(adverts().size(), 1u);
            EXPECT_EQ(adverts()[0]->getADInfo().payID, "ad-1");
            EXPECT_EQ(adverts()[0]->getADInfo().imgName, "paid_1.png");
        }
        EXPECT_EQ(Singleton<DownloadMgr>::getInstance()->currentTask(), nullptr) << "all were on disk";
    }
}

TEST_F(HappyHourAndAdvertsTest, FreeCoinsAdvertsShowOnlyWhenWantedAndPaidOnesOnlyOtherwise) {
    for (bool freeWanted : {true, false}) {
        SCOPED_TRACE(freeWanted ? "free-coins adverts wanted" : "paid adverts wanted");
        // Both lists hold a ready picture in both rounds, so the flag alone decides which kind
        // appears.
        dc()->ads = {paidAd(0)};
        dc()->freeAds = {freeAd(0)};
        dc()->showFreeAds = freeWanted;
        open();
        h.advance(2.1);
        ASSERT_EQ(adverts().size(), 1u);
        EXPECT_EQ(adverts()[0]->getFreeADInfo().imgName, freeWanted ? "free_0.png" : "");
        EXPECT_EQ(adverts()[0]->getADInfo().imgName, freeWanted ? "" : "paid_0.png");
        h.advance(3.0);
        EXPECT_EQ(adverts().size(), 1u) << "one advert a visit";
    }
}

TEST_F(HappyHourAndAdvertsTest, APictureMarkedDownloadedThatDoesNotLoadIsDeletedAndUnmarked) {
    // Marked as downloaded but not written, which leaves the path free for a text file that cannot
    // be decoded as a picture.
    ADInfo broken = paidAd(0, false);
    ASSERT_TRUE(art::writeTextFile(storage() + broken.imgName, "not a picture"));
    dc()->ads = {broken};
    open();
    // Long enough for the attempt but not for the showing: the bad file is dealt with when the
    // picture is checked, before a dialog would be due.
    h.advance(1.1);
    EXPECT_EQ(DesktopU::callsOf("deleteFile"),
              std::vector<std::string>{"deleteFile(" + storage() + "paid_0.png)"});
    EXPECT_FALSE(exists(storage() + broken.imgName));
    // The default passed is true, so a missing entry would fail here; the flag must have been
    // stored as false and flushed.
    EXPECT_FALSE(h.flushedSettings()->getBoolForKey(broken.imgUrl.c_str(), true));
    h.advance(2.0);
    EXPECT_TRUE(adverts().empty());
}

// The picture's name comes from the server: one leading out of the storage folder is refused, and
// nothing outside the folder is deleted, whichever way the advert comes.
TEST_F(HappyHourAndAdvertsTest, APictureNameLeadingOutOfTheStorageFolderIsNeitherShownNorDeleted) {
    const std::string outside = outsideStorage("victim.png");
    ASSERT_TRUE(art::writeTextFile(outside, "not a picture"));
    ADInfo ad;
    ad.payID = "ad-x";
    ad.imgName = "../victim.png";
    ad.imgUrl = server.url("/ads/victim.png");
    // Marked as downloaded so that the attempt goes to the file instead of asking for a download.
    // The file is no picture, so without the name check it would meet the same deletion as the
    // broken picture above.
    h.settings().setBoolForKey(ad.imgUrl.c_str(), true);
    dc()->ads = {ad};
    LobbyScene* lobby = open();
    h.advance(2.1);

    // The timed attempt is over by now; the same advert is handed straight to showAd, which must
    // refuse the name on its own.
    eng::Dictionary* info = eng::Dictionary::create();
    info->set("imgName", eng::String::create(ad.imgName));
    info->set("imgUrl", eng::String::create(ad.imgUrl));
    info->set("payID", eng::String::create(ad.payID));
    lobby->showAd(info);
    h.frames(1);
    EXPECT_TRUE(exists(outside));
    EXPECT_TRUE(DesktopU::callsOf("deleteFile").empty());
    EXPECT_TRUE(adverts().empty());
    EXPECT_TRUE(h.log().contains("advert picture name refused: ../victim.png"));
}

TEST_F(HappyHourAndAdvertsTest, ACollectedBonusAllowsOneMoreAdvertASecondAfterItsCoinFlight) {
    // Zero seconds to wait makes the bonus collectable as soon as the lobby has its answer, so the
    // tap below can collect it.
    m_bonusAnswer = mutated("lobby_api/bonus_next_ok.json", [](Json::Value& v) { v["seconds"] = 0; });
    server.on("GET", kCollectPath,
              [](const Request&) { return Response::json(fixture("lobby_api/bonus_collect_ok.json")); });
    dc()->ads = {paidAd(0)};
    LobbyScene* lobby = openAndSettle();
    h.advance(2.1);
    ASSERT_EQ(adverts().size(), 1u);
    // A picture finishing now finds the visit's advert shown.
    ADInfo late = paidAd(1, true, false);
    dc()->ads.push_back(late);
    eng::Dictionary* done = eng::Dictionary::create();
    done->set("url", eng::String::create(late.imgUrl));
    eng::Notifier::getInstance()->postNotification("DOWNLOAD_FINISHED", done);
    EXPECT_TRUE(h.flushedSettings()->getBoolForKey(late.imgUrl.c_str(), false));
    h.advance(2.0);
    EXPECT_EQ(adverts().size(), 1u);
    h.tap(button("ui/store_close_btn.png"));
    h.advance(0.5);
    ASSERT_TRUE(adverts().empty());

    h.tap(button("ui/lobby/lobbytop/bonus_btn.png"));
    ASSERT_TRUE(h.settle());
    ASSERT_EQ(coins(lobby).size(), 20u);
    // The two waits, 1.9 s and then 0.2 s, enclose the two-second mark.
    h.advance(1.9);
    EXPECT_TRUE(adverts().empty());
    h.advance(0.2);
    EXPECT_EQ(adverts().size(), 1u) << "the attempt a second after the answer, shown a second later";
}

// The picture comes from the loopback server through the download manager, named by its address.
TEST_F(HappyHourAndAdvertsTest, APictureDownloadedWhileTheLobbyShowsBringsItsAdvertUnlessAMachineIsOpening) {
    // The bytes are read into the string before the temporary folder goes out of scope, so the
    // server can serve them after the folder object is gone.
    const std::string bytes = [] {
        art::ArtTempFolder folder;
        EXPECT_TRUE(art::writePng(folder.file("p.png"), 4, 4));
        std::ifstream in(folder.file("p.png"), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }();
    server.serveBytes("/ads/free_0.png", bytes);
    for (bool opening : {false, true}) {
        SCOPED_TRACE(opening ? "a machine tapped first" : "the lobby idle");
        // The first round leaves the downloaded file and its mark behind. The file is removed here
        // and freeAd clears the mark, otherwise the second round would find the picture ready and
        // start no download.
        std::filesystem::remove(storage() + "free_0.png");
        dc()->freeAds = {freeAd(0, false, false)};
        dc()->showFreeAds = true;
        LobbyScene* lobby = open();
        h.frames(60);
        DownloadTask* task = Singleton<DownloadMgr>::getInstance()->currentTask();
        ASSERT_NE(task, nullptr) << "the missing picture is asked for";
        EXPECT_EQ(task->getUrl(), dc()->freeAds[0].imgUrl);
        EXPECT_TRUE(h.log().contains("download => " + dc()->freeAds[0].imgUrl));
        // The machine is chosen while the download is already running, so the download still
        // finishes and is marked, and what is tested is that its advert stays away.
        if (opening) lobby->onGameSelected(completeMachine());
        ASSERT_TRUE(h.settle());
        h.frames(2);
        EXPECT_TRUE(h.log().contains("download finished ==> " + dc()->freeAds[0].imgUrl));
        EXPECT_TRUE(h.flushedSettings()->getBoolForKey(dc()->freeAds[0].imgUrl.c_str(), false));
        h.advance(1.1);
        if (opening) {
            EXPECT_TRUE(adverts().empty());
        } else {
            ASSERT_EQ(adverts().size(), 1u);
            EXPECT_EQ(adverts()[0]->getFreeADInfo().freeType, "FYBER");
        }
    }
}

TEST_F(HappyHourAndAdvertsTest, AFailedPictureDownloadIsOnlyLogged) {
    open();
    eng::Dictionary* failed = eng::Dictionary::create();
    failed->set("url", eng::String::create("https://127.0.0.1/ads/gone.png"));
    // Posted by hand once the lobby is open and listening; no real download is involved.
    eng::Notifier::getInstance()->postNotification("DOWNLOAD_FAILED", failed);
    EXPECT_TRUE(h.log().contains("download failed ==> https://127.0.0.1/ads/gone.png"));
    h.advance(2.1);
    EXPECT_TRUE(adverts().empty());
}

}  // namespace
}  // namespace lobby_visit
