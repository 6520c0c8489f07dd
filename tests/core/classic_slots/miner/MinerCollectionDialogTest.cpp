// Miner's ticket-event dialogs: the intro's countdown, ticket frames and red texts, the finish
// dialog's lights and its background tap from three seconds on, and the use-gems dialog's price in
// Miner's place, open after its use and closed by its cancel alone.
#include <gtest/gtest.h>

#include <string>

#include "CoreHarness.h"
#include "Harness.h"
#include "art/Sprite.h"
#include "classic_slots/miner/MinerSlotsScene.h"
#include "scene/Scene.h"
#include "text/TextLabel.h"
#include "widgets/ZQButton.h"

namespace {

// Tests the dialogs without a Miner machine: they show themselves on an empty running scene, and
// frames are stepped by hand to time their countdown, animation and closing.
class MinerCollectionDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Nothing here is read off the picture.
        h.director().setDrawingEnabled(false);
        h.run(eng::Scene::create());
    }
    // The callback keeps a reference to the caller's counter, so that variable must outlive the
    // dialog's use of it.
    eng::CallFunc* counter(int& runs) {
        return eng::CallFunc::create([&runs] { ++runs; });
    }
    void tapBackground() {
        h.touchDown(eng::Vec2(20, 20));
        h.touchUp(eng::Vec2(20, 20));
    }
    // Searches the running tree for this very node. The tests hold the dialog in a RefPtr, so the
    // pointer stays valid after the dialog has left the stage.
    bool onStage(eng::Node* dialog) {
        return h.findNode([dialog](eng::Node* n) { return n == dialog; }) != nullptr;
    }

    // Members are built in this order and destroyed in reverse, so the core state is there before
    // the harness and outlasts it.
    testing_support::CoreHarness state;
    testing_support::Harness h;
};

TEST_F(MinerCollectionDialogTest, TheIntroCountsDownAtOnceCyclesSeventeenFramesAndShowsItsCountInRed) {
    eng::RefPtr<ClassicCollectionDialog> intro(MinerCollectionDialog::createIntroDialog(30, 3600, nullptr));
    ASSERT_TRUE(intro);
    intro->showWithFade();
    // 3600 seconds would read 01:00:00; the label is already one second down because the first
    // tick comes with the showing. The next takes 60 frames.
    EXPECT_EQ(intro->getCountdownLabel()->getString(), "00:59:59");
    h.frames(60);
    EXPECT_EQ(intro->getCountdownLabel()->getString(), "00:59:58");

    const eng::Color3B red(255, 0, 0);
    EXPECT_EQ(intro->getCountdownLabel()->getColor(), red);
    eng::Node* count = h.findByText("30", intro.get());
    ASSERT_NE(count, nullptr);
    EXPECT_EQ(count->getColor(), red);
    EXPECT_NE(h.findByResource("miner_collection_dialod_big_bg.png", intro.get()), nullptr);
    EXPECT_NE(h.findByResource("miner_collection_ok_button.png", intro.get()), nullptr);

    eng::RefPtr<ClassicCollectionDialog> fresh(MinerCollectionDialog::createIntroDialog(30, 600, nullptr));
    fresh->show();
    // The ticket is found by the picture it has before its animation starts. The name changes from
    // then on, so the sprite itself is kept for the later checks.
    eng::Node* symbol = h.findByResource("miner_item_collection.png", fresh.get());
    ASSERT_NE(symbol, nullptr);
    eng::RefPtr<eng::Sprite> ticket(static_cast<eng::Sprite*>(symbol));
    // Each picture lasts 6 frames, so picture 16 covers frames 96 to 101 and frame 97 falls inside
    // it. Six more make 103, past the 17 * 6 = 102 of a full round, so picture 0 is back.
    h.frames(16 * 6 + 1);
    EXPECT_EQ(ticket->getResourceName(), "miner_collection_anim_16.png");
    h.frames(6);
    EXPECT_EQ(ticket->getResourceName(), "miner_collection_anim_0.png") << "17 frames, then again";
    intro->dismiss();
    fresh->dismiss();
    // Gives both dialogs time to finish closing before the fixture is torn down.
    h.frames(30);
}

TEST_F(MinerCollectionDialogTest,
       TheFinishDialogsLightsAreDoubledAndABackgroundTapClosesItFromThreeSecondsOn) {
    int runs = 0;
    eng::RefPtr<ClassicCollectionDialog> finish(
        MinerCollectionDialog::createFinishDialog(1234, counter(runs)));
    ASSERT_TRUE(finish);
    int lights = 0;
    for (eng::Sprite* s : h.findAll<eng::Sprite>(finish.get())) {
        if (s->getResourceName() != "miner_collection_light.png") continue;
        ++lights;
        EXPECT_FLOAT_EQ(s->getScaleX(), 2.0f);
    }
    EXPECT_EQ(lights, 2);
    finish->show();
    // At 60 frames a second the three seconds end at frame 180. The tap at 179 must neither close
    // the dialog nor run the callback, and one frame later the same tap does both.
    h.frames(179);
    tapBackground();
    EXPECT_FALSE(finish->isDismissing()) << "179 frames after it showed";
    EXPECT_EQ(runs, 0);
    h.frames(1);
    tapBackground();
    EXPECT_TRUE(finish->isDismissing()) << "180 frames after it showed";
    EXPECT_EQ(runs, 1);
    h.frames(30);
    EXPECT_FALSE(onStage(finish.get()));
}

TEST_F(MinerCollectionDialogTest, TheUseGemsPriceSitsInMinersPlaceAndOnlyCancelClosesIt) {
    int used = 0, cancelled = 0;
    eng::RefPtr<ClassicCollectionDialog> dialog(
        MinerCollectionDialog::createUseGemDialog(10, 600, counter(used), counter(cancelled)));
    ASSERT_TRUE(dialog);
    dialog->show();
    h.frames(30);
    // The search finds the picture inside the button, so the button is its parent.
    auto* use = dynamic_cast<ZQButton*>(
        h.findByResource("miner_collection_use_gem_button.png", dialog.get())->getParent());
    ASSERT_NE(use, nullptr);
    EXPECT_EQ(use->getTitleForState(eng::ControlState::Normal), "10");
    EXPECT_EQ(use->getTitlePosition(), eng::Vec2(118, 38));
    EXPECT_EQ(use->getPosition(), eng::Vec2(610, 160));
    eng::Node* cancel = h.findByResource("miner_collection_cancel_button.png", dialog.get());
    ASSERT_NE(cancel, nullptr);
    EXPECT_EQ(cancel->getParent()->getPosition(), eng::Vec2(350, 160));

    // Using gems runs its callback but leaves the dialog up, which is why cancel can still be
    // tapped afterwards.
    h.tap(use);
    h.frames(30);
    EXPECT_EQ(used, 1);
    EXPECT_EQ(cancelled, 0);
    EXPECT_FALSE(dialog->isDismissing()) << "it stays open until the scene closes it";
    h.tap(cancel);
    // The callback has run by the end of the tap, while the dialog itself is given 30 more frames
    // to leave the stage.
    EXPECT_EQ(cancelled, 1);
    EXPECT_EQ(used, 1) << "cancel runs only its own callback";
    h.frames(30);
    EXPECT_FALSE(onStage(dialog.get()));
}

}  // namespace
