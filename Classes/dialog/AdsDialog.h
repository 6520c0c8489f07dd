#pragma once
// One downloaded advert picture over the whole dialog, the picture being the button: a paid advert
// buys its product, a free-coins advert of the sponsor "FYBER" opens its offer wall (and stays).
#include "base/Create.h"
#include "dialog/PurchaseDialog.h"
#include "util/ADInfo.h"
#include "util/FreeADInfo.h"

class AdsDialog : public PurchaseDialog {
public:
    static constexpr float kFreeDelaySeconds = 0.1f;

    [[nodiscard]] static AdsDialog* create(FreeADInfo info);
    [[nodiscard]] static AdsDialog* create(ADInfo info);

    void freeAction(eng::Ref* sender);
    void delayShowFree();
    void buyAction(eng::Ref* sender);
    void closeAction(eng::Ref* sender);

    const ADInfo& getADInfo() const { return m_paid; }
    const FreeADInfo& getFreeADInfo() const { return m_free; }

private:
    friend class eng::Creation;
    AdsDialog();
    [[nodiscard]] bool initFree(const FreeADInfo& info);
    [[nodiscard]] bool initPaid(const ADInfo& info);
    template <class T>
    void addPicture(const std::string& imgName, void (T::*handler)(eng::Ref*));

    ADInfo m_paid;
    FreeADInfo m_free;
};
