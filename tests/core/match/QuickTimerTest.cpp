// The quick-match countdown: what it holds a server's time to, when it ticks and tells its end,
// when a resync moves it, and the leaves its cards drop.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CoreHarness.h"
#include "Harness.h"
#include "match/QuickTimer.h"
#include "scene/Scene.h"

namespace {

// A listener counts how often the end is told, while the fixture puts timers into a running scene
// and moves them on by frames, 60 to the second. A timer does not tick until start() or
// resetTimer(), and a reset also ticks once immediately. Results are read from the digits on the
// cards, from getSeconds() and from the listener's count, which runs on through a test unless it
// is set back.
struct Listener : QuickTimerDelegate {
    void onTimesUp() override { ++timesUp; }
    int timesUp = 0;
};

class QuickTimerTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_scene = eng::Scene::create();
        h.run(m_scene.get());
    }
    // The scene holds the timer once it is added, so the plain pointer must not be used after
    // removeFromParent().
    QuickTimer* put(long long seconds) {
        QuickTimer* timer = QuickTimer::create(seconds, &listener);
        m_scene->addChild(timer);
        return timer;
    }
    // "MM:SS" as the four cards show it.
    static std::string shown(const QuickTimer* timer) {
        // The cards are indexed from the right: 0 is the seconds' units and 3 the minutes' tens.
        // 3725 s is 62 minutes and 5 seconds, so cards 3 to 0 hold 6, 2, 0 and 5.
        const auto& c = timer->getCards();
        std::string out;
        for (int i : {3, 2}) out += static_cast<char>('0' + c[i]->getNumber());
        out += ':';
        for (int i : {1, 0}) out += static_cast<char>('0' + c[i]->getNumber());
        return out;
    }
    // The leaves falling on the cards now.
    static int leaves(const QuickTimer* timer) {
        int n = 0;
        for (const auto& card : timer->getCards()) {
            for (eng::Node* child : card->getChildren()) {
                // The z-order tells a falling leaf from any other part that belongs to the card.
                if (dynamic_cast<QuickTimeCardPart*>(child) && child->getZOrder() == 1) ++n;
            }
        }
        return n;
    }

    // Members are built in this order and destroyed in reverse, so the state exists before the
    // harness and outlasts it.
    testing_support::CoreHarness state;
    testing_support::Harness h;
    eng::RefPtr<eng::Scene> m_scene;
    Listener listener;
};

