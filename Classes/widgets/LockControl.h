#pragma once
// A 200x79 level badge, anchored at its centre and clipped to its box: the level bar with the level
// number; showLevelTip() slides the bar in, holds it a second and slides it back.
#include "art/Sprite.h"
#include "base/Create.h"
#include "scene/Scene.h"
#include "text/TextLabel.h"

class LockControl : public eng::Layer {
public:
    [[nodiscard]] static LockControl* create(int level);
    using eng::Layer::init;
    [[nodiscard]] virtual bool init(int level);

    void showLevelTip();
    eng::Sprite* getBar() const { return m_bar.get(); }

private:
    friend class eng::Creation;
    LockControl() = default;
    eng::RefPtr<eng::Sprite> m_bar;  // inside the clip
};
