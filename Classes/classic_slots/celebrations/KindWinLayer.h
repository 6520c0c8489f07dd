#pragma once
// The five- and six-of-a-kind banner: it swings in from the right, waits, swings out to the left
// and the layer removes itself, 3 s in all.
#include "base/Create.h"
#include "scene/Scene.h"

namespace eng {
class Sprite;
}

class KindWinLayer : public eng::Layer {
public:
    [[nodiscard]] static KindWinLayer* create();
    [[nodiscard]] bool init() override;

    // Each does nothing while the layer is on stage.
    void show5KindWin();
    void show6KindWin();

    eng::Sprite* getBanner() const { return m_banner.get(); }

private:
    friend class eng::Creation;
    KindWinLayer() = default;
    void run(const char* sound);

    eng::RefPtr<eng::Sprite> m_banner;  // a child
};
