/*
 * Builds the ticket-collection event's dialogs from one theme record and runs their buttons. A
 * create function hands a new object to its init, which calls begin for the base set-up, the atlas
 * and the callbacks, then lays pictures, labels and buttons on the content layer through the add
 * helpers. Button handlers and accepted background taps end in run, which executes the stored
 * callback. The flags m_isFinish and m_canDismiss, together with the theme's values, decide
 * whether a background tap counts. In an init, begin has to come before the pictures, because they
 * are looked up by frame name.
 */
#include "classic_slots/dialogs/ClassicCollectionDialog.h"

#include <string>

#include "art/Animate.h"
#include "art/Animation.h"
#include "art/FrameCache.h"
#include "art/Sprite.h"
#include "classic_slots/celebrations/CelebrationCoins.h"
#include "classic_slots/dialogs/ResUtil.h"
#include "scene/Director.h"
#include "scene/actions/Actions.h"
#include "text/TextLabel.h"
#include "ui/Particles.h"
#include "util/Util.h"
#include "widgets/SoundManager.h"
#include "widgets/ZQButton.h"

namespace {

const char* const kFont = "fonts/Bebas Neue.ttf";
// Marks the finish dialog's delayed permission to close, so that dialogWillDisappear can stop that
// one action by itself.
constexpr int kAllowDismissTag = 0xF1D;

// A fresh random number at every use.
unsigned r() {
    return Util::randNum();
}

// One step lasts 0.1 s and repeats without end: 10 degrees a step is 100 degrees a second, a full
// turn in 3.6 s. A negative value turns the other way.
eng::Action* turning(float degrees) {
    return eng::RepeatForever::create(eng::RotateBy::create(0.1f, degrees));
}

// Frames are numbered from 0, so the last number is frames - 1: with 8 frames the pattern runs
// from 0 to 7, and at 0.1 s a frame the loop takes 0.8 s.
eng::Action* frameLoop(const std::string& pattern, int frames, float delay) {
    return eng::RepeatForever::create(
        eng::Animate::create(eng::Animation::createWithFrameNamePattern(pattern, 0, frames - 1, delay)));
}

}  // namespace

// The word must be set before any init runs, since begin and frame build the atlas and frame names
// from it.
ClassicCollectionDialog::ClassicCollectionDialog(const SlotsTheme& theme)
    : m_word(theme.word), m_look(theme.collection) {}

ClassicCollectionDialog::~ClassicCollectionDialog() {
    // Covers a dialog destroyed without having been closed, when dialogWillDisappear has not
    // dropped the timers that call into this object.
    unscheduleAllSelectors();
}

ClassicCollectionDialog* ClassicCollectionDialog::createStartDialog(const SlotsTheme& theme, int max,
                                                                    int totalSeconds,
                                                                    eng::CallFunc* callback) {
    return build(new ClassicCollectionDialog(theme),
                 [&](ClassicCollectionDialog* d) { return d->initStartDialog(max, totalSeconds, callback); });
}

ClassicCollectionDialog* ClassicCollectionDialog::createIntroDialog(const SlotsTheme& theme, int max,
                                                                    std::int64_t secondsLeft,
                                                                    eng::CallFunc* callback) {
    return build(new ClassicCollectionDialog(theme),
                 [&](ClassicCollectionDialog* d) { return d->initIntroDialog(max, secondsLeft, callback); });
}

ClassicCollectionDialog* ClassicCollectionDialog::createUseGemDialog(const SlotsTheme& theme, int price,
                                                                     int extraSeconds,
                                                                     eng::CallFunc* useCallback,
                                                                     eng::CallFunc* cancelCallback) {
    return build(new ClassicCollectionDialog(theme), [&](ClassicCollectionDialog* d) {
        return d->initUseGemDialog(price, extraSeconds, useCallback, cancelCallback);
    });
}

