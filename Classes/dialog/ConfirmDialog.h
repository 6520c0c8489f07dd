/*
 * Declares one dialog class with two forms, told apart by the argument list given to create.
 * Creating the dialog does not put it on screen: one of the inherited show methods does that. Each
 * form fills its own callbacks and leaves those of the other form null.
 */
#pragma once
// A title and a message with one centre button, or a question with a left and a right button. Each
// button runs its callback, then closes the dialog.
#include <string>

#include "base/Create.h"
#include "dialog/NoticeDialog.h"

class ConfirmDialog : public NoticeDialog {
public:
    [[nodiscard]] static ConfirmDialog* create(const std::string& title, const std::string& message,
                                               const std::string& buttonImage, eng::CallFunc* callback);
    [[nodiscard]] static ConfirmDialog* create(const std::string& title, const std::string& message,
                                               const std::string& leftImage, const std::string& rightImage,
                                               eng::CallFunc* leftCallback, eng::CallFunc* rightCallback);

    void centerAction(eng::Ref* sender);
    void leftAction(eng::Ref* sender);
    void rightAction(eng::Ref* sender);

private:
    // The constructor and both inits are private, so the creation helper needs this friendship to
    // reach them.
    friend class eng::Creation;
    ConfirmDialog() = default;
    [[nodiscard]] bool initNotice(const std::string& title, const std::string& message,
                                  const std::string& buttonImage, eng::CallFunc* callback);
    [[nodiscard]] bool initQuestion(const std::string& title, const std::string& message,
                                    const std::string& leftImage, const std::string& rightImage,
                                    eng::CallFunc* leftCallback, eng::CallFunc* rightCallback);

    // Counted references keep the callbacks alive from creation until a button is tapped.
    eng::RefPtr<eng::CallFunc> m_centerCallback;
    eng::RefPtr<eng::CallFunc> m_leftCallback;
    eng::RefPtr<eng::CallFunc> m_rightCallback;
};
