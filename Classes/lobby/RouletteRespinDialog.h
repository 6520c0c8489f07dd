#pragma once
// The offer after every landing of the prize wheel: what the spin won, and another spin on the same
// wheel for its price. Accepting buys the spin through the Java side; a verified purchase closes the
// offer and opens the wheel spinning by itself to the bought petal. While a wheel purchase is under
// way, or verified and not yet finished with by the Java side, both buttons are off.
#include <cstdint>

#include "base/Create.h"
#include "base/Ref.h"
#include "dialog/Dialog.h"
#include "widgets/ZQButton.h"

namespace eng {
class Sprite;
}

class RouletteRespinDialog : public Dialog {
public:
    [[nodiscard]] static RouletteRespinDialog* create(std::int64_t reward, int wheelIndex);
    ~RouletteRespinDialog() override;

    void closeAction(eng::Ref* sender);
    void retryAction(eng::Ref* sender);
    void payFinished(eng::Ref* payload);
    void payFailed(eng::Ref* payload);
    void verifyFailed(eng::Ref* payload);

    void draw() override;
    void onExit() override;

    ZQButton* getRetryButton() const { return m_retryButton.get(); }
    ZQButton* getCancelButton() const { return m_cancelButton.get(); }

private:
    friend class eng::Creation;
    RouletteRespinDialog() = default;
    [[nodiscard]] bool initOffer(std::int64_t reward, int wheelIndex);
    void showTimeOUtDialog(float dt);

    eng::RefPtr<ZQButton> m_retryButton;   // a child of the background
    eng::RefPtr<ZQButton> m_cancelButton;  // a child of the background
    int m_wheelIndex = 0;
};
