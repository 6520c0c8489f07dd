// The spiral into a centre: where it starts, where it is a quarter of the way, where it ends, and
// the log line for a start up and to the left of the centre.
#include "WidgetsFixture.h"
#include "art/Sprite.h"
#include "widgets/MoveByCircle.h"

using namespace widgets_test;

namespace {

using MoveByCircleTest = WidgetTest;

TEST_F(MoveByCircleTest, SpiralsOnceIntoTheCentreShrinkingToNothing) {
    struct Case {
        eng::Vec2 start;
        int frame;
        eng::Vec2 at;
        float scale;
        float tolerance;
    };
    const eng::Vec2 centre(100, 100);
    const Case cases[] = {
        {eng::Vec2(107, 83), 1, eng::Vec2(93, 83), 1.0f, 2.0f},  // the mirror of the start, and a little on
        {eng::Vec2(100, 120), 15, eng::Vec2(115, 100), 0.75f, 1e-3f},
        {eng::Vec2(100, 120), 60, centre, 0.0f, 1e-3f},
        {eng::Vec2(130, 100), 30, eng::Vec2(115, 100), 0.5f, 1e-3f},
    };
    for (const Case& c : cases) {
        eng::Sprite* diamond = eng::Sprite::create("ui/level_diamond.png");
        scene()->addChild(diamond);
        diamond->setPosition(c.start);
        diamond->runAction(MoveByCircle::create(1.0f, centre));
        m_h.frames(c.frame);
        EXPECT_NEAR(diamond->getPositionX(), c.at.x, c.tolerance)
            << c.start.x << "," << c.start.y << " " << c.frame;
        EXPECT_NEAR(diamond->getPositionY(), c.at.y, c.tolerance)
            << c.start.x << "," << c.start.y << " " << c.frame;
        EXPECT_NEAR(diamond->getScale(), c.scale, c.tolerance > 1 ? 0.02f : 1e-4f);
        diamond->removeFromParent();
    }
    EXPECT_FALSE(m_h.log().contains("angle > 90"));
}

TEST_F(MoveByCircleTest, AStartUpAndLeftOfTheCentreIsLogged) {
    eng::Sprite* diamond = eng::Sprite::create("ui/level_diamond.png");
    scene()->addChild(diamond);
    diamond->setPosition(eng::Vec2(90, 110));
    diamond->setScale(0.5f);
    diamond->runAction(MoveByCircle::create(1.0f, eng::Vec2(100, 100)));
    m_h.frames(1);
    EXPECT_TRUE(m_h.log().contains("angle > 90 -45"));
    // It sets out from the mirror of its start (up and to the right); a quarter turn clockwise on it
    // is down and to the right.
    m_h.frames(14);
    EXPECT_NEAR(diamond->getPositionX(), 100 + 10 * 0.75f, 1e-3);
    EXPECT_NEAR(diamond->getPositionY(), 100 - 10 * 0.75f, 1e-3);
    EXPECT_NEAR(diamond->getScale(), 0.375f, 1e-4);
    m_h.frames(45);
    EXPECT_EQ(diamond->getPosition(), eng::Vec2(100, 100));
    EXPECT_EQ(diamond->getScale(), 0.0f);
}

}  // namespace