ClassicCollectionDialog* ClassicCollectionDialog::createFinishDialog(const SlotsTheme& theme, int tickets,
                                                                     eng::CallFunc* callback) {
    return build(new ClassicCollectionDialog(theme),
                 [&](ClassicCollectionDialog* d) { return d->initFinishDialog(tickets, callback); });
}

ClassicCollectionDialog* ClassicCollectionDialog::createOverDialog(const SlotsTheme& theme,
                                                                   eng::CallFunc* callback) {
    return build(new ClassicCollectionDialog(theme),
                 [&](ClassicCollectionDialog* d) { return d->initOverDialog(callback); });
}

// Comes first in each init: on false the init gives up before adding anything. The flags and
// callbacks are set here, so an init that wants another value, as the intro does for m_canDismiss,
// must set it afterwards.
bool ClassicCollectionDialog::begin(bool isFinish, eng::CallFunc* callback, eng::CallFunc* cancelCallback,
                                    bool loadsAtlas) {
    if (!Dialog::init()) return false;
    const std::string atlas = m_word + "/" + m_word + "_collection";
    // With the word "egypt" the built-in atlas is "ui/egypt/egypt_collection", and otherwise
    // "egypt/egypt_collection" under the download root; the .plist and .pvr.ccz endings are added
    // at loading.
    const std::string path = m_look.builtInAtlas ? "ui/" + atlas : ResUtil::getResPath(atlas);
    // When loading is skipped, the frames named later must already be in the cache.
    if (loadsAtlas) eng::FrameCache::getInstance()->addSpriteFramesWithFile(path + ".plist", path + ".pvr.ccz");
    m_isFinish = isFinish;
    m_canDismiss = false;
    m_callback = callback;
    m_cancelCallback = cancelCallback;
    return true;
}

// Returns the node it was given, so a caller can go on to set a colour, a scale or an action in
// the same statement. Nodes added later at the same depth are drawn over earlier ones, so the
// order of calls in an init is the order of the layers.
eng::Node* ClassicCollectionDialog::add(eng::Node* node, const eng::Vec2& at) {
    node->setPosition(at);
    getContentLayer()->addChild(node);
    return node;
}

eng::Node* ClassicCollectionDialog::addPicture(const std::string& stem, const eng::Vec2& at) {
    return add(eng::Sprite::createWithSpriteFrameName(frame(stem)), at);
}

eng::Node* ClassicCollectionDialog::addLabel(const std::string& text, float size, const eng::Vec2& at) {
    eng::Node* label = add(eng::TextLabel::create(text, kFont, size), at);
    // The theme's general text colour is a default; a caller that needs another one sets it on the
    // returned label.
    label->setColor(m_look.textColour);
    return label;
}

// The stem becomes a frame name, "ok_button" giving "egypt_collection_ok_button.png" for the word
// "egypt". The handler runs when the finger is lifted inside the button.
eng::Node* ClassicCollectionDialog::addButton(const std::string& stem,
                                              void (ClassicCollectionDialog::*handler)(eng::Ref*),
                                              const eng::Vec2& at) {
    ZQButton* button = ZQButton::create(frame(stem).c_str(), true);
    button->addTargetWithActionForControlEvents(this, handler, eng::ControlEvent::TouchUpInside);
    return add(button, at);
}

bool ClassicCollectionDialog::initStartDialog(int max, int totalSeconds, eng::CallFunc* callback) {
    if (!begin(false, callback, nullptr)) return false;
    addPicture(m_look.backgroundWord + "_big_bg", eng::Vec2(480, 320));
    addButton("start_button", &ClassicCollectionDialog::buttonAction, m_look.places.startButton);
    addPicture("title", m_look.places.startTitle);
    addLabel(startText(max, totalSeconds), 30, m_look.places.startText);
    return true;
}

