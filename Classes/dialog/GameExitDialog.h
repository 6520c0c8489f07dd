#pragma once
// Asks whether to quit; one at a time. `create()` answers null while an exit dialog is between its
// entrance and the end of its exit, or is still alive on a scene being left.
#include "base/Create.h"
#include "dialog/NoticeDialog.h"

class GameExitDialog : public NoticeDialog {
public:
    [[nodiscard]] static GameExitDialog* create();
    ~GameExitDialog() override;

    void dialogWillAppear() override;
    void dialogDidDisappear() override;

    void clickExit(eng::Ref* sender);
    void clickCancel(eng::Ref* sender);

    // The exit dialog now on screen, or null.
    static GameExitDialog* s_dialog;

private:
    friend class eng::Creation;
    GameExitDialog() = default;
    [[nodiscard]] bool init() override;
};
