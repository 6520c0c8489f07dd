#pragma once
// The special bonus's time-out on a 100x50 plate, counted down every frame once started; with no
// time left it shows the coins to award.
#include "base/Create.h"
#include "scene/Scene.h"
#include "text/TextLabel.h"

class TimerControl : public eng::Layer {
public:
    [[nodiscard]] static TimerControl* create();
    [[nodiscard]] bool init() override;

    void startTimer();
    void setBonusTime(int seconds);
    eng::TextLabel* getLabel() const { return m_label.get(); }

private:
    friend class eng::Creation;
    TimerControl() = default;
    void tick(float dt);

    eng::RefPtr<eng::TextLabel> m_label;  // a child
};
