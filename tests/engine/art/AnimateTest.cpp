// Frame animation: Animate shows frame i from i x delay into each loop and ends
// on the last frame, or on the original one when asked to restore it.
#include "ArtTestSupport.h"
#include "art/Animate.h"
#include "art/Animation.h"
#include "art/Sprite.h"
#include "scene/Scene.h"

namespace art_test {
namespace {

// Plays animations made from numbered atlas frames and checks the frame on the sprite after given
// counts of engine frames. The fixture writes a small atlas, loads it into the frame cache and
// puts a sprite showing idle.png on a running scene. Tests then start an Animate on that sprite,
// step the harness and compare names. The idle frame is 50x50 and the win frames are 60x60, so the
// content size also shows which one is in place.
class AnimateTest : public ArtTest {
protected:
    AnimateTest() {
        std::string plist = dir.file("ui/win/win.plist");
        fx::writePlistAtlas(plist, {{"idle.png", 0, 0, 50, 50},
                                    {"win_1.png", 50, 0, 60, 60},
                                    {"win_2.png", 110, 0, 60, 60},
                                    {"win_3.png", 170, 0, 60, 60},
                                    {"win_4.png", 230, 0, 60, 60}});
        // The atlas must be in the cache before the sprite asks for idle.png by name, or the
        // sprite would get a placeholder.
        eng::FrameCache::getInstance()->addSpriteFramesWithFile(plist);
        eng::Scene* scene = eng::Scene::create();
        h.run(scene);
        sprite = eng::Sprite::createWithSpriteFrameName("idle.png");
        scene->addChild(sprite);
    }

    std::string shown() const { return sprite->displayFrame()->getName(); }

    eng::Sprite* sprite = nullptr;
};

// One row of an expected timeline, with frames counted from the start of the action and not from
// the row before.
struct Step {
    int frame;          // frames run since the action started
    const char* shown;  // the frame name on the sprite after that frame
    bool running;
};

// Runs only the difference to the previous row, so rows must be in ascending order and the call
// must come right after runAction. Rows 1, 5, 6 run 1, 4 and 1 frames.
void runSteps(testing_support::Harness& h, eng::Sprite* sprite, const std::vector<Step>& steps) {
    int done = 0;
    for (const auto& s : steps) {
        h.frames(s.frame - done);
        done = s.frame;
        SCOPED_TRACE("after frame " + std::to_string(s.frame));
        EXPECT_EQ(sprite->displayFrame()->getName(), s.shown);
        EXPECT_EQ(sprite->getNumberOfRunningActions(), s.running ? 1u : 0u);
    }
}

TEST_F(AnimateTest, ShowsEachFrameAtItsMomentAndEndsOnTheLast) {
    eng::Animation* animation = eng::Animation::createWithFrameNamePattern("win_%d.png", 1, 4, 0.1f);
    eng::Animate* animate = eng::Animate::create(animation);
    EXPECT_FLOAT_EQ(animate->getDuration(), 0.4f);
    sprite->runAction(animate);
    // Starting the action does not change the picture yet. The first win frame appears with the
    // next engine frame.
    EXPECT_EQ(shown(), "idle.png");
    // 0.1 s is six frames at 60 per second.
    runSteps(h, sprite,
             {{1, "win_1.png", true},
              {5, "win_1.png", true},
              {6, "win_2.png", true},
              {11, "win_2.png", true},
              {12, "win_3.png", true},
              {17, "win_3.png", true},
              {18, "win_4.png", true},
              {23, "win_4.png", true},
              {24, "win_4.png", false},
              {40, "win_4.png", false}});
    EXPECT_EQ(sprite->getContentSize(), eng::Size(60, 60));
}

TEST_F(AnimateTest, LoopsAndRestoresTheOriginalFrame) {
    // Two loops of 4 x 0.1 s make 0.8 s, or 48 frames. Frame 24 is therefore win_1 of the second
    // loop, and frame 48 puts idle.png back.
    eng::Animation* animation = eng::Animation::createWithFrameNamePattern("win_%d.png", 1, 4, 0.1f, 2);
    animation->setRestoreOriginalFrame(true);
    eng::Animate* animate = eng::Animate::create(animation);
    EXPECT_FLOAT_EQ(animate->getDuration(), 0.8f);
    sprite->runAction(animate);
    runSteps(h, sprite,
             {{18, "win_4.png", true},
              {24, "win_1.png", true},
              {30, "win_2.png", true},
              {47, "win_4.png", true},
              {48, "idle.png", false}});
    EXPECT_EQ(sprite->getContentSize(), eng::Size(50, 50));

    // Stopped early, it restores too. (The first animation went with its action.)
    eng::Animation* again = eng::Animation::createWithFrameNamePattern("win_%d.png", 1, 4, 0.1f);
    again->setRestoreOriginalFrame(true);
    sprite->runAction(eng::Animate::create(again));
    // Seven frames are about 0.117 s, just inside the second picture, so the stop below comes in
    // the middle of a loop.
    h.frames(7);
    EXPECT_EQ(shown(), "win_2.png");
    sprite->stopAllActions();
    EXPECT_EQ(shown(), "idle.png");
}

TEST_F(AnimateTest, NumberedFramesComeFromTheFrameCacheWithPlaceholdersForTheMissing) {
    // Emptied so that the records read below come from this animation.
    eng::ResourceLog::getInstance().clear();
    // The numbers 3 to 5 are inclusive and the atlas ends at win_4. The frame that does not exist
    // still takes its slot, so the count and the timing stay as asked.
    eng::Animation* animation = eng::Animation::createWithFrameNamePattern("win_%d.png", 3, 5, 0.05f);
    ASSERT_EQ(animation->getFrameCount(), 3u);
    EXPECT_EQ(animation->getFrame(0)->getName(), "win_3.png");
    EXPECT_FALSE(animation->getFrame(1)->isPlaceholder());
    EXPECT_TRUE(animation->getFrame(2)->isPlaceholder());
    EXPECT_EQ(recordOf("win_4.png"), "animation_frame found");
    EXPECT_EQ(recordOf("win_5.png"), "animation_frame missing");

    struct Name {
        const char* pattern;
        int number;
        const char* expected;
    };
    // The first %d or zero-padded %0Nd takes the number and later ones stay as text. The width is
    // a minimum, so 1234 in %03d is not cut. "%%" becomes one percent sign, and other conversions
    // such as %s are copied unchanged.
    const Name names[] = {
        {"win_%d.png", 12, "win_12.png"},
        {"coin_%02d.png", 7, "coin_07.png"},
        {"coin_%03d.png", 1234, "coin_1234.png"},
        {"plain.png", 3, "plain.png"},
        {"100%%_%d", 5, "100%_5"},
        {"%s_%d", 1, "%s_1"},
        {"a%d_b%d", 2, "a2_b%d"},
    };
    for (const auto& n : names)
        EXPECT_EQ(eng::Animation::frameName(n.pattern, n.number), n.expected) << n.pattern;
}

TEST_F(AnimateTest, OnANodeThatIsNotASpriteItDoesNothing) {
    eng::Node* node = eng::Node::create();
    sprite->addChild(node);
    node->runAction(
        eng::Animate::create(eng::Animation::createWithFrameNamePattern("win_%d.png", 1, 2, 0.1f)));
    // Two pictures of 0.1 s last 12 frames. One frame more shows that the action still ends
    // normally on a node that has no picture to change.
    h.frames(13);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(shown(), "idle.png");
}

}  // namespace
}  // namespace art_test
