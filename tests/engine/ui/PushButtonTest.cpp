/*
 * Checks a push button from the outside: which events a finger produces, what each state shows,
 * and where its size comes from. ButtonWorld puts a button in a running scene and connects it to
 * an EventLog, so a touch sent through the harness comes back as entries in the log. The size
 * tests need no scene and only build a button and measure it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ArtFixtures.h"
#include "Harness.h"
#include "ui/PushButton.h"

using testing_support::Harness;

namespace {

// Notes every control event a button sends.
struct EventLog : eng::Ref {
    // Kept in arrival order with repeats, so a test can compare whole sequences and catch an extra
    // event.
    std::vector<unsigned> events;
    void onEvent(eng::Ref*, unsigned event) { events.push_back(event); }
};

// The low eight bits are set, and each of the eight events imported below reaches the log under
// this mask.
constexpr unsigned kAllEvents = 0xFF;

struct ButtonWorld {
    EventLog events;  // outlives the harness
    Harness h;
    eng::PushButton* button = nullptr;
    ButtonWorld() {
        eng::Scene* scene = eng::Scene::create();
        button = eng::PushButton::create(eng::TextLabel::create("Spin", "Arial", 20),
                                         eng::NineSlice::create("ui/btn.png"));
        // The preferred size, not the picture, fixes the touch area, and the coordinates used in
        // the tests depend on it.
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

// One finger per case. In "back in" the move to 490 stays inside and gives DragInside, 700 gives
// DragExit, and 500 gives DragEnter rather than DragInside, because the finger was outside just
// before. The release then counts as inside.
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
        ButtonWorld w;
        for (const Step& s : c.steps) {
            eng::Vec2 p(s.x, s.y);
            if (s.kind == Step::Down) w.h.touchDown(p);
            if (s.kind == Step::Move) w.h.touchMove(p);
            if (s.kind == Step::Up) w.h.touchUp(p);
            if (s.kind == Step::Cancel) w.h.touchCancel(p);
        }
        // The case name tells which row failed, since all rows share this check.
        EXPECT_EQ(w.events.events, c.expected) << c.name;
    }
}

// Highlighted gets its own art and title colour, Disabled its own art and title text. Normal keeps
// what the button was created with.
TEST(PushButton, StatesShowTheirOwnBackgroundAndTitle) {
    ButtonWorld w;
    eng::NineSlice* pressed = eng::NineSlice::create("ui/btn_pressed.png");
    eng::NineSlice* off = eng::NineSlice::create("ui/btn_off.png");
    w.button->setBackgroundSpriteForState(pressed, eng::ControlState::Highlighted);
    w.button->setBackgroundSpriteForState(off, eng::ControlState::Disabled);
    w.button->setTitleColorForState(eng::Color3B(127, 127, 127), eng::ControlState::Highlighted);
    w.button->setTitleForState("Off", eng::ControlState::Disabled);
    // With zoom off, the scale can be compared with exactly 1 while the button is held.
    w.button->setZoomOnTouchDown(false);

    EXPECT_EQ(w.button->getBackgroundSprite()->getResourceName(), "ui/btn.png");
    w.h.touchDown(eng::Vec2(480, 320));
    // Compares pointers: the button shows the very sprite it was given.
    EXPECT_EQ(w.button->getBackgroundSprite(), pressed);
    EXPECT_TRUE(pressed->isVisible());
    EXPECT_EQ(w.button->getTitleLabel()->getColor(), eng::Color3B(127, 127, 127));
    EXPECT_EQ(w.button->getScale(), 1.0f);  // no zoom
    w.h.touchUp(eng::Vec2(480, 320));
    EXPECT_EQ(w.button->getBackgroundSprite()->getResourceName(), "ui/btn.png");
    EXPECT_FALSE(pressed->isVisible());

    w.button->setEnabled(false);
    EXPECT_EQ(w.button->getBackgroundSprite(), off);
    EXPECT_EQ(w.button->getTitleLabel()->getString(), "Off");
    // The pressed art is stretched to the button's size like the normal one.
    EXPECT_EQ(off->getContentSize(), eng::Size(200, 100));
    w.h.touchDown(eng::Vec2(480, 320));
    w.h.touchUp(eng::Vec2(480, 320));
    EXPECT_TRUE(w.events.events.size() == 2u);  // the disabled button heard nothing new
}

TEST(PushButton, ZoomsWhilePressedWhenAsked) {
    ButtonWorld w;
    w.button->setZoomOnTouchDown(true);
    w.h.touchDown(eng::Vec2(480, 320));
    // Using the class's own constant keeps the test valid if the zoom factor changes.
    EXPECT_FLOAT_EQ(w.button->getScale(), eng::PushButton::kZoomScale);
    w.h.touchUp(eng::Vec2(480, 320));
    EXPECT_FLOAT_EQ(w.button->getScale(), 1.0f);
}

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

// Unlike the missing picture above, this one exists, so its 120 x 60 size is used and no
// placeholder is made.
TEST(PushButton, BuiltFromARealPictureTakesItsSize) {
    Harness h;
    const std::string png = h.writableDir() + "btn_120x60.png";
    ASSERT_TRUE(testing_support::art::writePng(png, 120, 60));
    eng::PushButton* button = eng::PushButton::create(eng::NineSlice::create(png));
    EXPECT_EQ(button->getContentSize(), eng::Size(120, 60));
    EXPECT_FALSE(button->getBackgroundSprite()->isPlaceholder());
}

}  // namespace
