/*
 * Builds the review prompt, where the kind picks both the wording and which rated mark a "yes"
 * sets. Both handlers close through dismiss, and the callback waits for dialogDidDisappear, so it
 * runs after the closing rather than in the tap.
 */
#include "dialog/RateDialog.h"

#include "art/Sprite.h"
#include "base/Create.h"
#include "platform/PlatformAPI.h"
#include "util/DataCenter.h"
#include "util/Singleton.h"
#include "widgets/SoundManager.h"

RateDialog* RateDialog::create(RateDialogType kind) {
    return eng::create<RateDialog>(kind);
}

bool RateDialog::init(RateDialogType kind) {
    if (!Dialog::init()) return false;
    m_kind = kind;
    eng::Node* content = getContentLayer();
    eng::Sprite* picture = eng::Sprite::create("ui/dialog/rate_game/rate_game.png");
    picture->setPosition(eng::Vec2(480, 320));
    content->addChild(picture);
    // Shares its handler with the "later" button, so both ways of declining behave the same.
    addButton(content, "ui/dialog/exit_btn.png", eng::Vec2(845, 524), &RateDialog::laterAction);
    addText(content,
            kind == RateDialogUpdate
                ? "If you like our latest version,\n please give us a review,\nthat will be our great "
                  "encouragement!"
                : "We hope you are enjoying the\n game as much as we are.\nplease rate us!",
            50, eng::Vec2(480, 350));
    // The red line about a bonus is added only for this rate_type, below the main text.
    if (Singleton<DataCenter>::getInstance()->rate_type == 2)
        addText(content, "You have chance to win special bonus. ", 35, eng::Vec2(480, 235))
            ->setColor(eng::Color3B(255, 0, 0));
    addButton(content, "ui/dialog/rate_game/yes_btn.png", eng::Vec2(660, 200), &RateDialog::rateAction);
    addButton(content, "ui/dialog/rate_game/later_btn.png", eng::Vec2(300, 200), &RateDialog::laterAction);
    return true;
}

void RateDialog::rateAction(eng::Ref*) {
    SoundManager::getInstance()->playClick();
    dismiss();
    DataCenter* dc = Singleton<DataCenter>::getInstance();
    // The answer is recorded before the rating page opens, so it counts whether or not the player
    // then writes a review.
    if (m_kind == RateDialogUpdate) {
        dc->setUpdateRated();
    } else {
        dc->setRated();
    }
    PlatformAPI::rate();
}

void RateDialog::laterAction(eng::Ref*) {
    SoundManager::getInstance()->playClick();
    dismiss();
}

void RateDialog::dialogDidDisappear() {
    NoticeDialog::dialogDidDisappear();
    // Taking the callback out of the member lets it run once at most and keeps it alive even if it
    // lets go of the dialog.
    eng::RefPtr<eng::CallFunc> callback = std::move(m_callback);
    if (callback) callback->execute();
}
