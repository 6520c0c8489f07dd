/*
 * Builds the coin rows from DataCenter's offers and turns taps on them into purchases. Rows live
 * in their own layer inside the store layer, so they can be cleared and rebuilt without touching
 * the rest. A cell carries no offer, only a tag made of a base plus its row, which buyAction turns
 * back into a product id for PurchaseDialog's flow. Normal offers are read live at the tap, while
 * first-purchase ids come from the copy taken when the rows were last built.
 */
#include "dialog/StoreDialog.h"

#include "art/Animate.h"
#include "art/Animation.h"
#include "art/FrameCache.h"
#include "art/Sprite.h"
#include "base/Create.h"
#include "base/Log.h"
#include "scene/Scene.h"
#include "scene/actions/Actions.h"
#include "util/DataCenter.h"
#include "util/Singleton.h"
#include "util/Util.h"
#include "widgets/SoundManager.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr float kCellFadeSeconds = 1.5f;
constexpr float kArrowSeconds = 0.7f;
constexpr float kShineWait = 4.0f;
constexpr int kShineFrames = 13;

PurchaseDialog::Flow storeFlow() {
    PurchaseDialog::Flow flow;
    // A refused tap stays silent. The other fields keep their defaults: no extra log lines, and
    // observing stops after the dismiss.
    flow.clickBeforeGuards = false;
    return flow;
}

DataCenter* dataCenter() {
    return Singleton<DataCenter>::getInstance();
}

eng::Node* centredLayer(eng::Node* parent) {
    eng::Layer* layer = eng::Layer::create();
    layer->setContentSize(eng::Size(960, 640));
    layer->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    // With the anchor honoured, a 960 x 640 layer centred at (480, 320) has its corner at (0, 0),
    // so positions in it match those of its parent.
    layer->ignoreAnchorPointForPosition(false);
    layer->setPosition(eng::Vec2(480, 320));
    parent->addChild(layer);
    return layer;
}

eng::TextLabel* cellText(eng::Node* cell, const std::string& text, float size, const eng::Vec2& at,
                         const eng::Color3B& colour) {
    eng::TextLabel* label = eng::TextLabel::create(text, NoticeDialog::kFont, size);
    label->setPosition(at);
    label->setColor(colour);
    cell->addChild(label);
    return label;
}

eng::Sprite* frame(eng::Node* parent, const char* name, const eng::Vec2& at) {
    eng::Sprite* sprite = eng::Sprite::createWithSpriteFrameName(name);
    sprite->setPosition(at);
    parent->addChild(sprite);
    return sprite;
}

// The arrows beside "x3" swing outwards and back, forever.
eng::Action* swing(float dx) {
    // The second half undoes the first: the moves cancel out and 0.8 x 1.25 = 1, so the arrow does
    // not drift or shrink over the loops.
    return eng::RepeatForever::create(
        eng::Sequence::create(eng::Spawn::create(eng::MoveBy::create(kArrowSeconds, eng::Vec2(dx, 0)),
                                                 eng::ScaleBy::create(kArrowSeconds, 0.8f, 1.0f)),
                              eng::Spawn::create(eng::MoveBy::create(kArrowSeconds, eng::Vec2(-dx, 0)),
                                                 eng::ScaleBy::create(kArrowSeconds, 1.25f, 1.0f))));
}

eng::Animation* shine() {
    std::vector<eng::SpriteFrame*> frames;
    eng::FrameCache* cache = eng::FrameCache::getInstance();
    char name[48];
    for (int i = 0; i < kShineFrames; ++i) {
        // The remainder makes the last of the 13 steps frame 0 again (0 to 11, then 0), so the
        // shine ends on the picture that is shown during the wait. At 1.5 / 13 each step lasts
        // about 0.115 s.
        std::snprintf(name, sizeof name, "buybtn_light_anim_%d.png", i % (kShineFrames - 1));
        frames.push_back(cache->getSpriteFrame(name));
    }
    return eng::Animation::createWithSpriteFrames(frames, 1.5f / kShineFrames);
}

}  // namespace

StoreDialog::StoreDialog() : PurchaseDialog(storeFlow()) {}

StoreDialog::~StoreDialog() = default;

StoreDialog* StoreDialog::create(StoreDialogType kind) {
    return eng::create<StoreDialog>(kind);
}

