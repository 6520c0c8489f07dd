/*
 * Builds two variants of one prompt: each factory hands its own init method to eng::createWith,
 * and that method lays out the texts and wires the buttons to the two actions. Both actions
 * dismiss the dialog first and only then run the callback or open the update page. The forced
 * variant never sets the callback and adds no button that would run it.
 */
#include "dialog/UpgradeDialog.h"

#include "base/Create.h"
#include "base/Log.h"
#include "platform/PlatformAPI.h"

UpgradeDialog* UpgradeDialog::create(eng::CallFunc* callback) {
    return eng::createWith<UpgradeDialog>(&UpgradeDialog::initOptional, callback);
}

UpgradeDialog* UpgradeDialog::createForce() {
    return eng::createWith<UpgradeDialog>(&UpgradeDialog::initForced);
}

bool UpgradeDialog::initOptional(eng::CallFunc* callback) {
    if (!Dialog::init()) {
        eng::log("false");
        return false;
    }
    // Stored only after the base init succeeded, so a failed init leaves the member null.
    m_laterCallback = callback;
    eng::Sprite* bg = addBackground(kPlainBackground);
    addText(bg, "UPGRADE", 50, eng::Vec2(bw() / 2, bh() / 2 + 150));
    addText(bg, "Updated Slots version is available.\nPlease download it from the Google Play", 40,
            eng::Vec2(bw() / 2, bh() / 2 + 30));
    addButton(bg, "ui/dialog/exit_btn.png", eng::Vec2(bw() - 29, bh() - 29), &UpgradeDialog::laterAction);
    addButton(bg, "ui/dialog/rate_game/later_btn.png", eng::Vec2(bw() / 2 + 125, 100),
              &UpgradeDialog::laterAction);
    addButton(bg, "ui/dialog/rate_game/yes_btn.png", eng::Vec2(bw() / 2 - 125, 100),
              &UpgradeDialog::upgradeAction);
    return true;
}

bool UpgradeDialog::initForced() {
    if (!Dialog::init()) return false;
    eng::Sprite* bg = addBackground(kPlainBackground);
    addText(bg, "UPGRADE", 50, eng::Vec2(bw() / 2, bh() / 2 + 150));
    addText(bg, "Your current version is too old.\n Please update the latest version\n from the Google Play",
            40, eng::Vec2(bw() / 2, bh() / 2 + 30));
    // With no second button to balance, this one sits at the centre instead of 125 to its left.
    addButton(bg, "ui/dialog/rate_game/yes_btn.png", eng::Vec2(bw() / 2, 100), &UpgradeDialog::upgradeAction);
    return true;
}

void UpgradeDialog::upgradeAction(eng::Ref*) {
    dismiss();
    PlatformAPI::showUpdate();
}

void UpgradeDialog::laterAction(eng::Ref*) {
    dismiss();
    run(m_laterCallback);
}
