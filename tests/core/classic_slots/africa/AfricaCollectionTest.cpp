// Africa's ticket-collection event: the display and its countdown, the machine opening on each
// state of the event, and the event's steps after a spin (the start, the tickets flying to the
// display, the finish, the time running out).
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "AfricaCollectionFixture.h"
#include "dialog/LevelUpDialog.h"

using namespace africa_test;

namespace {

// Drives the machine frame by frame over canned server answers and checks what the ticket event
// shows at exact frames. Tests open the scene on a history answer, often with a few fields of its
// collection object altered, and the after-spin ones then play a spin up to the frame where the
// chain reaches the collection step, which is the zero their frame counts start from. Sixty frames
// make a second, so many waits come in pairs: one frame short of a change, then the frame that
// makes it. Tests that loop reopen the machine in the same harness, replacing the scene before.
const char* const kHistory = "history_africa_collection";

class AfricaCollectionSceneTest : public AfricaCollectionTest {};

// --- when the machine opens

TEST_F(AfricaCollectionSceneTest, OpeningOnARunningEventScalesTheDisplayInAndCountsDown) {
    openOnAnswer(testing_support::fixture(file(kHistory)));
    EXPECT_TRUE(displayShown());
    EXPECT_TRUE(spinUnlocked());
    EXPECT_FLOAT_EQ(m_scene->ticketEvent()->getTicketNumberBg()->getScaleX(), 0);
    EXPECT_FLOAT_EQ(m_scene->ticketEvent()->getTicketButton()->getScaleX(), 0);
    EXPECT_EQ(ticketText(), "5");
    EXPECT_EQ(countText(), "3/30");
    EXPECT_EQ(timeText(), "01:00:00");
    // The parts scale in over 12 frames, a fifth of a second: at 11 the time's background is still
    // short of full size, at 12 all four parts are at 1.
    h.frames(11);
    EXPECT_LT(m_scene->ticketEvent()->getTimeBg()->getScaleX(), 1.0f);
    h.frames(1);
    for (eng::Node* part : {static_cast<eng::Node*>(m_scene->ticketEvent()->getTicketNumberBg()),
                            static_cast<eng::Node*>(m_scene->ticketEvent()->getCountBg()),
                            static_cast<eng::Node*>(m_scene->ticketEvent()->getTimeBg()),
                            static_cast<eng::Node*>(m_scene->ticketEvent()->getTicketButton())})
        EXPECT_FLOAT_EQ(part->getScaleX(), 1.0f);
    // 11 + 1 + 47 makes 59 frames since opening, the last one before the first second is counted
    // off.
    h.frames(47);
    EXPECT_EQ(timeText(), "01:00:00");
    h.frames(1);
    EXPECT_EQ(timeText(), "00:59:59");
    EXPECT_EQ(h.find<ClassicCollectionDialog>(), nullptr);

    // The ticket button opens the intro on the seconds left.
    h.tap(m_scene->ticketEvent()->getTicketButton());
    ClassicCollectionDialog* intro = dialogWith("africa_collection_ok_button.png");
    ASSERT_NE(intro, nullptr);
    EXPECT_EQ(intro->getShowType(), DialogShowFade);
    // The display reads 00:59:59 here; the intro takes those seconds and lets one of its own pass
    // as it opens, so it reads a second less.
    EXPECT_EQ(intro->getCountdownLabel()->getString(), "00:59:58");
    tapButton(intro, "africa_collection_ok_button.png");
    h.frames(30);
}

TEST_F(AfricaCollectionSceneTest, TheCountdownStopsShowingAtZeroWhileTheSecondsGoOn) {
    // The history's clock reads 1000, so an end at 1001 leaves a single second.
    openOnAnswer(withCollection(kHistory, [](Json::Value& c) { c["end_time"] = 1001; }));
    EXPECT_EQ(timeText(), "00:00:01");
    h.frames(60);
    EXPECT_EQ(timeText(), "00:00:00");
    h.frames(120);
    EXPECT_EQ(timeText(), "00:00:00");
    // 1 second less 180 frames is -2: the counter itself is not held at zero, only the label is.
    // Code that reads the seconds left must expect negative values.
    EXPECT_EQ(m_scene->ticketEvent()->getCollectionSecondsLeft(), -2);
}

TEST_F(AfricaCollectionSceneTest, TheSecondsLeftSpanTheServersWholeRangeAndNeverStartBelowZero) {
    // One pair of server times, with the seconds the display must hold and the two texts they
    // give.
    struct Case {
        const char* name;
        Json::Int64 end, now;
        std::int64_t left;
        const char* shown;
        const char* introShown;  // after the one second of its own the opening lets pass
    };
    // First row: 2147483647 - (-1) = 2147483648 seconds, which is 24855 days and 11648 seconds, or
    // 03:14:08. Last row: both times are first cut to the 32-bit range, so the difference is
    // 2147483647 - (-2147483648) = 4294967295. The middle rows have negative differences, which
    // start at 0. The differences of the first and last rows overflow a signed 32-bit integer, so
    // the subtraction has to be done in 64 bits.
    const Case cases[] = {
        {"an end at the top of 32 bits, a clock before 0", 2147483647, -1, 2147483648LL, "24855 D,03:14:08",
         "24855 D,03:14:07"},
        {"an end far in the past", -2147483648LL, 1, 0, "00:00:00", "00:00:00"},
        {"an end before a late clock", 1000, 2147483647, 0, "00:00:00", "00:00:00"},
        {"times past 32 bits read at their bounds", 1LL << 40, -(1LL << 40), 4294967295LL, "49710 D,06:28:15",
         "49710 D,06:28:14"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        openOnAnswer(withCollection(kHistory, [&](Json::Value& v) {
            v["end_time"] = c.end;
            v["current_time"] = c.now;
        }));
        EXPECT_EQ(m_scene->ticketEvent()->getCollectionSecondsLeft(), c.left);
        EXPECT_EQ(timeText(), c.shown);
        // The intro counts down from the seconds the display holds, in the same 64 bits.
        h.frames(12);
        // The button starts at scale 0 and is full size only after the 12 frames just run. They
        // are also too few for the display to count off a second, so the one missing below is the
        // intro's own.
        h.tap(m_scene->ticketEvent()->getTicketButton());
        ClassicCollectionDialog* intro = dialogWith("africa_collection_ok_button.png");
        ASSERT_NE(intro, nullptr);
        // For the rows that start at 0 this is -1, while the intro's label still reads 00:00:00.
        EXPECT_EQ(intro->getSecondsLeft(), c.left - 1);
        EXPECT_EQ(intro->getCountdownLabel()->getString(), c.introShown);
        tapButton(intro, "africa_collection_ok_button.png");
        h.frames(30);
    }
}

TEST_F(AfricaCollectionSceneTest, OpeningOnAFinishedEventShowsNothing) {
    openOnAnswer(withCollection(kHistory, [](Json::Value& c) { c["is_finish"] = true; }));
    // Well past the 12th frame, when the openings on a run-out event show their dialog, so finding
    // none here means none is coming.
    h.frames(60);
    EXPECT_FALSE(displayShown());
    EXPECT_EQ(h.find<ClassicCollectionDialog>(), nullptr);
    EXPECT_TRUE(spinUnlocked());
}

TEST_F(AfricaCollectionSceneTest, OpeningAfterTheTimeRanOutOffersGemsAndHoldsTheSpin) {
    // Both flags are needed for the gem offer; time_over without can_use_gem opens the plain over
    // dialog instead.
    openOnAnswer(withCollection(kHistory, [](Json::Value& c) {
        c["time_over"] = true;
        c["can_use_gem"] = true;
    }));
    EXPECT_TRUE(displayShown());
    // The spin is locked from the opening itself, before the offer is on the stage, so the player
    // cannot start a spin in the 12 frames between.
    EXPECT_FALSE(spinUnlocked());
    h.frames(11);
    EXPECT_EQ(useGemDialog(), nullptr);
    h.frames(1);
    ClassicCollectionDialog* dialog = useGemDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(m_scene->ticketEvent()->getUseGemDialog(), dialog);
    EXPECT_EQ(
        buttonOf(dialog, "africa_collection_use_gem_button.png")->getTitleForState(eng::ControlState::Normal),
        "10");
    EXPECT_EQ(h.findByText("600", dialog), nullptr);
    h.frames(120);
    EXPECT_FALSE(spinUnlocked()) << "until the dialog is answered";
}

TEST_F(AfricaCollectionSceneTest, CancellingTheOpeningsUseGemsDialogHidesTheDisplayAndStartsPlay) {
    // With no free spins left the cancel hands the spin button back; with 3 left it must start the
    // free spins, which play without a tap.
    for (int freeSpins : {0, 3}) {
        SCOPED_TRACE(freeSpins);
        openOnAnswer(lobby_api_test::mutated(file(kHistory), [freeSpins](Json::Value& v) {
            v["result"]["collection"]["time_over"] = true;
            v["result"]["collection"]["can_use_gem"] = true;
            v["result"]["data"][0]["free_count"] = freeSpins;
        }));
        h.frames(40);
        // Taken before the cancel and compared as a difference, since requests from an earlier
        // pass may already be counted.
        const size_t spins = server.requestsTo(kSpinPath).size();
        tapCancel(useGemDialog());
        EXPECT_EQ(m_scene->ticketEvent()->getUseGemDialog(), nullptr);
        h.frames(12);
        EXPECT_FALSE(displayShown());
        if (freeSpins == 0) {
            EXPECT_TRUE(spinUnlocked());
            // Two seconds, twice the delay after which the free-spin pass sends its request, to
            // show that nothing spins by itself here.
            h.frames(120);
            EXPECT_EQ(server.requestsTo(kSpinPath).size(), spins);
        } else {
            EXPECT_EQ(m_scene->spinState().status, StatusFreeSpin);
            EXPECT_FALSE(spinUnlocked());
            // 12 + 46 is 58 frames since the cancel; the wait for answers below runs the 59th, and
            // the single frame after it is the 60th, on which the free spin must go out.
            h.frames(46);
            ASSERT_TRUE(answered());    // its frame the 59th after the cancel
            ASSERT_TRUE(h.waitIdle());  // a spin that frame started would be counted
            EXPECT_EQ(server.requestsTo(kSpinPath).size(), spins);
            h.frames(1);
            ASSERT_TRUE(answered());
            EXPECT_EQ(server.requestsTo(kSpinPath).size(), spins + 1)
                << "a free spin a second after the cancel";
            ASSERT_GE(untilLanded(), 0);
        }
    }
}

TEST_F(AfricaCollectionSceneTest, OpeningAfterTheEventFailedShowsTheOverDialogWhoseOkOnlyClosesIt) {
    // Only time_over is set, so there is nothing to buy: the display stays hidden and the spin is
    // free even before the dialog appears.
    openOnAnswer(withCollection(kHistory, [](Json::Value& c) { c["time_over"] = true; }));
    EXPECT_FALSE(displayShown());
    EXPECT_TRUE(spinUnlocked());
    h.frames(11);
    EXPECT_EQ(dialogWith("africa_collection_time_over_title.png"), nullptr);
    h.frames(1);
    ClassicCollectionDialog* over = dialogWith("africa_collection_time_over_title.png");
    ASSERT_NE(over, nullptr);
    h.frames(30);
    tapButton(over, "africa_collection_ok_button.png");
    h.frames(30);
    EXPECT_EQ(h.find<ClassicCollectionDialog>(), nullptr);
    EXPECT_FALSE(displayShown());
    EXPECT_TRUE(spinUnlocked());
}

// --- after a spin

TEST_F(AfricaCollectionSceneTest, AnEventThatBeginsWithoutTicketsOpensTheStartDialogThreeSecondsOn) {
    // No event is on the display before this spin; the spin's own answer brings it in, scaling up
    // from 0.
    openEmpty();
    spinToCollectionOn("spin_africa_collection_begin");
    EXPECT_TRUE(displayShown());
    EXPECT_FLOAT_EQ(m_scene->ticketEvent()->getCountBg()->getScaleX(), 0);
    EXPECT_EQ(timeText(), "01:00:00");
    // 179 + 1 frames are the three seconds before the start dialog, and the spin stays locked
    // throughout.
    h.frames(179);
    EXPECT_EQ(dialogWith("africa_collection_start_button.png"), nullptr);
    EXPECT_FALSE(spinUnlocked());
    h.frames(1);
    ClassicCollectionDialog* start = dialogWith("africa_collection_start_button.png");
    ASSERT_NE(start, nullptr);
    // 30 tickets in 3600 seconds, which the text words as one hour; the two spaces before the
    // number are part of the expected string.
    EXPECT_NE(h.findByText(CollectionDialog::startText(30, 3600), start), nullptr);
    EXPECT_NE(CollectionDialog::startText(30, 3600).find("within  1 hour"), std::string::npos);
    EXPECT_EQ(countText(), "0/30");
    h.frames(120);
    EXPECT_FALSE(spinUnlocked()) << "the chain waits for the dialog";
    tapButton(start, "africa_collection_start_button.png");
    h.frames(31);
    EXPECT_TRUE(spinUnlocked()) << "the lines of a spin without a win unlock it half a second on";
    EXPECT_TRUE(displayShown());
}

TEST_F(AfricaCollectionSceneTest, TicketsPlayOnTheirCellsThenFlyToTheDisplayAndTheChainGoesOn) {
    openOnAnswer(testing_support::fixture(file(kHistory)));
    h.frames(30);
    spinToCollectionOn("spin_africa_collection_tickets");
    eng::Node* anim = m_scene->getAnimLayer();
    EXPECT_EQ(played("sound/win_collection.mp3"), 1);
    EXPECT_EQ(ticketText(), "5");
    EXPECT_EQ(timeText(), "01:00:00");
    EXPECT_TRUE(cellHidden(1, 0)) << "the ticket's symbol hides under its animation";
    EXPECT_FALSE(cellHidden(1, 1));
    // The ticket animations last 120 frames, two seconds, one on each of the two ticket cells; on
    // the next frame they are gone, the symbols are back and the flight begins.
    for (int n = 0; n < 120; ++n) {
        ASSERT_EQ(spritesFrom(anim, "africa_collection_anim_"), 2) << "frame " << n;
        h.frames(1);
    }
    EXPECT_EQ(spritesFrom(anim, "africa_collection_anim_"), 0);
    EXPECT_EQ(played("sound/ticket_fly.mp3"), 1);
    EXPECT_EQ(spriteCount(anim, "africa_item_collection.png"), 2);
    EXPECT_FALSE(cellHidden(1, 0));

    // The button's position is relative to the display's layer, so it is turned into world
    // coordinates before the flying sprites are compared with it.
    const eng::Vec2 button = m_scene->ticketEvent()->getCollectionLayer()->convertToWorldSpace(
        m_scene->ticketEvent()->getTicketButton()->getPosition());
    // The flight takes 60 frames; this stops on the last one where the sprites still exist, near
    // the button and shrunk.
    h.frames(59);
    std::vector<eng::Sprite*> flying;
    for (eng::Sprite* s : h.findAll<eng::Sprite>(anim))
        if (s->getResourceName() == "africa_item_collection.png") flying.push_back(s);
    ASSERT_EQ(flying.size(), 2u);
    for (eng::Sprite* s : flying) {
        EXPECT_LT(std::abs(s->getPosition().x - button.x) + std::abs(s->getPosition().y - button.y), 40.0f)
            << "a frame short of the button";
        EXPECT_LT(s->getScaleX(), 0.6f);
    }
    EXPECT_FALSE(spinUnlocked());
    h.frames(1);
    EXPECT_EQ(spriteCount(anim, "africa_item_collection.png"), 0);
    EXPECT_EQ(countText(), "3/30");
    EXPECT_EQ(h.find<ClassicCollectionDialog>(), nullptr);
    h.frames(30);
    EXPECT_TRUE(spinUnlocked()) << "on to the level-up step and the lines";
}

TEST_F(AfricaCollectionSceneTest, TheFinishingSpinCelebratesAndTheDialogClosesOnATapFromThreeSecondsOn) {
    for (bool tickets : {true, false}) {
        SCOPED_TRACE(tickets ? "with tickets on the board" : "without tickets");
        openOnAnswer(testing_support::fixture(file(kHistory)));
        h.frames(30);
        spinToCollection(
            lobby_api_test::mutated(file("spin_africa_collection_finish"), [tickets](Json::Value& v) {
                // Both the grid and the count go, so the answer holds no trace of tickets and the
                // finish has no show to wait for.
                if (!tickets) {
                    v["result"]["data"][0].removeMember("collection_matrix");
                    v["result"]["data"][0]["collection_count"] = 0;
                }
            }));
        if (tickets) {
            EXPECT_EQ(played("sound/win_collection.mp3"), 1);
            EXPECT_EQ(dialogWith("africa_collection_award_title.png"), nullptr);
            // 120 frames of ticket animation and 60 of flight come before the celebration; without
            // tickets the dialog is already up at the collection step.
            h.frames(180);
        }
        ClassicCollectionDialog* finish = dialogWith("africa_collection_award_title.png");
        ASSERT_NE(finish, nullptr);
        EXPECT_NE(h.findByText("1,234", finish), nullptr);
        // Opening the machine clears the recorded sounds, so this count belongs to the current
        // pass alone.
        EXPECT_EQ(played("sound/collection_finish.mp3"), 1);
        EXPECT_TRUE(displayShown());
        // A tap after 179 frames is ignored and one after 180 closes the dialog, so the award
        // stays up at least three seconds.
        h.frames(179);
        tapBackground();
        EXPECT_FALSE(finish->isDismissing());
        h.frames(1);
        tapBackground();
        EXPECT_TRUE(finish->isDismissing());
        h.frames(12);
        EXPECT_FALSE(displayShown());
        h.frames(30);
        EXPECT_TRUE(spinUnlocked());
    }
}

TEST_F(AfricaCollectionSceneTest, TimeRunningOutAfterASpinOffersGemsAndACancelLetsTheChainGoOn) {
    openOnAnswer(testing_support::fixture(file(kHistory)));
    h.frames(30);
    spinToCollectionOn("spin_africa_collection_time_over");
    // Unlike at the opening, the offer is there on the very frame the chain reaches the collection
    // step.
    ClassicCollectionDialog* dialog = useGemDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(h.find<LevelUpDialog>(), nullptr) << "the level-up step waits for the answer";
    h.frames(30);
    tapCancel(dialog);
    // The cancel resumes the held chain, whose next step is the level-up this spin carries;
    // exactly one dialog shows that the step ran once.
    EXPECT_EQ(h.findAll<LevelUpDialog>().size(), 1u);
    h.frames(12);
    EXPECT_FALSE(displayShown());
}

TEST_F(AfricaCollectionSceneTest, ShortOrMissingGridsReadAsNoTicketsAndNoScatters) {
    openOnAnswer(testing_support::fixture(file(kHistory)));
    h.frames(30);
    spinToCollection(lobby_api_test::mutated(file("spin_africa_collection_tickets"), [](Json::Value& v) {
        // The grid becomes [[0, 1], []]: reel 0 stops after row 1, reel 1 is empty and the other
        // reels are absent. Reads past any of these ends must count as no ticket, which leaves the
        // one at reel 0, row 1.
        Json::Value grid(Json::arrayValue);
        grid.append(Json::Value(Json::arrayValue));
        grid[0].append(0);
        grid[0].append(1);  // reel 0, row 1
        grid.append(Json::Value(Json::arrayValue));
        v["result"]["data"][0]["collection_matrix"] = grid;
    }));
    EXPECT_EQ(spritesFrom(m_scene->getAnimLayer(), "africa_collection_anim_"), 1);
    EXPECT_TRUE(cellHidden(0, 1));
    h.frames(120);
    EXPECT_EQ(spriteCount(m_scene->getAnimLayer(), "africa_item_collection.png"), 1);
    // 60 frames of flight and 30 until the lines unlock the spin.
    h.frames(90);
    EXPECT_TRUE(spinUnlocked());

    // Tickets counted without a grid: nothing plays, the chain still goes on.
    spinToCollection(lobby_api_test::mutated(file("spin_africa_collection_tickets"), [](Json::Value& v) {
        // The answer's ticket count is left as it was, so the count and the grid disagree; the
        // cells to play come from the grid.
        v["result"]["data"][0].removeMember("collection_matrix");
    }));
    EXPECT_EQ(spritesFrom(m_scene->getAnimLayer(), "africa_collection_anim_"), 0);
    // 120 + 60 + 30 frames, as long as a full ticket show with its unlocking, so the chain has
    // time to finish either way.
    h.frames(210);
    EXPECT_TRUE(spinUnlocked());

    // Free spins won with a short choice of scatters: only its cells play.
    spinToCollection(lobby_api_test::mutated(file("spin_africa_collection_tickets"), [](Json::Value& v) {
        v["result"]["win_free"] = true;
        v["result"]["collection"]["is_begin"] = false;
        Json::Value chosen(Json::arrayValue);
        chosen.append(Json::Value(Json::arrayValue));
        // The choice is [[1]]: reel 0, row 0 and nothing else, so one scatter plays and its symbol
        // hides beneath it.
        chosen[0].append(1);
        v["result"]["data"][0]["scatter_choose"] = chosen;
        // Tickets are taken out of the answer so that the scatter animation is the only one to
        // look for.
        v["result"]["data"][0]["collection_count"] = 0;
        v["result"]["data"][0].removeMember("collection_matrix");
    }));
    EXPECT_EQ(spritesFrom(m_scene->getAnimLayer(), "africa_item_scatter_anim_"), 1);
    EXPECT_TRUE(cellHidden(0, 0));
}

}  // namespace
