#pragma once
// The lobby's coin counter: a layer with one centred label that counts to a new value in thirty
// timed steps (one every 0.0334 s) or shows it at once. Leaving the stage stops the count.
#include <cstdint>

#include "base/Create.h"
#include "base/Geometry.h"
#include "scene/Scene.h"
#include "text/TextLabel.h"

class NumControl : public eng::Layer {
public:
    static constexpr float kStepSeconds = 0.0334f;
    static constexpr int kSteps = 30;

    [[nodiscard]] static NumControl* create(std::int64_t value, const eng::Size& size, int format,
                                            int fontSize);

    [[nodiscard]] bool init() override;
    void onExit() override;

    void setNum(std::int64_t value, bool animate);
    std::int64_t getShownValue() const { return m_shown; }
    eng::TextLabel* getLabel() const { return m_label.get(); }
    std::string formatValue(std::int64_t value) const;

private:
    friend class eng::Creation;
    NumControl() = default;
    [[nodiscard]] bool initWith(std::int64_t value, const eng::Size& size, int fontSize, int format);
    void countStep(float dt);
    void showValue();

    std::int64_t m_target = 0;
    eng::Size m_size;
    std::int64_t m_shown = 0;
    eng::RefPtr<eng::TextLabel> m_label;  // a child
    int m_fontSize = 0;
    std::int64_t m_step = 0;
    int m_format = 0;
    std::int64_t m_start = 0;
};
