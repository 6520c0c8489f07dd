#pragma once
// The engine's reference frame: a busy scene of 2,000 sprites in 50 layers, 500 running actions
// (moves, fades, sequences) and 100 timers, for the frame benchmarks to run beside their own.
#include <vector>

#include "art/Sprite.h"
#include "base/Create.h"
#include "scene/Scene.h"
#include "scene/actions/Actions.h"

namespace bench {

class Ticker : public eng::Node {
public:
    static Ticker* create() { return eng::create<Ticker>(); }
    void tick(float) { ++ticks; }
    long ticks = 0;
};

inline eng::Action* busyAction(int i) {
    switch (i % 3) {
        case 0:
            return eng::RepeatForever::create(eng::Sequence::create(
                {eng::MoveBy::create(0.5f, eng::Vec2(40, 0)), eng::MoveBy::create(0.5f, eng::Vec2(-40, 0))}));
        case 1:
            return eng::RepeatForever::create(
                eng::Sequence::create({eng::FadeTo::create(0.3f, 60), eng::FadeTo::create(0.3f, 255)}));
        default:
            return eng::RepeatForever::create(
                eng::Sequence::create({eng::ScaleTo::create(0.2f, 1.2f), eng::DelayTime::create(0.1f),
                                       eng::ScaleTo::create(0.2f, 1.0f)}));
    }
}

// 2,000 sprites in 50 layers, not running yet; `sprites` (when given) gets them in order.
inline eng::Scene* spriteScene(std::vector<eng::Sprite*>* sprites = nullptr) {
    eng::Scene* scene = eng::Scene::create();
    for (int l = 0; l < 50; ++l) {
        eng::Layer* layer = eng::Layer::create();
        scene->addChild(layer, l % 5);
        for (int s = 0; s < 40; ++s) {
            eng::Sprite* sprite = eng::Sprite::create("ui/lobby/icon.png");
            sprite->setPosition(static_cast<float>(s * 24), static_cast<float>(l * 12));
            layer->addChild(sprite, s % 3);
            if (sprites) sprites->push_back(sprite);
        }
    }
    return scene;
}

// The busy scene, not running yet; `out` (when given) gets its sprites in order.
inline eng::Scene* referenceScene(std::vector<eng::Sprite*>* out = nullptr) {
    std::vector<eng::Sprite*> sprites;
    eng::Scene* scene = spriteScene(&sprites);
    if (out) *out = sprites;
    for (int a = 0; a < 500; ++a) sprites[static_cast<size_t>(a) * 4]->runAction(busyAction(a));
    for (int t = 0; t < 100; ++t) {
        Ticker* ticker = Ticker::create();
        scene->addChild(ticker);
        ticker->schedule(&Ticker::tick, 0.05f + 0.01f * static_cast<float>(t % 10));
    }
    return scene;
}

}  // namespace bench
