// The line node records its segments.
#include <gtest/gtest.h>

#include "Harness.h"
#include "ui/LineNode.h"

using testing_support::Harness;

namespace {

// The node needs no scene to record. The second segment starts where the first ends, and reading
// it at index 1 shows that the order of the calls is kept.
TEST(LineNode, RecordsSegmentsAndClears) {
    Harness h;
    eng::LineNode* lines = eng::LineNode::create();
    lines->drawSegment(eng::Vec2(0, 0), eng::Vec2(100, 50), 2, eng::Color4F(1, 0, 0, 1));
    lines->drawSegment(eng::Vec2(100, 50), eng::Vec2(200, 0), 2, eng::Color4F(1, 0, 0, 1));
    ASSERT_EQ(lines->segments().size(), 2u);
    EXPECT_EQ(lines->segments()[1].from, eng::Vec2(100, 50));
    lines->clear();
    EXPECT_TRUE(lines->segments().empty());
}

}  // namespace
