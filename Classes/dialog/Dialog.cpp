/*
 * Covers the window with a button that has no picture of its own, darkens what lies behind it and
 * moves a content node in and out. An entrance records its kind in m_showType, and dismiss reads
 * that field to choose the exit. Motions run on the content node under one tag, and their last
 * step calls back into the dialog: dialogDidAppear after an entrance, dismissFinished after an
 * exit. The hooks pass each stage on to the script's listener when there is one.
 */
#include "dialog/Dialog.h"

#include "base/Create.h"
#include "base/Log.h"
#include "input/Touch.h"
#include "lua/LuaEngine.h"
#include "scene/Director.h"
#include "scene/Scene.h"
#include "scene/actions/Actions.h"
#include "text/TextLabel.h"

namespace {

// The entrance and exit run under these tags, so a dismiss can stop the entrance without touching
// what a subclass runs on the content node.
constexpr int kMotionTag = 0x0D1A;

// The times add up by entrance: from the top 0.2 + 0.1 + 0.05 = 0.35 s, from a side 0.2 s.
constexpr float kPopSeconds = 0.2f;
constexpr float kSettleSeconds = 0.1f;
constexpr float kLastSettleSeconds = 0.05f;
constexpr float kSlideSeconds = 0.2f;
constexpr float kPopScale = 1.15f;
constexpr float kBounceScale = 0.9f;
constexpr float kTurnDegrees = 45;

eng::Size winSize() {
    return eng::Director::getInstance()->getWinSize();
}

// Returns its argument so the call can wrap an action inside runAction; a null action passes
// through untagged.
eng::Action* tagged(eng::Action* action) {
    if (action) action->setTag(kMotionTag);
    return action;
}

}  // namespace

Dialog* Dialog::create() {
    return eng::create<Dialog>();
}

Dialog::~Dialog() = default;

bool Dialog::init() {
    // The empty label and background only satisfy the button's initialiser; what the player sees
    // are the children added below.
    if (!initWithLabelAndBackgroundSprite(eng::TextLabel::create("", "Arial", 10), eng::NineSlice::create()))
        return false;
    const eng::Size win = winSize();
    // With the touch zoom on, pressing the background would scale the whole dialog, content
    // included.
    setZoomOnTouchDown(false);
    // The button is as large as the window, so a touch anywhere lands on it.
    setPreferredSize(win);
    setPosition(eng::Vec2(win.width / 2, win.height / 2));
    addTargetWithActionForControlEvents(this, &Dialog::onTouchDownBackground, eng::ControlEvent::TouchDown);

    m_dimmer = eng::ColorLayer::create(eng::Color4B(0, 0, 0, kDimmerOpacity), win.width, win.height);
    if (!m_dimmer) return false;
    addChild(m_dimmer.get());

    // The content keeps a fixed 960 x 640 layout, centred in the window: in a window 1136 wide its
    // left edge stands at 568 - 480 = 88.
    m_content = eng::Node::create();
    m_content->setContentSize(eng::Size(960, 640));
    m_content->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    m_content->ignoreAnchorPointForPosition(false);
    m_content->setPosition(eng::Vec2(win.width / 2, win.height / 2));
    addChild(m_content.get(), kContentZOrder);
    return true;
}

// Does nothing without a listener or a running Lua engine, so the hooks may call it at any time.
void Dialog::tellListener(const char* name) {
    if (!m_listener) return;
    eng::LuaEngine* engine = eng::LuaEngine::current();
    if (!engine) return;
    // The listener may drop the last reference to the dialog (a script removing it).
    retain();
    engine->callHandlerWithTable(m_listener.get(), {{"name", name}});
    release();
}

void Dialog::setListener(int handler) {
    m_listener.reset(handler);
}

void Dialog::onTouchDownBackground(eng::Ref*) {
    onBackgroundClicked();
}

void Dialog::onBackgroundClicked() {
    if (!m_listener) return;
    eng::log("m_listener::onBackgroundClicked()");
    tellListener("onBackgroundClicked");
}

void Dialog::dialogWillAppear() {
    tellListener("dialogWillAppear");
}

void Dialog::dialogDidAppear() {
    tellListener("dialogDidAppear");
}

void Dialog::dialogWillDisappear() {
    tellListener("dialogWillDisappear");
}

void Dialog::dialogDidDisappear() {
    tellListener("dialogDidDisappear");
}

void Dialog::setDialogColor(const eng::Color4B& color) {
    // The colour's alpha is set apart, as the opacity, because the three-part colour does not
    // carry it.
    m_dimmer->setColor(eng::Color3B(color.r, color.g, color.b));
    m_dimmer->setOpacity(color.a);
}

