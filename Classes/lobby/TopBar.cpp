/*
 * Builds the lobby's top bar in four parts, coins, level, bonus and buttons, and keeps the coins
 * and the bonus area current. Values come from the shared DataCenter: the level is read once while
 * building, the coins again on each payment or account message, which the bar observes between
 * onEnter and onExit. The bonus area shows a countdown or a collect button; setCollectBtnVisible
 * has to be called to start it, and a countdown that runs out switches to the button by itself.
 * Taps reach the TopBarDelegate after a click sound.
 */
#include "lobby/TopBar.h"

#include <algorithm>
#include <cstdio>

#include "base/Create.h"
#include "base/Log.h"
#include "services/Notifier.h"
#include "util/DataCenter.h"
#include "util/Singleton.h"
#include "util/Util.h"
#include "widgets/SoundManager.h"

namespace {

constexpr const char* kPaid = "PAYMENT";
constexpr const char* kAccountChanged = "updateAccount";
constexpr const char* kClick = "sound/click";
constexpr float kCountdownSeconds = 1.0f;
constexpr float kTextSize = 32;

DataCenter* dataCenter() {
    return Singleton<DataCenter>::getInstance();
}

eng::Vec2 middleOf(const eng::Node* node) {
    const eng::Size size = node->getContentSize();
    return eng::Vec2(size.width / 2, size.height / 2);
}

eng::Sprite* addPicture(eng::Node* parent, const char* image, const eng::Vec2& at) {
    eng::Sprite* sprite = eng::Sprite::create(image);
    sprite->setPosition(at);
    parent->addChild(sprite);
    return sprite;
}

// The bonus area's texts: white with a soft drop shadow.
eng::TextLabel* bonusText(const char* text) {
    eng::TextLabel* label = eng::TextLabel::create(text, TopBar::kFont, kTextSize);
    label->setColor(eng::Color3B(255, 255, 255));
    label->enableShadow(eng::Size(2, -2), 1, 1);
    return label;
}

}  // namespace

TopBar* TopBar::create(TopBarDelegate* delegate) {
    return eng::create<TopBar>(delegate);
}

// Stops at the first part that fails, and the later ones are then not built. The delegate may be
// null; taps then only make their sound.
bool TopBar::init(TopBarDelegate* delegate) {
    if (!initWithFile("ui/lobby/lobbytop/top_bar_bg.png")) return false;
    m_delegate = delegate;
    return buildCoinPanel() && buildLevelPanel() && buildBonusPanel() && buildButtons();
}

// Null when the button cannot be made; the builders pass that on as false, which fails init.
ZQButton* TopBar::addButton(eng::Node* parent, const char* image, const eng::Vec2& at,
                            void (TopBar::*action)(eng::Ref*)) {
    ZQButton* button = ZQButton::create(image, false);
    if (!button) return nullptr;
    button->setPosition(at);
    button->addTargetWithActionForControlEvents(this, action, eng::ControlEvent::TouchUpInside);
    parent->addChild(button);
    return button;
}

bool TopBar::buildCoinPanel() {
    const float h = getContentSize().height;
    eng::Sprite* panel = addPicture(this, "ui/lobby/lobbytop/label_bg.png", eng::Vec2(230, h / 2));
    const eng::Size size = panel->getContentSize();
    m_coinIcon = addPicture(panel, "ui/lobby/lobbytop/topbar_coin.png", eng::Vec2(10, size.height / 2));
    if (!addButton(panel, "ui/lobby/lobbytop/buy_btn.png", eng::Vec2(size.width - 30, size.height / 2 + 2),
                   &TopBar::buyAction))
        return false;
    const std::int64_t balance = dataCenter()->getCoin();
    // The smaller text makes room for long balances. It is chosen here, while building;
    // updateAccount sets the number and does not choose again.
    m_coins = NumControl::create(balance, eng::Size(120, 30), 3, balance > kLargeBalance ? 28 : 32);
    if (!m_coins) return false;
    // Centred on its point: a layer places its corner there unless told otherwise.
    m_coins->ignoreAnchorPointForPosition(false);
    m_coins->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    m_coins->setPosition(eng::Vec2(size.width / 2 - 15, size.height / 2));
    panel->addChild(m_coins.get());
    return true;
}