bool StoreDialog::init(StoreDialogType kind) {
    if (!Dialog::init()) return false;
    // The sheet is loaded first because the pictures below are looked up by frame name.
    eng::FrameCache::getInstance()->addSpriteFramesWithFile("ui/dialog/store/store_dlg.plist",
                                                            "ui/dialog/store/store_dlg.pvr.ccz");
    m_kind = kind;
    eng::Node* content = getContentLayer();
    frame(content, "store_bg.png", eng::Vec2(480, 320));
    m_store = centredLayer(content);
    frame(m_store.get(), "store_dialog_tab.png", eng::Vec2(480, 565));
    m_rows = centredLayer(m_store.get());
    // Needs m_rows, so it comes after the rows layer is created.
    showCoinsView();

    m_closeButton = ZQButton::create("close_x_btn.png", true);
    if (!m_closeButton) return false;
    m_closeButton->setPosition(eng::Vec2(940, 570));
    m_closeButton->addTargetWithActionForControlEvents(this, &StoreDialog::closeAction,
                                                       eng::ControlEvent::TouchUpInside);
    content->addChild(m_closeButton.get());
    return true;
}

void StoreDialog::showCoinsView() {
    // At most five rows: 7 offers show the first 5, 3 offers show 3, and an empty list shows none.
    const int rows = std::min(static_cast<int>(dataCenter()->pays_coins.size()), kRows);
    // Clearing first lets this be called again to refresh the rows without stacking new cells on
    // old ones.
    m_rows->removeAllChildrenWithCleanup(true);
    m_firstPayments = dataCenter()->getFirstPaymentList();
    for (int i = 0; i < rows; ++i) {
        ZQButton* normal = createNormalPayBtn(i);
        // The first-purchase list may be shorter than the offers, so the index is tested before
        // the entry is read. An empty id means this row has no first-purchase offer.
        const bool firstOpen = i < static_cast<int>(m_firstPayments.size()) && !m_firstPayments[i].empty();
        if (!firstOpen) continue;
        // The first-purchase cell goes at the same position, so the normal one below must not take
        // taps.
        normal->setEnabled(false);
        createFirstPayBtn(i);
    }
}

ZQButton* StoreDialog::createNormalPayBtn(int row) {
    // The index is not checked here: the caller must pass a row below the size of pays_coins. The
    // same holds for createFirstPayBtn.
    const PayInfo& offer = dataCenter()->pays_coins[static_cast<size_t>(row)];
    ZQButton* cell = ZQButton::create("buy_cell.png", true);
    cell->setTag(kNormalTag + row);
    cell->addTargetWithActionForControlEvents(this, &StoreDialog::buyAction,
                                              eng::ControlEvent::TouchUpInside);
    // Rows go down in steps of 80, from 460 for row 0 to 140 for row 4.
    cell->setPosition(eng::Vec2(480, 460 - 80 * row));
    m_rows->addChild(cell);

    char share[24];
    std::snprintf(share, sizeof share, "%d%%", bonusPercent(offer.coins, offer.bonus));
    cellText(cell, Util::formatCoins(offer.coins), 40, eng::Vec2(85, 35), eng::Color3B(255, 255, 255));
    cellText(cell, share, 40, eng::Vec2(255, 35), eng::Color3B(63, 31, 4));
    frame(cell, "store_icon_coins.png", eng::Vec2(385, 35));
    // Widened to 64 bits before the addition, as coins plus bonus could pass the int range.
    eng::TextLabel* total =
        cellText(cell, Util::formatNumber(static_cast<std::int64_t>(offer.coins) + offer.bonus), 40,
                 eng::Vec2(415, 35), eng::Color3B(236, 197, 1));
    // Anchored at its left edge, the total grows to the right from 415 and never runs into the
    // coin icon, however many digits it has.
    total->setAnchorPoint(eng::Vec2(0, 0.5f));
    cellText(cell, offer.price, 40, eng::Vec2(660, 35), eng::Color3B(151, 151, 151));
    return cell;
}

