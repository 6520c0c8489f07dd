#pragma once
// Runs an animation on a sprite: frame i shows from i x delay seconds into each
// loop, through Sprite::setDisplayFrame. The action lasts frames x delay x
// loops; at its end the sprite shows the last frame, or its original frame when
// the animation restores it (also when the action is stopped early). On a node
// that is not a sprite it does nothing.
#include "art/Animation.h"
#include "art/SpriteFrame.h"
#include "base/Ref.h"
#include "scene/Action.h"

namespace eng {

class Sprite;

class Animate : public ActionInterval {
public:
    // Null (with an assertion) for a null animation.
    [[nodiscard]] static Animate* create(Animation* animation);

    Animate* clone() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

    Animation* getAnimation() const { return m_animation.get(); }

private:
    Animate() = default;

    RefPtr<Animation> m_animation;
    RefPtr<SpriteFrame> m_originalFrame;
    Sprite* m_sprite = nullptr;
    long m_shownIndex = -1;
};

}  // namespace eng
