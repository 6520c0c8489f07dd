// The Facebook-login error: each button closes the dialog, then runs its own callback.
#include "DialogFixture.h"
#include "dialog/LoginFacebookErrorDialog.h"

using namespace dialog_test;

namespace {

using LoginFacebookErrorDialogTest = DialogTest;

// Opens the dialog once per button and checks its place and the callback it runs. Both callbacks
// are passed each time, so the one expected entry also proves that the other button's callback
// stayed quiet.
TEST_F(LoginFacebookErrorDialogTest, EachButtonClosesThenRunsItsCallback) {
    struct Case {
        const char* image;
        eng::Vec2 at;
        const char* expected;
    };
    const Case cases[] = {{"ui/dialog/facebook_btn.png", eng::Vec2(350, 180), "retry after exit began"},
                          {"ui/dialog/guest_btn.png", eng::Vec2(610, 180), "guest after exit began"}};
    for (const Case& c : cases) {
        m_calls.clear();
        LoginFacebookErrorDialog::create(note<LoginFacebookErrorDialog>("retry"),
                                         note<LoginFacebookErrorDialog>("guest"))
            ->show();
        m_h.frames(18);
        ASSERT_NE(
            m_h.findByText("Fail to connect Facebook.\nYou may try again or just use \nthe guest account to "
                           "play the game."),
            nullptr);
        EXPECT_EQ(button(c.image)->getPosition(), c.at);
        m_h.tap(button(c.image));
        // The second tap hits a dialog that is already leaving and must add no second entry.
        m_h.tap(button(c.image));
        m_h.frames(18);
        // The text noted by the callback shows the order: the exit had begun before it ran.
        EXPECT_EQ(m_calls, std::vector<std::string>{c.expected});
        EXPECT_EQ(m_h.find<LoginFacebookErrorDialog>(), nullptr);
    }
}

}  // namespace