ZQButton* StoreDialog::createFirstPayBtn(int row) {
    const PayInfo& offer = dataCenter()->pays_coins[static_cast<size_t>(row)];
    ZQButton* cell = ZQButton::create("firstpayment_cell.png", true);
    cell->addTargetWithActionForControlEvents(this, &StoreDialog::buyAction,
                                              eng::ControlEvent::TouchUpInside);
    cell->setPosition(eng::Vec2(480, 460 - 80 * row));
    cell->setTag(kFirstPaymentTag + row);
    m_rows->addChild(cell);
    const float h = cell->getContentSize().height / 2;

    char prime[24];
    // The amount is a picture chosen by row, not text from the offer, so each row that can show
    // this cell needs its own frame.
    std::snprintf(prime, sizeof prime, "prime_%d.png", row);
    eng::Sprite* primeSprite = frame(cell, prime, eng::Vec2(450, h - 5));
    // Placed 25 beyond the picture's left edge: for a picture 100 wide, x is 450 - 50 - 25 = 375.
    frame(cell, "store_icon_coins.png",
          primeSprite->getPosition() + eng::Vec2(-primeSprite->getContentSize().width / 2 - 25, 2));
    // Moves from 265 to 285 and back; the mirrored arrow opposite goes from 705 to 685, so the two
    // close in together.
    frame(cell, "store_arrow.png", eng::Vec2(265, h))->runAction(swing(20));
    frame(cell, "store_x3.png", eng::Vec2(590, h))
        ->runAction(eng::RepeatForever::create(
            eng::Sequence::create(eng::ScaleBy::create(kArrowSeconds, 0.8f, 1.25f),
                                  eng::ScaleBy::create(kArrowSeconds, 1.25f, 0.8f))));
    eng::Sprite* right = frame(cell, "store_arrow.png", eng::Vec2(705, h));
    // ScaleBy multiplies the current scale, so the flip survives the swing: -1 becomes -0.8 and
    // then -1 again.
    right->setScaleX(-1);
    right->runAction(swing(-20));
    cellText(cell, offer.price, 35, eng::Vec2(793, h), eng::Color3B(255, 255, 255));
    frame(cell, "buybtn_light_anim_0.png", eng::Vec2(793, h))
        ->runAction(eng::RepeatForever::create(
            eng::Sequence::create(eng::DelayTime::create(kShineWait), eng::Animate::create(shine()))));

    // A plain node does not pass its opacity on: the cell and each part fade in by themselves.
    cell->setOpacity(0);
    cell->runAction(eng::FadeIn::create(kCellFadeSeconds));
    // Runs after all the parts are added, since one added later would miss the fade. Children that
    // are neither sprites nor labels keep their opacity.
    for (eng::Node* part : cell->getChildren()) {
        if (dynamic_cast<eng::Sprite*>(part) == nullptr && dynamic_cast<eng::TextLabel*>(part) == nullptr)
            continue;
        part->setOpacity(0);
        part->runAction(eng::FadeIn::create(kCellFadeSeconds));
    }
    return cell;
}

void StoreDialog::buyAction(eng::Ref* sender) {
    auto* cell = dynamic_cast<eng::Node*>(sender);
    if (!cell) return;
    // The row is read against the lists as they are now: a list that shrank since the rows were
    // built leaves the cell without an offer.
    const int tag = cell->getTag();
    std::string productId;
    // The two tag ranges cannot meet: normal rows use 33304 to 33308, well below 39184. Tag 39186
    // means first-purchase slot 2, and 33306 means normal row 2.
    if (tag > kFirstPaymentTag - 1) {
        const size_t slot = static_cast<size_t>(tag - kFirstPaymentTag);
        if (slot < m_firstPayments.size()) productId = m_firstPayments[slot];
    } else {
        const std::vector<PayInfo>& offers = dataCenter()->pays_coins;
        const int row = tag - kNormalTag;
        // A tag below kNormalTag gives a negative row, which has to be refused before the cast to
        // size_t.
        if (row >= 0 && row < static_cast<int>(offers.size()))
            productId = offers[static_cast<size_t>(row)].payID;
    }
    if (productId.empty()) {
        eng::log("StoreDialog::buyAction: no offer for the cell tagged %d; the tap is ignored", tag);
        return;
    }
    // The id is settled before the tap is accepted, so a cell without an offer neither clicks nor
    // runs the buy callback.
    if (acceptBuyTap()) buy(productId);
}

void StoreDialog::closeAction(eng::Ref*) {
    SoundManager::getInstance()->playSound("sound/click", false);
    // The close button and the callback are still used after dismiss, which may release the
    // dialog.
    retain();
    dismiss();
    m_closeButton->setVisible(false);
    // Only this button runs the close callback; a dialog closed by a successful purchase does not.
    run(m_closeCallback);
    release();
}
