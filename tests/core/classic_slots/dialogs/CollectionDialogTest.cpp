// The ticket-collection dialogs: the event's time text, the five dialogs built from a machine's
// record, what each closes on and how often its callbacks run.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "CoreHarness.h"
#include "Harness.h"
#include "art/Sprite.h"
#include "classic_slots/dialogs/ClassicCollectionDialog.h"
#include "classic_slots/africa/AfricaSlotsScene.h"
#include "scene/Scene.h"
#include "services/Audio.h"
#include "text/TextLabel.h"
#include "widgets/ZQButton.h"

namespace {

using testing_support::Harness;

TEST(CollectionDialogText, TimeTextsInWholeDaysHoursAndMinutes) {
    // Units at zero are left out and the rest of a minute is dropped: 90061 is 86400 + 3600 + 60 +
    // 1, and the last second does not show. Without a day the text keeps a leading space. Less
    // than a minute, zero and negative times give an empty text.
    const struct {
        long long seconds;
        const char* text;
    } cases[] = {
        {90061, "1 day 1 hour 1 min"},
        {7200, " 2 hours"},
        {172800, "2 days"},
        {3660, " 1 hour 1 min"},
        {120, " 2 mins"},
        {86400 + 60, "1 day 1 min"},
        {59, ""},
        {0, ""},
        {-5, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(CollectionDialog::getTimeStr(c.seconds), c.text) << c.seconds;

    // 93600 is 86400 + 2 * 3600. Searching backwards from position 0 can only match at the start,
    // so this tests the opening words and leaves the rest of the text free.
    EXPECT_EQ(CollectionDialog::startText(30, 93600).rfind(
                  "Collect 30 bonus items within 1 day 2 hours \nand receive", 0),
              0u);
    // The two spaces are expected: one belongs to the sentence and one leads the time text when it
    // has no days.
    EXPECT_NE(CollectionDialog::startText(30, 7200).find("within  2 hours \n"), std::string::npos);
    // A time text is filled in as it is, never read as a format.
    EXPECT_EQ(CollectionDialog::startText(5, 0).rfind("Collect 5 bonus items within  \nand", 0), 0u);
}

// Runs the dialogs on an otherwise empty scene and clears the audio log first, so a test counts
// only the sounds it causes itself.
class CollectionDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Nothing here is read off the picture, and painting 300 turned coins a frame in software
        // takes most of a test's time.
        h.director().setDrawingEnabled(false);
        h.run(eng::Scene::create());
        eng::Audio::getInstance()->clearCalls();
    }

    // A callback that counts its runs.
    eng::CallFunc* counter(int& runs) {
        // The action keeps a reference to the counter, so the variable has to outlive every dialog
        // holding the action.
        return eng::CallFunc::create([&runs] { ++runs; });
    }
    bool onStage(eng::Node* dialog) {
        // The node is looked for by identity in the running tree. After a dialog has left, the
        // test's own reference is what keeps the pointer valid.
        return h.findNode([dialog](eng::Node* n) { return n == dialog; }) != nullptr;
    }
    eng::Node* art(const std::string& frame, eng::Node* root) { return h.findByResource(frame, root); }
    // No frames are asked for between the taps, so the second one comes while the dialog may still
    // be leaving.
    void doubleTap(eng::Node* node) {
        h.tap(node);
        h.tap(node);
    }
    void tapBackground() {
        // A point near the corner of the stage, away from the dialogs' buttons.
        h.touchDown(eng::Vec2(20, 20));
        h.touchUp(eng::Vec2(20, 20));
    }
    int played(const std::string& file) {
        int n = 0;
        for (const eng::AudioCall& c : h.audioCalls()) n += c.op == "playEffect" && c.file == file;
        return n;
    }

    // Members are built in this order and destroyed in reverse, so the core state exists before
    // the harness and outlasts it.
    testing_support::CoreHarness state;
    Harness h;
};

TEST_F(CollectionDialogTest, TheIntroCountsDownFromItsEntranceAndPoursCoinsAndGemsOverItsContent) {
    // 3725 seconds are 1 hour, 2 minutes and 5 seconds. One is taken off on creation, which gives
    // 01:02:04.
    eng::RefPtr<AfricaCollectionDialog> intro(AfricaCollectionDialog::createIntroDialog(30, 3725, nullptr));
    ASSERT_TRUE(intro);
    EXPECT_EQ(intro->getCountdownLabel()->getString(), "01:02:04") << "one second less at once";
    h.frames(120);
    EXPECT_EQ(intro->getCountdownLabel()->getString(), "01:02:04") << "nothing runs off the stage";

    int coins = 0, gems = 0, hidden = 0;
    for (eng::Node* child : intro->getChildren()) {
        auto* s = dynamic_cast<eng::Sprite*>(child);
        // Children at or below the content's order are passed over, which leaves the coins and
        // gems drawn above it.
        if (!s || s->getZOrder() <= Dialog::kContentZOrder) continue;
        coins += s->getResourceName() == "coin_anim_0.png";
        gems += s->getResourceName() == "ui/gems.png";
        hidden += !s->isVisible();
    }
    EXPECT_EQ(coins, 200);
    EXPECT_EQ(gems, 100);
    EXPECT_EQ(hidden, 300) << "each waits for its moment";
    EXPECT_NE(h.findByText("30", intro.get()), nullptr);
    EXPECT_NE(art("africa_collection_ok_button.png", intro.get()), nullptr);

    intro->showWithFade();
    // One frame short of the first second on the stage. The sixtieth brings both the next count
    // and the coin sound.
    h.frames(59);
    EXPECT_EQ(intro->getCountdownLabel()->getString(), "01:02:04");
    EXPECT_EQ(played("sound/bonus_coins.mp3"), 0);
    h.frames(1);
    EXPECT_EQ(intro->getCountdownLabel()->getString(), "01:02:03");
    EXPECT_EQ(played("sound/bonus_coins.mp3"), 1);
    h.frames(60);
    EXPECT_EQ(intro->getCountdownLabel()->getString(), "01:02:02");

    // Every coin and gem has jumped and lies still; none is left moving.
    h.frames(60);
    for (eng::Node* child : intro->getChildren()) {
        if (child->getZOrder() <= Dialog::kContentZOrder) continue;
        EXPECT_TRUE(child->isVisible());
        EXPECT_EQ(child->getNumberOfRunningActions(), 0u);
    }
    // The dialog gets its 30 frames to leave the stage before the test drops its reference.
    intro->dismiss();
    h.frames(30);
}

TEST_F(CollectionDialogTest, TheIntroShowsZeroFromZeroDownAndStopsCountingAsItLeaves) {
    // Of the 2 seconds one goes on creation, the next after 60 frames and a third after 120. The
    // count is then -1, while the label stays at zero.
    eng::RefPtr<AfricaCollectionDialog> intro(AfricaCollectionDialog::createIntroDialog(30, 2, nullptr));
    intro->showWithFade();
    EXPECT_EQ(intro->getCountdownLabel()->getString(), "00:00:01");
    h.frames(60);
    EXPECT_EQ(intro->getCountdownLabel()->getString(), "00:00:00");
    h.frames(60);
    EXPECT_EQ(intro->getCountdownLabel()->getString(), "00:00:00");
    EXPECT_EQ(intro->getSecondsLeft(), -1) << "the count goes on below zero";
    h.tap(art("africa_collection_ok_button.png", intro.get()));
    h.frames(120);
    // Two more seconds have passed since the tap, so a count that was still running would have
    // reached -3.
    EXPECT_EQ(intro->getSecondsLeft(), -1);
    EXPECT_FALSE(onStage(intro.get()));
}

TEST_F(CollectionDialogTest, OnlyTheFinishDialogClosesOnABackgroundTapAndOnlyFromThreeSecondsOn) {
    int runs = 0;
    // The table holds functions and not dialogs, so each dialog is made only when its turn comes.
    const std::vector<std::function<ClassicCollectionDialog*()> > others = {
        [&] { return AfricaCollectionDialog::createStartDialog(30, 3600, counter(runs)); },
        [&] { return AfricaCollectionDialog::createIntroDialog(30, 3600, counter(runs)); },
        [&] { return AfricaCollectionDialog::createUseGemDialog(10, 600, counter(runs), counter(runs)); },
        [&] { return AfricaCollectionDialog::createOverDialog(counter(runs)); },
    };
    for (const auto& make : others) {
        eng::RefPtr<ClassicCollectionDialog> dialog(make());
        dialog->show();
        h.frames(30);
        tapBackground();
        h.frames(30);
        EXPECT_TRUE(onStage(dialog.get()));
        EXPECT_FALSE(dialog->isDismissing());
        // Closing a dialog this way does not run its callbacks, which is why the counter is still
        // 0 after all four.
        dialog->dismiss();
        h.frames(30);
    }
    EXPECT_EQ(runs, 0);

    eng::RefPtr<AfricaCollectionDialog> finish(
        AfricaCollectionDialog::createFinishDialog(1234, counter(runs)));
    ASSERT_TRUE(finish->isFinish());
    EXPECT_NE(h.findByText("1,234", finish.get()), nullptr);
    finish->show();
    EXPECT_EQ(played("sound/collection_finish.mp3"), 1);
    // At 60 frames a second the three seconds end at frame 180, so the tap at 179 comes just too
    // early.
    h.frames(179);
    tapBackground();
    EXPECT_FALSE(finish->isDismissing()) << "179 frames after it showed";
    h.frames(1);
    tapBackground();
    tapBackground();
    EXPECT_TRUE(finish->isDismissing());
    EXPECT_EQ(runs, 1) << "a double tap runs the callback once";
    h.frames(30);
    EXPECT_FALSE(onStage(finish.get()));
}

TEST_F(CollectionDialogTest, ButtonsCloseTheirDialogAndRunTheCallbackOnceEvenOnADoubleTap) {
    int runs = 0;
    // Each case pairs a dialog's factory with the picture of the button that closes it. The
    // callback is passed in, so the same factory serves with and without one.
    const struct {
        const char* name;
        std::function<ClassicCollectionDialog*(eng::CallFunc*)> make;
        const char* button;
    } cases[] = {
        {"start", [](eng::CallFunc* c) { return AfricaCollectionDialog::createStartDialog(30, 3600, c); },
         "africa_collection_start_button.png"},
        {"intro", [](eng::CallFunc* c) { return AfricaCollectionDialog::createIntroDialog(30, 3600, c); },
         "africa_collection_ok_button.png"},
        {"over", [](eng::CallFunc* c) { return AfricaCollectionDialog::createOverDialog(c); },
         "africa_collection_ok_button.png"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The second pass gives no callback: the button must still click and close the dialog.
        for (bool withCallback : {true, false}) {
            runs = 0;
            eng::RefPtr<ClassicCollectionDialog> dialog(c.make(withCallback ? counter(runs) : nullptr));
            dialog->show();
            h.frames(30);
            // The log is cleared after the entrance, so the single click counted below belongs to
            // the two taps. The second tap neither sounds nor runs the callback.
            eng::Audio::getInstance()->clearCalls();
            doubleTap(art(c.button, dialog.get()));
            EXPECT_EQ(runs, withCallback ? 1 : 0);
            EXPECT_EQ(played("sound/click.mp3"), 1);
            h.frames(30);
            EXPECT_FALSE(onStage(dialog.get()));
        }
    }
}

TEST_F(CollectionDialogTest, TheUseGemsButtonShowsThePriceAndLeavesTheDialogOpenForEveryTap) {
    int used = 0, cancelled = 0;
    eng::RefPtr<AfricaCollectionDialog> dialog(
        AfricaCollectionDialog::createUseGemDialog(10, 600, counter(used), counter(cancelled)));
    dialog->show();
    h.frames(30);
    // The picture is a child of its button, so the button is reached through the parent.
    auto* use =
        dynamic_cast<ZQButton*>(art("africa_collection_use_gem_button.png", dialog.get())->getParent());
    ASSERT_NE(use, nullptr);
    EXPECT_EQ(use->getTitleForState(eng::ControlState::Normal), "10");
    EXPECT_EQ(use->getTitlePosition(), eng::Vec2(110, 38));
    // Only the price is written out. The 600 passed beside it must not appear as a number.
    EXPECT_EQ(h.findByText("600", dialog.get()), nullptr);
    EXPECT_NE(h.findByText(CollectionDialog::getContinueString(), dialog.get()), nullptr);

    // This button does not close its dialog, so each tap runs the callback, and whoever supplies
    // it has to cope with repeated runs.
    doubleTap(use);
    EXPECT_EQ(used, 2) << "the scene's guard lets one through";
    EXPECT_FALSE(dialog->isDismissing());
    // Cancelling does close the dialog, so its second tap is ignored, and neither tap runs the
    // other callback.
    doubleTap(art("africa_collection_cancel_button.png", dialog.get()));
    EXPECT_EQ(cancelled, 1);
    EXPECT_EQ(used, 2);
    h.frames(30);
    EXPECT_FALSE(onStage(dialog.get()));
}

TEST_F(CollectionDialogTest, TheIntrosCountAndCountdownTakeTheRecordsColourAndNothingElseDoes) {
    const eng::Color3B white(255, 255, 255);
    // The intro colour is the one collection value changed here, so yellow text can only come from
    // the record.
    SlotsTheme yellow;
    yellow.word = "lagoon";
    yellow.collection.introTextColour = eng::Color3B(255, 255, 0);
    const struct {
        const char* name;
        // Both intros are made while the table is built, and these references keep them alive
        // until the loop reaches them.
        eng::RefPtr<ClassicCollectionDialog> intro;
        eng::Color3B colour;
    } cases[] = {
        {"the template's red",
         eng::RefPtr<ClassicCollectionDialog>(AfricaCollectionDialog::createIntroDialog(27, 3600, nullptr)),
         eng::Color3B(255, 0, 0)},
        {"a record's yellow",
         eng::RefPtr<ClassicCollectionDialog>(
             ClassicCollectionDialog::createIntroDialog(yellow, 27, 3600, nullptr)),
         eng::Color3B(255, 255, 0)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(c.intro);
        eng::Node* count = h.findByText("27", c.intro.get());
        ASSERT_NE(count, nullptr);
        EXPECT_EQ(count->getColor(), c.colour);
        EXPECT_EQ(c.intro->getCountdownLabel()->getColor(), c.colour);
        // The words around the numbers stay white in both cases, which shows that the colour is
        // not applied to the whole dialog.
        for (const char* text : {"Collect", "with in"}) {
            eng::Node* label = h.findByText(text, c.intro.get());
            ASSERT_NE(label, nullptr) << text;
            EXPECT_EQ(label->getColor(), white) << text;
        }
        c.intro->cleanup();
    }
}

TEST_F(CollectionDialogTest, AMachinesRecordNamesItsAtlasFramesAndPlacesItsParts) {
    SlotsTheme egypt;
    egypt.word = "egypt";
    // The height of 32 differs from the 38 on Africa's button, so the check of the title's place
    // cannot pass on that value.
    egypt.collection.useGemTitle = eng::Vec2(110, 32);
    egypt.collection.lightScale = 2.0f;
    egypt.collection.introTicketFrames = 21;

    eng::RefPtr<ClassicCollectionDialog> finish(
        ClassicCollectionDialog::createFinishDialog(egypt, 5, nullptr));
    int lights = 0;
    // Frame names are the record's word followed by a fixed ending, so the lights are found under
    // egypt_. There must be two, each at the record's scale.
    for (eng::Sprite* s : h.findAll<eng::Sprite>(finish.get())) {
        if (s->getResourceName() != "egypt_collection_light.png") continue;
        ++lights;
        EXPECT_FLOAT_EQ(s->getScaleX(), 2.0f);
    }
    EXPECT_EQ(lights, 2);
    EXPECT_NE(h.findByResource("egypt_collection_award_title.png", finish.get()), nullptr);

    // An extra time of 0 and two null callbacks are accepted when the dialog is made.
    eng::RefPtr<ClassicCollectionDialog> use(
        ClassicCollectionDialog::createUseGemDialog(egypt, 7, 0, nullptr, nullptr));
    auto* button = dynamic_cast<ZQButton*>(
        h.findByResource("egypt_collection_use_gem_button.png", use.get())->getParent());
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->getTitlePosition(), eng::Vec2(110, 32));
    for (const char* frame : {"egypt_collection_dialod_big_bg.png", "egypt_collection_cancel_button.png",
                              "egypt_collection_buy_time_title.png"})
        EXPECT_NE(h.findByResource(frame, use.get()), nullptr) << frame;

    eng::RefPtr<ClassicCollectionDialog> intro(
        ClassicCollectionDialog::createIntroDialog(egypt, 9, 60, nullptr));
    // The ticket's picture takes its name from the record's word as well, without the collection
    // prefix that the dialog's own frames carry.
    EXPECT_NE(h.findByResource("egypt_item_collection.png", intro.get()), nullptr);
    // Never shown: their timers and actions go with them.
    for (eng::Node* dialog : {static_cast<eng::Node*>(finish.get()), static_cast<eng::Node*>(use.get()),
                              static_cast<eng::Node*>(intro.get())})
        dialog->cleanup();
}

}  // namespace
