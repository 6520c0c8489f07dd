#pragma once
// The one way to build a reference-counted object that initialises in two steps:
// `eng::create<T>(a, b)` makes `new T()`, runs `init(a, b)` on it and hands it to the release pool;
// `eng::createWith<T>(&T::initWithFile, a)` does the same through a class's named initialiser.
// When init fails, what it started is cleaned up, the object is released and the caller gets null.
// A class with a private constructor, init or destructor names `friend class eng::Creation;` and
// nothing else.
#include <functional>
#include <type_traits>
#include <utility>

namespace eng {

class Creation {
    template <class T, class... Args>
    friend T* create(Args&&... args);
    template <class T, class Init, class... Args>
    friend T* createWith(Init init, Args&&... args);

    template <class T, class = void>
    struct HasCleanup : std::false_type {};
    template <class T>
    struct HasCleanup<T, std::void_t<decltype(std::declval<T&>().cleanup())> > : std::true_type {};

    // A class may want to know what it was made as (a node, whether its class visits as a plain
    // node does).
    template <class T, class = void>
    struct HasCreatedAs : std::false_type {};
    template <class T>
    struct HasCreatedAs<T, std::void_t<decltype(T::createdAs(std::declval<T&>()))> > : std::true_type {};

    template <class T, class... Args>
    [[nodiscard]] static T* make(Args&&... args) {
        return build<T>([&](T& object) { return object.init(std::forward<Args>(args)...); });
    }

    template <class T, class Init, class... Args>
    [[nodiscard]] static T* makeWith(Init init, Args&&... args) {
        return build<T>([&](T& object) { return std::invoke(init, object, std::forward<Args>(args)...); });
    }

    template <class T, class Init>
    [[nodiscard]] static T* build(Init&& init) {
        T* object = new T();
        if constexpr (HasCreatedAs<T>::value) T::createdAs(*object);
        if (!init(*object)) {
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

// The same through `init`, a member function of T (or of a base) returning whether it succeeded,
// for classes whose initialisers are named after what they start from.
template <class T, class Init, class... Args>
[[nodiscard]] T* createWith(Init init, Args&&... args) {
    return Creation::makeWith<T>(init, std::forward<Args>(args)...);
}

}  // namespace eng
