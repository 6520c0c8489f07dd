/*
 * Drives small UI nodes through a Harness and checks what a player or a delegate would notice.
 * Touches and typed text go in at the harness, which passes them to the nodes, and results are
 * read from the node itself or from a recorder such as EventLog or Refuser. Timed tests step
 * frames at 60 per second, so a duration becomes an exact frame count. Recorders are handed over
 * by address and are declared before the harness, so that they are destroyed after it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ArtFixtures.h"
#include "Harness.h"
#include "ui/LineNode.h"
#include "ui/PushButton.h"
#include "ui/TextInput.h"

using testing_support::Harness;

namespace {

// Notes every control event a button sends.
struct EventLog : eng::Ref {
    std::vector<unsigned> events;
    void onEvent(eng::Ref*, unsigned event) { events.push_back(event); }
};

constexpr unsigned kAllEvents = 0xFF;

// One button in a running scene, with its events going to the log. Members are destroyed in
// reverse order, so the log must stay above the harness to outlast the button.
struct ButtonWorld {
    EventLog events;  // outlives the harness
    Harness h;
    eng::PushButton* button = nullptr;
    ButtonWorld() {
        eng::Scene* scene = eng::Scene::create();
        button = eng::PushButton::create(eng::TextLabel::create("Spin", "Arial", 20),
                                         eng::NineSlice::create("ui/btn.png"));
        button->setPreferredSize(eng::Size(200, 100));
        button->setPosition(480, 320);  // spans 380..580 x 270..370
        button->addTargetWithActionForControlEvents(&events, &EventLog::onEvent, kAllEvents);
        scene->addChild(button);
        h.run(scene);
    }
};

using eng::ControlEvent::DragEnter;
using eng::ControlEvent::DragExit;
using eng::ControlEvent::DragInside;
using eng::ControlEvent::DragOutside;
using eng::ControlEvent::TouchCancel;
using eng::ControlEvent::TouchDown;
using eng::ControlEvent::TouchUpInside;
using eng::ControlEvent::TouchUpOutside;

// Each case plays its steps as one finger and compares the full event list. The button covers x
// 380 to 580, so 490 and 500 are inside and 700 to 740 outside. In the drag-off case the first
// move out gives DragExit, the next two give DragOutside each, and the release gives
// TouchUpOutside. A touch that begins outside reports nothing, not even its release.
TEST(PushButton, EventSequences) {
    struct Step {
        enum Kind { Down, Move, Up, Cancel } kind;
        float x, y;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
        std::vector<unsigned> expected;
    };
    const Case cases[] = {
        {"tap", {{Step::Down, 480, 320}, {Step::Up, 480, 320}}, {TouchDown, TouchUpInside}},
        {"drag off and release",
         {{Step::Down, 480, 320},
          {Step::Move, 700, 320},
          {Step::Move, 720, 320},
          {Step::Move, 740, 320},
          {Step::Up, 740, 320}},
         {TouchDown, DragExit, DragOutside, DragOutside, TouchUpOutside}},
        {"cancel", {{Step::Down, 480, 320}, {Step::Cancel, 480, 320}}, {TouchDown, TouchCancel}},
        {"back in",
         {{Step::Down, 480, 320},
          {Step::Move, 490, 320},
          {Step::Move, 700, 320},
          {Step::Move, 500, 320},
          {Step::Up, 500, 320}},
         {TouchDown, DragInside, DragExit, DragEnter, TouchUpInside}},
        {"outside", {{Step::Down, 100, 100}, {Step::Up, 100, 100}}, {}},
    };
    for (const Case& c : cases) {
        // A new world per case starts with an empty log and no touch left over.
        ButtonWorld w;
        for (const Step& s : c.steps) {
            eng::Vec2 p(s.x, s.y);
            if (s.kind == Step::Down) w.h.touchDown(p);
            if (s.kind == Step::Move) w.h.touchMove(p);
            if (s.kind == Step::Up) w.h.touchUp(p);
            if (s.kind == Step::Cancel) w.h.touchCancel(p);
        }
        EXPECT_EQ(w.events.events, c.expected) << c.name;
    }
}

TEST(PushButton, StatesShowTheirOwnBackgroundAndTitle) {
    ButtonWorld w;
    eng::NineSlice* pressed = eng::NineSlice::create("ui/btn_pressed.png");
    eng::NineSlice* off = eng::NineSlice::create("ui/btn_off.png");
    w.button->setBackgroundSpriteForState(pressed, eng::ControlState::Highlighted);
    w.button->setBackgroundSpriteForState(off, eng::ControlState::Disabled);
    w.button->setTitleColorForState(eng::Color3B(127, 127, 127), eng::ControlState::Highlighted);
    w.button->setTitleForState("Off", eng::ControlState::Disabled);
    w.button->setZoomOnTouchDown(false);

    EXPECT_EQ(w.button->getBackgroundSprite()->getResourceName(), "ui/btn.png");
    w.h.touchDown(eng::Vec2(480, 320));
    EXPECT_EQ(w.button->getBackgroundSprite(), pressed);
    EXPECT_TRUE(pressed->isVisible());
    EXPECT_EQ(w.button->getTitleLabel()->getColor(), eng::Color3B(127, 127, 127));
    EXPECT_EQ(w.button->getScale(), 1.0f);  // no zoom
    w.h.touchUp(eng::Vec2(480, 320));
    EXPECT_EQ(w.button->getBackgroundSprite()->getResourceName(), "ui/btn.png");
    EXPECT_FALSE(pressed->isVisible());

    // Disabling swaps art and title at once, with no touch needed.
    w.button->setEnabled(false);
    EXPECT_EQ(w.button->getBackgroundSprite(), off);
    EXPECT_EQ(w.button->getTitleLabel()->getString(), "Off");
    // The pressed art is stretched to the button's size like the normal one.
    EXPECT_EQ(off->getContentSize(), eng::Size(200, 100));
    w.h.touchDown(eng::Vec2(480, 320));
    w.h.touchUp(eng::Vec2(480, 320));
    // The two are TouchDown and TouchUpInside from the tap made while it was enabled.
    EXPECT_TRUE(w.events.events.size() == 2u);  // the disabled button heard nothing new
}

TEST(PushButton, ZoomsWhilePressedWhenAsked) {
    ButtonWorld w;
    w.button->setZoomOnTouchDown(true);
    w.h.touchDown(eng::Vec2(480, 320));
    EXPECT_FLOAT_EQ(w.button->getScale(), eng::PushButton::kZoomScale);
    w.h.touchUp(eng::Vec2(480, 320));
    EXPECT_FLOAT_EQ(w.button->getScale(), 1.0f);
}

// The button reports its background's size. Without a background that is 0 x 0, and an empty
// nine-slice takes the preferred size even with no picture to stretch.
TEST(PushButton, SizeIsTheBackgroundsSize) {
    Harness h;
    eng::PushButton* empty = eng::PushButton::create();
    EXPECT_EQ(empty->getContentSize(), eng::Size(0, 0));
    eng::PushButton* sized = eng::PushButton::create(eng::NineSlice::create());
    sized->setPreferredSize(eng::Size(960, 640));
    EXPECT_EQ(sized->getContentSize(), eng::Size(960, 640));
    // A missing picture stands in at the placeholder size.
    eng::PushButton* placeholder = eng::PushButton::create(eng::NineSlice::create("ui/missing.png"));
    EXPECT_EQ(placeholder->getContentSize(), eng::Size(100, 100));
}

// Records each piece of text the field offers and turns down a lone space. Returning true from the
// insert hook refuses the text, false lets it in.
struct Refuser : eng::TextInputDelegate {
    std::vector<std::string> inserts;
    int detached = 0;
    bool onTextFieldInsertText(eng::TextInput*, const char* text, int length) override {
        std::string piece(text, static_cast<size_t>(length));
        inserts.push_back(piece);
        return piece == " ";  // refuse spaces
    }
    bool onTextFieldDetachWithIME(eng::TextInput*) override {
        ++detached;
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
    // The qualified call reads the label underneath: the field's own string stays empty while the
    // label carries the placeholder.
    EXPECT_EQ(field->eng::TextLabel::getString(), "<input name>");  // placeholder shown while empty
    h.type("abc");  // no keyboard attached yet: nothing arrives
    EXPECT_EQ(field->getString(), "");

    ASSERT_TRUE(field->attachWithIME());
    EXPECT_TRUE(h.keyboardOpen());
    h.type("ab");
    h.type(" ");
    EXPECT_EQ(field->getString(), "ab");
    // Only what fits the maximum of 5 is kept: "ab" plus "cde", with "fg" dropped.
    h.type("cdefg");
    EXPECT_EQ(field->getString(), "abcde");
    h.deleteBackward();
    // The delete left "abcd". This letter takes two bytes in UTF-8, yet the result counts as 5, so
    // the maximum is in characters and not bytes.
    h.type("é");
    EXPECT_EQ(field->getString(), "abcdé");
    EXPECT_EQ(field->getCharCount(), 5u);
    // A newline closes the keyboard and is not added to the text.
    h.type("\n");
    EXPECT_FALSE(h.keyboardOpen());
    EXPECT_EQ(delegate.detached, 1);
    EXPECT_EQ(field->getString(), "abcdé");
}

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

// Index 1 gives the second segment's start, so segments are kept in drawing order.
TEST(LineNode, RecordsSegmentsAndClears) {
    Harness h;
    eng::LineNode* lines = eng::LineNode::create();
    lines->drawSegment(eng::Vec2(0, 0), eng::Vec2(100, 50), 2, eng::Color4F(1, 0, 0, 1));
    lines->drawSegment(eng::Vec2(100, 50), eng::Vec2(200, 0), 2, eng::Color4F(1, 0, 0, 1));
    ASSERT_EQ(lines->segments().size(), 2u);
    EXPECT_EQ(lines->segments()[1].from, eng::Vec2(100, 50));
    lines->clear();
    EXPECT_TRUE(lines->segments().empty());
}

}  // namespace

namespace {

// The picture must be on disk before the button is built from it. ASSERT stops here if writing
// fails, which would otherwise look like a wrong size.
TEST(PushButton, BuiltFromARealPictureTakesItsSize) {
    Harness h;
    const std::string png = h.writableDir() + "btn_120x60.png";
    ASSERT_TRUE(testing_support::art::writePng(png, 120, 60));
    eng::PushButton* button = eng::PushButton::create(eng::NineSlice::create(png));
    EXPECT_EQ(button->getContentSize(), eng::Size(120, 60));
    EXPECT_FALSE(button->getBackgroundSprite()->isPlaceholder());
}

}  // namespace

#include "scene/actions/Actions.h"
#include "ui/ClipNode.h"
#include "ui/Particles.h"
#include "ui/ProgressBar.h"

namespace {

// The action goes from 20 to 80 in 0.4 s, which is 24 frames, so after 12 the bar is at 20 + 60 /
// 2 = 50. A change rate of 1, 0 lets only the width follow the percentage, so the height stays at
// 100.
TEST(ProgressBar, FollowsAProgressActionToItsEnd) {
    Harness h;
    eng::ProgressBar* bar = eng::ProgressBar::create(eng::Sprite::create("ui/level_bar.png"));
    bar->setType(eng::ProgressBar::Type::Bar);
    bar->setMidpoint(eng::Vec2(0, 0.5f));
    bar->setBarChangeRate(eng::Vec2(1, 0));
    bar->setPercentage(20);
    eng::Scene* scene = eng::Scene::create();
    scene->addChild(bar);
    h.run(scene);
    bar->runAction(eng::ProgressTo::create(0.4f, 80));
    h.frames(12);
    EXPECT_NEAR(bar->getPercentage(), 50, 0.01);
    h.frames(12);
    EXPECT_FLOAT_EQ(bar->getPercentage(), 80);
    // A bar growing from the left edge shows 80% of its width.
    eng::Rect shown = bar->shownRect();
    EXPECT_FLOAT_EQ(shown.origin.x, 0);
    EXPECT_FLOAT_EQ(shown.size.width, 80);
    EXPECT_FLOAT_EQ(shown.size.height, 100);
    bar->setPercentage(130);
    EXPECT_FLOAT_EQ(bar->getPercentage(), 100);
}

// A lifespan of 0.3 s plus or minus 0.2 means that a particle emitted at the last moment, 0.5 s,
// is gone by 1.0 s. The middle check sees a system that has stopped emitting but stays in the
// scene. The missing file gives a placeholder that stays despite automatic removal.
TEST(Particles, FiniteSystemRemovesItselfMissingOneRunsOn) {
    Harness h;
    const std::string plist = h.writableDir() + "burst.plist";
    ASSERT_TRUE(testing_support::art::writeTextFile(
        plist,
        "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict>"
        "<key>duration</key><real>0.5</real><key>particleLifespan</key><real>0.3</real>"
        "<key>particleLifespanVariance</key><real>0.2</real><key>maxParticles</key><integer>40</integer>"
        "</dict></plist>"));
    eng::Scene* scene = eng::Scene::create();
    eng::Particles* burst = eng::Particles::create(plist);
    burst->setAutoRemoveOnFinish(true);
    eng::Particles* missing = eng::Particles::create("particle/none.plist");
    missing->setAutoRemoveOnFinish(true);
    scene->addChild(burst);
    scene->addChild(missing);
    h.run(scene);
    EXPECT_EQ(burst->getTotalParticles(), 40);
    h.frames(30);  // emission ends at 0.5 s
    EXPECT_FALSE(burst->isActive());
    EXPECT_EQ(burst->getParent(), scene);
    h.frames(30);  // the last particle dies 0.5 s later
    EXPECT_EQ(scene->getChildrenCount(), 1u);
    EXPECT_TRUE(missing->isPlaceholder());
    EXPECT_EQ(missing->getParent(), scene);
}

// The mask is never added as a child, yet its action advances once the scene runs: 0.1 s is 6
// frames, enough to move it from 0 to 10.
TEST(ClipNode, RecordsItsClipAndVisitsChildren) {
    Harness h;
    eng::Sprite* mask = eng::Sprite::create("ui/mask.png");
    eng::ClipNode* clip = eng::ClipNode::create(mask);
    clip->setInverted(true);
    clip->setAlphaThreshold(0.05f);
    eng::Sprite* inside = eng::Sprite::create("ui/reel.png");
    clip->addChild(inside);
    eng::Scene* scene = eng::Scene::create();
    scene->addChild(clip);
    h.run(scene);
    mask->runAction(eng::MoveBy::create(0.1f, eng::Vec2(10, 0)));  // the stencil lives with the clip node
    h.frames(6);
    EXPECT_EQ(mask->getPositionX(), 10);
    EXPECT_GE(inside->getDrawOrder(), 0);
    EXPECT_TRUE(clip->isInverted());
    EXPECT_FLOAT_EQ(clip->getAlphaThreshold(), 0.05f);
    EXPECT_FALSE(clip->hasClipRect());
}

}  // namespace
