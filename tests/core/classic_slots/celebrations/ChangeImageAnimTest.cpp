// The picture-change step: a sprite in a sequence changes its picture once, by frame name or by
// file; another node is left alone.
#include "CelebrationFixture.h"
#include "art/Sprite.h"
#include "classic_slots/celebrations/ChangeImageAnim.h"
#include "scene/actions/Actions.h"

using namespace celebration_test;

namespace {

using ChangeImageAnimTest = CelebrationTest;

// The delay of 0.05 s is three frames at 60 a second, so the picture is checked after two frames
// and again after four. The callback at the end of the sequence shows that the change finishes and
// lets the next action run.
TEST_F(ChangeImageAnimTest, ChangesASpritesPictureOnceInASequence) {
    struct Case {
        const char* name;
        bool isFrame;
    };
    for (const Case& c : {Case{"wild_2.png", true}, Case{"ui/diamond.png", false}}) {
        SCOPED_TRACE(c.name);
        eng::Sprite* sprite = eng::Sprite::create("ui/start.png");
        m_scene->addChild(sprite);
        int after = 0;
        ChangeImageAnim* change = ChangeImageAnim::create(c.name, c.isFrame);
        sprite->runAction(eng::Sequence::create(eng::DelayTime::create(0.05f), change,
                                                eng::CallFunc::create([&after] { ++after; })));
        m_h.frames(2);
        EXPECT_EQ(sprite->getResourceName(), "ui/start.png");
        m_h.frames(2);
        EXPECT_EQ(sprite->getResourceName(), c.name);
        EXPECT_EQ(after, 1);
        sprite->removeFromParent();
    }
    // A plain node has no picture to change, so the action must end without marking itself as
    // changed.
    eng::Node* plain = eng::Node::create();
    m_scene->addChild(plain);
    // The reference keeps the action alive after the node has finished with it, so its flag can
    // still be read.
    eng::RefPtr<ChangeImageAnim> change = ChangeImageAnim::create("wild_2.png", true);  // done after a step
    plain->runAction(change.get());
    m_h.frames(2);
    EXPECT_FALSE(change->isChanged());
}

// The action remembers that it has changed the picture, and starting it again in a new round does
// not reset that.
TEST_F(ChangeImageAnimTest, ARepeatChangesThePictureOnlyTheFirstTime) {
    eng::Sprite* sprite = eng::Sprite::create("ui/start.png");
    m_scene->addChild(sprite);
    sprite->runAction(eng::RepeatForever::create(
        eng::Sequence::create(ChangeImageAnim::create("wild_2.png", true), eng::DelayTime::create(0.05f))));
    m_h.frames(1);
    EXPECT_EQ(sprite->getResourceName(), "wild_2.png");
    // A different picture is set by hand: ten frames cover about three rounds of 0.05 s, and any
    // repeated change would bring the first picture back.
    sprite->setSpriteFrame("other.png");
    m_h.frames(10);
    EXPECT_EQ(sprite->getResourceName(), "other.png");
}

}  // namespace
