#pragma once
// What the small notice dialogs share: a background picture centred on the content, texts and
// buttons placed on it, and callbacks (engine call actions) kept with a reference until the dialog
// goes. A missing callback is skipped.
#include <string>

#include "art/Sprite.h"
#include "base/Ref.h"
#include "dialog/Dialog.h"
#include "scene/actions/InstantActions.h"
#include "text/TextLabel.h"
#include "widgets/ZQButton.h"

class NoticeDialog : public Dialog {
public:
    static constexpr const char* kFont = "fonts/Bebas Neue.ttf";
    static constexpr const char* kPlainBackground = "ui/dialog/dialog_bg.png";
    static constexpr const char* kErrorBackground = "ui/dialog/error/dialog_bg.png";

protected:
    NoticeDialog() = default;

    // The picture at (480, 320) of the content; positions on it are in its own space.
    eng::Sprite* addBackground(const char* file);
    eng::Sprite* background() const { return m_background.get(); }
    float bw() const;
    float bh() const;

    eng::TextLabel* addText(eng::Node* parent, const std::string& text, float size, const eng::Vec2& at);
    // A picture button for touch-up-inside.
    template <class T>
    ZQButton* addButton(eng::Node* parent, const char* image, const eng::Vec2& at,
                        void (T::*handler)(eng::Ref*)) {
        ZQButton* button = ZQButton::create(image, false);
        if (!button) return nullptr;
        button->setPosition(at);
        parent->addChild(button);
        button->addTargetWithActionForControlEvents(static_cast<T*>(this), handler,
                                                    eng::ControlEvent::TouchUpInside);
        return button;
    }

    // Runs a kept callback, when there is one.
    static void run(const eng::RefPtr<eng::CallFunc>& callback);

private:
    eng::RefPtr<eng::Sprite> m_background;  // a child of the content
};
