/*
 * Builds a card for each of the first offers in DataCenter's happy-hour list and parks them below
 * the visible area. When the entrance has ended, dialogDidAppear() raises them in turn, 0.2
 * seconds apart, through showCard(). A card's index k ties everything together: its place, its
 * text sizes, its slot in m_cards and its tag, from which buyAction() finds the offer to buy.
 */
#include "dialog/HappyTimeDialog.h"

#include <cstdio>

#include "art/Animate.h"
#include "art/Animation.h"
#include "art/FrameCache.h"
#include "art/Sprite.h"
#include "base/Create.h"
#include "base/Log.h"
#include "scene/actions/Actions.h"
#include "text/TextLabel.h"
#include "ui/ClipNode.h"
#include "util/DataCenter.h"
#include "util/Singleton.h"
#include "util/Util.h"
#include "widgets/SoundManager.h"

namespace {

constexpr const char* kDir = "ui/dialog/happy_time/";
constexpr int kBurstPieces = 5;

// Both tables are in the clipping node's space: a card starts 300 below its lower edge and moves
// straight up, since the x values match.
const eng::Vec2 kHidden[HappyTimeDialog::kCards] = {{240, -300}, {480, -300}, {725, -300}};
const eng::Vec2 kShown[HappyTimeDialog::kCards] = {{240, 180}, {480, 200}, {725, 220}};

PurchaseDialog::Flow happyFlow() {
    PurchaseDialog::Flow flow;
    flow.clickBeforeGuards = true;
    return flow;
}

std::string file(const char* name) {
    return std::string(kDir) + name;
}

void click() {
    SoundManager::getInstance()->playSound("sound/click", false);
}

// r(n): a whole number from 0 to n - 1.
unsigned r(unsigned n) {
    return Util::randNum() % n;
}

// Gives -(n - 1) to n - 1; signedR(100) lies between -99 and 99. The sign comes from a second
// draw.
float signedR(unsigned n) {
    const float v = static_cast<float>(r(n));
    return (Util::randNum() & 1u) ? v : -v;
}

struct Shadowed {
    float size;
    eng::Vec2 at;
    eng::Color3B colour;
    eng::Size offset;
    float opacity;
    float blur;
};

eng::TextLabel* addShadowed(eng::Node* card, const std::string& text, const Shadowed& s, int z = 100) {
    eng::TextLabel* label = eng::TextLabel::create(text, NoticeDialog::kFont, s.size);
    label->setPosition(s.at);
    label->setColor(s.colour);
    label->enableShadow(s.offset, s.opacity, s.blur);
    card->addChild(label, z);
    return label;
}

}  // namespace

HappyTimeDialog::HappyTimeDialog() : PurchaseDialog(happyFlow()) {}

HappyTimeDialog* HappyTimeDialog::create() {
    return eng::create<HappyTimeDialog>();
}

bool HappyTimeDialog::init() {
    if (!Dialog::init()) return false;
    eng::Node* content = getContentLayer();
    eng::Sprite* bg = eng::Sprite::create(file("happy_time.png"));
    bg->setPosition(eng::Vec2(480, 320));
    content->addChild(bg);

    // Centred on (480, 320), the clip covers y 35 to 605 of the content, so the cards waiting
    // below it are not drawn.
    eng::ClipNode* clip = eng::ClipNode::createWithRect(eng::Rect(0, 0, 960, 570));
    clip->setContentSize(eng::Size(960, 570));
    clip->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    // Without this the node could be placed by its lower-left corner, and the centre anchor would
    // have no effect on its position.
    clip->ignoreAnchorPointForPosition(false);
    clip->setPosition(eng::Vec2(480, 320));
    content->addChild(clip);
    const size_t offers = Singleton<DataCenter>::getInstance()->pays_happyTime.size();
    // With fewer than three offers the remaining m_cards stay null, and showCard() skips them.
    for (int k = 0; k < kCards && static_cast<size_t>(k) < offers; ++k) {
        createCard(k);
        clip->addChild(m_cards[k]);
    }

    eng::Sprite* coins = eng::Sprite::create(file("happy_coins.png"));
    coins->setPosition(eng::Vec2(480, 60));
    // Order 3 draws the coins over the clipping node, so the cards rise from behind them.
    content->addChild(coins, 3);
    addButton(content, "ui/dialog/happy_time/happy_time_close_btn.png", eng::Vec2(850, 550),
              &HappyTimeDialog::closeAction);
    // Loaded here because showCard() creates its coins from these frames by name.
    eng::FrameCache::getInstance()->addSpriteFramesWithFile("ui/coin_anim.plist", "ui/coin_anim.png");
    return true;
}

