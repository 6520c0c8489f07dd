// The exit question, one at a time: a second one while it shows, after it has gone and after its
// scene was replaced under it; the exit button ends the game, cancel closes with the click.
#include "DialogFixture.h"
#include "dialog/GameExitDialog.h"

using namespace dialog_test;

namespace {

using GameExitDialogTest = DialogTest;

TEST_F(GameExitDialogTest, OneAtATime) {
    GameExitDialog* first = GameExitDialog::create();
    ASSERT_NE(first, nullptr);
    GameExitDialog* unshown = GameExitDialog::create();
    EXPECT_NE(unshown, nullptr) << "a dialog never shown does not count";
    first->show();
    EXPECT_EQ(GameExitDialog::create(), nullptr);
    m_h.frames(18);
    EXPECT_EQ(GameExitDialog::create(), nullptr);
    EXPECT_EQ(m_h.findByText("Message")->getPosition(), eng::Vec2(350, 430));
    EXPECT_EQ(m_h.findByText("Wanna take a break?")->getPosition(), eng::Vec2(480, 340));

    m_h.tap(button("ui/dialog/cancel_btn.png"));
    ASSERT_FALSE(m_h.audioCalls().empty());
    EXPECT_EQ(m_h.audioCalls().back().file, "sound/click.mp3");
    EXPECT_TRUE(first->isDismissing());
    EXPECT_EQ(GameExitDialog::create(), nullptr) << "still leaving";
    m_h.frames(18);
    GameExitDialog* second = GameExitDialog::create();
    ASSERT_NE(second, nullptr) << "after it has gone";

    // The scene under it is replaced (the re-login): the dialog goes without its exit.
    second->show();
    m_h.frames(18);
    m_h.director().replaceScene(eng::Scene::create());
    m_h.frames(2);
    EXPECT_EQ(GameExitDialog::s_dialog, nullptr);
    GameExitDialog* third = GameExitDialog::create();
    ASSERT_NE(third, nullptr);

    third->show();
    m_h.frames(18);
    m_h.tap(button("ui/dialog/green_exit_btn.png"));
    EXPECT_FALSE(third->isDismissing()) << "the exit quits without dismissing first";
    m_h.frames(1);
    EXPECT_TRUE(m_h.director().isEnded());
}

}  // namespace
