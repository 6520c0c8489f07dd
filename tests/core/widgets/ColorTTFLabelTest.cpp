// The coloured text row: pieces side by side with their colours, the row's size and centre anchor,
// pieces from a list of dictionaries, and a reset.
#include "WidgetsFixture.h"
#include "base/Value.h"
#include "text/TextLabel.h"
#include "util/ZQColor3B.h"
#include "widgets/ColorTTFLabel.h"

using namespace widgets_test;

namespace {

using ColorTTFLabelTest = WidgetTest;

// A row is filled in two ways, piece by piece with appendString and from a list with setString,
// and both add children after those already there. The row's size follows its pieces, while
// resetString removes the pieces and leaves the size alone.
TEST_F(ColorTTFLabelTest, PiecesSitSideBySideInTheirColours) {
    ColorTTFLabel* row = ColorTTFLabel::create("fonts/Bebas Neue.ttf", 20);
    scene()->addChild(row);
    row->setPosition(eng::Vec2(480, 320));
    const eng::Color3B red(255, 0, 0), gold(255, 200, 0);
    row->appendString("a", red);
    row->appendString("bb", gold);
    row->appendString("ccc", red);
    EXPECT_EQ(row->getContentSize(), eng::Size(60, 20));
    EXPECT_EQ(row->getAnchorPoint(), eng::Vec2(0.5f, 0.5f));
    const auto& pieces = row->getChildren();
    ASSERT_EQ(pieces.size(), 3u);
    // A character at size 20 is 10 points wide, so the pieces are 10, 20 and 30 wide. Each centre
    // is the width before it plus half its own: 0 + 5, 10 + 10, 30 + 15.
    const float centres[] = {5, 20, 45};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(pieces[i]->getPosition(), eng::Vec2(centres[i], 0)) << i;
    }
    EXPECT_TRUE(pieces[1]->getColor() == gold);
    // The middle of the 60 by 20 row, (30, 10), must land on the row's own position.
    EXPECT_EQ(row->convertToWorldSpace(eng::Vec2(30, 10)), eng::Vec2(480, 320)) << "anchored at its centre";

    row->resetString();
    EXPECT_EQ(row->getChildrenCount(), 0u);
    EXPECT_EQ(row->getContentSize(), eng::Size(60, 20)) << "the size stays as it was";

    eng::Array* list = eng::Array::create();
    eng::Dictionary* winner = eng::Dictionary::create();
    winner->set("content", eng::String::create("Ann"));
    winner->set("color", ZQColor3B::create(gold));
    eng::Dictionary* plain = eng::Dictionary::create();
    plain->set("content", eng::String::create(" won 500"));
    list->add(winner);
    list->add(plain);
    row->setString(list);
    ASSERT_EQ(row->getChildrenCount(), 2u);
    EXPECT_EQ(static_cast<eng::TextLabel*>(row->getChildren()[0])->getString(), "Ann");
    EXPECT_TRUE(row->getChildren()[0]->getColor() == gold);
    EXPECT_TRUE(row->getChildren()[1]->getColor() == eng::Color3B(255, 255, 255)) << "white without a colour";
    // Three and eight characters give 30 + 80 = 110; the 60 kept by the reset must not be counted
    // in.
    EXPECT_EQ(row->getContentSize(), eng::Size(110, 20));
    row->setString(list);
    EXPECT_EQ(row->getChildrenCount(), 4u) << "it appends";
}

}  // namespace
