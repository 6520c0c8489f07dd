// The number label as the player sees it: the text per number type, the count-up frame by frame,
// what shows at once, a hidden parent, the width limit, and durations that are not durations.
#include <cmath>
#include <limits>
#include <string>

#include "WidgetsFixture.h"
#include "scene/Node.h"
#include "util/Util.h"
#include "widgets/NumberLabel.h"

using namespace widgets_test;

namespace {

class NumberLabelTest : public WidgetTest {
protected:
    NumberLabel* label(std::int64_t value, NumberType type = NumberFormatOriginal) {
        NumberLabel* l = NumberLabel::create(value, "fonts/Bebas Neue.ttf", 30, "", "", type);
        scene()->addChild(l);
        return l;
    }
    // Frames until the label shows `value`; -1 when it does not within `limit`.
    int framesUntil(NumberLabel* l, const std::string& text, int limit) {
        for (int i = 1; i <= limit; ++i) {
            m_h.frames(1);
            if (l->getString() == text) return i;
        }
        return -1;
    }
};

TEST_F(NumberLabelTest, EachNumberTypeWritesTheValueBetweenPrefixAndSuffix) {
    struct Case {
        int type;
        const char* text;
    };
    const Case cases[] = {{1, "1,234,567"}, {2, "1,234,567"}, {3, "1,234,567"}, {4, "$ 1,234,567"},
                          {5, "1,234,567"}, {6, "1,234,567"}, {9, "1,234,567"}};
    for (const Case& c : cases) {
        NumberLabel* l =
            NumberLabel::create(1234567, "fonts/Bebas Neue.ttf", 30, "", "", static_cast<NumberType>(c.type));
        ASSERT_NE(l, nullptr);
        EXPECT_EQ(l->getString(), c.text) << "type " << c.type;
    }
    NumberLabel* framed =
        NumberLabel::create(1234567, "Arial", 20, "WIN ", " COINS", NumberFormatOriginalDollar);
    EXPECT_EQ(framed->getString(), "WIN $ 1,234,567 COINS");
    framed->setValue(-5);
    EXPECT_EQ(framed->getString(), "WIN $ -5 COINS");
    EXPECT_EQ(framed->formatNumber(1000), "WIN $ 1,000 COINS");
}

TEST_F(NumberLabelTest, ACountUpAddsItsStepEveryDrawnFrameAndLandsOnTheTarget) {
    NumberLabel* l = label(1000);
    l->setNumber(2200, true, 2.0f);
    EXPECT_EQ(l->getString(), "1,000") << "the count starts from the shown value";
    EXPECT_EQ(l->getValue(), 2200);
    m_h.frames(1);
    EXPECT_EQ(l->getString(), "1,010");
    EXPECT_EQ(framesUntil(l, "2,200", 200), 119) << "120 frames in all";

    // A difference smaller than the frames counts by one a frame.
    l->setNumber(2250, true, 2.0f);
    m_h.frames(1);
    EXPECT_EQ(l->getString(), "2,201");
    EXPECT_EQ(framesUntil(l, "2,250", 200), 49);

    // A step that does not divide lands on the target, not past it.
    l->setNumber(2250 + 1000, true, 0.25f);  // 66 a frame
    EXPECT_EQ(framesUntil(l, "3,250", 100), 16);
    m_h.frames(5);
    EXPECT_EQ(l->getString(), "3,250");
    EXPECT_EQ(l->getShownValue(), 3250);
}

TEST_F(NumberLabelTest, WhatShowsAtOnce) {
    NumberLabel* l = label(5000);
    l->setNumber(100, true, 2.0f);
    EXPECT_EQ(l->getString(), "100") << "a decrease shows at once";
    l->setNumber(900, false, 2.0f);
    EXPECT_EQ(l->getString(), "900");
    const float durations[] = {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN(),
                               std::numeric_limits<float>::infinity()};
    std::int64_t value = 900;
    for (float seconds : durations) {
        value += 1000;
        l->setNumber(value, true, seconds);
        EXPECT_EQ(l->getShownValue(), value) << seconds;
        EXPECT_EQ(l->getString(), Util::formatNumber(value)) << seconds;
    }

    // A step beyond the 64-bit range is the largest step there is; the count never passes the target.
    const std::int64_t top = std::numeric_limits<std::int64_t>::max();
    l->setValue(std::numeric_limits<std::int64_t>::min() + 1);
    l->setNumber(top, true, 1e-30f);
    m_h.frames(1);
    EXPECT_EQ(l->getShownValue(), 0);
    m_h.frames(1);
    EXPECT_EQ(l->getShownValue(), top);
    m_h.frames(1);
    EXPECT_EQ(l->getShownValue(), top);
}

TEST_F(NumberLabelTest, AHiddenParentFreezesTheCount) {
    eng::Node* parent = eng::Node::create();
    scene()->addChild(parent);
    NumberLabel* l = NumberLabel::create(0, "Arial", 20, "", "", NumberFormatOriginal);
    parent->addChild(l);
    l->setNumber(100, true, 1.0f);
    m_h.frames(10);
    EXPECT_EQ(l->getString(), "10");
    parent->setVisible(false);
    m_h.frames(30);
    EXPECT_EQ(l->getShownValue(), 10);
    parent->setVisible(true);
    m_h.frames(1);
    EXPECT_EQ(l->getString(), "11");
}

TEST_F(NumberLabelTest, AWidthLimitScalesTheLabelDownAndBack) {
    NumberLabel* l = label(1);
    l->setLabelSize(eng::Size(60, 40));
    l->setValue(123456);      // "123,456": 7 code points of 15 = 105 points
    l->setValue(1234567890);  // "1,234,567,890": 13 x 15 = 195
    EXPECT_NEAR(l->getScale(), 60.0f / 195.0f, 1e-5);
    EXPECT_EQ(l->getScaleX(), l->getScaleY());
    NumberLabel* six = NumberLabel::create(0, "Arial", 20, "", "", NumberFormatOriginal);
    scene()->addChild(six);
    six->setLabelSize(eng::Size(60, 40));
    six->setValue(1234567);  // 9 x 10 = 90 points
    EXPECT_NEAR(six->getScale(), 0.6667f, 1e-4);
    six->setValue(12);
    EXPECT_EQ(six->getScale(), 1.0f);
    // The count rescales as it goes (16,666 a frame: the 61st frame arrives).
    six->setNumber(1000000, true, 1.0f);
    m_h.frames(60);
    EXPECT_EQ(six->getString(), "999,972");
    m_h.frames(1);
    EXPECT_EQ(six->getString(), "1,000,000");
    EXPECT_NEAR(six->getScale(), 60.0f / 90.0f, 1e-4);
}

}  // namespace
