// The level diamond: hidden through its delay, on the end point after half the flight, in the
// centre at scale 0 and off its parent at the end.
#include "CelebrationFixture.h"
#include "classic_slots/celebrations/LevelDiamond.h"

using namespace celebration_test;

namespace {

using LevelDiamondTest = CelebrationTest;

TEST_F(LevelDiamondTest, WaitsFliesTheBezierThenCirclesIntoTheCentre) {
    LevelDiamond* diamond = LevelDiamond::create();
    ASSERT_NE(diamond, nullptr);
    EXPECT_EQ(diamond->getResourceName(), "ui/diamond.png");
    m_scene->addChild(diamond);
    const eng::Vec2 start(100, 50), end(500, 600), centre(520, 560);
    diamond->move(start, end, eng::Vec2(150, 300), eng::Vec2(400, 500), centre, 1.0f, 0.5f);
    EXPECT_EQ(diamond->getPosition(), start);
    m_h.frames(29);
    EXPECT_EQ(diamond->getOpacity(), 0);
    EXPECT_EQ(diamond->getPosition(), start);
    m_h.frames(1);  // frame 30: the delay is over
    EXPECT_EQ(diamond->getOpacity(), 255);
    m_h.frames(29);  // the bezier all but done
    EXPECT_NEAR(diamond->getPosition().x, end.x, 15);
    EXPECT_NEAR(diamond->getPosition().y, end.y, 15);
    EXPECT_EQ(diamond->getScale(), 1) << "the circle has not begun";
    m_h.frames(30);
    EXPECT_NE(diamond->getParent(), nullptr);
    diamond->retain();
    m_h.frames(1);  // frame 90
    EXPECT_EQ(diamond->getParent(), nullptr);
    EXPECT_NEAR(diamond->getPosition().x, centre.x, 1e-3);
    EXPECT_NEAR(diamond->getPosition().y, centre.y, 1e-3);
    EXPECT_EQ(diamond->getScale(), 0);
    diamond->release();
}

}  // namespace
