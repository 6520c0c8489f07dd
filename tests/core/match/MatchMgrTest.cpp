// The tournament watcher of a machine: the start notice once per tournament, the result check once
// the tournament's local end has passed (at most three, 60 s apart after "not ready yet"), nothing
// for a result already given or a machine without a tournament, and its request cancelled when it
// leaves. Also the start notice's countdown.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FrameCount.h"
#include "MachineFixture.h"
#include "art/ArtManifest.h"
#include "match/MatchMgr.h"
#include "match/TourOverDialog.h"
#include "match/TourStartDialog.h"
#include "scene/Scene.h"
#include "text/TextLabel.h"
#include "util/Util.h"

namespace {

using testing_support::MachineServer;

// The 12 is the tournamentId that SetUp gives. The path serves both as the text looked for in the
// log and as the address the loopback server answers on, so a mismatch would make the check count
// read zero.
const std::string kCheckPath =
    MachineServer::tourPath("/leaderboards/getRank/game/7/player/100001/tournamentId/12");
// Code 1005 is the one error here that is followed by another check. The refusal test answers with
// code 4 instead, and nothing more is asked.
constexpr const char* kNotReady = R"({"status":"error","code":1005,"msg":"not yet"})";

class MatchMgrTest : public testing_support::MachineFixture {
protected:
    void SetUp() override {
        m_scene = eng::Scene::create();
        h.run(m_scene.get());
        // With endTime equal to tourServerTime the tournament has no time left, and decodedAt ties
        // that moment to the local clock. A test that wants time left only moves endTime, as 5000
        // + 3600 for an hour.
        africa.hasTournament = true;
        africa.tournament.tournamentId = 12;
        africa.tournament.jackPot = 50000000;
        africa.tournament.tourServerTime = 5000;
        africa.tournament.endTime = 5000;  // ended as the configuration was made
        africa.tournament.decodedAt = Util::getCurrentTime();
    }
    MatchMgr* watch() {
        // The scene takes the watcher as a child, so the returned pointer holds good only until
        // the scene drops its children. The null test keeps a failed create from reaching
        // addChild, since an EXPECT does not stop the function.
        MatchMgr* watcher = MatchMgr::create(africa);
        EXPECT_NE(watcher, nullptr);
        if (watcher) m_scene->addChild(watcher);
        return watcher;
    }
    // Result checks sent so far: each logs its address as it is made, and once more if it fails.
    size_t checks() { return h.log().count(kCheckPath) - h.log().count("HTTP request failed: "); }
    // The frames (from now, 1-based) in which a check went out, over `frames` frames; answers are
    // let in as they come.
    std::vector<int> checkFrames(int frames) {
        // The count comes from the log and not from the server, so a check to a closed port is
        // seen too. Such a check logs its address twice and one failure, and 2 - 1 still counts it
        // once.
        return match_test::framesWhenCountGrows(h, [this] { return checks(); }, frames);
    }

