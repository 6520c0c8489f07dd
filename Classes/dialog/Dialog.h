#pragma once
// The base of every modal dialog: a window-sized push-button control that swallows every touch its
// own buttons do not take (a touch-down calls onBackgroundClicked), a black dimmer of opacity 120
// and the content in a centred 960x640 node, which alone moves, scales and turns in the entrance and
// exit animations. Every hook is also told to an optional script listener as {name = <hook>}.
//
// One exit per show: after dismiss(), a second dismiss (a double tap, a late delayDismiss) and taps
// on the dialog's own buttons do nothing until the dialog is shown again. A dismiss during the
// entrance stops it first. A dialog that has gone is removed with the engine's clean-up, so nothing
// still running in it keeps it alive.
#include <cstdint>

#include "base/Create.h"
#include "base/Geometry.h"
#include "lua/LuaHandler.h"
#include "ui/PushButton.h"
#include "widgets/ZQButton.h"

// A dialog's entrance (scripts share the numbers).
enum DialogShowType {
    DialogShowNone = 0,
    DialogShowBounce = 1,
    DialogShowFromTop = 2,
    DialogShowFromBottom = 3,
    DialogShowFromLeft = 4,
    DialogShowFromRight = 5,
    DialogShowRotateFromLeft = 6,
    DialogShowRotateFromRight = 7,
    DialogShowFade = 8
};

class Dialog : public eng::PushButton, public ButtonGate {
public:
    static constexpr int kContentZOrder = 6;
    static constexpr std::uint8_t kDimmerOpacity = 120;

    [[nodiscard]] static Dialog* create();
    ~Dialog() override;

    [[nodiscard]] bool init() override;
    virtual void onBackgroundClicked();
    virtual void dialogWillAppear();
    virtual void dialogDidAppear();
    virtual void dialogWillDisappear();
    virtual void dialogDidDisappear();

    // The scale pop, then {name = "show"} to the listener.
    void show();
    void showWithScale();
    void showWithBounce();
    void showFromTop();
    void showFromBottom();
    void showFromLeft();
    void showFromRight();
    void showRotateFromLeft();
    void showRotateFromRight();
    void showWithFade();

    // The exit that matches the entrance, then removal; nothing while an exit has already begun.
    void dismiss();
    void delayDismiss(float seconds);
    void dismissFinished();

    void setDialogColor(const eng::Color4B& color);
    // Takes the script function's reference (0 = none); the one it replaces is released.
    void setListener(int handler);
    eng::Node* getContentLayer() const { return m_content.get(); }
    eng::ColorLayer* getDimmer() const { return m_dimmer.get(); }

    int getShowType() const { return m_showType; }
    // Between dismiss() and the next show.
    bool isDismissing() const { return m_dismissing; }

    // While leaving, the dialog keeps every touch from what lies under it and from its own buttons.
    bool buttonsClosed() const override { return m_dismissing; }
    bool acceptsTouches() override;
    bool onTouchBegan(eng::Touch* touch) override;

protected:
    friend class eng::Creation;
    Dialog() = default;
    // Calls the script listener with {name = name}, when there is one.
    void tellListener(const char* name);
    // The end of the factories whose dialog is constructed from arguments: the dialog initialised
    // by `init`, autoreleased, or null when that fails, never half-built. A failed one stops what
    // its init had started before it goes, as `eng::create` does.
    template <class T, class Init>
    static T* build(T* dialog, Init init) {
        if (!init(dialog)) {
            dialog->cleanup();
            dialog->release();
            return nullptr;
        }
        dialog->autorelease();
        return dialog;
    }

private:
    void enter(int kind);
    void onTouchDownBackground(eng::Ref* sender);
    void delayDismissStep(float dt);
    void stopMotion();

    eng::RefPtr<eng::Node> m_content;       // a child
    eng::RefPtr<eng::ColorLayer> m_dimmer;  // a child
    int m_showType = DialogShowNone;
    eng::LuaHandler m_listener;
    bool m_dismissing = false;
};