// Lays out the target, the countdown and the ticket animation on the content, then the fountain on
// the dialog itself, and last starts the clock. The label has to exist before timeUpdate is
// called, as that writes to it without a check.
bool ClassicCollectionDialog::initIntroDialog(int max, std::int64_t secondsLeft, eng::CallFunc* callback) {
    if (!begin(false, callback, nullptr, m_look.introLoadsAtlas)) return false;
    // Only a machine whose taps close every dismissible dialog closes the intro this way.
    m_canDismiss = true;
    addPicture(m_look.backgroundWord + "_big_bg", eng::Vec2(360, 360));
    add(eng::Sprite::create("ui/lun.png"), eng::Vec2(850, 100))->runAction(turning(10));
    addLabel("Collect", 30, eng::Vec2(200, 490));
    addLabel(std::to_string(max), 30, eng::Vec2(265, 490))->setColor(m_look.introTextColour);
    addLabel("with in", 30, eng::Vec2(465, 490));
    m_secondsLeft = secondsLeft;
    // Made by hand and not through addLabel, because the member must keep it as a TextLabel for
    // timeUpdate to rewrite.
    m_countdownLabel = eng::TextLabel::create(Util::formatTimeWithDay(secondsLeft), kFont, 30);
    if (!m_countdownLabel) return false;
    // Anchored at its left edge, so the text grows and shrinks to the right as the digits change
    // and stays clear of the words "with in" before it.
    m_countdownLabel->setAnchorPoint(eng::Vec2(0, 0.5f));
    m_countdownLabel->setColor(m_look.introTextColour);
    add(m_countdownLabel.get(), eng::Vec2(515, 490));
    addLabel(getIntroString(), 30, eng::Vec2(360, 340));
    addButton("ok_button", &ClassicCollectionDialog::buttonAction, eng::Vec2(360, 200));
    // The %d stays in the string for frameLoop to fill with the frame number; only the theme word
    // is put in here.
    const std::string ticketAnim = m_word + "_collection_anim_%d.png";
    add(eng::Sprite::createWithSpriteFrameName(m_word + "_item_collection.png"), eng::Vec2(350, 510))
        ->runAction(frameLoop(ticketAnim, m_look.introTicketFrames, 0.1f));

    // The fountain: coins and gems jump out from under the wheel and lie where they land.
    // Each coin turns at one of the celebrations' paces, whose frames are looked up once, not once a coin.
    CelebrationCoins::loadAtlas();
    CelebrationCoins coins;
    for (int i = 0; i < kIntroCoins; ++i) {
        eng::Sprite* coin = eng::Sprite::createWithSpriteFrameName("coin_anim_0.png");
        // A random depth from 8 to 17, for coins and gems alike, mixes the two kinds instead of
        // laying all the gems over the coins.
        addChild(coin, 8 + static_cast<int>(r() % 10));
        coin->runAction(coins.spinning());
        addFlyer(coin);
    }
    for (int i = 0; i < kIntroGems; ++i) {
        eng::Sprite* gem = eng::Sprite::create("ui/gems.png");
        addChild(gem, 8 + static_cast<int>(r() % 10));
        addFlyer(gem);
    }
    // The sound waits 1 s because that is the shortest wait a flyer can draw, so it starts with
    // the first pieces.
    runAction(eng::Sequence::create(eng::DelayTime::create(1.0f),
                                    eng::CallFunc::create(this, &ClassicCollectionDialog::playCoinsSound)));
    schedule(&ClassicCollectionDialog::timeUpdate, 1.0f);
    timeUpdate(0);
    return true;
}

