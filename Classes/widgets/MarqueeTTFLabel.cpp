/*
 * Lays copies of one text in a row inside the scroll view's container and shifts the content after
 * each draw. setString measures the text and sets the cell width that draw divides by, so nothing
 * scrolls before it has run. From then on draw recycles the copies by cell number.
 */
#include "widgets/MarqueeTTFLabel.h"

#include <cmath>
#include <cstdlib>

#include "base/Create.h"

MarqueeTTFLabel* MarqueeTTFLabel::create(const eng::Size& viewSize, float spacing, float fontSize) {
    return eng::create<MarqueeTTFLabel>(viewSize, spacing, fontSize);
}

bool MarqueeTTFLabel::init(const eng::Size& viewSize, float spacing, float fontSize) {
    if (!initWithViewSize(viewSize, nullptr)) return false;
    m_spacing = spacing;
    setTouchEnabled(false);
    setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    ignoreAnchorPointForPosition(false);
    for (auto& label : m_labels) {
        label = eng::TextLabel::create("", "fonts/Bebas Neue.ttf", fontSize);
        getContainer()->addChild(label);
    }
    return true;
}

void MarqueeTTFLabel::setString(const std::string& text) {
    for (eng::TextLabel* label : m_labels) label->setString(text);
    m_cell = m_labels[0]->getContentSize().width + m_spacing;
    for (int i = 0; i < kCopies; ++i) {
        m_labels[i]->setPosition(
            eng::Vec2(m_cell / 2 + m_cell * static_cast<float>(i), getViewSize().height / 2));
    }
    m_lastCell = 3;
    m_scrolling = m_cell > 0;
}

void MarqueeTTFLabel::draw() {
    eng::ScrollView::draw();
    if (!m_scrolling) return;
    const eng::Vec2 offset = getContentOffset();
    setContentOffset(eng::Vec2(offset.x - kSpeed, offset.y));
    // At offset 0 this gives 3. With cells 100 wide and an offset of -200 it gives 5, so copy 5 %
    // 5 = 0 jumps from x 50 to 550.
    const int cell = static_cast<int>(-getContentOffset().x / m_cell) + 3;
    if (cell != m_lastCell) {
        m_lastCell = cell;
        eng::TextLabel* label = m_labels[std::abs(cell) % kCopies];
        label->setPositionX(m_cell / 2 + m_cell * static_cast<float>(cell));
    }
}
