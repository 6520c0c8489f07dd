/*
 * Joins the two-layer glowing label to the number formatting and counting helpers. NumberText
 * turns a value into text and NumberCount holds the target and the number shown on the way to it.
 */
#pragma once
// The glowing twin of NumberLabel: the same formats and count-up, without the width limit.
#include <cstdint>
#include <string>

#include "widgets/LightLabelTTF.h"
#include "widgets/NumberLabel.h"

class LightNumberLabel : public LightLabelTTF {
public:
    [[nodiscard]] static LightNumberLabel* create(std::int64_t value, const char* fontName, float fontSize,
                                                  const std::string& prefix, const std::string& suffix,
                                                  NumberType type);

    void setNumber(std::int64_t value, bool animate, float seconds);
    void setValue(std::int64_t value) { setNumber(value, false, 2.0f); }
    // Answers the target, which may differ from the number on screen while a count is running.
    std::int64_t getValue() const { return m_count.target(); }
    std::string formatNumber(std::int64_t value) const { return m_text.format(value); }

    void draw() override;

private:
    // The shared factory needs this to reach the private constructor and members.
    template <class Label>
    friend Label* createCountingLabel(std::int64_t value, const char* fontName, float fontSize,
                                      const std::string& prefix, const std::string& suffix, NumberType type);
    friend class eng::Creation;
    LightNumberLabel() = default;

    // Separate from the base class's private m_text, which holds the displayed string.
    NumberText m_text;
    NumberCount m_count;
};
