#pragma once
// Small helpers the template machine scene's source files share: the singletons they talk to, grid
// reads that never go past a short grid, and the few action shapes every step builds.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "art/Animate.h"
#include "art/Animation.h"
#include "art/Sprite.h"
#include "classic_slots/template/BasicSlotsScene.h"
#include "scene/Scene.h"
#include "scene/actions/Actions.h"
#include "util/DataCenter.h"
#include "util/Singleton.h"
#include "widgets/SoundManager.h"

namespace machine_scene {

inline DataCenter* dc() {
    return Singleton<DataCenter>::getInstance();
}

inline SoundManager* sound() {
    return SoundManager::getInstance();
}

// A grid's value at (reel, row); 0 outside the grid, so a short or missing grid reads as zeros.
inline int cellOf(const std::vector<std::vector<int> >& grid, size_t reel, size_t row) {
    if (reel >= grid.size() || row >= grid[reel].size()) return 0;
    return grid[reel][row];
}

// A plain 960x640 layer, the size of the board.
inline eng::Layer* boardLayer() {
    eng::Layer* layer = eng::Layer::create();
    if (!layer) return nullptr;
    layer->setContentSize(eng::Size(960, 640));
    return layer;
}

// The numbered frames "<pattern>" 0..frames-1, each shown for `delay`.
inline eng::Animate* frames(const std::string& pattern, int count, float delay) {
    return eng::Animate::create(eng::Animation::createWithFrameNamePattern(pattern, 0, count - 1, delay));
}

inline eng::Action* forever(eng::ActionInterval* action) {
    return eng::RepeatForever::create(action);
}

// A sprite at `at` in `parent` (at `z`) on frame 0 of the numbered frames "<pattern>", playing the
// `count` of them over and over, each shown for `delay`.
inline eng::Sprite* looping(eng::Node* parent, const std::string& pattern, int count, float delay,
                            const eng::Vec2& at, int z = 0) {
    eng::Sprite* sprite = eng::Sprite::createWithSpriteFrameName(eng::Animation::frameName(pattern, 0));
    sprite->setPosition(at);
    parent->addChild(sprite, z);
    sprite->runAction(forever(frames(pattern, count, delay)));
    return sprite;
}

// A delayed step of the machine scene it runs on: `call` after `seconds`, unless by then that scene
// has started leaving (BasicSlotsScene::isLeaving), so no step of a leaving scene ever runs.
inline eng::FiniteTimeAction* after(float seconds, std::function<void()> call) {
    return eng::Sequence::create(eng::DelayTime::create(seconds),
                                 eng::CallFuncWithNode::create([call = std::move(call)](eng::Node* on) {
                                     const auto* scene = dynamic_cast<const BasicSlotsScene*>(on);
                                     if (scene && scene->isLeaving()) return;
                                     call();
                                 }));
}

}  // namespace machine_scene
