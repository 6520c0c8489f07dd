/*
 * Builds the quit question and keeps at most one registered through s_dialog, a plain pointer that
 * owns nothing. It is set when the entrance begins, and cleared when the exit has finished or,
 * failing that, in the destructor. create() reads it to refuse a second dialog.
 */
#include "dialog/GameExitDialog.h"

#include "base/Create.h"
#include "util/Util.h"
#include "widgets/SoundManager.h"

GameExitDialog* GameExitDialog::s_dialog = nullptr;

GameExitDialog* GameExitDialog::create() {
    if (s_dialog) return nullptr;
    return eng::create<GameExitDialog>();
}

GameExitDialog::~GameExitDialog() {
    // Freed without its exit (the scene under it was replaced): the back key must work again.
    if (s_dialog == this) s_dialog = nullptr;
}

bool GameExitDialog::init() {
    if (!Dialog::init()) return false;
    eng::Sprite* bg = addBackground(kPlainBackground);
    addText(bg, "Message", 40, eng::Vec2(bw() / 2, bh() - 30));
    eng::Node* content = getContentLayer();
    addText(content, "Wanna take a break?", 40, eng::Vec2(480, 340));
    addButton(content, "ui/dialog/green_exit_btn.png", eng::Vec2(350, 230), &GameExitDialog::clickExit);
    addButton(content, "ui/dialog/cancel_btn.png", eng::Vec2(610, 230), &GameExitDialog::clickCancel);
    return true;
}

void GameExitDialog::dialogWillAppear() {
    Dialog::dialogWillAppear();
    s_dialog = this;
}

void GameExitDialog::dialogDidDisappear() {
    Dialog::dialogDidDisappear();
    // Cleared only if it still points here, so another dialog's registration is left alone.
    if (s_dialog == this) s_dialog = nullptr;
}

void GameExitDialog::clickExit(eng::Ref*) {
    Util::gameExit();
}

void GameExitDialog::clickCancel(eng::Ref*) {
    SoundManager::getInstance()->playClick();
    dismiss();
}
