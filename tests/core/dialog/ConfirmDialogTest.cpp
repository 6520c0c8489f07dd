// The confirmation dialog: the notice with one button and the question with two; each runs its
// callback before the exit begins, and a null callback only closes.
#include "DialogFixture.h"
#include "dialog/ConfirmDialog.h"
#include "text/TextLabel.h"

using namespace dialog_test;

namespace {

using ConfirmDialogTest = DialogTest;

// The callbacks come from note(), which looks at the dialog at the moment it runs and adds "
// before exit" or " after exit began" to its name. Comparing m_calls as a whole therefore checks
// which button ran, how often, and its order against the exit.
TEST_F(ConfirmDialogTest, EachButtonRunsItsCallbackBeforeTheExit) {
    ConfirmDialog::create("Damaged", "The package is damaged.", "ui/dialog/ok_btn.png",
                          note<ConfirmDialog>("centre"))
        ->show();
    EXPECT_EQ(m_h.findByText("Damaged")->getPosition(), eng::Vec2(350, 380));
    EXPECT_EQ(m_h.findByText("The package is damaged.")->getPosition(), eng::Vec2(350, 260));
    // The fixture lists this background as 700 x 460, so x = 350 is the middle of its width.
    EXPECT_EQ(button("ui/dialog/ok_btn.png")->getPosition(), eng::Vec2(350, 100));
    m_h.frames(18);
    m_h.tap(button("ui/dialog/ok_btn.png"));
    // The second tap arrives while the dialog is leaving and must add nothing: m_calls below holds
    // a single entry.
    m_h.tap(button("ui/dialog/ok_btn.png"));
    m_h.frames(18);
    EXPECT_EQ(m_calls, std::vector<std::string>{"centre before exit"});

    struct Case {
        const char* image;
        const char* expected;
    };
    for (const Case& c : {Case{"ui/dialog/no_btn.png", "left before exit"},
                          Case{"ui/dialog/yes_btn.png", "right before exit"}}) {
        // The one-button notice, and then the first round, leave an entry in m_calls. Without
        // clearing it the exact comparison at the end of the round would fail.
        m_calls.clear();
        ConfirmDialog::create("Delete", "Delete the machine's files?", "ui/dialog/no_btn.png",
                              "ui/dialog/yes_btn.png", note<ConfirmDialog>("left"),
                              note<ConfirmDialog>("right"))
            ->show();
        m_h.frames(18);
        auto* message = static_cast<eng::TextLabel*>(m_h.findByText("Delete the machine's files?"));
        ASSERT_NE(message, nullptr);
        EXPECT_EQ(message->getFontSize(), 30);
        EXPECT_EQ(message->getDimensions(), eng::Size(700, 460)) << "wrapped in the background's box";
        // The two buttons stand 125 to either side of the middle of the 700 wide background: 350 -
        // 125 = 225 and 350 + 125 = 475.
        EXPECT_EQ(button("ui/dialog/no_btn.png")->getPosition(), eng::Vec2(225, 100));
        EXPECT_EQ(button("ui/dialog/yes_btn.png")->getPosition(), eng::Vec2(475, 100));
        m_h.tap(button(c.image));
        m_h.frames(18);
        EXPECT_EQ(m_calls, std::vector<std::string>{c.expected});
        EXPECT_EQ(m_h.find<ConfirmDialog>(), nullptr);
    }

    // With both callbacks null, a tap on the right button must still take the dialog through its
    // exit and off the scene.
    ConfirmDialog::create("A", "B", "ui/dialog/no_btn.png", "ui/dialog/yes_btn.png", nullptr, nullptr)
        ->show();
    m_h.frames(18);
    m_h.tap(button("ui/dialog/yes_btn.png"));
    m_h.frames(18);
    EXPECT_EQ(m_h.find<ConfirmDialog>(), nullptr);
}

}  // namespace
