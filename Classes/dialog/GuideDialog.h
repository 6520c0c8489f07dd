#pragma once
// A one-picture guide with one button, which closes it and runs the callback once. Nothing in the
// game opens it yet.
#include "base/Create.h"
#include "dialog/NoticeDialog.h"

enum GuideType { GuideTypeSlots = 0, GuideTypeCollection = 1 };

class GuideDialog : public NoticeDialog {
public:
    [[nodiscard]] static GuideDialog* create(GuideType type, eng::CallFunc* callback);

    void onAction(eng::Ref* sender);

private:
    friend class eng::Creation;
    GuideDialog() = default;
    [[nodiscard]] bool initWithType(GuideType type, eng::CallFunc* callback);

    eng::RefPtr<eng::CallFunc> m_callback;
};
