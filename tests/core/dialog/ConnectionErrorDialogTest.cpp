// The connection-error notice: its text and buttons, the OK callback after the exit began, the
// feedback screen of the Java side, no callback, and a double tap.
#include "DialogFixture.h"
#include "dialog/ConnectionErrorDialog.h"
#include "text/TextLabel.h"

using namespace dialog_test;

namespace {

using ConnectionErrorDialogTest = DialogTest;

TEST_F(ConnectionErrorDialogTest, OkClosesThenRunsTheCallbackOnceAndFeedbackOpensTheJavaScreen) {
    ConnectionErrorDialog::create(note<ConnectionErrorDialog>("retry"))->show();
    m_h.frames(18);
    eng::Node* text =
        m_h.findByText("Unable to reach game server.\nplease check your network\nand try again.");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->getPosition(), eng::Vec2(480, 340));
    EXPECT_EQ(static_cast<eng::TextLabel*>(text)->getFontSize(), 40);
    ASSERT_NE(button("ui/dialog/error/ok_btn.png"), nullptr);
    EXPECT_EQ(button("ui/dialog/error/ok_btn.png")->getPosition(), eng::Vec2(350, 230));
    EXPECT_EQ(button("ui/dialog/error/feedback_btn.png")->getPosition(), eng::Vec2(610, 230));

    ZQButton* ok = button("ui/dialog/error/ok_btn.png");
    m_h.tap(ok);
    m_h.frames(1);
    m_h.tap(ok);  // a double tap while it leaves
    EXPECT_EQ(m_calls, std::vector<std::string>{"retry after exit began"});
    m_h.frames(18);
    EXPECT_EQ(m_h.find<ConnectionErrorDialog>(), nullptr);
    EXPECT_EQ(m_calls.size(), 1u);
    EXPECT_TRUE(DesktopU::callsOf("feedback").empty());

    ConnectionErrorDialog::create(note<ConnectionErrorDialog>("retry"))->show();
    m_h.frames(18);
    dc()->needKeepAppAlive = false;
    m_h.tap(button("ui/dialog/error/feedback_btn.png"));
    EXPECT_EQ(DesktopU::callsOf("feedback"), std::vector<std::string>{"feedback()"});
    EXPECT_TRUE(dc()->needKeepAppAlive);
    EXPECT_TRUE(m_h.find<ConnectionErrorDialog>()->isDismissing());
    m_h.frames(18);
    EXPECT_EQ(m_calls.size(), 1u) << "feedback does not run the OK callback";

    // A feedback callback runs after the feedback screen opened, once, with the dialog leaving.
    ConnectionErrorDialog* withFeedback = ConnectionErrorDialog::create(note<ConnectionErrorDialog>("retry"));
    withFeedback->setFeedbackCallback(note<ConnectionErrorDialog>("retry on feedback"));
    withFeedback->show();
    m_h.frames(18);
    m_h.tap(button("ui/dialog/error/feedback_btn.png"));
    m_h.tap(button("ui/dialog/error/feedback_btn.png"));
    m_h.frames(18);
    EXPECT_EQ(m_calls,
              (std::vector<std::string>{"retry after exit began", "retry on feedback after exit began"}));
    EXPECT_EQ(DesktopU::callsOf("feedback").size(), 2u);

    // Without a callback OK only closes.
    ConnectionErrorDialog::create(nullptr)->show();
    m_h.frames(18);
    m_h.tap(button("ui/dialog/error/ok_btn.png"));
    m_h.frames(18);
    EXPECT_EQ(m_h.find<ConnectionErrorDialog>(), nullptr);
}

}  // namespace
