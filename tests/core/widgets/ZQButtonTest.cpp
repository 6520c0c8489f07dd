// The button's states as a player sees them: the picture and its grey tint per state, the size, the
// title and its shadow, the dictionary and JSON forms, and what bad input gives.
#include "WidgetsFixture.h"
#include "art/ArtManifest.h"
#include "art/NineSlice.h"
#include "art/ResourceLog.h"
#include "base/Value.h"
#include "text/TextLabel.h"
#include "widgets/ZQButton.h"

using namespace widgets_test;

namespace {

// Checks which picture, tint, size and title a ZQButton shows in its normal, pressed and disabled
// states, and what it does with unusable input. The button returns the background and title of its
// current state, so the fixture's helpers put it into a state, read the picture and put it back.
// The expected colours are these two: white for art shown as it is, and grey for a state that has
// no art of its own and borrows the normal picture.
const eng::Color3B kWhite(255, 255, 255);
const eng::Color3B kGrey(127, 127, 127);

class ZQButtonTest : public WidgetTest {
protected:
    // The background shown while a touch is held on the button, then after it is let go outside.
    eng::NineSlice* pressedBackground(ZQButton* button) {
        // The button must already be on the scene and at its place, because the touch goes to a
        // point on the screen and not to the button itself.
        const eng::Vec2 centre = Harness::centreOf(button);
        m_h.touchDown(centre);
        eng::NineSlice* shown = button->getBackgroundSprite();
        // The scale is read while the touch is still down, as a zoom would show only then.
        m_pressedScale = button->getScale();
        // Letting go far outside ends the press without a touch-up inside, so the button returns
        // to normal and no tap is counted.
        m_h.touchUp(eng::Vec2(-500, -500));
        return shown;
    }
    eng::NineSlice* disabledBackground(ZQButton* button) {
        button->setEnabled(false);
        eng::NineSlice* shown = button->getBackgroundSprite();
        // Enabling it again lets the next check start from the normal state. The pointer is still
        // good afterwards, since the button keeps its disabled picture.
        button->setEnabled(true);
        return shown;
    }
    // Left by the last pressedBackground call. It starts at 0, so a check made without a press
    // would fail against 1.
    float m_pressedScale = 0;
};

TEST_F(ZQButtonTest, OnePictureGivesGreyPressedAndDisabledStatesAtThePicturesSize) {
    // The picture is known only by its manifest entry, which must exist before the button is
    // created and measured.
    eng::ArtManifest::getInstance().set("ui/dialog/exit_btn.png", eng::Size(58, 58));
    ZQButton* button = ZQButton::create("ui/dialog/exit_btn.png", false);
    ASSERT_NE(button, nullptr);
    button->setPosition(eng::Vec2(300, 300));
    scene()->addChild(button);

    EXPECT_EQ(button->getPreferredSize(), eng::Size(58, 58));
    EXPECT_EQ(button->getContentSize(), eng::Size(58, 58));
    eng::NineSlice* normal = button->getBackgroundSprite();
    EXPECT_EQ(normal->getResourceName(), "ui/dialog/exit_btn.png");
    EXPECT_TRUE(normal->getColor() == kWhite);

    eng::NineSlice* pressed = pressedBackground(button);
    EXPECT_NE(pressed, normal) << "a copy is tinted, never the normal picture";
    EXPECT_EQ(pressed->getResourceName(), "ui/dialog/exit_btn.png");
    EXPECT_TRUE(pressed->getColor() == kGrey);
    EXPECT_EQ(m_pressedScale, 1.0f) << "pressing never zooms";
    eng::NineSlice* disabled = disabledBackground(button);
    EXPECT_NE(disabled, normal);
    EXPECT_TRUE(disabled->getColor() == kGrey);
    // The two greys must not have leaked into the normal picture, which is white again once the
    // button is enabled.
    EXPECT_TRUE(button->getBackgroundSprite()->getColor() == kWhite);

    // New art keeps the size the button had.
    eng::ArtManifest::getInstance().set("ui/dialog/option/off_btn.png", eng::Size(120, 40));
    button->setBackgroundImage("ui/dialog/option/off_btn.png", false);
    EXPECT_EQ(button->getBackgroundSprite()->getResourceName(), "ui/dialog/option/off_btn.png");
    // The new art is listed as 120x40, but the button stays 58x58, so swapping pictures does not
    // move the layout around it.
    EXPECT_EQ(button->getContentSize(), eng::Size(58, 58));
    // The pressed state is rebuilt from the new picture as well, again as a grey copy.
    EXPECT_TRUE(pressedBackground(button)->getColor() == kGrey);
}

// Each state is looked up on its own. A state that is named uses its picture untinted, and one
// that is not named falls back to a grey copy of the normal picture: with only "disable" given,
// the pressed state is a grey a.png and not b.png. The last case has a C-style comment inside the
// JSON, which the decoder must accept.
TEST_F(ZQButtonTest, ADictionaryNamesTheStatesAndTintsWhatIsMissing) {
    struct Case {
        const char* json;
        const char* pressed;
        bool pressedGrey;
        const char* disabled;
        bool disabledGrey;
    };
    const Case cases[] = {
        {R"({"normal": "a.png"})", "a.png", true, "a.png", true},
        {R"({"normal": "a.png", "disable": "b.png"})", "a.png", true, "b.png", false},
        {R"({"normal": "a.png", "highlight": "c.png", "disable": "b.png"})", "c.png", false, "b.png", false},
        {"{\"normal\": \"a.png\" /* the art of the spin button */, \"disable\": \"b.png\"}", "a.png", true,
         "b.png", false},
    };
    for (const Case& c : cases) {
        ZQButton* button = ZQButton::createWithScript(c.json, false);
        ASSERT_NE(button, nullptr) << c.json;
        scene()->addChild(button);
        // The place is set before pressedBackground sends its touch to the button's centre.
        button->setPosition(eng::Vec2(480, 320));
        EXPECT_EQ(button->getBackgroundSprite()->getResourceName(), "a.png") << c.json;
        EXPECT_TRUE(button->getBackgroundSprite()->getColor() == kWhite) << c.json;
        eng::NineSlice* pressed = pressedBackground(button);
        EXPECT_EQ(pressed->getResourceName(), c.pressed) << c.json;
        EXPECT_EQ(pressed->getColor() == kGrey, c.pressedGrey) << c.json;
        eng::NineSlice* disabled = disabledBackground(button);
        EXPECT_EQ(disabled->getResourceName(), c.disabled) << c.json;
        EXPECT_EQ(disabled->getColor() == kGrey, c.disabledGrey) << c.json;
        // The next button goes to the same place, so this one has to leave or it could take that
        // touch.
        button->removeFromParent();
    }

    // The same through setBackgroundImageWithScript on a button made from one picture.
    ZQButton* button = ZQButton::create("x.png", false);
    scene()->addChild(button);
    // The script replaces the art of every state at once, including the grey copy of x.png that
    // served as the disabled picture.
    button->setBackgroundImageWithScript(R"({"normal": "a.png", "disable": "b.png"})", false);
    EXPECT_EQ(button->getBackgroundSprite()->getResourceName(), "a.png");
    EXPECT_EQ(disabledBackground(button)->getResourceName(), "b.png");
}

// Decoding and building fail in different ways. decodeJson gives a dictionary even for text it
// cannot use, with the bad entries left out, while the create methods return null as soon as there
// is no "normal" picture.
TEST_F(ZQButtonTest, BadJsonNeverThrowsAndWithoutANormalPictureNothingIsBuilt) {
    struct Case {
        const char* json;
        // The last case tells the two steps apart: "highlight" decodes to one valid entry, yet no
        // button can be built from it.
        size_t entries;
        bool skippedLogged;
    };
    const Case cases[] = {
        {"not json", 0, false},
        {"[1,2]", 0, false},
        {"", 0, false},
        {R"({"normal": 5})", 0, true},
        {R"({"normal": {}})", 0, true},
        {R"({"highlight": "a.png"})", 1, false},
    };
    for (const Case& c : cases) {
        // Both log counts are taken as a base for each case, because the log keeps growing through
        // the loop.
        const size_t skipped = m_h.log().count("is not a picture name");
        eng::Dictionary* images = ZQButton::decodeJson(c.json);
        ASSERT_NE(images, nullptr) << c.json;
        EXPECT_EQ(images->count(), c.entries) << c.json;
        EXPECT_EQ(m_h.log().count("is not a picture name"), skipped + (c.skippedLogged ? 1 : 0)) << c.json;

        const size_t asserts = m_h.log().count("Assert failed: ");
        EXPECT_EQ(ZQButton::createWithScript(c.json, false), nullptr) << c.json;
        EXPECT_EQ(ZQButton::create(ZQButton::decodeJson(c.json), true), nullptr) << c.json;
        // Two more lines, one from each way of creating the button. The decoding inside those
        // calls may log skipped entries again, which is why that count was checked before them.
        EXPECT_EQ(m_h.log().count("Assert failed: "), asserts + 2) << c.json;
    }
    // The cast picks the dictionary overload, since a bare nullptr could also match the overloads
    // that take text.
    EXPECT_EQ(ZQButton::create(static_cast<eng::Dictionary*>(nullptr), false), nullptr);

    // A button keeps its art when new art names no normal picture.
    ZQButton* button = ZQButton::create("a.png", false);
    // Without "normal" the whole script is turned down, including its usable "disable" entry: the
    // disabled button below still shows a.png.
    button->setBackgroundImageWithScript(R"({"disable": "b.png"})", false);
    EXPECT_EQ(button->getBackgroundSprite()->getResourceName(), "a.png");
    button->setEnabled(false);
    EXPECT_EQ(button->getBackgroundSprite()->getResourceName(), "a.png");
}

// createAsView takes a picture name but does not ask for the picture. The resource log would have
// an entry even for a file that does not exist, so a null record shows that no request was made.
TEST_F(ZQButtonTest, ATouchAreaShowsNothingAndLoadsNothing) {
    ZQButton* area = ZQButton::createAsView("missing.png", false);
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(area->getContentSize(), eng::Size(0, 0));
    EXPECT_TRUE(area->getBackgroundSprite()->isEmpty());
    EXPECT_EQ(eng::ResourceLog::getInstance().latest("missing.png"), nullptr);
    EXPECT_FALSE(area->getZoomOnTouchDown());

    // Sized by its caller it takes the taps on its area.
    ZQButton* plain = ZQButton::create();
    // A button without art has no size of its own and could not be hit until it is given one.
    plain->setPreferredSize(eng::Size(100, 50));
    plain->setPosition(eng::Vec2(200, 200));
    scene()->addChild(plain);
    int taps = 0;
    plain->addHandler(
        this, "tap", [&](eng::Ref*, unsigned) { ++taps; }, eng::ControlEvent::TouchUpInside);
    m_h.tap(plain);
    // A button 100 wide and centred on x = 200 ends at x = 250, so a touch at 260 misses it and
    // the count stays at 1.
    m_h.touchDown(eng::Vec2(260, 200));
    m_h.touchUp(eng::Vec2(260, 200));
    EXPECT_EQ(taps, 1);
}

TEST_F(ZQButtonTest, ATitledButtonCentresItsShadowedTitleAndGreysItWhenPressed) {
    eng::ArtManifest::getInstance().set("ui/btn_wide.png", eng::Size(200, 80));
    ZQButton* button = ZQButton::create("PLAY", "fonts/Bebas Neue.ttf", 30, "ui/btn_wide.png", false);
    ASSERT_NE(button, nullptr);
    button->setPosition(eng::Vec2(480, 320));
    scene()->addChild(button);

    eng::TextLabel* title = button->getTitleLabel();
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->getString(), "PLAY");
    // Half of the 200x80 background, in the button's own coordinates.
    EXPECT_EQ(title->getPosition(), eng::Vec2(100, 40));
    EXPECT_TRUE(title->hasShadow());
    EXPECT_EQ(title->getShadowOffset(), eng::Size(2, -2));
    EXPECT_TRUE(title->getColor() == kWhite);
    EXPECT_EQ(button->getContentSize(), eng::Size(200, 80));

