// The upgrade notice: close and later do the same, yes opens the update page on the Java side (the
// address from the login answer, or the store's own page), and the forced form has only yes.
#include "DialogFixture.h"
#include "dialog/UpgradeDialog.h"

using namespace dialog_test;

namespace {

using UpgradeDialogTest = DialogTest;

// The calls are cleared for each button, so the one-entry list shows that each of them runs the
// callback once, after the exit has begun. Neither button may reach the Java side.
TEST_F(UpgradeDialogTest, CloseAndLaterCloseThenRunTheCallback) {
    for (const char* image : {"ui/dialog/exit_btn.png", "ui/dialog/rate_game/later_btn.png"}) {
        m_calls.clear();
        UpgradeDialog::create(note<UpgradeDialog>("later"))->show();
        m_h.frames(18);
        EXPECT_NE(m_h.findByText("UPGRADE"), nullptr);
        m_h.tap(button(image));
        m_h.frames(18);
        EXPECT_EQ(m_calls, std::vector<std::string>{"later after exit began"}) << image;
        EXPECT_TRUE(DesktopU::calls().empty()) << image;
    }
    // Shown only to read the button positions, so it needs no frames and no tap.
    UpgradeDialog::create(note<UpgradeDialog>("later"))->show();
    EXPECT_EQ(button("ui/dialog/exit_btn.png")->getPosition(), eng::Vec2(671, 431));
    EXPECT_EQ(button("ui/dialog/rate_game/later_btn.png")->getPosition(), eng::Vec2(475, 100));
    EXPECT_EQ(button("ui/dialog/rate_game/yes_btn.png")->getPosition(), eng::Vec2(225, 100));
}

TEST_F(UpgradeDialogTest, YesOpensTheUpdatePageAndTheForcedFormHasOnlyYes) {
    m_calls.clear();
    UpgradeDialog::create(note<UpgradeDialog>("later"))->show();
    m_h.frames(18);
    m_h.tap(button("ui/dialog/rate_game/yes_btn.png"));
    // With no address set, the Java side is asked for its own page through updateMe(), already at
    // the tap and not at the end of the exit.
    EXPECT_EQ(DesktopU::callsOf("updateMe"), std::vector<std::string>{"updateMe()"});
    m_h.frames(18);
    EXPECT_TRUE(m_calls.empty()) << "yes does not run the later callback";

    // Once an address is there, the same button calls updateUrl with it instead of updateMe.
    dc()->update_url = "https://store.test/quillhaven";
    UpgradeDialog::createForce()->show();
    m_h.frames(18);
    EXPECT_NE(
        m_h.findByText(
            "Your current version is too old.\n Please update the latest version\n from the Google Play"),
        nullptr);
    EXPECT_EQ(button("ui/dialog/exit_btn.png"), nullptr);
    EXPECT_EQ(button("ui/dialog/rate_game/later_btn.png"), nullptr);
    ZQButton* yes = button("ui/dialog/rate_game/yes_btn.png");
    ASSERT_NE(yes, nullptr);
    // Alone, the button moves to the middle of the two places used in the other form: (225 + 475)
    // / 2 = 350.
    EXPECT_EQ(yes->getPosition(), eng::Vec2(350, 100));
    m_h.tap(yes);
    EXPECT_EQ(DesktopU::callsOf("updateUrl"),
              std::vector<std::string>{"updateUrl(https://store.test/quillhaven)"});
    m_h.frames(18);
    // Being forced takes away the ways to decline, not the exit: after yes this dialog closes
    // within the same 18 frames.
    EXPECT_EQ(m_h.find<UpgradeDialog>(), nullptr) << "the forced dialog too is dismissed";
}

}  // namespace