void HappyTimeDialog::createCard(int k) {
    const PayInfo& o = Singleton<DataCenter>::getInstance()->pays_happyTime[static_cast<size_t>(k)];
    ZQButton* card = ZQButton::create(file("happy_item_bg.png").c_str(), false);
    // buyAction() reads the tag back as the index into the offer list.
    card->setTag(k);
    card->setPosition(kHidden[k]);
    card->addTargetWithActionForControlEvents(this, &HappyTimeDialog::buyAction,
                                              eng::ControlEvent::TouchUpInside);
    m_cards[k] = card;

    // Text grows with the card's index: the price is 50, 55 and 60 in size on cards 0, 1 and 2.
    const float grow = 5.0f * k;
    const eng::Color3B pink(250, 0, 102), dark(13, 2, 6);
    // The cast comes before the addition, so the sum is made in 64 bits: 1,500,000,000 +
    // 1,000,000,000 would not fit in a signed 32-bit int.
    addShadowed(card, Util::formatCoins(static_cast<std::int64_t>(o.coins) + o.bonus),
                {50, {125, 370}, {255, 255, 255}, {5, -5}, 5, 5});
    const Shadowed former{30 + grow, {125, 270}, pink, {2, -2}, 1, 1};
    addShadowed(card, Util::formatCoins(o.coins), former);
    // A dash stretched ten times in width, at the same place as the former amount, strikes it
    // through.
    addShadowed(card, "-", former)->setScaleX(10);
    char share[24];
    std::snprintf(share, sizeof share, "+%d%%", bonusPercent(o.coins, o.bonus));
    addShadowed(card, share, {40 + grow, {125, 230 - grow}, dark, {2, -2}, 2, 2});
    const float onlyY[kCards] = {190, 180, 170};
    addShadowed(card, "for only", {30 + grow, {125, onlyY[k]}, dark, {2, -2}, 2, 2});
    const eng::Vec2 priceAt[kCards] = {{130, 150}, {130, 130}, {135, 115}};
    // The store's price text carries its own currency ("$9.99"): shown as given, as the coin store does.
    addShadowed(card, o.price, {50 + grow, priceAt[k], pink, {2, -2}, 2, 2}, k == 0 ? 115 : 100);
    eng::Sprite* buyPicture = eng::Sprite::create(file("buy_btn.png"));
    buyPicture->setPosition(eng::Vec2(125, 105 - 20.0f * k));
    card->addChild(buyPicture, 100);
}

void HappyTimeDialog::dialogDidAppear() {
    PurchaseDialog::dialogDidAppear();
    SoundManager::getInstance()->playSound("sound/happy_time", false);
    showSmallBtn();
    // The waits run on the dialog itself and both start now, so the cards begin to rise at 0, 0.2
    // and 0.4 seconds.
    runAction(eng::Sequence::create(eng::DelayTime::create(0.2f),
                                    eng::CallFunc::create(this, &HappyTimeDialog::showMiddleBtn)));
    runAction(eng::Sequence::create(eng::DelayTime::create(0.4f),
                                    eng::CallFunc::create(this, &HappyTimeDialog::showBigBtn)));
}

void HappyTimeDialog::showSmallBtn() {
    showCard(0);
}
void HappyTimeDialog::showMiddleBtn() {
    showCard(1);
}
void HappyTimeDialog::showBigBtn() {
    showCard(2);
}

// Adds ten burst pieces to the card, the first five coins and the rest gems, then starts the
// card's rise. The pieces are its children, so they travel up with it.
void HappyTimeDialog::showCard(int k) {
    ZQButton* card = getCard(k);
    if (!card) return;
    for (int i = 0; i < 2 * kBurstPieces; ++i) {
        const bool coin = i < kBurstPieces;
        eng::Sprite* piece = coin ? eng::Sprite::createWithSpriteFrameName("coin_anim_0.png")
                                  : eng::Sprite::create("ui/gems.png");
        piece->setPosition(eng::Vec2(140 + signedR(100), static_cast<float>(r(400))));
        piece->setScale(0.7f);
        piece->setRotation(static_cast<float>(Util::randNum() % 360));
        // Stays hidden through its random wait, until Show in the sequence below.
        piece->setVisible(false);
        card->addChild(piece, 108 + static_cast<int>(r(10)));
        if (coin) {
            // Seconds per frame, from 0.01 to 0.10, so the coins spin at different speeds.
            const float delay = static_cast<float>(r(10) + 1) * 0.01f;
            piece->runAction(eng::RepeatForever::create(eng::Animate::create(
                eng::Animation::createWithFrameNamePattern("coin_anim_%d.png", 0, 19, delay))));
        }
        // The piece lands up to 299 to either side and 0 to 199 below its start, after an arc 100
        // to 199 high.
        const eng::Vec2 jump(signedR(300), -static_cast<float>(r(200)));
        const float height = static_cast<float>(r(100) + 100);
        // The wait is 0 to 0.4 seconds and the jump 0.5, so a piece removes itself at most about
        // 0.9 seconds after it was added. The coin's spin repeats forever and would not end the
        // piece by itself.
        piece->runAction(
            eng::Sequence::create(eng::DelayTime::create(static_cast<float>(r(5)) / 10), eng::Show::create(),
                                  eng::JumpBy::create(0.5f, jump, height, 1), eng::RemoveSelf::create()));
    }
    card->runAction(eng::EaseElasticOut::create(eng::MoveTo::create(0.2f, kShown[k]), 1.0f));
}

void HappyTimeDialog::buyAction(eng::Ref* sender) {
    auto* card = dynamic_cast<eng::Node*>(sender);
    if (!card) return;
    const std::vector<PayInfo>& offers = Singleton<DataCenter>::getInstance()->pays_happyTime;
    const int k = card->getTag();
    // The index is checked against the list as it stands at the tap, which may be shorter than
    // when the cards were built.
    if (k < 0 || static_cast<size_t>(k) >= offers.size()) {
        // This path returns before acceptBuyTap(), so the click is played here.
        click();
        eng::log("HappyTimeDialog::buyAction: no happy-hour offer %d any more; the tap is ignored", k);
        return;
    }
    if (acceptBuyTap()) buy(offers[static_cast<size_t>(k)].payID);
}

void HappyTimeDialog::closeAction(eng::Ref*) {
    click();
    dismiss();
}
