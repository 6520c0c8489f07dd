#pragma once
// The bonus level as one of five pictures on a 157x4 strip anchored at its centre; 0 or more than 5
// shows nothing.
#include "art/Sprite.h"
#include "base/Create.h"
#include "scene/Scene.h"

class BonusCountControl : public eng::Layer {
public:
    [[nodiscard]] static BonusCountControl* create();
    [[nodiscard]] bool init() override;

    void setCount(int count);
    // Shows the shared state's bonus level.
    void update();
    using eng::Layer::update;
    eng::Sprite* getPicture() const { return m_picture.get(); }

private:
    friend class eng::Creation;
    BonusCountControl() = default;
    eng::RefPtr<eng::Sprite> m_picture;  // a child, when shown
};
