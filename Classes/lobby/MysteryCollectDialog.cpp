/*
 * Plays the opening of one mystery gift and then asks the server to collect it. initDialog copies
 * the gift's values and lays out the closed gift with its button. A tap leads through
 * collectAction, startAnimation and sendCollectMysteryBounsReq, each step started by the end of
 * the one before. Both request callbacks end in finish, which tells the lobby or shows the notice
 * and then dismisses the dialog. m_request marks the one request whose answer still counts.
 */
#include "lobby/MysteryCollectDialog.h"

#include "base/Create.h"
#include "dialog/ConnectionErrorDialog.h"
#include "scene/actions/Actions.h"
#include "services/Notifier.h"
#include "widgets/SoundManager.h"

namespace {

constexpr const char* kFont = "fonts/Bebas Neue.ttf";
const eng::Color3B kGold(255, 228, 0);

}  // namespace

MysteryCollectDialog* MysteryCollectDialog::create(ZQMysteryGift* gift) {
    return eng::createWith<MysteryCollectDialog>(&MysteryCollectDialog::initDialog, gift);
}

// The request was given this dialog as its delegate, so one still held here is cancelled before
// the dialog is gone.
MysteryCollectDialog::~MysteryCollectDialog() {
    if (m_request) m_request->cancel();
}

bool MysteryCollectDialog::initDialog(ZQMysteryGift* gift) {
    // A null gift makes creation fail. The values are copied below, so nothing later in the dialog
    // reads the gift object.
    if (!gift || !Dialog::init()) return false;
    m_isCollected = gift->isCollected;
    m_level = gift->level;
    m_bonus = gift->bonus;
    m_giftId = gift->giftId;

    m_background = eng::Sprite::createWithSpriteFrameName("mystery_gift_collect_dialog_bg.png");
    m_background->setPosition(eng::Vec2(480, 320));
    getContentLayer()->addChild(m_background.get());
    const float w = m_background->getContentSize().width, h = m_background->getContentSize().height;

    m_text = eng::TextLabel::create(
        "Congratulation!\nYou've reached level " + std::to_string(m_level) + "\nCollect your mystery gift.",
        kFont, 36);
    m_text->setColor(kGold);
    m_text->setPosition(eng::Vec2(w / 2, h / 2 + 90));
    m_background->addChild(m_text.get());

    m_closedGift = eng::Sprite::createWithSpriteFrameName("mystery_gift_1.png");
    m_closedGift->setPosition(eng::Vec2(w / 2, h / 2 - 50));
    m_background->addChild(m_closedGift.get());

    ZQButton* collect = ZQButton::create("mystery_collect_btn.png", true);
    // Without this button nothing could start the collecting, so the dialog is not made at all.
    if (!collect) return false;
    collect->setPosition(eng::Vec2(w / 2, 50));
    collect->addTargetWithActionForControlEvents(this, &MysteryCollectDialog::collectAction,
                                                 eng::ControlEvent::TouchUpInside);
    m_background->addChild(collect);
    return true;
}