// The share of the level's experience in percent: 250 of 1000 gives 25, and 1500 of 1000 is held
// at 100. A level without a positive maximum gives 0 rather than a division by zero. The doubles
// matter, as whole-number division would turn 250 / 1000 into 0.
float TopBar::levelPercent(std::int64_t experience, std::int64_t levelMaxXp) {
    if (levelMaxXp <= 0) return 0;
    const double percent = static_cast<double>(experience) / static_cast<double>(levelMaxXp) * 100.0;
    return static_cast<float>(std::clamp(percent, 0.0, 100.0));
}

bool TopBar::buildLevelPanel() {
    const float h = getContentSize().height;
    eng::Sprite* panel = addPicture(this, "ui/lobby/lobbytop/exp_bg.png", eng::Vec2(575, h / 2));
    const eng::Size size = panel->getContentSize();
    m_levelBar = eng::ProgressBar::create(eng::Sprite::create("ui/lobby/lobbytop/lobby_level_progress.png"));
    if (!m_levelBar) return false;
    m_levelBar->setType(eng::ProgressBar::Type::Bar);
    // Fills from the left edge, and only in width.
    m_levelBar->setMidpoint(eng::Vec2(0, 0));
    m_levelBar->setBarChangeRate(eng::Vec2(1, 0));
    m_levelBar->setPosition(middleOf(panel));
    DataCenter* dc = dataCenter();
    m_levelBar->setPercentage(levelPercent(dc->experience, dc->level_max_xp));
    panel->addChild(m_levelBar.get());
    addPicture(panel, "ui/lobby/lobbytop/star.png", eng::Vec2(5, size.height / 2 + 3));
    char text[32];
    std::snprintf(text, sizeof text, "LEVEL  %d", dc->level);
    m_levelLabel = eng::TextLabel::create(text, kFont, kTextSize);
    // Anchored at its right edge, so a longer level number grows to the left and not out of the
    // panel.
    m_levelLabel->setAnchorPoint(eng::Vec2(1, 0.5f));
    m_levelLabel->setPosition(eng::Vec2(size.width - 10, size.height / 2));
    panel->addChild(m_levelLabel.get());
    return true;
}

bool TopBar::buildBonusPanel() {
    const float h = getContentSize().height;
    m_bonusPanel = addPicture(this, "ui/lobby/lobbytop/bonus_btn_bg.png", eng::Vec2(860, h / 2));
    const eng::Size size = m_bonusPanel->getContentSize();
    m_countdown = bonusText("--:--:--");
    m_countdown->setPosition(middleOf(m_bonusPanel.get()));
    // This and the collect button both start hidden; which one shows is up to
    // setCollectBtnVisible.
    m_countdown->setVisible(false);
    m_bonusPanel->addChild(m_countdown.get());

    m_bonusButton = addButton(m_bonusPanel.get(), "ui/lobby/lobbytop/bonus_btn.png",
                              eng::Vec2(size.width / 2, size.height / 2 - 2), &TopBar::collectAction);
    if (!m_bonusButton) return false;
    m_bonusButton->setVisible(false);
    const eng::Size button = m_bonusButton->getContentSize();
    m_collectPicture =
        addPicture(m_bonusButton.get(), "ui/lobby/lobbytop/collect_text.png", middleOf(m_bonusButton.get()));
    m_amount = bonusText("");
    m_amount->setPosition(eng::Vec2(button.width / 2, button.height / 2 - 2));
    m_bonusButton->addChild(m_amount.get());
    return true;
}

bool TopBar::buildButtons() {
    const float h = getContentSize().height;
    // Settings and home share one spot and home starts hidden, so code that shows one has to hide
    // the other.
    m_settingsButton = addButton(this, "ui/lobby/lobbytop/option_btn.png", eng::Vec2(1000, h / 2 + 2),
                                 &TopBar::settingsAction);
    m_homeButton =
        addButton(this, "ui/lobby/lobbytop/home_btn.png", eng::Vec2(1000, h / 2 + 2), &TopBar::homeAction);
    if (!m_settingsButton || !m_homeButton) return false;
    m_homeButton->setVisible(false);
    // Asked only while building; without the flag m_earnFreeButton is given no button.
    if (dataCenter()->needShowFree) {
        // Hangs below the bar.
        m_earnFreeButton =
            addButton(this, "ui/lobby/lobbytop/earn_coin.png", eng::Vec2(1020, -15), &TopBar::earnFreeAction);
        if (!m_earnFreeButton) return false;
    }
    return true;
}

