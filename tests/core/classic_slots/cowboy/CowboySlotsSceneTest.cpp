// What Cowboy sets on the cascade scene: its board and ladder of eight badges, the badges its steps
// light with one of five badge-move sounds and the symbols flying to them, the fire from the third
// badge, its free spins entered and left by the board picture with its eight dark badges, its
// swinging ticket panels, its pay table and its dialogs' colours and places.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "CowboyFixture.h"
#include "art/Sprite.h"
#include "classic_slots/dialogs/ThemedPaytableLayer.h"
#include "classic_slots/records/SpinRecordReader.h"
#include "classic_slots/template/TicketEvent.h"
#include "dialog/Dialog.h"
#include "text/TextLabel.h"
#include "util/ServerJson.h"
#include "widgets/ZQButton.h"

using namespace cowboy_test;

namespace {

// Adds two probes to the fixture: how many badges show the lit picture, and a wait that steps
// frames until a named step of the chain starts.
class CowboySlotsSceneTest : public CowboyTest {
protected:
    int litBadges() const {
        int n = 0;
        // A badge is told by its picture name alone, and each comparison adds 0 or 1.
        for (eng::Sprite* badge : m_scene->getBadges()) n += badge->getResourceName() == "cowboy_badge.png";
        return n;
    }
    // Frames until the chain's step `step` starts (bounded); -1 when it does not.
    int untilStep(const std::string& step, int limit = 4000) {
        bool started = false;
        // The watcher is told the list along with the step, so a step of the same name in another
        // list does not end the wait.
        m_scene->watchSteps([&](const std::string& list, const std::string& name) {
            if (list == "chain" && name == step) started = true;
        });
        const int n = until([&] { return started; }, limit);
        // The watcher holds a reference to the local flag, so it is taken off before the function
        // returns. A step starting later would otherwise write to a variable that is gone.
        m_scene->watchSteps(nullptr);
        return n;
    }
};

TEST_F(CowboySlotsSceneTest, TheBoardStandsUnderEightDarkBadgesTheLastFiveCountingFreeSpins) {
    openOn();
    const std::vector<eng::Sprite*>& badges = m_scene->getBadges();
    ASSERT_EQ(badges.size(), 8u);
    // The badges stand 80 apart except for a gap of 160 around x 480, so the two halves mirror
    // each other: 160 and 800 both lie 320 from the middle.
    const float xs[8] = {160, 240, 320, 400, 560, 640, 720, 800};
    for (size_t i = 0; i < 8; ++i) {
        EXPECT_EQ(badges[i]->getResourceName(), "cowboy_badge_dark.png");
        EXPECT_EQ(badges[i]->getPosition(), eng::Vec2(xs[i], 550));
    }
    for (const char* count : {"cowboy_free_7.png", "cowboy_free_10.png", "cowboy_free_15.png", "cowboy_free_25.png",
                              "cowboy_free_40.png"})
        EXPECT_EQ(spriteCount(m_scene->getWheelLayer(), count), 1) << count;
    EXPECT_EQ(spriteCount(m_scene->getWheelLayer(), "totem_sheep.png"), 1);
    // Each reel 166 x 411 with its lower left corner at (65 + 166 i, 107).
    for (size_t i = 0; i < 5; ++i)
        EXPECT_EQ(m_scene->getColumns()[i]->getPosition(), eng::Vec2(148 + 166 * static_cast<float>(i), 312.5f));
    // One background for each cell: five reels of three.
    EXPECT_EQ(m_scene->getItemBgs().size(), 15u);
}

TEST_F(CowboySlotsSceneTest, ElevenRecordsLightTheEightBadgesAndTheLastTwoStepsFlyToTheLastBadge) {
    openOn();
    // Eleven records make one spin and ten respins, two more than the ladder has badges, so the
    // last two respins find it already full.
    spinOn(cascadeOf(11));
    std::vector<int> lit;
    bool firedBeforeThirdStep = false;
    // Starts far beyond any distance on the stage, so a run in which nothing flies fails the
    // distance check.
    float lastFlightToBadge7 = 1e9f;
    // The badge's position is local to the wheel layer, while the flying symbols are compared in
    // world coordinates, so it is converted first.
    const eng::Vec2 badge7 = m_scene->getWheelLayer()->convertToWorldSpace(m_scene->getBadges()[7]->getPosition());
    const auto watch = [&] {
        lit.push_back(litBadges());
        // The flag latches: one frame with the fire sound already played at respin count 0 or 1 is
        // enough to fail the test at the end.
        if (m_scene->respinCount() < 2 && played(art("sound/cowboy_fight_fire.mp3")) > 0) firedBeforeThirdStep = true;
        // Earlier flights are left out, because the one that lights badge 7 would otherwise meet
        // the distance check by itself.
        if (m_scene->respinCount() < 9) return;
        for (eng::Sprite* s : spritesOf(m_scene->getAnimLayer(), "cowboy_badge.png")) {
            const eng::Vec2 d = s->getPosition() - badge7;
            lastFlightToBadge7 = std::min(lastFlightToBadge7, std::hypot(d.x, d.y));
        }
    };
    // Sampling sits inside the condition, so it also happens on the call that ends the wait. A
    // negative result means that the 4000 frames ran out first.
    ASSERT_GE(until(
                  [&] {
                      watch();
                      return m_scene->presentationFinished();
                  },
                  4000),
              0);
    EXPECT_EQ(litBadges(), 8);
    EXPECT_EQ(m_scene->respinCount(), 10);
    // Positions are read once a frame and may miss the exact end of the flight, hence a closest
    // distance under 12 and not zero.
    EXPECT_LT(lastFlightToBadge7, 12.0f) << "the last step's symbols fly to badge 7";
    EXPECT_FALSE(firedBeforeThirdStep);
    EXPECT_EQ(played(art("sound/cowboy_fight_fire.mp3")), 1) << "one loop from the third badge";
    int moves = 0;
    for (int n = 0; n < 5; ++n) moves += played(art("sound/cowboy_move_badge_" + std::to_string(n) + ".mp3"));
    EXPECT_EQ(moves, 10) << "one of the five a step";
    // The sum over the five names and the count by prefix are both 10, which leaves no room for a
    // move sound numbered outside 0 to 4.
    EXPECT_EQ(playedPrefix(art("sound/cowboy_move_badge_")), 10);
    // The next spin, once the buttons are open, puts the ladder out.
    h.frames(61);
    spinOn(answerOf({record(kBoard)}));
    // The single record brings no respin, so 0 shows the old badges going out without a new one
    // coming on.
    EXPECT_EQ(litBadges(), 0);
}

TEST_F(CowboySlotsSceneTest, FreeSpinsWonWaitForTheTouchAndComeInByTheBoardPicture) {
    openOn();
    // Both counts are 15, so all the spins are newly won and none was left from before.
    spinOn(answerOf({record(kBoard, R"("free_count":15,"win_free_count":15)")}, R"("win_free":true,)"));
    ASSERT_GE(untilStep("free spins"), 0);
    // The wait ends as the step starts, so one more frame is given before its pictures are looked
    // up.
    h.frames(1);
    eng::Layer* pictures = m_scene->getSnapshotLayer();
    auto* number = dynamic_cast<eng::Sprite*>(h.findByResource("cowboy_free_num_15.png", pictures));
    ASSERT_NE(number, nullptr) << h.sceneTree();
    EXPECT_EQ(number->getPosition(), eng::Vec2(480, 460));
    EXPECT_FALSE(m_scene->getWheelLayer()->isVisible());
    EXPECT_EQ(played(art("sound/cowboy_enter_free_spin.mp3")), 1);
    // The grey board on normal backgrounds with eight dark badges.
    EXPECT_EQ(spriteCount(pictures, "cowboy_item_bg.png"), 15);
    EXPECT_EQ(spriteCount(pictures, "cowboy_badge_dark.png"), 8);
    for (eng::Sprite* bg : spritesOf(pictures, "cowboy_item_bg.png")) EXPECT_EQ(bg->getColor(), eng::Color3B(127, 127, 127));
    ZQButton* start = h.find<ZQButton>(pictures);
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(start->getPosition(), eng::Vec2(480, 210));
    h.frames(600);
    // The one request is the spin that won the free spins. Starting without a touch within these
    // 600 frames would have made it two.
    EXPECT_EQ(server.requestsTo(kSpinPath).size(), 1u) << "it waits for the touch";

    // The answer is queued before the touch, because the first free spin sends its request without
    // further input. It uses one of the 15 spins, hence 14.
    server.queue(kSpinPath, testnet::Response::json(answerOf({record(kBoard, R"("free_count":14)")})));
    // Touches are given in world coordinates, so the button's middle is taken from half its size
    // in its own space and then converted.
    h.touchDown(start->convertToWorldSpace(eng::Vec2(start->getContentSize().width / 2, start->getContentSize().height / 2)));
    h.frames(1);
    EXPECT_EQ(played("sound/speed_up.mp3"), 1);
    EXPECT_EQ(spriteCount(pictures, "cowboy_item_bg_free.png"), 15) << "the free backgrounds fading in";
    // A second touch on the same place while the change runs. The sound count at the end of the
    // test shows that it was ignored.
    h.touchDown(eng::Vec2(480, 210));
    // With the frame already run this makes 59 since the touch, and the free music must still be
    // silent. Two more frames have to bring it.
    h.frames(58);
    EXPECT_EQ(musicCalls("playBackgroundMusic", art("sound/cowboy_free_bg.mp3")), 0);
    h.frames(2);
    EXPECT_EQ(musicCalls("playBackgroundMusic", art("sound/cowboy_free_bg.mp3")), 1);
    EXPECT_EQ(m_scene->spinState().status, StatusFreeSpin);
    // Not before the 60 frames (a request sent on the last of them may reach the server any time).
    h.frames(57);
    // Running frames does not wait for the server, which works in real time, so the requests are
    // counted only after it has settled.
    ASSERT_TRUE(h.settle(10.0));
    EXPECT_EQ(server.requestsTo(kSpinPath).size(), 1u);
    h.frames(4);
    ASSERT_TRUE(h.settle(10.0));
    EXPECT_EQ(server.requestsTo(kSpinPath).size(), 2u) << "the first free spin 60 frames on";
    EXPECT_EQ(played("sound/speed_up.mp3"), 1) << "the second touch started nothing";
}

TEST_F(CowboySlotsSceneTest, MoreFreeSpinsShowTheirScreenAndTheLastFreeSpinEndsInNormalPlay) {
    SpinData saved;
    Json::Value grid;
    ASSERT_TRUE(ServerJson::parse(kBoard, grid));
    saved.matrix = SpinRecordReader::readGrid(grid);
    // Two spins are left on opening. The first answer below uses one and wins five, which gives
    // its free_count of 6 (2 - 1 + 5).
    saved.freeCount = 2;
    openOn({saved});
    // The opening's pending free spins start a second after the entrance.
    server.queue(kSpinPath, testnet::Response::json(answerOf({record(kBoard, R"("free_count":6,"win_free_count":5)")},
                                                             R"("win_more_free":true,)")));
    // The request is sent on the frame the spin starts; the server takes it in real time.
    ASSERT_GE(until([this] { return m_scene->getSpinAPI() != nullptr; }, 120), 0);
    ASSERT_TRUE(h.settle(10.0));
    ASSERT_EQ(server.requestsTo(kSpinPath).size(), 1u);
    ASSERT_GE(untilStep("free spins"), 0);
    h.frames(1);
    auto* more = dynamic_cast<eng::Sprite*>(h.findByResource("cowboy_more_free_awarded.png", m_scene->getSnapshotLayer()));
    ASSERT_NE(more, nullptr) << h.sceneTree();
    EXPECT_EQ(more->getPosition(), eng::Vec2(480, 260));
    EXPECT_EQ(spriteCount(m_scene->getSnapshotLayer(), "cowboy_item_bg_free.png"), 15);
    // The scene goes by the count in the latest answer: 0 ends the free spins after this one,
    // although the answer before it gave 6.
    server.queue(kSpinPath, testnet::Response::json(answerOf({record(kBoard, R"("free_count":0,"total_win":900)")})));
    // Together with the frame run after the step started this makes 179, one short of the 180 the
    // screen stands. The two frames that follow carry it past.
    h.frames(178);
    EXPECT_EQ(server.requestsTo(kSpinPath).size(), 1u);
    h.frames(2);
    ASSERT_TRUE(h.settle(10.0));
    EXPECT_EQ(server.requestsTo(kSpinPath).size(), 2u) << "the next spin 180 frames on";

    ASSERT_GE(until([this] { return played("sound/summary.mp3") > 0; }, 900), 0);
    EXPECT_EQ(m_scene->spinState().status, 4);
    // No touch is given here: the summary leaves by itself after 240 frames, silent at 239 and
    // playing its leaving sound on the next.
    h.frames(239);
    EXPECT_EQ(played("sound/speed_down.mp3"), 0);
    h.frames(1);
    EXPECT_EQ(played("sound/speed_down.mp3"), 1);
    // The change back takes these 60 frames. Only then must the status be normal, the wheel layer
    // visible again and the board pictures removed.
    h.frames(60);
    EXPECT_EQ(m_scene->spinState().status, StatusNormal);
    EXPECT_TRUE(m_scene->getWheelLayer()->isVisible());
    EXPECT_EQ(m_scene->getSnapshotLayer()->getChildrenCount(), 0u);
    EXPECT_EQ(symbolAt(1, 1), "cowboy_item_9.png") << "the last free board";
}

TEST_F(CowboySlotsSceneTest, TheTicketPanelsSwingUpAndATapWithoutATargetOpensNothing) {
    CollectionInfo event;
    event.currentTime = 1000;
    event.endTime = 4600;
    // The times leave 4600 - 1000 = 3600 seconds, so the event is running, while a max of 0 gives
    // it no target to collect.
    event.max = 0;
    event.count = 0;
    event.ticket = 3;
    openOn({}, &event);
    TicketEvent* tickets = m_scene->ticketEvent();
    ASSERT_NE(tickets, nullptr);
    ZQButton* panel = tickets->getTicketButton();
    eng::Sprite* time = tickets->getTimeBg();
    EXPECT_TRUE(tickets->getCollectionLayer()->isVisible());
    EXPECT_EQ(panel->getPosition(), eng::Vec2(130, 500));
    EXPECT_EQ(time->getPosition(), eng::Vec2(800, 500));
    // Anchored at the middle of its lower edge, the panel swings about its foot and does not spin
    // round its centre.
    EXPECT_EQ(panel->getAnchorPoint(), eng::Vec2(0.5f, 0));
    // The running event swings them up as the machine opens.
    h.frames(60);
    EXPECT_NEAR(panel->getRotation(), -10, 0.01f);
    EXPECT_NEAR(time->getRotation(), 10, 0.01f);
    tickets->collectionIntroAction();
    h.frames(2);
    EXPECT_EQ(h.find<Dialog>(), nullptr) << "no intro without a target";
    tickets->dismissCollection();
    h.frames(60);
    // From -10 to -180 and from 10 to 180, each panel turns through 170 degrees, the two in
    // opposite directions.
    EXPECT_NEAR(panel->getRotation(), -180, 0.01f);
    EXPECT_NEAR(time->getRotation(), 180, 0.01f);
    tickets->showCollection();
    h.frames(59);
    // Adding 10 gives the distance from the final -10 degrees. It must still exceed the tolerance
    // at frame 59, which pins the swing to its full 60 frames.
    EXPECT_GT(std::fabs(panel->getRotation() + 10), 0.01f);
    h.frames(1);
    EXPECT_NEAR(panel->getRotation(), -10, 0.01f) << "in 60 frames";
    EXPECT_NEAR(time->getRotation(), 10, 0.01f);
}

TEST_F(CowboySlotsSceneTest, ALandedTicketPlaysTwoSecondsAndFliesAboveTheTicketPanelInOne) {
    CollectionInfo event;
    event.currentTime = 1000;
    event.endTime = 4600;
    event.max = 30;
    event.count = 3;
    event.ticket = 3;
    openOn({}, &event);
    // At 1100 the event has 3500 seconds to go, and its begin, finish and time-over flags are all
    // false, so the only news is the count rising from 3 to 4.
    const std::string running =
        R"("collection":{"count":4,"max":30,"begin_time":1000,"end_time":4600,"current_time":1100,"ticket":4,)"
        R"("is_begin":false,"is_finish":false,"time_over":false,"can_use_gem":false,"time_price":10,)"
        R"("extra_time":600,"total_time":3600},)";
    // Both grids are lists of five columns. The single 1 marks the second cell of the first
    // column, where the symbol grid has 100.
    spinOn(answerOf({record("[[3,100,5],[6,9,8],[1,2,7],[4,5,6],[7,8,1]]",
                            R"("collection_matrix":[[0,1,0],[0,0,0],[0,0,0],[0,0,0],[0,0,0]],"collection_count":1)")},
                    running));
    ASSERT_GE(untilStep("collection"), 0);
    // One frame short of two seconds. At 121 frames the flying picture has to be there.
    h.frames(119);
    EXPECT_EQ(spriteCount(m_scene->getAnimLayer(), "cowboy_item_collection.png"), 0) << "the ticket plays on its cell";
    h.frames(2);
    const std::vector<eng::Sprite*> flying = spritesOf(m_scene->getAnimLayer(), "cowboy_item_collection.png");
    ASSERT_EQ(flying.size(), 1u) << h.sceneTree();
    // The test holds its own reference, because the scene lets go of the sprite when it lands and
    // its position and parent are read after that.
    const eng::RefPtr<eng::Sprite> ticket(flying[0]);
    TicketEvent* tickets = m_scene->ticketEvent();
    // The target is (80, 620) in the collection layer, converted to the world coordinates in which
    // the flying ticket is placed.
    const eng::Vec2 to = tickets->getCollectionLayer()->convertToWorldSpace(eng::Vec2(130 - 50, 500 + 120));
    h.frames(60);
    EXPECT_EQ(ticket->getPosition(), to) << "at the panel moved by (-50, 120) in 60 frames";
    EXPECT_EQ(ticket->getParent(), nullptr);
    EXPECT_EQ(tickets->getCountLabel()->getString(), "4/30") << "then the labels";
}

TEST_F(CowboySlotsSceneTest, ThePayTableShowsThreePagesUnderTheTotemAndEightLitBadges) {
    openOn();
    ThemedPaytableLayer* table = m_scene->getPaytableLayer();
    table->show();
    EXPECT_EQ(table->getPageCount(), 3);
    EXPECT_EQ(spriteCount(table, "cowboy_badge.png"), 8);
    EXPECT_EQ(spriteCount(table, "totem_sheep.png"), 1);
    auto* panel = dynamic_cast<eng::Sprite*>(h.findByResource(table->artPath("cowboy_paytable_bg.png"), table));
    ASSERT_NE(panel, nullptr) << h.sceneTree();
    EXPECT_EQ(panel->getPosition(), eng::Vec2(480, 324));
    // Two calls lead from page 0 to page 2, the last of three, where the right arrow has to be
    // disabled. They bypass the touch path and pass no sender.
    table->rightAction(nullptr);
    table->rightAction(nullptr);
    EXPECT_EQ(table->getPageIndex(), 2);
    EXPECT_FALSE(table->getRightButton()->isEnabled());
}

TEST_F(CowboySlotsSceneTest, TheDialogsWriteBrownOnCowboysBackgroundsWithTheStartButtonHigher) {
    const eng::RefPtr<ClassicCollectionDialog> start(CowboyCollectionDialog::createStartDialog(30, 3600, nullptr));
    ASSERT_TRUE(start);
    EXPECT_NE(h.findByResource("cowboy_collection_dialog_big_bg.png", start.get()), nullptr);
    auto* button = h.find<ZQButton>(start.get());
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->getPosition(), eng::Vec2(480, 180));
    for (eng::TextLabel* text : h.findAll<eng::TextLabel>(start.get())) {
        // Labels without text are skipped, as their colour is not seen.
        if (!text->getString().empty()) {
            EXPECT_EQ(text->getColor(), eng::Color3B(91, 37, 8)) << text->getString();
        }
    }
    // The dialog was never put on the stage, so its timers and actions are dropped by hand before
    // the reference goes.
    start->cleanup();

    const eng::RefPtr<ClassicCollectionDialog> finish(CowboyCollectionDialog::createFinishDialog(12, nullptr));
    ASSERT_TRUE(finish);
    EXPECT_EQ(h.findByText("12", finish.get())->getColor(), eng::Color3B(91, 37, 8));
    // The label is looked for by colour and not by wording, so one label in this colour is enough.
    bool finishText = false;
    for (eng::TextLabel* text : h.findAll<eng::TextLabel>(finish.get()))
        finishText = finishText || text->getColor() == eng::Color3B(224, 65, 16);
    EXPECT_TRUE(finishText);
    finish->cleanup();

    const eng::RefPtr<ClassicCollectionDialog> intro(CowboyCollectionDialog::createIntroDialog(27, 3600, nullptr));
    ASSERT_TRUE(intro);
    EXPECT_EQ(h.findByText("27", intro.get())->getColor(), eng::Color3B(255, 0, 0)) << "the numbers red";
    EXPECT_EQ(h.findByText("Collect", intro.get())->getColor(), eng::Color3B(91, 37, 8));
    intro->cleanup();
}

}  // namespace
