// The rating prompt: "yes" records the rating (flushed) and opens the store's rating page; "later"
// and the close button store nothing; a callback, when set, runs once the dialog has gone.
#include "DialogFixture.h"
#include "dialog/RateDialog.h"
#include "text/TextLabel.h"

using namespace dialog_test;

namespace {

using RateDialogTest = DialogTest;

// Both kinds share one settings store, so each round first puts both flags back to false and
// flushes; otherwise a true left by the first round would satisfy the second. The normal prompt
// has to leave is_rate and is_update_rate_622 true, the update prompt only the latter.
TEST_F(RateDialogTest, YesStoresTheRatingOfItsKindAndOpensTheRatingPage) {
    struct Case {
        RateDialogType kind;
        bool rated;
    };
    for (const Case& c : {Case{RateDialogNormal, true}, Case{RateDialogUpdate, false}}) {
        SCOPED_TRACE(c.kind);
        m_h.settings().setBoolForKey("is_rate", false);
        m_h.settings().setBoolForKey("is_update_rate_622", false);
        m_h.settings().flush();
        // Forgets the Java calls of the round before; the check for exactly one rate() would
        // otherwise see two entries in the second round.
        DesktopU::reset();
        RateDialog::create(c.kind)->show();
        m_h.frames(18);
        m_h.tap(button("ui/dialog/rate_game/yes_btn.png"));
        // Asked before the next 18 frames run, while the dialog still exists: the tap starts the
        // exit, and the dialog is gone only once the exit has ended.
        EXPECT_TRUE(m_h.find<RateDialog>()->isDismissing());
        // Reads the flushed copy rather than the live settings, so a flag that was set without a
        // flush fails here.
        auto flushed = m_h.flushedSettings();
        EXPECT_EQ(flushed->getBoolForKey("is_rate", false), c.rated);
        EXPECT_TRUE(flushed->getBoolForKey("is_update_rate_622", false));
        EXPECT_EQ(DesktopU::callsOf("rate"), std::vector<std::string>{"rate()"});
        m_h.frames(18);
        EXPECT_EQ(m_h.find<RateDialog>(), nullptr);
    }
}

TEST_F(RateDialogTest, LaterAndCloseStoreNothingAndTheCallbackRunsOnceGone) {
    for (const char* image : {"ui/dialog/rate_game/later_btn.png", "ui/dialog/exit_btn.png"}) {
        SCOPED_TRACE(image);
        m_calls.clear();
        RateDialog* d = RateDialog::create(RateDialogNormal);
        d->setCallBack(note<RateDialog>("gone"));
        d->show();
        m_h.frames(18);
        m_h.tap(button(image));
        // An empty list straight after the tap shows that the callback waits for the exit; the
        // one-entry list 18 frames later shows that it ran once.
        EXPECT_TRUE(m_calls.empty());
        m_h.frames(18);
        EXPECT_EQ(m_calls, std::vector<std::string>{"gone after exit began"}) << "at the end of the exit";
        EXPECT_FALSE(m_h.settings().getBoolForKey("is_rate", false));
        EXPECT_FALSE(m_h.settings().getBoolForKey("is_update_rate_622", false));
        EXPECT_TRUE(DesktopU::callsOf("rate").empty());
    }
}

TEST_F(RateDialogTest, TheMessageFollowsTheKindAndRateTypeTwoAddsTheRedLine) {
    struct Case {
        RateDialogType kind;
        int rateType;
        const char* message;
    };
    for (const Case& c :
         {Case{RateDialogNormal, 1,
               "We hope you are enjoying the\n game as much as we are.\nplease rate us!"},
          Case{RateDialogUpdate, 2,
               "If you like our latest version,\n please give us a review,\nthat will be our great "
               "encouragement!"}}) {
        SCOPED_TRACE(c.rateType);
        dc()->rate_type = c.rateType;
        RateDialog* d = RateDialog::create(c.kind);
        d->show();
        // A static_cast of null stays null, so a missing text still reaches the ASSERT before
        // anything reads the label.
        auto* message = static_cast<eng::TextLabel*>(m_h.findByText(c.message));
        ASSERT_NE(message, nullptr);
        EXPECT_EQ(message->getPosition(), eng::Vec2(480, 350));
        auto* bonus = static_cast<eng::TextLabel*>(m_h.findByText("You have chance to win special bonus. "));
        if (c.rateType == 2) {
            ASSERT_NE(bonus, nullptr);
            EXPECT_EQ(bonus->getColor(), eng::Color3B(255, 0, 0));
            EXPECT_EQ(bonus->getPosition(), eng::Vec2(480, 235));
        } else {
            EXPECT_EQ(bonus, nullptr);
        }
        EXPECT_EQ(button("ui/dialog/rate_game/yes_btn.png")->getPosition(), eng::Vec2(660, 200));
        EXPECT_EQ(button("ui/dialog/exit_btn.png")->getPosition(), eng::Vec2(845, 524));
        // Takes the dialog away without playing its exit, so that the next round's lookups by text
        // and image find the new dialog alone.
        d->removeFromParent();
    }
}

}  // namespace