void TopBar::onEnter() {
    eng::Sprite::onEnter();
    eng::Notifier* notifier = eng::Notifier::getInstance();
    notifier->addObserver(this, &TopBar::onAccountChanged, kPaid);
    notifier->addObserver(this, &TopBar::onAccountChanged, kAccountChanged);
}

void TopBar::onExit() {
    eng::Notifier* notifier = eng::Notifier::getInstance();
    notifier->removeObserver(this, kPaid);
    notifier->removeObserver(this, kAccountChanged);
    eng::Sprite::onExit();
}

void TopBar::onAccountChanged(eng::Ref*) {
    updateAccount();
}

void TopBar::updateAccount() {
    m_coins->setNum(dataCenter()->getCoin(), true);
}

// Switches the bonus area. Ready shows the amount first and lets bonusBtnSchedule swap it with the
// picture every kSwapSeconds. Not ready starts the one-second countdown; until its first tick the
// label keeps its old text, "--:--:--" on a new bar.
void TopBar::setCollectBtnVisible(bool ready) {
    m_bonusButton->setVisible(ready);
    m_countdown->setVisible(!ready);
    if (ready) {
        m_amount->setString("$ " + Util::formatCoins(dataCenter()->credits_to_award));
        m_amount->setVisible(true);
        m_collectPicture->setVisible(false);
        schedule(&TopBar::bonusBtnSchedule, kSwapSeconds);
    } else {
        schedule(&TopBar::bonusTimeSchedule, kCountdownSeconds);
    }
}

// Hides both but stops no timer, so a running countdown still brings the collect button up when it
// ends.
void TopBar::setBothInvisible() {
    m_bonusButton->setVisible(false);
    m_countdown->setVisible(false);
}

void TopBar::bonusTimeSchedule(float) {
    const int left = dataCenter()->getSpecialBonusTimeout();
    // With 1 second left the text is still updated; at 0 the countdown takes itself off the
    // schedule and the button appears.
    if (left < 1) {
        unschedule(&TopBar::bonusTimeSchedule);
        setCollectBtnVisible(true);
        return;
    }
    m_countdown->setString(Util::formatTimeout(left));
}

void TopBar::bonusBtnSchedule(float) {
    // Read once before either changes, so that exactly one of the two is marked visible after each
    // swap.
    const bool pictureShown = m_collectPicture->isVisible();
    m_collectPicture->setVisible(!pictureShown);
    m_amount->setVisible(pictureShown);
}

eng::Vec2 TopBar::getCoinsPosition() const {
    // The icon's position counts from its panel, so the panel, not the icon, converts it to the
    // world.
    return m_coinIcon->getParent()->convertToWorldSpace(m_coinIcon->getPosition());
}

eng::Vec2 TopBar::getCollectionBtnPosition() const {
    // In the bar's own coordinates, unlike getCoinsPosition, since the panel is a direct child of
    // the bar.
    return m_bonusPanel->getPosition();
}

// Shared by the buttons that only pass a tap on. The sound comes first and plays even with no
// delegate.
void TopBar::tell(void (TopBarDelegate::*operation)()) {
    SoundManager::getInstance()->playSound(kClick, false);
    if (m_delegate) (m_delegate->*operation)();
}

void TopBar::buyAction(eng::Ref*) {
    tell(&TopBarDelegate::onBuyCoins);
}

void TopBar::collectAction(eng::Ref*) {
    tell(&TopBarDelegate::onCollectBonus);
}

void TopBar::settingsAction(eng::Ref*) {
    tell(&TopBarDelegate::onSettings);
}

void TopBar::homeAction(eng::Ref*) {
    tell(&TopBarDelegate::onHome);
}

void TopBar::earnFreeAction(eng::Ref*) {
    SoundManager::getInstance()->playSound(kClick, false);
    eng::log("earnFree");
    if (m_delegate) m_delegate->onEarnFree();
}
