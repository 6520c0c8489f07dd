#pragma once
// How the tournament and quick-match parts are made: a new object initialised with the factory's
// arguments and handed to the frame's release pool, or null (deleted) when its initialiser fails.
// A class whose constructor is private befriends it.
#include <utility>

template <class T, class... Args>
T* createInitialised(Args&&... args) {
    T* node = new T();
    if (!node->init(std::forward<Args>(args)...)) {
        delete node;
        return nullptr;
    }
    node->autorelease();
    return node;
}
