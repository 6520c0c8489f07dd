/*
 * Builds the settings panel row by row from fixed coordinates and answers its buttons. initPanel
 * reads DataCenter once, for the sound picture, the Facebook row and the player's id; afterwards
 * only soundAction changes what the panel shows, by swapping the picture of its button. The other
 * actions hand over to PlatformAPI, to the delegate or to another scene, or close the panel. A row
 * is a caption, a button and a dividing line, so their heights have to be moved together.
 */
#include "lobby/SettingsDialog.h"

#include "base/Create.h"
#include "lobby/LobbyLoadingScene.h"
#include "platform/PlatformAPI.h"
#include "services/Audio.h"
#include "text/TextLabel.h"
#include "util/BuildConstants.h"
#include "util/DataCenter.h"
#include "util/Singleton.h"
#include "util/Util.h"
#include "widgets/SoundManager.h"

namespace {

constexpr const char* kOn = "ui/dialog/option/on_btn.png";
constexpr const char* kOff = "ui/dialog/option/off_btn.png";
constexpr float kCaptionX = 122;
constexpr float kButtonX = 700;
constexpr float kCaptionSize = 50;
constexpr float kFooterSize = 32;

DataCenter* dataCenter() {
    return Singleton<DataCenter>::getInstance();
}

void click() {
    SoundManager::getInstance()->playClick();
}

// Anchored at its left middle, so captions of different lengths start at the same x; returned so
// that a caller can recolour it.
eng::TextLabel* caption(eng::Node* parent, const std::string& text, float y) {
    eng::TextLabel* label = eng::TextLabel::create(text, NoticeDialog::kFont, kCaptionSize);
    label->setAnchorPoint(eng::Vec2(0, 0.5f));
    label->setPosition(eng::Vec2(kCaptionX, y));
    parent->addChild(label);
    return label;
}

void divider(eng::Node* parent, float y) {
    eng::Sprite* line = eng::Sprite::create("ui/dialog/option/dividing_line.png");
    line->setPosition(eng::Vec2(480, y));
    parent->addChild(line);
}

eng::TextLabel* footer(eng::Node* parent, const std::string& text, const eng::Color3B& colour, float x) {
    eng::TextLabel* label = eng::TextLabel::create(text, NoticeDialog::kFont, kFooterSize);
    label->setColor(colour);
    label->setPosition(eng::Vec2(x, 77));
    parent->addChild(label);
    return label;
}

// "6.2.2" of 622.
std::string versionText() {
    const std::string digits = std::to_string(build::kAppVersion);
    std::string shown;
    for (char c : digits) {
        if (!shown.empty()) shown += '.';
        shown += c;
    }
    return shown;
}

}  // namespace

SettingsDialog* SettingsDialog::create() {
    return eng::createWith<SettingsDialog>(&SettingsDialog::initPanel);
}

