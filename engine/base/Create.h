#pragma once
// The one way to build a reference-counted object that initialises in two steps: `eng::create<T>(a,
// b)` makes `new T()`, runs `init(a, b)` on it and hands it to the release pool; when init fails the
// object is deleted and the caller gets null. A class with a private constructor, init or destructor
// names `friend class eng::Creation;` and nothing else.
#include <utility>

namespace eng {

class Creation {
    template <class T, class... Args>
    friend T* create(Args&&... args);

    template <class T, class... Args>
    [[nodiscard]] static T* make(Args&&... args) {
        T* object = new T();
        if (!object->init(std::forward<Args>(args)...)) {
            delete object;
            return nullptr;
        }
        object->autorelease();
        return object;
    }
};

// Autoreleased, null when init fails.
template <class T, class... Args>
[[nodiscard]] T* create(Args&&... args) {
    return Creation::make<T>(std::forward<Args>(args)...);
}

}  // namespace eng