// Gives one piece its own random turn, start time, landing place and jump height. The caller must
// have added it to the dialog, and may already have given it a spinning action, which goes on
// beside the flight.
void ClassicCollectionDialog::addFlyer(eng::Node* flyer) {
    flyer->setPosition(eng::Vec2(850, 100));
    flyer->setRotation(static_cast<float>(r() % 360));
    // Hidden until its wait is over, otherwise the whole heap would be seen at the starting point.
    flyer->setVisible(false);
    // Landing places spread over x 0 to 1135 and y 0 to 99, a strip along the bottom.
    const eng::Vec2 landing(static_cast<float>(r() % 1136), static_cast<float>(r() % 100));
    // The wait is 1.0 to 1.9 s in steps of a tenth and the jump takes 0.5 s, so a piece lands
    // between 1.5 and 2.4 s after its start. A draw of 7 shows it at 1.7 s and lands it at 2.2 s.
    flyer->runAction(eng::Sequence::create(
        {eng::DelayTime::create(1.0f + static_cast<float>(r() % 10) / 10.0f), eng::Show::create(),
         eng::JumpTo::create(0.5f, landing, static_cast<float>(r() % 100), 1),
         // Its frames stop too: the coin lies still where it landed.
         eng::CallFuncWithNode::create([](eng::Node* node) { node->stopAllActions(); })}));
}

// The extra seconds are accepted to match the create function but not used, hence the unnamed
// parameter. The first callback is stored as the main one, which useGemAction runs, and the second
// is kept for cancelAction.
bool ClassicCollectionDialog::initUseGemDialog(int price, int, eng::CallFunc* useCallback,
                                               eng::CallFunc* cancelCallback) {
    if (!begin(false, useCallback, cancelCallback)) return false;
    addPicture(m_look.backgroundWord + "_big_bg", m_look.places.useGemBackground);
    // The price is the button's own title, written over the gem picture, so no separate label has
    // to follow the button about.
    ZQButton* use = ZQButton::create(std::to_string(price).c_str(), kFont, 34, m_look.useGemTitle,
                                     frame("use_gem_button").c_str(), true);
    if (m_look.useGemTitleTinted) use->setTitleColorForState(m_look.useGemTitleColour, eng::ControlState::Normal);
    use->addTargetWithActionForControlEvents(this, &ClassicCollectionDialog::useGemAction,
                                             eng::ControlEvent::TouchUpInside);
    add(use, m_look.places.useGemButton);
    addButton("cancel_button", &ClassicCollectionDialog::cancelAction, m_look.places.cancelButton);
    addPicture("buy_time_title", m_look.places.buyTimeTitle);
    addLabel(getContinueString(), 30, m_look.places.continueText);
    return true;
}

bool ClassicCollectionDialog::initOverDialog(eng::CallFunc* callback) {
    if (!begin(false, callback, nullptr)) return false;
    addPicture(m_look.backgroundWord + "_middle_bg", eng::Vec2(480, 320));
    addButton("ok_button", &ClassicCollectionDialog::buttonAction, m_look.places.overButton);
    addPicture("time_over_title", eng::Vec2(480, 410));
    addLabel(getOverString(), 30, eng::Vec2(480, 320));
    return true;
}

// Stacks the scene from back to front: the turning light, an optional second light, then the board
// with its title and texts. The lights are added before the board so that they shine out from
// behind it.
bool ClassicCollectionDialog::initFinishDialog(int tickets, eng::CallFunc* callback) {
    if (!begin(true, callback, nullptr)) return false;
    const eng::Vec2 centre(480, 320);
    eng::Node* light = addPicture("light", centre);
    light->setScale(m_look.lightScale);
    light->runAction(turning(m_look.lightTurn));

    eng::Particles* particles = eng::Particles::create("particle/racing_result.plist");
    if (particles) {
        particles->setAutoRemoveOnFinish(true);
        // The effect starts 300 above the top edge of the window, out of sight, and is a child of
        // the dialog, not of the content. It removes itself when finished.
        particles->setPosition(eng::Vec2(460, eng::Director::getInstance()->getWinSize().height + 300));
        addChild(particles);
    }

    if (m_look.lights > 1) {
        auto* second = static_cast<eng::Sprite*>(addPicture("light", centre));
        second->setScale(m_look.lightScale);
        // One and one as blend factors add the second light's colours to what lies beneath, so the
        // rays brighten where they cross. It turns against the first at the same pace.
        second->setBlendFunc(eng::BlendFunc{eng::kBlendOne, eng::kBlendOne});
        second->runAction(turning(-m_look.lightTurn));
    }
    addPicture(m_look.backgroundWord + "_small_bg", centre);
    addPicture("award_title", eng::Vec2(480, 362));
    addLabel(Util::formatNumber(tickets), 30, eng::Vec2(480, 306));
    addLabel(getFinishString(), 18, eng::Vec2(480, 264))->setColor(m_look.finishTextColour);
    return true;
}

