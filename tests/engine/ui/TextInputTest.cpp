// The text input: its delegate, its maximum and the keyboard.
#include <gtest/gtest.h>

#include <string>

#include "Harness.h"
#include "ui/TextInput.h"

using testing_support::Harness;

namespace {

struct Refuser : eng::TextInputDelegate {
    std::vector<std::string> inserts;
    int detached = 0;
    // True refuses the text and false accepts it. The length comes separately, so the string takes
    // exactly that many bytes.
    bool onTextFieldInsertText(eng::TextInput*, const char* text, int length) override {
        std::string piece(text, static_cast<size_t>(length));
        inserts.push_back(piece);
        return piece == " ";  // refuse spaces
    }
    bool onTextFieldDetachWithIME(eng::TextInput*) override {
        ++detached;
        // False lets the keyboard close; both tests below see it gone afterwards.
        return false;
    }
};

TEST(TextInput, DelegateRefusesMaximumHoldsNewlineDetaches) {
    Refuser delegate;
    Harness h;
    eng::TextInput* field = eng::TextInput::create("<input name>", "fonts/Bebas Neue.ttf", 35);
    field->setDelegate(&delegate);
    field->setMaxLength(5);
    eng::Scene* scene = eng::Scene::create();
    scene->addChild(field);
    h.run(scene);

    EXPECT_EQ(field->getString(), "");
    EXPECT_EQ(field->eng::TextLabel::getString(), "<input name>");  // placeholder shown while empty
    h.type("abc");  // no keyboard attached yet: nothing arrives
    EXPECT_EQ(field->getString(), "");

    ASSERT_TRUE(field->attachWithIME());
    EXPECT_TRUE(h.keyboardOpen());
    h.type("ab");
    // The delegate refuses this piece, so the text stays "ab".
    h.type(" ");
    EXPECT_EQ(field->getString(), "ab");
    // Three more characters fit under the maximum of 5, so "fg" is dropped.
    h.type("cdefg");
    EXPECT_EQ(field->getString(), "abcde");
    h.deleteBackward();
    // Deleting the "e" made room for one character. This one is two bytes in UTF-8 but counts
    // once.
    h.type("é");
    EXPECT_EQ(field->getString(), "abcdé");
    EXPECT_EQ(field->getCharCount(), 5u);
    h.type("\n");
    EXPECT_FALSE(h.keyboardOpen());
    EXPECT_EQ(delegate.detached, 1);
    EXPECT_EQ(field->getString(), "abcdé");
}

// Closing from the harness side, without a newline, must also tell the delegate exactly once. The
// field is never put in a scene, so attaching does not need one.
TEST(TextInput, ClosingTheKeyboardTellsTheDelegate) {
    Refuser delegate;
    Harness h;
    eng::TextInput* field = eng::TextInput::create("", "Arial", 20);
    field->setDelegate(&delegate);
    field->attachWithIME();
    h.closeKeyboard();
    EXPECT_EQ(delegate.detached, 1);
    EXPECT_FALSE(field->isAttached());
}

}  // namespace
