#pragma once
// A ticker: five copies of a text scrolled left by 0.3 points every drawn frame in a view of fixed
// size, each copy moved ahead as it leaves, so the text repeats without end.
#include <string>

#include "base/Create.h"
#include "text/TextLabel.h"
#include "ui/ScrollView.h"

class MarqueeTTFLabel : public eng::ScrollView {
public:
    using eng::ScrollView::init;
    static constexpr int kCopies = 5;
    static constexpr float kSpeed = 0.3f;

    [[nodiscard]] static MarqueeTTFLabel* create(const eng::Size& viewSize, float spacing, float fontSize);
    [[nodiscard]] virtual bool init(const eng::Size& viewSize, float spacing, float fontSize);

    void setString(const std::string& text);
    float getCellWidth() const { return m_cell; }
    eng::TextLabel* getCopy(int i) const { return m_labels[i]; }

    void draw() override;

private:
    friend class eng::Creation;
    MarqueeTTFLabel() = default;

    eng::TextLabel* m_labels[kCopies] = {};  // children of the container
    float m_spacing = 0;
    float m_cell = 0;
    int m_lastCell = 0;
    bool m_scrolling = false;
};