    m_h.touchDown(Harness::centreOf(button));
    // The title has to be fetched again after the press, because the button returns the label of
    // its current state.
    eng::TextLabel* pressedTitle = button->getTitleLabel();
    EXPECT_EQ(pressedTitle->getString(), "PLAY");
    EXPECT_TRUE(pressedTitle->getColor() == kGrey);
    EXPECT_TRUE(pressedTitle->hasShadow());
    m_h.touchUp(eng::Vec2(-500, -500));

    // One call changes the title of all three states. It is read here in the normal state, then
    // disabled, then pressed, so a state that kept "PLAY" would be found.
    button->setText("STOP");
    EXPECT_EQ(button->getTitleLabel()->getString(), "STOP");
    button->setEnabled(false);
    EXPECT_EQ(button->getTitleLabel()->getString(), "STOP");
    EXPECT_TRUE(button->getTitleLabel()->getColor() == kGrey);
    button->setEnabled(true);
    m_h.touchDown(Harness::centreOf(button));
    EXPECT_EQ(button->getTitleLabel()->getString(), "STOP");
    m_h.touchUp(eng::Vec2(-500, -500));

    // A title placed by its creator sits there.
    ZQButton* gem =
        ZQButton::create("10", "fonts/Bebas Neue.ttf", 24, eng::Vec2(130, 30), "ui/btn_wide.png", false);
    // The same background would centre the title at (100, 40), so (130, 30) can only come from the
    // creator's argument.
    EXPECT_EQ(gem->getTitleLabel()->getPosition(), eng::Vec2(130, 30));
    EXPECT_EQ(gem->getTitlePosition(), eng::Vec2(130, 30));
}

}  // namespace