// dismiss disables the dialog at once; the second half keeps it taking touches until it has left
// its parent, so they do not fall through to what lies below during the exit.
bool Dialog::acceptsTouches() {
    return m_enabled || (m_dismissing && getParent() != nullptr);
}

bool Dialog::onTouchBegan(eng::Touch* touch) {
    // On its way out the dialog still covers the window: it claims the touch and does nothing.
    if (m_dismissing) return getParent() != nullptr && isTouchInside(touch);
    return eng::PushButton::onTouchBegan(touch);
}

// A turning entrance or exit runs two actions under the one tag, a move and a turn, so this
// repeats until none is left.
void Dialog::stopMotion() {
    while (m_content->getActionByTag(kMotionTag)) m_content->stopActionByTag(kMotionTag);
}

// Common start of the entrances. It also brings back a dialog that is leaving: the flag is
// cleared, touches are enabled again, and the exit motion is stopped before its last step can
// remove the dialog.
void Dialog::enter(int kind) {
    m_showType = kind;
    m_dismissing = false;
    setEnabled(true);
    stopMotion();
    retain();  // the hook and the listener may let go of the dialog
    dialogWillAppear();
    // Tested after the hook, so a dialog that already has a parent by then stays there. Without a
    // running scene it is not added at all.
    if (!getParent()) {
        if (eng::Scene* scene = eng::Director::getInstance()->getRunningScene()) scene->addChild(this);
    }

    const eng::Size win = winSize();
    const float w = win.width, h = win.height;
    const eng::Vec2 centre(w / 2, h / 2);
    eng::CallFunc* appeared = eng::CallFunc::create(this, &Dialog::dialogDidAppear);
    switch (kind) {
        case DialogShowBounce:
            break;  // the two scale entrances set up their own motion
        case DialogShowFromTop:
            // In a window 640 high the centre starts at 960, overshoots to 288, swings back to 352
            // and rests at 320.
            m_content->setPosition(eng::Vec2(w / 2, 1.5f * h));
            m_content->runAction(
                tagged(eng::Sequence::create(eng::MoveTo::create(kPopSeconds, eng::Vec2(w / 2, 0.45f * h)),
                                             eng::MoveTo::create(kSettleSeconds, eng::Vec2(w / 2, 0.55f * h)),
                                             eng::MoveTo::create(kLastSettleSeconds, centre), appeared)));
            break;
        case DialogShowFromBottom:
            // The mirror of the drop, with a smaller swing back: at 640 high the centre goes from
            // -320 to 352, 304 and 320.
            m_content->setPosition(eng::Vec2(w / 2, -0.5f * h));
            m_content->runAction(tagged(
                eng::Sequence::create(eng::MoveTo::create(kPopSeconds, eng::Vec2(w / 2, 0.55f * h)),
                                      eng::MoveTo::create(kSettleSeconds, eng::Vec2(w / 2, 0.475f * h)),
                                      eng::MoveTo::create(kLastSettleSeconds, centre), appeared)));
            break;
        case DialogShowFromLeft:
        case DialogShowRotateFromLeft:
        case DialogShowFromRight:
        case DialogShowRotateFromRight: {
            const bool fromLeft = kind == DialogShowFromLeft || kind == DialogShowRotateFromLeft;
            // The content starts one full window width from its resting place: at 960 wide, from
            // -480 or 1440 to 480.
            m_content->setPosition(eng::Vec2(fromLeft ? -0.5f * w : 1.5f * w, h / 2));
            m_content->runAction(
                tagged(eng::Sequence::create(eng::MoveTo::create(kSlideSeconds, centre), appeared)));
            if (kind == DialogShowRotateFromLeft || kind == DialogShowRotateFromRight) {
                // The turn starts at 45 degrees and changes by -45, or the reverse, so it ends
                // flat just as the slide of the same length arrives.
                const float z = kind == DialogShowRotateFromLeft ? kTurnDegrees : -kTurnDegrees;
                m_content->runAction(tagged(eng::OrbitCamera::create(kSlideSeconds, 1, 0, z, -z, 0, 0)));
            }
            break;
        }
        case DialogShowFade:
            m_content->runAction(tagged(eng::Sequence::create(eng::FadeIn::create(kSlideSeconds), appeared)));
            break;
        default:
            break;
    }
    release();
}

void Dialog::showWithScale() {
    enter(DialogShowBounce);
    // Set after enter, which has stopped any older motion that could still change the scale. The
    // content then grows from 0 to 1.15 and settles at 1 after 0.3 s.
    m_content->setScale(0);
    m_content->runAction(tagged(eng::Sequence::create(
        eng::ScaleTo::create(kPopSeconds, kPopScale), eng::ScaleTo::create(kSettleSeconds, 1.0f),
        eng::CallFunc::create(this, &Dialog::dialogDidAppear))));
}

