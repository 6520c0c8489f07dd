/*
 * Builds the offer shown after a lost double-up turn and passes the player's choice on to two
 * callbacks. init() stores the callbacks, lays out the texts and three buttons, and signs up for
 * payment notices last; the destructor signs off. Each notice makes the dialog reread the gem
 * balance from the shared DataCenter. The dialog neither checks nor takes the price: that is left
 * to the retry callback.
 */
#include "classic_slots/double_up/ContinueDoubleDialog.h"

#include <cstdio>

#include "art/Sprite.h"
#include "base/Create.h"
#include "dialog/StoreDialog.h"
#include "services/Notifier.h"
#include "util/DataCenter.h"
#include "util/Singleton.h"
#include "util/Util.h"
#include "widgets/SoundManager.h"

namespace {

constexpr const char* kPayment = "PAYMENT";

void playClick() {
    SoundManager::getInstance()->playSound("sound/click", false);
}

}  // namespace

ContinueDoubleDialog* ContinueDoubleDialog::create(int cost, eng::CallFunc* retry, eng::CallFunc* next) {
    return eng::create<ContinueDoubleDialog>(cost, retry, next);
}

ContinueDoubleDialog::~ContinueDoubleDialog() {
    eng::Notifier::getInstance()->removeObserver(this, kPayment);
}

bool ContinueDoubleDialog::init(int cost, eng::CallFunc* retry, eng::CallFunc* next) {
    if (!Dialog::init()) return false;
    m_retry = retry;
    m_next = next;
    eng::Node* content = getContentLayer();
    addBackground("ui/double/double_continus_bg.png");
    addText(content, "YOU LOST", 50, eng::Vec2(480, 460));
    char offer[96];
    // The longest int takes 11 characters, so the line needs at most 54 bytes with its terminator
    // and fits.
    std::snprintf(offer, sizeof offer, "Use %d blue gems to start this round again !", cost);
    addText(content, offer, 30, eng::Vec2(480, 300));

    eng::Sprite* youHave = eng::Sprite::create("ui/double/double_you_have.png");
    youHave->setPosition(eng::Vec2(340, 370));
    content->addChild(youHave);
    eng::Sprite* gem = eng::Sprite::create("ui/title_gems.png");
    gem->setPosition(eng::Vec2(580, 370));
    content->addChild(gem);
    m_gemLabel = addText(content, "", 30, eng::Vec2(576, 370));
    showGems();

    m_buyButton =
        addButton(content, "ui/title_buy_button.png", eng::Vec2(654, 373), &ContinueDoubleDialog::buyAction);
    m_nextButton = addButton(content, "ui/double/double_next_button.png", eng::Vec2(350, 220),
                             &ContinueDoubleDialog::nextAction);
    m_tryAgainButton = addButton(content, "ui/double/double_try_again_button.png", eng::Vec2(610, 220),
                                 &ContinueDoubleDialog::tryAgainAction);
    // dialogWillDisappear() uses the next and try-again buttons unchecked, so a missing piece
    // stops the dialog here, before it is registered for notices.
    if (!m_gemLabel || !m_buyButton || !m_nextButton || !m_tryAgainButton) return false;
    eng::Notifier::getInstance()->addObserver(this, &ContinueDoubleDialog::onPayment, kPayment);
    return true;
}

void ContinueDoubleDialog::showGems() {
    m_gemLabel->setString(Util::formatNumber(Singleton<DataCenter>::getInstance()->getGem()));
}

// The notice's object is not read, so DataCenter must already hold the new balance when the notice
// is posted.
void ContinueDoubleDialog::onPayment(eng::Ref*) {
    showGems();
}

void ContinueDoubleDialog::dialogWillDisappear() {
    NoticeDialog::dialogWillDisappear();
    m_nextButton->setEnabled(false);
    m_tryAgainButton->setEnabled(false);
}

void ContinueDoubleDialog::buyAction(eng::Ref*) {
    playClick();
    if (StoreDialog* store = StoreDialog::create(StoreDialogTypeGems)) store->show();
}

void ContinueDoubleDialog::nextAction(eng::Ref*) {
    playClick();
    // Kept for the call: the callback may take the dialog's scene off the stage.
    eng::RefPtr<ContinueDoubleDialog> self(this);
    run(m_next);
    dismiss();
}

void ContinueDoubleDialog::tryAgainAction(eng::Ref*) {
    playClick();
    // The retry callback may dismiss the dialog and drop the game's reference to it while this
    // call is still running.
    eng::RefPtr<ContinueDoubleDialog> self(this);
    run(m_retry);
}