void ClassicCollectionDialog::show() {
    Dialog::show();
    // The other dialogs need no delayed permission: the intro set its flag while being built, and
    // the rest keep it false.
    if (!m_isFinish) return;
    SoundManager::getInstance()->playCollectionFinish();
    // An action, not a timer: it counts from the frame after the one the dialog showed in, whether
    // it showed between frames or within one (a timer set within a frame counts that frame too).
    eng::Action* allow =
        eng::Sequence::create(eng::DelayTime::create(kFinishDismissSeconds),
                              eng::CallFunc::create(this, &ClassicCollectionDialog::setCanDismiss));
    // The tag goes on before the action runs, so that closing within the 3 s can find and stop it.
    allow->setTag(kAllowDismissTag);
    runAction(allow);
}

void ClassicCollectionDialog::setCanDismiss() {
    m_canDismiss = true;
}

// Every stored callback is run through here. A null one is simply skipped, which leaves the button
// with just its own effect.
void ClassicCollectionDialog::run(const eng::RefPtr<eng::CallFunc>& callback) {
    if (!callback) return;
    // The callback may take the dialog's last reference (a scene that drops it), and with it the
    // callback itself: both are kept until it returns.
    retain();
    // NOLINTNEXTLINE(performance-unnecessary-copy-initialization): the copy is what keeps it.
    const eng::RefPtr<eng::CallFunc> keep = callback;
    // Only locals and the retained object are relied on from here; release comes last because it
    // may destroy the dialog, after which no member can be touched.
    keep->execute();
    release();
}

// Closing starts before the callback runs, so a callback that opens something else finds this
// dialog already on its way out.
void ClassicCollectionDialog::buttonAction(eng::Ref*) {
    SoundManager::getInstance()->playClick();
    dismiss();
    run(m_callback);
}

// Unlike the other two button handlers, this one does not call dismiss: the dialog is still up
// while the callback runs.
void ClassicCollectionDialog::useGemAction(eng::Ref*) {
    SoundManager::getInstance()->playClick();
    run(m_callback);
}

void ClassicCollectionDialog::cancelAction(eng::Ref*) {
    SoundManager::getInstance()->playClick();
    dismiss();
    run(m_cancelCallback);
}

void ClassicCollectionDialog::onBackgroundClicked() {
    // A finish dialog needs only the flag, set 3 s after showing. Any other dismissible one, such
    // as the intro, also needs the theme's tapClosesDismissible. The test of isDismissing keeps a
    // second tap during the exit from running the callback again.
    if (!m_canDismiss || isDismissing() || (!m_isFinish && !m_look.tapClosesDismissible)) return;
    dismiss();
    run(m_callback);
}

void ClassicCollectionDialog::dialogWillDisappear() {
    // The exit runs on the content node, started after this hook.
    if (m_look.closingStopsActions) stopAllActions();
    // Ends the intro's countdown, so the label is not rewritten while the dialog leaves.
    unscheduleAllSelectors();
    // Needed when the theme does not stop all actions above: without it, a finish dialog closed
    // within its 3 s could still have its flag set during the exit.
    stopActionByTag(kAllowDismissTag);
}

// Counts calls and not measured time: the argument is ignored and each call takes one second off,
// including the direct call made by initIntroDialog.
void ClassicCollectionDialog::timeUpdate(float) {
    --m_secondsLeft;
    m_countdownLabel->setString(Util::formatTimeWithDay(m_secondsLeft));
}

void ClassicCollectionDialog::playCoinsSound() {
    SoundManager::getInstance()->playSound("sound/bonus_coins", false);
}
