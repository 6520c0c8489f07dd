#pragma once
// The one way to build a reference-counted object that initialises in two steps:
// `eng::create<T>(a, b)` makes `new T()`, runs `init(a, b)` on it and hands it to the release pool.
// When init fails, what it started is cleaned up, the object is released and the caller gets null.
// A class with a private constructor, init or destructor names `friend class eng::Creation;` and
// nothing else.
#include <type_traits>
#include <utility>

namespace eng {

class Creation {
    template <class T, class... Args>
    friend T* create(Args&&... args);

    template <class T, class = void>
    struct HasCleanup : std::false_type {};
    template <class T>
    struct HasCleanup<T, std::void_t<decltype(std::declval<T&>().cleanup())> > : std::true_type {};

    template <class T, class... Args>
    [[nodiscard]] static T* make(Args&&... args) {
        T* object = new T();
        if (!object->init(std::forward<Args>(args)...)) {
            // What a failed init had started (a node's timers and actions, its children's) stops
            // first: the scheduler keeps no reference and would call into a freed object.
            if constexpr (HasCleanup<T>::value) object->cleanup();
            object->release();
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