void Dialog::showWithBounce() {
    enter(DialogShowBounce);
    m_content->setScale(0);
    // Grows to full size, dips to 0.9 and returns to 1, in 0.2 + 0.1 + 0.1 = 0.4 s.
    m_content->runAction(tagged(eng::Sequence::create(
        eng::ScaleTo::create(kPopSeconds, 1.0f), eng::ScaleTo::create(kSettleSeconds, kBounceScale),
        eng::ScaleTo::create(kSettleSeconds, 1.0f), eng::CallFunc::create(this, &Dialog::dialogDidAppear))));
}

void Dialog::show() {
    retain();
    showWithScale();
    // The listener hears "show" after dialogWillAppear, which enter has sent, and before
    // dialogDidAppear, which waits for the motion to end.
    tellListener("show");
    release();
}

void Dialog::showFromTop() {
    enter(DialogShowFromTop);
}
void Dialog::showFromBottom() {
    enter(DialogShowFromBottom);
}
void Dialog::showFromLeft() {
    enter(DialogShowFromLeft);
}
void Dialog::showFromRight() {
    enter(DialogShowFromRight);
}
void Dialog::showRotateFromLeft() {
    enter(DialogShowRotateFromLeft);
}
void Dialog::showRotateFromRight() {
    enter(DialogShowRotateFromRight);
}
void Dialog::showWithFade() {
    enter(DialogShowFade);
}

// Starts the exit that matches the last entrance. A second call while one is under way returns at
// once, so the hooks and the removal are not started twice.
void Dialog::dismiss() {
    if (m_dismissing) return;
    m_dismissing = true;
    retain();
    setEnabled(false);
    // An entrance still running would call dialogDidAppear after the exit began.
    stopMotion();
    dialogWillDisappear();

    const eng::Size win = winSize();
    const float w = win.width, h = win.height;
    eng::CallFunc* finished = eng::CallFunc::create(this, &Dialog::dismissFinished);
    // Slides the content to the given point and then finishes; every exit that moves uses it.
    auto moveAway = [&](const eng::Vec2& to) {
        m_content->runAction(tagged(eng::Sequence::create(eng::MoveTo::create(kSlideSeconds, to), finished)));
    };
    switch (m_showType) {
        case DialogShowBounce:
            // The entrance in reverse: a short swell to 1.15, then down to nothing, 0.3 s in all.
            m_content->runAction(
                tagged(eng::Sequence::create(eng::ScaleTo::create(kSettleSeconds, kPopScale),
                                             eng::ScaleTo::create(kPopSeconds, 0.0f), finished)));
            break;
        case DialogShowFromTop:
            moveAway(eng::Vec2(w / 2, 1.5f * h));
            break;
        case DialogShowFromBottom:
            moveAway(eng::Vec2(w / 2, -0.5f * h));
            break;
        case DialogShowFromLeft:
            // A dialog from a side goes on across the window and leaves on the opposite side,
            // while one from the top or bottom goes back the way it came.
            moveAway(eng::Vec2(1.5f * w, h / 2));
            break;
        case DialogShowFromRight:
            moveAway(eng::Vec2(-0.5f * w, h / 2));
            break;
        case DialogShowRotateFromLeft:
            // Turns from flat to 45 degrees while the slide runs; the slide alone carries the
            // finishing step.
            m_content->runAction(
                tagged(eng::OrbitCamera::create(kSlideSeconds, 1, 0, 0, -kTurnDegrees, 0, 0)));
            moveAway(eng::Vec2(1.5f * w, h / 2));
            break;
        case DialogShowRotateFromRight:
            m_content->runAction(
                tagged(eng::OrbitCamera::create(kSlideSeconds, 1, 0, 0, kTurnDegrees, 0, 0)));
            moveAway(eng::Vec2(-0.5f * w, h / 2));
            break;
        default:
            // The fade entrance has no exit motion and ends up here: the dialog is removed within
            // this call, and the retain above keeps it valid until the release below.
            dismissFinished();
            break;
    }
    release();
}

// Exists for its signature: the scheduler passes a time, which is not needed here.
void Dialog::delayDismissStep(float) {
    dismiss();
}

void Dialog::delayDismiss(float seconds) {
    // If the dialog is dismissed earlier, this later call finds m_dismissing set and does nothing,
    // or is dropped with the clean-up on removal.
    scheduleOnce(&Dialog::delayDismissStep, seconds);
}

void Dialog::dismissFinished() {
    retain();
    // The hook runs while the dialog is still held, so a listener that lets go of it does not
    // destroy it before the removal.
    dialogDidDisappear();
    // With the clean-up: a turning picture or a pending delayDismiss would otherwise keep the
    // dialog alive for good.
    removeFromParentAndCleanup(true);
    release();
}