TEST_F(QuickTimerTest, ServerTimesAreHeldToWhatTheCardsCanShow) {
    struct Case {
        long long seconds;
        const char* log;
        const char* shows;
    };
    // The limit is 5999 s, or 99:59. The last two values would pass as valid if they were cut to
    // 32 bits before the check: they would become 0 and 300, without a log line.
    const std::vector<Case> cases = {
        {7200, "server time error > max", "99:59"},
        {6000, "server time error > max", "99:59"},
        {5999, nullptr, "99:59"},
        {3725, nullptr, "62:05"},
        {-3, "server time error < min", "00:00"},
        {-4294967296LL, "server time error < min", "00:00"},
        {4294967596LL, "server time error > max", "99:59"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        h.log().clear();
        QuickTimer* timer = put(c.seconds);
        ASSERT_NE(timer, nullptr);
        EXPECT_EQ(shown(timer), c.shows);
        if (c.log) {
            EXPECT_TRUE(h.log().contains(c.log));
        } else {
            EXPECT_FALSE(h.log().contains("server time error"));
        }
        EXPECT_FALSE(timer->isTicking()) << "not before start()";

        // A reset and a resync hold the time as building does, so a count past its end cannot fire
        // the end at once.
        timer->resetTimer(c.seconds);
        // A count of zero or less is held to 0, and the reset's own tick then tells the end once.
        // 7200 is held to 5999 and that tick leaves 5998, so nothing is told.
        EXPECT_EQ(listener.timesUp, c.seconds <= 0 ? 1 : 0);
        listener.timesUp = 0;
        timer->removeFromParent();
    }
}

TEST_F(QuickTimerTest, ItTicksASecondAfterStartAndTellsItsEndTwiceAfterAResetToZero) {
    QuickTimer* timer = put(300);
    timer->start();
    h.frames(59);
    EXPECT_EQ(shown(timer), "05:00");
    h.frames(1);
    EXPECT_EQ(shown(timer), "04:59");

    timer->resetTimer(300);
    EXPECT_EQ(shown(timer), "04:59") << "the reset ticks at once";
    h.frames(60);
    EXPECT_EQ(shown(timer), "04:58");

    // Within 4 s nothing moves; 5 s off, the count jumps.
    for (long long off : {4, -4}) {
        timer->fixTimer(298 + off);
        EXPECT_EQ(timer->getSeconds(), 298);
    }
    // The jump goes through a reset, which ticks at once, so 303 becomes 302. The next call is
    // therefore 9 s off and not 5, and 293 becomes 292 in the same way.
    timer->fixTimer(303);
    EXPECT_EQ(timer->getSeconds(), 302);
    timer->fixTimer(293);
    EXPECT_EQ(timer->getSeconds(), 292);

    // The end is told inside this call and again at the next tick, which also stops the timer, so
    // a delegate must cope with being told twice.
    timer->resetTimer(0);
    EXPECT_EQ(listener.timesUp, 1);
    h.frames(60);
    EXPECT_EQ(listener.timesUp, 2);
    EXPECT_FALSE(timer->isTicking());
    h.frames(180);
    EXPECT_EQ(listener.timesUp, 2) << "stopped";

    // Counting down to zero: 00:00 shows for a second before the end is told.
    timer->resetTimer(2);
    h.frames(60);
    EXPECT_EQ(shown(timer), "00:00");
    EXPECT_EQ(listener.timesUp, 2);
    h.frames(60);
    EXPECT_EQ(listener.timesUp, 3);
}

TEST_F(QuickTimerTest, EachChangedCardDropsItsOwnLeafForSixTenthsOfASecond) {
    // Going from 10:00 to 09:59 changes all four digits, so each card has one leaf to drop.
    QuickTimer* timer = put(600);
    timer->start();
    h.frames(60);
    EXPECT_EQ(shown(timer), "09:59");
    EXPECT_EQ(leaves(timer), 4);
    const QuickTimeCard* minuteTens = timer->getCards()[3].get();
    EXPECT_EQ(minuteTens->getUpper()->getDigit(), 0) << "the new upper half shows behind the leaf";
    EXPECT_EQ(minuteTens->getLower()->getDigit(), 1) << "the old lower half until the leaf lands";
    // 0.6 s is 36 frames: after 35 the leaves are still there, and one frame later they are gone
    // and the lower halves show the new digit. Another 24 frames complete the second, and the next
    // tick changes the units alone.
    h.frames(35);
    EXPECT_EQ(leaves(timer), 4);
    h.frames(1);
    EXPECT_EQ(leaves(timer), 0);
    EXPECT_EQ(minuteTens->getLower()->getDigit(), 0);
    h.frames(24);
    EXPECT_EQ(shown(timer), "09:58");
    EXPECT_EQ(leaves(timer), 1);

    QuickTimeCard* card = timer->getCards()[0].get();
    h.log().clear();
    // A card takes a single digit. The card showed 8 before the two illegal values, and setting 8
    // afterwards turns no new leaf.
    card->setTCNumber(12);
    EXPECT_TRUE(h.log().contains("TCNumber=12 is illegal"));
    card->setTCNumber(-1);
    EXPECT_TRUE(h.log().contains("TCNumber=-1 is illegal"));
    card->setTCNumber(8);
    EXPECT_EQ(card->getNumber(), 8);
    EXPECT_EQ(leaves(timer), 1) << "the shown digit again turns nothing";
}

}  // namespace
