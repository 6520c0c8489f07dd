// The dialog base: every entrance and its exit frame by frame on the 960x640 window, the dimmer, the
// hooks and the script listener, touches on and under the dialog, and the one-exit guard.
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "DialogFixture.h"
#include "art/Sprite.h"
#include "base/Log.h"
#include "scene/actions/Actions.h"
#include "widgets/ZQButton.h"

using namespace dialog_test;

namespace {

// One expected state of the content layer at a given frame. Scale and CameraZ read a and leave b
// unused; Position takes a as x and b as y.
struct Check {
    int frame;
    enum What { Scale, Position, CameraZ } what;
    float a, b;
};

// One way of showing a dialog together with the exit that belongs to it. An empty show function
// stands for a dialog that is dismissed without ever being shown; its entrance and appeared values
// are then not read.
struct Kind {
    const char* name;
    std::function<void(Dialog*)> show;
    std::vector<Check> entrance;  // frame 0 is the state right after the call
    int appeared;                 // frames until dialogDidAppear; 0: within the call
    std::vector<Check> exit;
    int gone;  // frames after dismiss until the dialog has left its parent; 0: within the call
};

// Tells just scale from position; expectState writes its own wording for camera checks and does
// not call this for them.
std::string describe(const Check& c) {
    return "frame " + std::to_string(c.frame) + (c.what == Check::Scale ? " scale" : " position");
}

// Compares with a small tolerance, since the values are reached by adding up float steps frame by
// frame. The text in where tells which entrance or exit failed, as the same checks run for many
// kinds.
void expectState(eng::Node* content, const Check& c, const std::string& where) {
    switch (c.what) {
        case Check::Scale:
            EXPECT_NEAR(content->getScale(), c.a, 1e-4) << where << " " << describe(c);
            break;
        case Check::Position:
            EXPECT_NEAR(content->getPosition().x, c.a, 1e-3) << where << " " << describe(c);
            EXPECT_NEAR(content->getPosition().y, c.b, 1e-3) << where << " " << describe(c);
            break;
        case Check::CameraZ:
            EXPECT_NEAR(content->getCamera().angleZ, c.a, 1e-3) << where << " camera, frame " << c.frame;
            break;
    }
}

TEST_F(DialogTest, EveryEntranceAndItsExitFrameByFrame) {
    using C = Check;
    // Positions are those of the content layer, which rests at (480, 320) in the 960 x 640 window.
    // A slide starts one window away: 320 + 640 = 960 for the top, 480 - 960 = -480 for the left.
    // From the top it overshoots by 32 to 288, swings back to 352 and settles at 320. The sideways
    // slides leave on the side opposite to where they came in. The camera turns evenly over 12
    // frames, so after one frame 45 has become 45 - 3.75 = 41.25.
    const Kind kinds[] = {
        {"show",
         [](Dialog* d) { d->show(); },
         {{0, C::Scale, 0, 0}, {12, C::Scale, 1.15f, 0}, {18, C::Scale, 1.0f, 0}},
         18,
         {{6, C::Scale, 1.15f, 0}, {18, C::Scale, 0, 0}},
         18},
        {"showWithScale",
         [](Dialog* d) { d->showWithScale(); },
         {{0, C::Scale, 0, 0}, {12, C::Scale, 1.15f, 0}, {18, C::Scale, 1.0f, 0}},
         18,
         {{6, C::Scale, 1.15f, 0}, {18, C::Scale, 0, 0}},
         18},
        {"showWithBounce",
         [](Dialog* d) { d->showWithBounce(); },
         {{0, C::Scale, 0, 0}, {12, C::Scale, 1.0f, 0}, {18, C::Scale, 0.9f, 0}, {24, C::Scale, 1.0f, 0}},
         24,
         {{6, C::Scale, 1.15f, 0}, {18, C::Scale, 0, 0}},
         18},
        {"showFromTop",
         [](Dialog* d) { d->showFromTop(); },
         {{0, C::Position, 480, 960},
          {12, C::Position, 480, 288},
          {18, C::Position, 480, 352},
          {21, C::Position, 480, 320}},
         21,
         {{12, C::Position, 480, 960}},
         12},
        {"showFromBottom",
         [](Dialog* d) { d->showFromBottom(); },
         {{0, C::Position, 480, -320},
          {12, C::Position, 480, 352},
          {18, C::Position, 480, 304},
          {21, C::Position, 480, 320}},
         21,
         {{12, C::Position, 480, -320}},
         12},
        {"showFromLeft",
         [](Dialog* d) { d->showFromLeft(); },
         {{0, C::Position, -480, 320}, {12, C::Position, 480, 320}},
         12,
         {{12, C::Position, 1440, 320}},
         12},
        {"showFromRight",
         [](Dialog* d) { d->showFromRight(); },
         {{0, C::Position, 1440, 320}, {12, C::Position, 480, 320}},
         12,
         {{12, C::Position, -480, 320}},
         12},
        {"showRotateFromLeft",
         [](Dialog* d) { d->showRotateFromLeft(); },
         {{0, C::Position, -480, 320},
          {1, C::CameraZ, 45 - 45.0f / 12, 0},
          {12, C::Position, 480, 320},
          {12, C::CameraZ, 0, 0}},
         12,
         {{12, C::Position, 1440, 320}, {12, C::CameraZ, -45, 0}},
         12},
        {"showRotateFromRight",
         [](Dialog* d) { d->showRotateFromRight(); },
         {{0, C::Position, 1440, 320},
          {1, C::CameraZ, -45 + 45.0f / 12, 0},
          {12, C::Position, 480, 320},
          {12, C::CameraZ, 0, 0}},
         12,
         {{12, C::Position, -480, 320}, {12, C::CameraZ, 45, 0}},
         12},
        {"showWithFade",
         [](Dialog* d) { d->showWithFade(); },
         {{0, C::Position, 480, 320}},
         12,
         {{0, C::Position, 480, 320}},
         0},
        {"never shown", nullptr, {}, -1, {}, 0},
    };
    for (const Kind& kind : kinds) {
        // heard() counts over the whole of m_events, so hooks left from the previous kind would
        // spoil the counts of one.
        m_events.clear();
        RecordingDialog* d = recording();
        ASSERT_NE(d, nullptr);
        // The exit takes the dialog off its parent, and the loop goes on reading its parent,
        // dimmer and content for up to 30 frames after that. This reference keeps it alive until
        // the release at the end of the round.
        d->retain();
        eng::Node* content = d->getContentLayer();
        eng::Sprite* picture = eng::Sprite::create("ui/dialog/dialog_bg.png");
        content->addChild(picture);
        picture->setPosition(eng::Vec2(480, 320));
        // Run at each frame of both the entrance and the exit: the animations move or scale the
        // content layer, while the dimmer must go on covering the whole window with the same
        // colour and opacity.
        auto dimmerUntouched = [&](int frame) {
            eng::ColorLayer* dimmer = d->getDimmer();
            EXPECT_EQ(dimmer->convertToWorldSpace(eng::Vec2(0, 0)), eng::Vec2(0, 0)) << kind.name << frame;
            EXPECT_EQ(dimmer->getContentSize(), eng::Size(960, 640)) << kind.name << frame;
            EXPECT_EQ(dimmer->getScale(), 1.0f) << kind.name << frame;
            EXPECT_EQ(dimmer->getOpacity(), 120) << kind.name << frame;
            EXPECT_TRUE(dimmer->getColor() == eng::Color3B(0, 0, 0)) << kind.name << frame;
        };

        if (kind.show) {
            kind.show(d);
            EXPECT_EQ(d->getParent(), scene()) << kind.name;
            EXPECT_EQ(m_events.at(0), "dialogWillAppear") << kind.name;
            // The hook may already have come within the call, which counts as frame 0. Otherwise
            // -1 marks it as not yet heard, and the loop stores the first frame at which it is.
            int appearedAt = heard("dialogDidAppear") ? 0 : -1;
            // Frame 0 is checked before any time passes. Running on to frame 30, past the longest
            // entrance of 24, also shows that the hook does not come a second time.
            for (int frame = 0; frame <= 30; ++frame) {
                if (frame > 0) m_h.frames(1);
                if (appearedAt < 0 && heard("dialogDidAppear")) appearedAt = frame;
                for (const Check& c : kind.entrance)
                    if (c.frame == frame) expectState(content, c, std::string(kind.name) + " entrance");
                dimmerUntouched(frame);
            }
            EXPECT_EQ(appearedAt, kind.appeared) << kind.name;
            EXPECT_EQ(heard("dialogDidAppear"), 1) << kind.name;
            EXPECT_EQ(picture->getOpacity(), 255) << kind.name << ": the children stay opaque";
        }

        d->dismiss();
        EXPECT_EQ(heard("dialogWillDisappear"), 1) << kind.name;
        // A faded dialog leaves its parent within dismiss() and one never shown has no parent to
        // begin with, so both count as gone at frame 0.
        int goneAt = d->getParent() ? -1 : 0;
        for (int frame = 0; frame <= 30; ++frame) {
            if (frame > 0) m_h.frames(1);
            if (goneAt < 0 && !d->getParent()) goneAt = frame;
            // The content's state is compared while the dialog is attached and in the very frame
            // it leaves, but not later. For a slide from the left, the check at frame 12 falls on
            // the frame of leaving and still counts.
            for (const Check& c : kind.exit)
                if (c.frame == frame && (goneAt < 0 || goneAt == frame))
                    expectState(content, c, std::string(kind.name) + " exit");
            dimmerUntouched(frame);
        }
        EXPECT_EQ(goneAt, kind.gone) << kind.name;
        EXPECT_EQ(heard("dialogDidDisappear"), 1) << kind.name;
        EXPECT_EQ(m_events.back(), "dialogDidDisappear") << kind.name;
        d->release();
    }
    // One dialog for each of the eleven kinds in the table, the one never shown included. Adding a
    // kind means raising this number.
    EXPECT_EQ(RecordingDialog::s_destroyed, 11) << "a gone dialog nobody keeps is freed";
}

TEST_F(DialogTest, TheDimmerTakesTheDialogsColour) {
    Dialog* d = Dialog::create();
    // The colour's alpha becomes the dimmer's opacity and the other three parts its colour. This
    // works on a dialog that has not been shown.
    d->setDialogColor(eng::Color4B(10, 20, 30, 200));
    EXPECT_EQ(d->getDimmer()->getOpacity(), 200);
    EXPECT_TRUE(d->getDimmer()->getColor() == eng::Color3B(10, 20, 30));
    EXPECT_EQ(d->getContentSize(), eng::Size(960, 640));
    EXPECT_EQ(d->getPosition(), eng::Vec2(480, 320));
    EXPECT_EQ(d->getContentLayer()->getZOrder(), Dialog::kContentZOrder);
}

TEST_F(DialogTest, HooksAndTheListenerInOrderAndTouchesOnAndUnderTheDialog) {
    ASSERT_TRUE(
        m_lua.run("heard = {}\n"
                  "function listener(event) heard[#heard + 1] = event.name end\n"
                  "function names() return table.concat(heard, ',') end"));
    int sceneTaps = 0;
    ZQButton* under = ZQButton::create("ui/lobby/spin_btn.png", false);
    under->setPosition(eng::Vec2(100, 100));
    scene()->addChild(under);
    // The handler listens to both the touch down and the touch up inside, so one full tap adds 2
    // to sceneTaps. A count of 0 while the dialog is up thus shows that neither half of the touch
    // got through.
    under->addHandler(
        this, "under", [&](eng::Ref*, unsigned) { ++sceneTaps; },
        eng::ControlEvent::TouchDown | eng::ControlEvent::TouchUpInside);

    RecordingDialog* d = recording();
    int ownTaps = 0;
    ZQButton* own = ZQButton::create("ui/dialog/error/ok_btn.png", false);
    own->setPosition(eng::Vec2(480, 320));
    d->getContentLayer()->addChild(own);
    own->addHandler(
        this, "own", [&](eng::Ref*, unsigned) { ++ownTaps; }, eng::ControlEvent::TouchUpInside);

    // Without a listener a background tap has no effect at all.
    d->show();
    m_h.frames(18);
    m_h.touchDown(eng::Vec2(100, 100));
    m_h.touchUp(eng::Vec2(100, 100));
    EXPECT_EQ(sceneTaps, 0) << "the dialog covers the scene";
    // The log line belongs to the call to the script listener, so it must be missing as long as
    // none is set, although the dialog's own hook has run.
    EXPECT_FALSE(m_h.log().contains("m_listener::onBackgroundClicked()"));

    d->setListener(m_lua.handler("listener"));
    m_h.touchDown(eng::Vec2(100, 100));
    m_h.touchUp(eng::Vec2(100, 100));
    EXPECT_EQ(sceneTaps, 0);
    EXPECT_EQ(m_h.log().count("m_listener::onBackgroundClicked()"), 1u);
    EXPECT_EQ(m_lua.eval("names()"), "onBackgroundClicked");
    // One from the tap before the listener was set and one from the tap after it. The tap on the
    // dialog's own button further down must leave the count at 2.
    EXPECT_EQ(heard("onBackgroundClicked"), 2) << "the hook runs with or without a listener";

    m_h.tap(own);
    EXPECT_EQ(ownTaps, 1) << "the dialog's own button takes its tap";
    EXPECT_EQ(heard("onBackgroundClicked"), 2);

    // Shown again: the entrance replays on the same parent.
    ASSERT_TRUE(m_lua.run("heard = {}"));
    d->show();
    EXPECT_EQ(m_lua.eval("names()"), "dialogWillAppear,show");
    // The two children are the button under the dialog and the dialog itself: showing it again
    // while it is on the scene must not add it a second time.
    EXPECT_EQ(scene()->getChildrenCount(), 2u);
    // Frame 17 is the last one before the entrance ends at 18, so the pair of checks pins
    // dialogDidAppear to that exact frame.
    m_h.frames(17);
    EXPECT_EQ(m_lua.eval("names()"), "dialogWillAppear,show");
    m_h.frames(1);
    EXPECT_EQ(m_lua.eval("names()"), "dialogWillAppear,show,dialogDidAppear");

    d->dismiss();
    m_h.frames(18);
    EXPECT_EQ(m_lua.eval("names()"),
              "dialogWillAppear,show,dialogDidAppear,dialogWillDisappear,dialogDidDisappear");
    m_h.tap(under);
    EXPECT_EQ(sceneTaps, 2) << "gone, the dialog leaves the scene's buttons alone";
}

// Three dialogs are dismissed more than once in different ways: tapped twice and freed, kept by
// the caller and shown twice, and closed with a delayed dismiss still pending. The hooks are
// counted for the first and the last, the button's handler calls for the first two.
TEST_F(DialogTest, OneExitPerShow) {
    ZQButton* under = ZQButton::create("ui/lobby/spin_btn.png", false);
    under->setPosition(eng::Vec2(480, 320));
    scene()->addChild(under);
    int sceneTaps = 0;
    under->addHandler(
        this, "under", [&](eng::Ref*, unsigned) { ++sceneTaps; }, eng::ControlEvent::TouchUpInside);

    RecordingDialog* d = recording();
    int taps = 0;
    ZQButton* ok = ZQButton::create("ui/dialog/error/ok_btn.png", false);
    ok->setPosition(eng::Vec2(480, 320));
    d->getContentLayer()->addChild(ok);
    ok->addHandler(
        this, "ok",
        [&](eng::Ref*, unsigned) {
            ++taps;
            d->dismiss();
        },
        eng::ControlEvent::TouchUpInside);
    d->show();
    m_h.frames(18);

    // A double tap, a delayed dismiss during the exit and one due after it: one exit, one pair of hooks.
    d->delayDismiss(0.1f);
    // The delayed dismiss set just before is due after 0.1 s, about 6 frames, and so falls in the
    // middle of the 18-frame exit this tap starts.
    m_h.tap(ok);
    m_h.frames(1);
    // Both buttons stand at (480, 320), so this tap could reach either one. Neither may take it:
    // the leaving dialog ignores it and still keeps it from the scene.
    m_h.tap(ok);
    EXPECT_EQ(taps, 1);
    EXPECT_EQ(sceneTaps, 0) << "the leaving dialog still covers the scene";
    m_h.frames(17);
    EXPECT_EQ(RecordingDialog::s_destroyed, 1) << "tapped shut, the dialog is freed";
    EXPECT_EQ(heard("dialogWillDisappear"), 1);
    EXPECT_EQ(heard("dialogDidDisappear"), 1);

    // Kept by its caller and shown again, the dialog takes taps on its buttons again.
    RecordingDialog* again = recording();
    // Each round ends with the dialog off its parent. Without this reference it would be freed
    // after the first round and could not be shown again.
    again->retain();
    int againTaps = 0;
    ZQButton* yes = ZQButton::create("ui/dialog/yes_btn.png", false);
    yes->setPosition(eng::Vec2(480, 320));
    again->getContentLayer()->addChild(yes);
    yes->addHandler(
        this, "yes",
        [&](eng::Ref*, unsigned) {
            ++againTaps;
            again->dismiss();
        },
        eng::ControlEvent::TouchUpInside);
    for (int round = 1; round <= 2; ++round) {
        again->show();
        m_h.frames(18);
        m_h.tap(yes);
        // The second tap of the round comes during the exit and is not counted, so againTaps
        // equals the round number: 1, then 2. Reaching 2 shows that a new show() lets the button
        // work again.
        m_h.tap(yes);
        m_h.frames(18);
        EXPECT_EQ(againTaps, round);
        EXPECT_EQ(again->getParent(), nullptr);
    }
    again->release();
    // The two rounds above have left their own pairs of hooks, and the counts at the end are meant
    // for the last dialog alone.
    m_events.clear();

    RecordingDialog* late = recording();
    late->show();
    m_h.frames(18);
    // One second is 60 frames, well after the 18-frame exit begun by the direct dismiss. The
    // dialog must be freed at the end of that exit, and the 60 frames run afterwards pass the due
    // time without a second pair of hooks.
    late->delayDismiss(1.0f);
    late->dismiss();
    m_h.frames(18);
    // The third one freed, after the dialog tapped shut and the one kept for two rounds.
    EXPECT_EQ(RecordingDialog::s_destroyed, 3) << "a pending delayDismiss does not keep it alive";
    m_h.frames(60);
    EXPECT_EQ(heard("dialogWillDisappear"), 1);
    EXPECT_EQ(heard("dialogDidDisappear"), 1);
}

// The dismiss comes at frame 6 of an 18-frame entrance. The exit still takes its full 18 frames
// counted from the dismiss, and dialogDidAppear must not come, although the entrance would have
// ended 12 frames into that exit.
TEST_F(DialogTest, ADismissDuringTheEntranceStopsIt) {
    RecordingDialog* d = recording();
    d->show();
    m_h.frames(6);
    d->dismiss();
    for (int i = 1; i <= 17; ++i) {
        m_h.frames(1);
        ASSERT_NE(d->getParent(), nullptr) << "frame " << i;
    }
    m_h.frames(1);
    EXPECT_EQ(RecordingDialog::s_destroyed, 1) << "gone 18 frames after the dismiss";
    EXPECT_EQ(heard("dialogDidAppear"), 0);
    EXPECT_EQ(m_events,
              (std::vector<std::string>{"dialogWillAppear", "dialogWillDisappear", "dialogDidDisappear"}));
}

TEST_F(DialogTest, DelayDismissFiresAfterItsDelayAndNothingRunningKeepsTheDialog) {
    m_h.frames(1);
    // Taken before the dialog exists, so the comparison at the end covers the dialog, its picture
    // and the actions running on them.
    const std::int64_t before = eng::Ref::liveCount();
    RecordingDialog* d = recording();
    d->showWithFade();
    eng::Sprite* spinner = eng::Sprite::create("ui/loading.png");
    d->getContentLayer()->addChild(spinner);
    // This action never finishes by itself. If it held on to the picture after the dialog had
    // gone, the live count at the end would stay above the first one.
    spinner->runAction(eng::RepeatForever::create(eng::RotateBy::create(1.0f, 360)));
    d->delayDismiss(0.5f);
    // 0.5 s is 30 frames, so nothing may have happened after 29. The fade is used because its exit
    // takes no time, which puts both closing hooks in frame 30.
    m_h.frames(29);
    EXPECT_EQ(heard("dialogWillDisappear"), 0);
    m_h.frames(1);
    EXPECT_EQ(heard("dialogWillDisappear"), 1) << "at frame 30";
    EXPECT_EQ(heard("dialogDidDisappear"), 1) << "a faded dialog leaves at once";
    m_h.frames(1);
    EXPECT_EQ(RecordingDialog::s_destroyed, 1);
    EXPECT_EQ(eng::Ref::liveCount(), before) << "the turning picture stopped and went with the dialog";
}

// The scripts keep the listeners in a table with weak values, which does not keep its entries
// alive. An entry turns nil after a collection once nothing else refers to the function, and so
// shows whether the dialog still holds it.
TEST_F(DialogTest, AReplacedListenerIsCollected) {
    ASSERT_TRUE(
        m_lua.run("weak = setmetatable({}, {__mode = 'v'})\n"
                  "do local first = function() end; weak.first = first; listenerA = first end\n"
                  "listenerB = function(e) last = e.name end"));
    Dialog* d = Dialog::create();
    d->retain();
    d->setListener(m_lua.handler("listenerA"));
    // With the global name cleared, the dialog's reference is the one thing left that can keep the
    // first listener through the collection.
    ASSERT_TRUE(m_lua.run("listenerA = nil; collectgarbage(); collectgarbage()"));
    EXPECT_EQ(m_lua.eval("weak.first ~= nil"), "true") << "the dialog keeps its listener";
    d->setListener(m_lua.handler("listenerB"));
    ASSERT_TRUE(m_lua.run("collectgarbage(); collectgarbage()"));
    EXPECT_EQ(m_lua.eval("weak.first == nil"), "true") << "the replaced listener is let go";
    d->show();
    EXPECT_EQ(m_lua.eval("last"), "show");
    // The weak entry has to be set before the global is cleared, as the function is reached
    // through that name. From then on the dialog alone keeps the second listener.
    ASSERT_TRUE(m_lua.run("weak.second = listenerB; listenerB = nil"));
    d->dismiss();
    m_h.frames(18);
    // Gives back the reference taken after create(). With the exit over and the parent's hold
    // gone, this frees the dialog, and the collection that follows can then take the listener.
    d->release();
    ASSERT_TRUE(m_lua.run("collectgarbage(); collectgarbage()"));
    EXPECT_EQ(m_lua.eval("weak.second == nil"), "true") << "the last listener goes with the dialog";
}

}  // namespace
