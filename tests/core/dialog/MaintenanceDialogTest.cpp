// The maintenance notice: the countdown once a second down to one second, where it stays, the
// layout without a countdown, and OK ending the game.
#include "DialogFixture.h"
#include "dialog/MaintenanceDialog.h"
#include "text/TextLabel.h"

using namespace dialog_test;

namespace {

using MaintenanceDialogTest = DialogTest;

// Checks the notice with a countdown and without one. The text is shared because its place depends
// on the case: y 230 with a countdown under it, 200 without. Time moves only through the frames
// the tests run, 60 to a second.
const char* const kMessage = "Server is down for maintenance,\nplease try again later.";

TEST_F(MaintenanceDialogTest, TheCountdownStepsEachSecondAndStaysAtOne) {
    MaintenanceDialog* d = MaintenanceDialog::create(5);
    d->show();
    eng::TextLabel* countdown = d->getCountdownLabel();
    ASSERT_NE(countdown, nullptr);
    EXPECT_EQ(countdown->getString(), "00:00:05");
    EXPECT_TRUE(countdown->getColor() == eng::Color3B(255, 0, 0));
    EXPECT_EQ(countdown->getPosition(), eng::Vec2(300, 150));
    EXPECT_EQ(m_h.findByText(kMessage)->getPosition(), eng::Vec2(300, 230));
    EXPECT_EQ(m_h.findByText("Server Maintenance")->getPosition(), eng::Vec2(300, 340));
    // From 5 s, four steps lead to one second, and the repeated last entry checks that the fifth
    // step changes nothing.
    const char* expected[] = {"00:00:04", "00:00:03", "00:00:02", "00:00:01", "00:00:01"};
    for (const char* text : expected) {
        // The text is read at frame 59 and again at 60, so an early step would show. The last
        // round is exempt, since its text is the same before and after.
        m_h.frames(59);
        const std::string before = countdown->getString();
        m_h.frames(1);
        EXPECT_EQ(countdown->getString(), text);
        EXPECT_TRUE(before != text || before == "00:00:01")
            << "one step every 60 frames, not sooner: " << text;
    }
    // Ten more seconds would take a countdown that did not stop far below zero; the game must not
    // end by itself either.
    m_h.frames(600);
    EXPECT_EQ(countdown->getString(), "00:00:01");
    EXPECT_FALSE(m_h.director().isEnded());

    ZQButton* ok = button("ui/dialog/error/ok_btn.png");
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(ok->getPosition(), eng::Vec2(300, 50));
    m_h.tap(ok);
    m_h.frames(1);
    EXPECT_TRUE(m_h.director().isEnded()) << "OK ends the game";
}

TEST_F(MaintenanceDialogTest, WithoutTimeLeftThereIsNoCountdown) {
    for (int seconds : {0, -3}) {
        MaintenanceDialog* d = MaintenanceDialog::create(seconds);
        d->show();
        EXPECT_EQ(d->getCountdownLabel(), nullptr) << seconds;
        eng::Node* message = m_h.findByText(kMessage);
        ASSERT_NE(message, nullptr);
        EXPECT_EQ(message->getPosition(), eng::Vec2(300, 200)) << seconds;
        EXPECT_EQ(m_h.findByText("00:00:00"), nullptr);
        m_h.frames(120);
        // The first dialog has to be gone before the next pass, or the search by text could find
        // its message.
        d->dismiss();
        m_h.frames(18);
    }
}

}  // namespace