bool SettingsDialog::initPanel() {
    if (!Dialog::init()) return false;
    eng::Node* content = getContentLayer();
    eng::Sprite* bg = addBackground("ui/dialog/option/dlg_bg.png");
    eng::TextLabel* title = addText(bg, "OPTION", 60, eng::Vec2(bw() / 2, bh() - 30));
    title->setColor(eng::Color3B(227, 227, 227));

    DataCenter* dc = dataCenter();
    caption(content, "SOUND", 485);
    m_soundButton = addButton(content, dc->isMusic() ? kOn : kOff, eng::Vec2(kButtonX, 490),
                              &SettingsDialog::soundAction);
    divider(content, 454);

    caption(content, "FEEDBACK", 418);
    addButton(content, "ui/dialog/option/support_btn.png", eng::Vec2(kButtonX, 423),
              &SettingsDialog::feedbackAction);
    divider(content, 387);

    // Decided once for the caption, the action and the text on the button, so that the three
    // agree. Logging out does not rebuild the row; it replaces the whole scene.
    const bool facebook = dc->isFacebookUser();
    caption(content, facebook ? "LOGOUT FACEBOOK" : "LOGIN FACEBOOK", 351)
        ->setColor(eng::Color3B(36, 122, 241));
    const eng::Vec2 facebookAt(kButtonX, 356);
    if (facebook) {
        addButton(content, "ui/dialog/option/connect_fb_btn.png", facebookAt,
                  &SettingsDialog::logoutFacebookAction);
    } else {
        addButton(content, "ui/dialog/option/connect_fb_btn.png", facebookAt,
                  &SettingsDialog::loginFacebookAction);
    }
    // The longer logout text gets the smaller size. It is a child of the content layer, not of the
    // button, and so is placed from facebookAt.
    eng::TextLabel* facebookText = eng::TextLabel::create(
        facebook ? "FACEBOOK DISCONNECT" : "FACEBOOK CONNECT", kFont, facebook ? 26 : 30);
    facebookText->setColor(eng::Color3B(0, 0, 0));
    facebookText->setAnchorPoint(eng::Vec2(0, 0.5f));
    facebookText->setPosition(eng::Vec2(facebookAt.x - 75, facebookAt.y - 5));
    content->addChild(facebookText);
    divider(content, 320);

    caption(content, "RATE US", 284);
    addButton(content, "ui/dialog/option/thanks_btn.png", eng::Vec2(kButtonX, 289),
              &SettingsDialog::rateAction);
    divider(content, 253);

    caption(content, "CLEAR CACHE", 217);
    addButton(content, "ui/dialog/option/clear_btn.png", eng::Vec2(kButtonX, 222),
              &SettingsDialog::clearCacheAction);
    divider(content, 186);

    // The policy link: a bare button holding an underlined yellow text.
    ZQButton* policy = ZQButton::create();
    if (!policy) return false;
    policy->setPreferredSize(eng::Size(200, 50));
    policy->setPosition(eng::Vec2(480, 155));
    policy->addTargetWithActionForControlEvents(this, &SettingsDialog::policyAction,
                                                eng::ControlEvent::TouchUpInside);
    content->addChild(policy);
    const eng::Color3B yellow(255, 255, 0);
    eng::TextLabel* link = eng::TextLabel::create("Privacy Policy", "Arial", 27);
    link->setColor(yellow);
    // Half of the button's 200 x 50, so the link sits in its middle.
    link->setPosition(eng::Vec2(100, 25));
    policy->addChild(link);
    eng::TextLabel* underline = eng::TextLabel::create("_", "Arial", 27);
    underline->setColor(yellow);
    // The underline is one underscore stretched to the link's width: a link 160 wide and an
    // underscore 16 wide give a scale of 10. It is a child of the link, so its position counts
    // from the link, not from the button.
    const eng::Size text = link->getContentSize();
    underline->setPosition(eng::Vec2(text.width / 2, text.height / 2 - 3));
    const float underscore = underline->getContentSize().width;
    // An underscore of no width would divide by zero, so it is left unscaled.
    if (underscore > 0) underline->setScaleX(text.width / underscore);
    link->addChild(underline);

    addButton(content, "ui/dialog/exit_btn.png", eng::Vec2(888, 565), &SettingsDialog::closeAction);

    const eng::Color3B grey(215, 215, 215), white(255, 255, 255);
    footer(content, "USER ID:", grey, 405);
    footer(content, dc->playerId, white, 505);
    footer(content, "VERSION:", grey, 700);
    footer(content, versionText(), white, 800);
    return true;
}

void SettingsDialog::soundAction(eng::Ref*) {
    // The click still sounds when the switch turns everything off.
    click();
    DataCenter* dc = dataCenter();
    // Taken before the flags change, since the picture and both volumes below depend on the old
    // state. Only the music flag is asked, but both flags get the same new value.
    const bool wasOn = dc->isMusic();
    dc->setSoud(!wasOn);
    dc->setMusic(!wasOn);
    if (m_soundButton) m_soundButton->setBackgroundImage(wasOn ? kOff : kOn, false);
    eng::Audio* audio = eng::Audio::getInstance();
    audio->setEffectsVolume(wasOn ? 0.0f : 1.0f);
    audio->setBackgroundMusicVolume(wasOn ? 0.0f : 1.0f);
}

void SettingsDialog::feedbackAction(eng::Ref*) {
    click();
    PlatformAPI::feedback();
}

void SettingsDialog::loginFacebookAction(eng::Ref*) {
    click();
    PlatformAPI::loginFacebook();
}

void SettingsDialog::logoutFacebookAction(eng::Ref*) {
    click();
    // Cleared before the scene is replaced, so whatever asks isFacebookUser from here on is told
    // that this is a guest.
    dataCenter()->setFacebookUser(false);
    PlatformAPI::logoutFacebook();
    // The login scene logs in again, as a guest now.
    Util::replaceScene(LobbyLoadingScene::scene());
}

void SettingsDialog::rateAction(eng::Ref*) {
    click();
    PlatformAPI::rate();
}

void SettingsDialog::clearCacheAction(eng::Ref*) {
    // The delegate is optional, so the panel also closes with none set. It is told before dismiss,
    // while the panel is surely still there to read the pointer from.
    if (m_delegate) m_delegate->onClearCache();
    dismiss();
}

void SettingsDialog::policyAction(eng::Ref*) {
    click();
    PlatformAPI::showPolicy();
}

void SettingsDialog::closeAction(eng::Ref*) {
    click();
    dismiss();
}
