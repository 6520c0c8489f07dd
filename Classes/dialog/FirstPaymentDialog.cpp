/*
 * Draws one open slot from the first-payment list and builds the whole dialog around it. init()
 * calls randomPayInfo(), which returns the slot's index for choosing the pictures and stores its
 * product id in m_productId. buyAction() later buys that stored id, so the pictures shown and the
 * product bought come from the same draw.
 */
#include "dialog/FirstPaymentDialog.h"

#include <cstdio>

#include "art/FrameCache.h"
#include "art/Sprite.h"
#include "base/Create.h"
#include "base/Log.h"
#include "util/DataCenter.h"
#include "util/Singleton.h"
#include "util/Util.h"
#include "widgets/SoundManager.h"

namespace {

constexpr const char* kUnlock = "unlock paymentLock";

PurchaseDialog::Flow firstPaymentFlow() {
    PurchaseDialog::Flow flow;
    flow.clickBeforeGuards = true;
    flow.logAfterBuy = kUnlock;
    flow.logOnSuccess = kUnlock;
    flow.logOnFailure = kUnlock;
    flow.unobserveBeforeDismiss = true;
    return flow;
}

}  // namespace

FirstPaymentDialog::FirstPaymentDialog() : PurchaseDialog(firstPaymentFlow()) {}

FirstPaymentDialog* FirstPaymentDialog::create() {
    return eng::create<FirstPaymentDialog>();
}

// The result is the position in the full list, not among the open slots. With slots {"a", "",
// "c"}, open is {0, 2}; a random 5 gives 5 % 2 = 1, so the tier is 2 and the product id "c".
int FirstPaymentDialog::randomPayInfo(const std::vector<std::string>& slots) {
    std::vector<int> open;
    for (size_t i = 0; i < slots.size(); ++i) {
        eng::log("%s", slots[i].c_str());
        if (!slots[i].empty()) open.push_back(static_cast<int>(i));
    }
    // Returning here also keeps the modulo below from dividing by zero, and leaves m_productId as
    // it was.
    if (open.empty()) return -1;
    const int tier = open[Util::randNum() % open.size()];
    m_productId = slots[static_cast<size_t>(tier)];
    return tier;
}

bool FirstPaymentDialog::init() {
    if (!Dialog::init()) return false;
    const int tier = randomPayInfo(Singleton<DataCenter>::getInstance()->getFirstPaymentList());
    // Failing here, before any art is loaded, is what makes create() answer null.
    if (tier < 0) return false;
    // The frames must be in the cache before the sprites below are created by frame name.
    eng::FrameCache::getInstance()->addSpriteFramesWithFile("ui/firstpayment.plist",
                                                            "ui/firstpayment.pvr.ccz");

    ZQButton* offerButton = ZQButton::create("firstpayment_bg.png", true);
    offerButton->setPosition(eng::Vec2(480, 320));
    offerButton->addTargetWithActionForControlEvents(this, &FirstPaymentDialog::buyAction,
                                                     eng::ControlEvent::TouchUpInside);
    getContentLayer()->addChild(offerButton);

    ZQButton* close = ZQButton::create("firstpayment_close_btn.png", true);
    close->setPosition(eng::Vec2(940, 590));
    close->addTargetWithActionForControlEvents(this, &FirstPaymentDialog::closeAction,
                                               eng::ControlEvent::TouchUpInside);
    getContentLayer()->addChild(close);

    const float w = offerButton->getContentSize().width;
    struct Picture {
        const char* pattern;
        float y;
    };
    // Tier 2 shows total_2.png, was_2.png and only_2.png. They are children of the offer button,
    // so their positions are in its space and they move with it.
    for (const Picture& p :
         {Picture{"total_%d.png", 385}, Picture{"was_%d.png", 290}, Picture{"only_%d.png", 215}}) {
        char name[32];
        std::snprintf(name, sizeof name, p.pattern, tier);
        eng::Sprite* sprite = eng::Sprite::createWithSpriteFrameName(name);
        sprite->setPosition(eng::Vec2(w / 2, p.y));
        offerButton->addChild(sprite);
    }
    return true;
}

void FirstPaymentDialog::buyAction(eng::Ref*) {
    if (acceptBuyTap()) buy(m_productId);
}

void FirstPaymentDialog::closeAction(eng::Ref*) {
    SoundManager::getInstance()->playSound("sound/click", false);
    dismiss();
}
