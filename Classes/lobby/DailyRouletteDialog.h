#pragma once
// The daily prize wheel: sixteen petals, each with a coin value, one free spin whenever the server
// says so and six paid wheels at any time. The dialog never decides the outcome: the free spin's
// answer or the verified purchase names the stop index (1 to 16) and the reward; the wheel
// accelerates, brakes so that it lands exactly on that petal, counts the reward up and, five
// seconds later, closes behind the respin offer.
//
// The wheel moves as the dialog is drawn, once a frame. An answer or a purchase that names no
// petal the wheel has (not "ok", a stop index outside 1 to 16) closes the wheel behind the
// connection-error notice instead of leaving it spinning; the free spin then stays.
//
// Opened with an automatic stop index (the respin offer after a verified purchase) the wheel spins
// by itself to it, without price buttons and with its close button off from the start.
#include <cstdint>
#include <vector>

#include "base/Create.h"
#include "base/Ref.h"
#include "dialog/Dialog.h"
#include "lobby_api/DailyRouletteAPI.h"
#include "network/ZQHTTPRequest.h"
#include "text/TextLabel.h"
#include "widgets/NumberLabel.h"
#include "widgets/ZQButton.h"

namespace eng {
class NineSlice;
class Sprite;
}  // namespace eng

class DailyRouletteDialog : public Dialog, public ZQHTTPRequestDelegate {
public:
    enum State {
        kIdle = 0,
        kBuying = 1,
        kLanded = 2,
        kAccelerating = 3,
        kBraking = 4,
        kFullSpeed = 5,
        kSeekingBrake = 6,
        kSettling = 7
    };
    static constexpr int kPayButtonTag = 37157;
    static constexpr int kWheels = 6;
    static constexpr float kMaxSpeed = 10;
    static constexpr float kBrakingDistance = 500;
    static const eng::Color3B label_stroke_color[16];

    // `autoStopIndex` -1: the player spins; otherwise the wheel spins by itself to it.
    [[nodiscard]] static DailyRouletteDialog* create(int wheelIndex, int autoStopIndex, std::int64_t reward);
    ~DailyRouletteDialog() override;

    void dialogDidAppear() override;
    void onExit() override;
    void draw() override;

    void spinAction(eng::Ref* sender);
    void onPayBtnClicked(eng::Ref* sender);
    void closeAction(eng::Ref* sender);

    void requestFinished(ZQHTTPRequest* request) override;
    void requestFailed(ZQHTTPRequest* request) override;

    void payFinished(eng::Ref* payload);
    void payFailed(eng::Ref* payload);
    void verifyTimeOut(eng::Ref* payload);

    // Where the wheel is to stop: 360 - (k - 1) x 22.5 degrees puts petal k - 1 under the pointer.
    void stopAtIndex(int index);

    int getState() const { return m_state; }
    float getSpeed() const { return m_speed; }
    int getWheelIndex() const { return m_wheelIndex; }
    eng::Sprite* getWheel() const { return m_wheel.get(); }
    NumberLabel* getCoinLabel() const { return m_coinLabel.get(); }
    eng::TextLabel* getPriceLabel() const { return m_priceLabel.get(); }
    eng::TextLabel* getCountdownLabel() const { return m_countdown.get(); }
    eng::TextLabel* getCountdownCaption() const { return m_nextFreeCaption.get(); }
    eng::TextLabel* getPetalLabel(int petal) const;
    ZQButton* getSpinButton() const { return m_spinButton.get(); }
    ZQButton* getCloseButton() const { return m_closeButton.get(); }
    const std::vector<eng::RefPtr<ZQButton>>& getPayButtons() const { return m_payButtons; }

private:
    friend class eng::Creation;
    DailyRouletteDialog() = default;
    [[nodiscard]] bool initWheel(int wheelIndex, int autoStopIndex, std::int64_t reward);
    bool isAutomatic() const { return m_autoStopIndex != -1; }
    // A free spin is waiting and the free wheel is chosen.
    bool isFreeSpin() const;
    void setPetal();
    void initNumber();
    void resetNumber();
    void showPrice();
    void setPayBtn(float dt);
    void updateTime(float dt);
    void updateStop(float dt);
    void sendSpinRequest(float dt);
    void autoSpin();
    void autoSpinStop(float dt);
    void fadeOutControls();
    void step();
    void onRouletteStoped();
    void openRespin(float dt);
    void showTimeOutDialog(float dt);
    // The wheel gives up: the notice, and the dialog closes.
    void fail();
    void forgetRequest();

    eng::RefPtr<eng::Sprite> m_wheel;
    eng::RefPtr<eng::Sprite> m_pointer;
    eng::RefPtr<eng::Sprite> m_arrow;
    eng::RefPtr<ZQButton> m_closeButton;
    eng::RefPtr<ZQButton> m_spinButton;
    eng::RefPtr<eng::NineSlice> m_hintBubble;
    eng::RefPtr<eng::TextLabel> m_hintLabel;
    eng::RefPtr<eng::NineSlice> m_helpBubble;
    eng::RefPtr<eng::TextLabel> m_helpLabel;
    std::vector<eng::RefPtr<ZQButton>> m_payButtons;
    eng::RefPtr<NumberLabel> m_coinLabel;
    eng::RefPtr<eng::TextLabel> m_priceLabel;
    eng::RefPtr<eng::TextLabel> m_nextFreeCaption;
    eng::RefPtr<eng::TextLabel> m_countdown;
    std::vector<eng::RefPtr<eng::TextLabel>> m_petalLabels;
    int m_autoStopIndex = -1;
    std::int64_t m_reward = 0;
    int m_wheelIndex = 0;
    float m_speed = 0;
    float m_targetAngle = 0;
    float m_rotation = 0;
    int m_state = kIdle;
    eng::RefPtr<DailyRouletteAPI> m_request;
};
