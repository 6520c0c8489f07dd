// Witch's collection dialogs are the template's on Witch's record, but a background tap closes any
// of them once it may be dismissed (the intro at once, the finish three seconds on), and the price
// stands red at its own place on the use-gems button.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "WitchFixture.h"
#include "art/Sprite.h"
#include "text/TextLabel.h"
#include "widgets/ZQButton.h"

using namespace witch_test;

namespace {

class WitchCollectionDialogTest : public WitchTest {
protected:
    // Makes a new action on each call, all adding to the same `runs`, which must outlive the
    // dialogs holding them.
    eng::CallFunc* counter(int& runs) {
        return eng::CallFunc::create([&runs] { ++runs; });
    }
    // Touches a point near the corner of the screen instead of a node, so that the background
    // receives it.
    void tapBackground() {
        h.touchDown(eng::Vec2(20, 20));
        h.touchUp(eng::Vec2(20, 20));
    }
    // Looks for the node by identity in the running tree, so a dialog the test still holds after
    // its exit reads as gone.
    bool onStage(eng::Node* dialog) {
        return h.findNode([dialog](eng::Node* n) { return n == dialog; }) != nullptr;
    }
};

TEST_F(WitchCollectionDialogTest,
       ABackgroundTapClosesTheIntroAtOnceWithoutAClickAndTheFinishFromThreeSeconds) {
    openOn();
    int runs = 0;
    // The reference keeps the dialog alive after it leaves the stage, which lets the test still
    // ask for its state.
    eng::RefPtr<ClassicCollectionDialog> intro(WitchCollectionDialog::createIntroDialog(30, 3600, nullptr));
    intro->showWithFade();
    h.frames(2);
    // Not cleared again before the OK button is tapped, so the single click counted there also
    // shows that the background tap added none.
    eng::Audio::getInstance()->clearCalls();
    tapBackground();
    EXPECT_TRUE(intro->isDismissing());
    EXPECT_EQ(played("sound/click.mp3"), 0);
    h.frames(1);
    EXPECT_FALSE(onStage(intro.get())) << "its entrance was the fade: no exit to play";

    // Its OK button closes it with the click.
    intro = WitchCollectionDialog::createIntroDialog(30, 3600, nullptr);
    intro->showWithFade();
    h.frames(2);
    h.tap(h.findByResource("witch_collection_ok_button.png", intro.get()));
    EXPECT_EQ(played("sound/click.mp3"), 1);
    h.frames(2);
    EXPECT_FALSE(onStage(intro.get()));

    // The start, use-gems and over dialogs never close this way.
    const std::vector<std::function<ClassicCollectionDialog*()> > others = {
        [&] { return WitchCollectionDialog::createStartDialog(30, 3600, counter(runs)); },
        [&] { return WitchCollectionDialog::createUseGemDialog(10, 600, counter(runs), counter(runs)); },
        [&] { return WitchCollectionDialog::createOverDialog(counter(runs)); },
    };
    for (const auto& make : others) {
        eng::RefPtr<ClassicCollectionDialog> dialog(make());
        dialog->show();
        // 200 frames is past the finish dialog's 180, so a dialog that shared its rule would close
        // on this tap.
        h.frames(200);
        tapBackground();
        EXPECT_FALSE(dialog->isDismissing());
        dialog->dismiss();
        h.frames(30);
    }
    // Neither the background taps nor `dismiss()` called from code run a dialog's callbacks.
    EXPECT_EQ(runs, 0);

    eng::RefPtr<ClassicCollectionDialog> finish(
        WitchCollectionDialog::createFinishDialog(1234, counter(runs)));
    finish->show();
    // Brackets the three-second limit: a tap after 179 frames is ignored, and one frame later, at
    // 180, it closes the dialog and runs the callback once.
    h.frames(179);
    tapBackground();
    EXPECT_FALSE(finish->isDismissing()) << "179 frames after it showed";
    h.frames(1);
    tapBackground();
    EXPECT_TRUE(finish->isDismissing());
    EXPECT_EQ(runs, 1);
    h.frames(30);
}

TEST_F(WitchCollectionDialogTest, ThePriceIsRedOnTheUseGemsButtonAndTheFinishLightsKeepTheirSize) {
    const eng::RefPtr<ClassicCollectionDialog> useGem(
        WitchCollectionDialog::createUseGemDialog(10, 600, nullptr, nullptr));
    ZQButton* button = nullptr;
    // The button is picked by its title, the price of 10 passed in above; with no match `button`
    // stays null and the assert stops the test.
    for (ZQButton* b : h.findAll<ZQButton>(useGem.get()))
        if (b->getTitleForState(eng::ControlState::Normal) == "10") button = b;
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->getTitlePosition(), eng::Vec2(134, 40));
    EXPECT_EQ(button->getTitleColorForState(eng::ControlState::Normal), eng::Color3B(255, 0, 0));
    // The drawn label is checked as well as the button's title position, so a position that is
    // stored but not applied would fail.
    eng::Node* price = h.findByText("10", useGem.get());
    ASSERT_NE(price, nullptr);
    EXPECT_EQ(price->getPosition(), eng::Vec2(134, 40));

    const eng::RefPtr<ClassicCollectionDialog> finish(WitchCollectionDialog::createFinishDialog(5, nullptr));
    int lights = 0;
    for (eng::Sprite* s : h.findAll<eng::Sprite>(finish.get())) {
        if (s->getResourceName() != "witch_collection_light.png") continue;
        ++lights;
        EXPECT_EQ(s->getScale(), 1.0f);
    }
    // Also guards the scale check, which would pass unseen if the loop met no light at all.
    EXPECT_EQ(lights, 2);
}

}  // namespace
