#pragma once
// A text label showing a 64-bit value with grouped digits between a prefix and a suffix, that counts
// up to a higher value once per drawn frame (a hidden label does not advance) and shows a lower one
// at once. An optional width limit scales the label down to fit.
#include <cstdint>
#include <string>

#include "base/Create.h"
#include "base/Geometry.h"
#include "text/TextLabel.h"

// How a number label writes its value (scripts share the numbers).
enum NumberType {
    NumberFormatOriginal = 1,
    NumberFormatChips = 2,
    NumberFormatCoins = 3,
    NumberFormatOriginalDollar = 4,
    NumberFormatChipsDollar = 5,
    NumberFormatCoinsDollar = 6
};

// The count shared by NumberLabel and LightNumberLabel.
class NumberCount {
public:
    // Starts a count to `value` over about `seconds` (animate), or shows it at once.
    void setNumber(std::int64_t value, bool animate, float seconds);
    // One frame of the count; true when the shown value moved.
    bool step();
    std::int64_t shown() const { return m_shown; }
    std::int64_t target() const { return m_target; }
    void reset(std::int64_t value) {
        m_shown = m_target = value;
        m_step = 1;
    }

private:
    std::int64_t m_shown = 0;
    std::int64_t m_target = 0;
    std::int64_t m_step = 1;
};

// How NumberLabel and LightNumberLabel write a value: prefix + the value in the number type + suffix.
struct NumberText {
    int type = NumberFormatOriginal;
    std::string prefix;
    std::string suffix;
    std::string format(std::int64_t value) const;
};

// The one factory of both counting labels: the format, the value shown at once, the label's text.
template <class Label>
Label* createCountingLabel(std::int64_t value, const char* fontName, float fontSize,
                           const std::string& prefix, const std::string& suffix, NumberType type) {
    // The type as the number it is: a caller may pass one the enumeration does not name.
    const NumberText text{static_cast<int>(type), prefix, suffix};
    return eng::createWith<Label>(
        [&](Label& label) {
            label.m_text = text;
            label.m_count.reset(value);
            return label.initWithString(label.formatNumber(value), fontName ? fontName : "", fontSize);
        });
}

class NumberLabel : public eng::TextLabel {
public:
    [[nodiscard]] static NumberLabel* create(std::int64_t value, const char* fontName, float fontSize,
                                             const std::string& prefix, const std::string& suffix,
                                             NumberType type);

    // `seconds` that is not a positive finite number shows the value at once.
    void setNumber(std::int64_t value, bool animate, float seconds);
    void setValue(std::int64_t value) { setNumber(value, false, 2.0f); }
    // The value counted towards.
    std::int64_t getValue() const { return m_count.target(); }
    std::int64_t getShownValue() const { return m_count.shown(); }
    // Only the width is used; takes effect at the next text change.
    void setLabelSize(const eng::Size& size);
    std::string formatNumber(std::int64_t value) const { return m_text.format(value); }

    void draw() override;

private:
    template <class Label>
    friend Label* createCountingLabel(std::int64_t value, const char* fontName, float fontSize,
                                      const std::string& prefix, const std::string& suffix, NumberType type);
    friend class eng::Creation;
    NumberLabel() = default;
    void showCount();

    NumberText m_text;
    NumberCount m_count;
    eng::Size m_limit;
    bool m_limitOn = false;
};
