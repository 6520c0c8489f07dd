/*
 * Shows one downloaded picture as a button, for a free or a paid advert. The overload of create
 * picks the init, which keeps a copy of the advert's info and gives the picture its tap handler. A
 * free tap waits a moment and then looks at the sponsor; a paid tap goes through the inherited
 * purchase steps with the product's id.
 */
#include "dialog/AdsDialog.h"

#include "base/Create.h"
#include "platform/PlatformAPI.h"
#include "scene/actions/Actions.h"
#include "widgets/SoundManager.h"

namespace {

// Handed to the base's constructor, so the purchase settings stand before either init runs.
PurchaseDialog::Flow advertFlow() {
    PurchaseDialog::Flow flow;
    flow.clickBeforeGuards = true;
    flow.logBeforeBuy = "lock payment";
    flow.logOnSuccess = "unlock paymentLock";
    return flow;
}

void click() {
    SoundManager::getInstance()->playSound("sound/click", false);
}

}  // namespace

AdsDialog::AdsDialog() : PurchaseDialog(advertFlow()) {}

AdsDialog* AdsDialog::create(FreeADInfo info) {
    return eng::createWith<AdsDialog>(&AdsDialog::initFree, info);
}

AdsDialog* AdsDialog::create(ADInfo info) {
    return eng::createWith<AdsDialog>(&AdsDialog::initPaid, info);
}

template <class T>
void AdsDialog::addPicture(const std::string& imgName, void (T::*handler)(eng::Ref*)) {
    // The picture lies directly in the download root folder.
    const std::string picture = PlatformAPI::getExtpath() + imgName;
    ZQButton* advert = ZQButton::create(picture.c_str(), false);
    advert->setPosition(eng::Vec2(480, 320));
    advert->addTargetWithActionForControlEvents(this, handler, eng::ControlEvent::TouchUpInside);
    getContentLayer()->addChild(advert);
    addButton(getContentLayer(), "ui/store_close_btn.png", eng::Vec2(950, 600), &AdsDialog::closeAction);
}

bool AdsDialog::initFree(const FreeADInfo& info) {
    if (!Dialog::init()) return false;
    m_free = info;
    addPicture(info.imgName, &AdsDialog::freeAction);
    return true;
}

bool AdsDialog::initPaid(const ADInfo& info) {
    if (!Dialog::init()) return false;
    m_paid = info;
    addPicture(info.imgName, &AdsDialog::buyAction);
    return true;
}

void AdsDialog::freeAction(eng::Ref*) {
    click();
    // The wait runs on the dialog itself, not on its content node, so the stopping of the
    // content's motion at a dismissal does not cancel it.
    runAction(eng::Sequence::create(eng::DelayTime::create(kFreeDelaySeconds),
                                    eng::CallFunc::create(this, &AdsDialog::delayShowFree)));
}

void AdsDialog::delayShowFree() {
    // Any other sponsor type does nothing.
    if (m_free.freeType == "FYBER") PlatformAPI::showFyberOfferWall();
}

void AdsDialog::buyAction(eng::Ref*) {
    // A tap that acceptBuyTap refuses buys nothing.
    if (acceptBuyTap()) buy(m_paid.payID);
}

void AdsDialog::closeAction(eng::Ref*) {
    click();
    dismiss();
}
