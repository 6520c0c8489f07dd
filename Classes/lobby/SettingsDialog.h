#pragma once
// The lobby's settings panel, "OPTION": one switch for sound and music together, feedback, the
// Facebook login or logout, rating, clearing the machine cache and the privacy policy, with the
// player's id and the app's version at the bottom. The lobby opens it and hears the cache button.
#include "base/Create.h"
#include "base/Ref.h"
#include "dialog/NoticeDialog.h"
#include "widgets/ZQButton.h"

// What the settings panel tells the lobby; does nothing unless overridden.
class SettingsDialogDelegate {
public:
    // The clear-cache button: the machine pages switch to deleting downloaded machines.
    virtual void onClearCache() {}
};

class SettingsDialog : public NoticeDialog {
public:
    [[nodiscard]] static SettingsDialog* create();

    // Not owned; the opener outlives the panel.
    void setDelegate(SettingsDialogDelegate* delegate) { m_delegate = delegate; }

    void soundAction(eng::Ref* sender);
    void feedbackAction(eng::Ref* sender);
    void loginFacebookAction(eng::Ref* sender);
    void logoutFacebookAction(eng::Ref* sender);
    void rateAction(eng::Ref* sender);
    void clearCacheAction(eng::Ref* sender);
    void policyAction(eng::Ref* sender);
    void closeAction(eng::Ref* sender);

    ZQButton* getSoundButton() const { return m_soundButton.get(); }

private:
    friend class eng::Creation;
    SettingsDialog() = default;
    [[nodiscard]] bool initPanel();

    SettingsDialogDelegate* m_delegate = nullptr;
    eng::RefPtr<ZQButton> m_soundButton;  // a child
};