void MysteryCollectDialog::collectAction(eng::Ref* sender) {
    // Disabled first: a second tap would add another set of sprites to m_fadeIn and start a second
    // run towards the request.
    if (auto* button = dynamic_cast<ZQButton*>(sender)) button->setEnabled(false);
    m_text->runAction(eng::FadeOut::create(1.0f));
    SoundManager::getInstance()->playClick();

    const float w = m_background->getContentSize().width;
    const float textY = m_text->getPosition().y;
    const eng::Vec2 giftAt = m_closedGift->getPosition();
    eng::Sprite* light = eng::Sprite::createWithSpriteFrameName("gift_light.png");
    light->setPosition(giftAt);
    // The light starts at no size and fully transparent, so it can grow out of the gift while it
    // keeps turning.
    light->setScale(0);
    light->setOpacity(0);
    light->runAction(eng::RepeatForever::create(eng::RotateBy::create(2.0f, 30.0f)));
    m_background->addChild(light);

    eng::Sprite* open = eng::Sprite::createWithSpriteFrameName("mystery_gift_2.png");
    open->setPosition(giftAt);
    eng::Sprite* chips = eng::Sprite::createWithSpriteFrameName("mystery_chips.png");
    chips->setPosition(eng::Vec2(w / 2 - 50, textY));
    // The amount is the gift's own, whatever the answer will say.
    eng::TextLabel* amount = eng::TextLabel::create("$ " + std::to_string(m_bonus), kFont, 36);
    amount->setColor(kGold);
    amount->setPosition(eng::Vec2(w / 2 + 50, textY));
    // These three are added transparent and remembered in m_fadeIn, which startAnimation walks to
    // bring them in together once the light has grown.
    for (eng::Node* node :
         {static_cast<eng::Node*>(open), static_cast<eng::Node*>(chips), static_cast<eng::Node*>(amount)}) {
        node->setOpacity(0);
        m_background->addChild(node);
        m_fadeIn.emplace_back(node);
    }
    // Growing and brightening run side by side for one second, up to opacity 200 of 255; only then
    // does the sequence call startAnimation.
    light->runAction(eng::Sequence::create(
        eng::Spawn::create(eng::ScaleTo::create(1.0f, 1.0f), eng::FadeTo::create(1.0f, 200)),
        eng::CallFunc::create(this, &MysteryCollectDialog::startAnimation)));
}

void MysteryCollectDialog::startAnimation() {
    for (const eng::RefPtr<eng::Node>& node : m_fadeIn) node->runAction(eng::FadeIn::create(1.0f));
    m_closedGift->runAction(eng::FadeOut::create(1.0f));
    // The delay equals the one-second fades, so the request goes out about two seconds after the
    // tap, when the open gift and the amount are fully visible.
    scheduleOnce(&MysteryCollectDialog::sendCollectMysteryBounsReq, 1.0f);
}

void MysteryCollectDialog::sendCollectMysteryBounsReq(float) {
    if (m_request) m_request->cancel();
    m_request = CollectMysteryGiftAPI::create(this);
    // When no request can be made there will be no callback, so the failure path is taken here;
    // otherwise the dialog would stay open for good.
    if (!m_request) {
        finish(false);
        return;
    }
    m_request->start();
}

void MysteryCollectDialog::requestFinished(ZQHTTPRequest* request) {
    // An answer from a request that is no longer the current one is dropped. After onExit
    // m_request is null, so a late answer changes nothing.
    if (!m_request || request != m_request.get()) return;
    // An answer counts only when it was both decoded and accepted; a reply that arrived but says
    // no ends like a failed connection.
    const bool accepted = m_request->isDecoded && m_request->isAccepted();
    finish(accepted);
}

void MysteryCollectDialog::requestFailed(ZQHTTPRequest* request) {
    if (!m_request || request != m_request.get()) return;
    finish(false);
}

void MysteryCollectDialog::finish(bool accepted) {
    // Dismissing may drop the last outside reference, and m_request is still written afterwards,
    // so the dialog holds itself until the end.
    retain();
    if (accepted) {
        eng::Notifier* notifier = eng::Notifier::getInstance();
        notifier->postNotification("updateAccount");
        notifier->postNotification("collectMysteryGift");
    } else {
        ConnectionErrorDialog* notice = ConnectionErrorDialog::create(nullptr);
        if (notice) notice->show();
    }
    dismiss();
    m_request = nullptr;
    release();
}

void MysteryCollectDialog::onExit() {
    // Leaving during the one-second wait must also stop the pending call, or a request would start
    // for a dialog that has left the scene.
    unschedule(&MysteryCollectDialog::sendCollectMysteryBounsReq);
    if (m_request) m_request->cancel();
    m_request = nullptr;
    Dialog::onExit();
}