    // This reference keeps the scene alive after the director has replaced it, so a test that
    // counts live objects must reset it first.
    eng::RefPtr<eng::Scene> m_scene;
};

TEST_F(MatchMgrTest, AMachineWithoutATournamentWatchesNothing) {
    africa.hasTournament = false;
    MatchMgr* watcher = watch();
    EXPECT_FALSE(watcher->isScheduled(&MatchMgr::tourSchedule));
    // Two minutes would take in a first check after one second and a repeat 60 s later, so a
    // watcher that merely started late would show up here.
    h.advance(120);
    EXPECT_EQ(h.find<TourStartDialog>(), nullptr);
    EXPECT_EQ(checks(), 0u);
    EXPECT_TRUE(server.loopback().requests().empty());
}

TEST_F(MatchMgrTest, AnEndedTournamentShowsItsNoticeAndIsCheckedAfterASecond) {
    watch();
    // At 60 frames a second these stop one frame short of the first second. The next single frame
    // completes it and brings both the notice and the check.
    h.frames(59);
    EXPECT_EQ(h.find<TourStartDialog>(), nullptr);
    EXPECT_EQ(checks(), 0u);
    h.frames(1);
    EXPECT_NE(h.find<TourStartDialog>(), nullptr);
    // This mark is what keeps the notice to one showing. Its key holds the game's 7, the
    // tournament's 12 and a space after the second underscore; other tests set or remove the very
    // same key.
    EXPECT_TRUE(h.flushedSettings()->getBoolForKey("tour_start_ 7_tour_12", false));
    EXPECT_EQ(checks(), 1u);
    // The check is logged as it is made, but the server's own count can be relied on only once the
    // exchange has settled.
    ASSERT_TRUE(h.settle());
    EXPECT_EQ(server.requestsTo(kCheckPath).size(), 1u);
}

TEST_F(MatchMgrTest, AResultGivenAlreadyIsNotCheckedAndTheNoticeShowsOncePerTournament) {
    // A stored id equal to the tournament's 12 and one past it, 13, both leave the check
    // unscheduled.
    for (int given : {12, 13}) {
        SCOPED_TRACE(given);
        h.settings().setIntegerForKey("game_7_tourId", given);
        // The first round leaves the mark set, so without this the second round would show no
        // notice at all.
        h.settings().removeKey("tour_start_ 7_tour_12");
        MatchMgr* watcher = watch();
        EXPECT_FALSE(watcher->isScheduled(&MatchMgr::tourSchedule));
        h.advance(3);
        EXPECT_EQ(h.findAll<TourStartDialog>().size(), 1u) << "the notice does not ask whether it ended";
        watch();
        h.advance(3);
        EXPECT_EQ(h.findAll<TourStartDialog>().size(), 1u) << "once per tournament";
        EXPECT_EQ(checks(), 0u);
        // Notices are removed one by one, besides the scene's children, so that the next round
        // counts its own notice from zero.
        for (TourStartDialog* notice : h.findAll<TourStartDialog>()) notice->removeFromParent();
        m_scene->removeAllChildren();
    }
}

TEST_F(MatchMgrTest, NotReadyIsAskedAgainAMinuteLaterThreeChecksAtMost) {
    server.setDefault(kCheckPath, testnet::Response::json(kNotReady));
    watch();
    // The checks lie 3600 frames apart: 60, 3660 and 7260. A fourth would fall on frame 10860,
    // inside the 10960 frames watched, so its absence proves the limit.
    EXPECT_EQ(checkFrames(7260 + 3700), (std::vector<int>{60, 3660, 7260}));
    EXPECT_EQ(server.requestsTo(kCheckPath).size(), 3u);
    EXPECT_TRUE(h.findAll<TourOverDialog>().empty());
}

TEST_F(MatchMgrTest, ARefusalOrAFailedTransferEndsTheChecksOfThisScene) {
    // A server that has been stopped leaves an address where nothing listens, which makes the
    // transfer itself fail instead of bringing an error answer.
    testnet::LoopbackServer closed{testnet::Scheme::Https};
    closed.stop();
    struct Case {
        const char* what;
        bool failed;
        const char* logged;
    };
    for (const Case& c :
         {Case{"refused", false, "m_pLastRankApi finish"}, Case{"failed", true, "m_pLastRankApi faild"}}) {
        SCOPED_TRACE(c.what);
        // The check count covers the whole log, so lines from the case before would be mixed into
        // this one.
        h.log().clear();
        dc()->api_tour = c.failed ? closed.url("/tour") : server.url("/tour");
        server.setDefault(kCheckPath, testnet::Response::json(R"({"status":"error","code":4})"));
        MatchMgr* watcher = watch();
        // A repeat would come at frame 3660, within the 3760 watched. One entry therefore means
        // that the checks have ended, not that the next is still due.
        EXPECT_EQ(checkFrames(60 + 3700), (std::vector<int>{60}));
        EXPECT_TRUE(h.log().contains(c.logged));
        EXPECT_EQ(watcher->getPendingRequest(), nullptr);
        EXPECT_EQ(dc()->getCoin(), 1000000);
        m_scene->removeAllChildren();
        for (TourStartDialog* notice : h.findAll<TourStartDialog>()) notice->removeFromParent();
    }
}

TEST_F(MatchMgrTest, LeavingWithTheCheckOutCancelsIt) {
    testnet::Mode held;
    // The server takes the check but keeps back its answer until release(), so the request is
    // certain to be out when the scene changes.
    held.hold = true;
    server.loopback().setMode(kCheckPath, held);
    h.settings().setBoolForKey("tour_start_ 7_tour_12", true);  // no notice in the way
    const long before = eng::Ref::liveCount();
    MatchMgr* watcher = watch();
    h.frames(60);
    // The extra reference lets the request outlive its watcher, so that its state and delegate can
    // still be read after the scene is gone.
    eng::RefPtr<GetTourByIDApi> check(watcher->getPendingRequest());
    ASSERT_NE(check.get(), nullptr);
    h.director().replaceScene(eng::Scene::create());
    h.frames(2);
    EXPECT_EQ(check->getState(), 4) << "cancelled";
    // With no delegate left, the answer released below has no way to reach the watcher that was
    // destroyed.
    EXPECT_EQ(check->getDelegate(), nullptr);
    // The test's own references, this one and the scene's, must go before the live objects are
    // counted, or they would keep alive what is expected to be gone.
    check.reset();
    server.loopback().release();
    ASSERT_TRUE(h.settle());
    m_scene.reset();
    h.frames(2);
    EXPECT_LE(eng::Ref::liveCount(), before + 1) << "the watcher, its scene and its request are gone";
    EXPECT_TRUE(h.findAll<TourOverDialog>().empty());
}

// The local end is the configuration's decoding plus the time it then had left: time in the lobby
// counts, for the notice's countdown and for the check.
TEST_F(MatchMgrTest, TimeSinceTheConfigurationWasDecodedCounts) {
    // The hour left, less the 50 minutes the wall clock jumps (3,000,000 ms), gives the 00:10:00
    // that the notice shows.
    africa.tournament.endTime = africa.tournament.tourServerTime + 3600;
    h.jumpWall(50 * 60 * 1000.0);
    TourStartDialog* notice = TourStartDialog::create(africa);
    ASSERT_NE(notice, nullptr);
    EXPECT_NE(h.findByText("00:10:00", notice), nullptr);

    h.settings().setBoolForKey("tour_start_ 7_tour_12", true);
    watch();
    // Of the 600 s left, 599 pass without a check. The two seconds that follow carry the clock
    // over the end and onto the watcher's next tick.
    h.advance(599);
    EXPECT_EQ(checks(), 0u);
    h.advance(2);
    EXPECT_EQ(checks(), 1u);
}

TEST_F(MatchMgrTest, TheNoticeCountsDownOnceItHasAppearedAndStopsAtItsLastSecond) {
    // The expected positions hold for a background of this size; the button's 350, for one, is
    // half of the 700 width.
    eng::ArtManifest::getInstance().set("tournament_begin_dlg_bg.png", eng::Size(700, 400));
    struct Case {
        long long left;
        std::vector<const char*> texts;  // at appearance, then a second apart
    };
    // Three seconds count down to 00:00:01 and stay there, so zero is never reached by counting.
    // With nothing left, or an end already 5 s past, the text is 00:00:00 from the start and never
    // negative.
    for (const Case& c :
         {Case{3, {"00:00:03", "00:00:02", "00:00:01", "00:00:01", "00:00:01"}},
          Case{0, {"00:00:00", "00:00:00", "00:00:00"}}, Case{-5, {"00:00:00", "00:00:00"}}}) {
        SCOPED_TRACE(c.left);
        africa.tournament.endTime = africa.tournament.tourServerTime + c.left;
        africa.tournament.decodedAt = Util::getCurrentTime();
        TourStartDialog* notice = TourStartDialog::create(africa);
        ASSERT_NE(notice, nullptr);
        notice->show();
        eng::TextLabel* prize = dynamic_cast<eng::TextLabel*>(h.findByText("$ 50,000,000", notice));
        ASSERT_NE(prize, nullptr);
        EXPECT_EQ(prize->getPosition(), eng::Vec2(485, 183));
        // The countdown stands still during these frames, which is why the first text expected
        // afterwards is still the full time left.
        h.frames(40);  // the entrance
        for (const char* text : c.texts) {
            eng::TextLabel* countdown = dynamic_cast<eng::TextLabel*>(h.findByText(text, notice));
            ASSERT_NE(countdown, nullptr) << text;
            EXPECT_EQ(countdown->getPosition(), eng::Vec2(485, 275));
            h.frames(60);
        }
        eng::Node* ok = h.findByResource("tournament_ok_btn.png", notice);
        ASSERT_NE(ok, nullptr);
        EXPECT_EQ(ok->getParent()->getPosition(), eng::Vec2(350, 35));
        // The resource name finds the button's picture, while its parent is the node that is
        // placed and takes the tap.
        h.tap(ok->getParent());
        h.frames(40);
        EXPECT_EQ(h.find<TourStartDialog>(), nullptr);
    }
}

}  // namespace
