#pragma once
// A new level: two turning starbursts, the level in big digits, the level-up bonus counting up from
// $0, flying stars and particles. No buttons: a tap anywhere closes it, from 2 s after it was shown,
// and closing runs the callback once.
#include "base/Create.h"
#include "base/Ref.h"
#include "dialog/Dialog.h"
#include "scene/actions/InstantActions.h"

class NumberLabel;

class LevelUpDialog : public Dialog {
public:
    using Dialog::init;
    // The digit frames cover four digits.
    static constexpr int kHighestLevel = 9999;
    static constexpr float kDismissAfterSeconds = 2.0f;

    [[nodiscard]] static LevelUpDialog* create(eng::CallFunc* callback);
    ~LevelUpDialog() override;

    [[nodiscard]] virtual bool init(eng::CallFunc* callback);
    virtual void show();
    void setCanDismiss();
    bool canDismiss() const { return m_canDismiss; }

    void onBackgroundClicked() override;
    void dialogDidAppear() override;
    void showBlustStar();

    NumberLabel* getBonusLabel() const { return m_bonusLabel.get(); }

private:
    friend class eng::Creation;
    LevelUpDialog() = default;
    void allowDismiss(float dt);

    eng::RefPtr<NumberLabel> m_bonusLabel;  // a child of the bonus background
    eng::RefPtr<eng::CallFunc> m_callback;
    bool m_canDismiss = false;
};
