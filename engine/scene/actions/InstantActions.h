#pragma once
// Actions that do one thing at the moment they are reached: show, hide,
// remove the node, call a function.
#include <functional>
#include <type_traits>
#include <utility>

#include "scene/Action.h"

namespace eng {

class Show : public ActionInstant {
public:
    static Show* create();
    Show* clone() const override;
    void update(float t) override;
};

class Hide : public ActionInstant {
public:
    static Hide* create();
    Hide* clone() const override;
    void update(float t) override;
};

// Takes its node out of the parent; with cleanup (the default) the node's
// actions and timers stop, this action's sequence among them.
class RemoveSelf : public ActionInstant {
public:
    static RemoveSelf* create(bool cleanup = true);
    RemoveSelf* clone() const override;
    void update(float t) override;

private:
    bool m_cleanup = true;
};

namespace detail {
// Keeps a template parameter out of deduction, so a null data pointer is accepted.
template <class T>
struct NoDeduce {
    using type = T;
};
}  // namespace detail

// Calls a function when reached, or when execute() is called by whoever keeps
// the action. A call action retains nothing but its optional data object, so a
// scene may keep a call action on itself without a cycle; the caller makes sure
// the target outlives the action. A call without a function does nothing.
class CallFunc : public ActionInstant {
public:
    template <class T, class U>
    static CallFunc* create(T* target, void (U::*fn)()) {
        static_assert(std::is_convertible<T*, U*>::value, "the function must be a member of the target");
        U* self = target;
        if (!self || !fn) return make<CallFunc>(Call(), nullptr);
        return make<CallFunc>([self, fn](Node*, Ref*) { (self->*fn)(); }, nullptr);
    }
    static CallFunc* create(std::function<void()> fn);
    ~CallFunc() override;
    CallFunc* clone() const override;
    void update(float t) override;
    // Runs the call now.
    void execute();
    Ref* getData() const { return m_data.get(); }

protected:
    // The call gets the node the action runs on (null when executed outside a run) and the data.
    using Call = std::function<void(Node*, Ref*)>;
    // `call` is moved into the action (clang-tidy misreads the move inside the template).
    template <class A>
    static A* make(Call call, Ref* data) {  // NOLINT(performance-unnecessary-value-param)
        A* action = new A();
        action->m_call = std::move(call);
        action->m_data = data;
        action->autorelease();
        return action;
    }
    template <class A>
    A* copy() const {
        return make<A>(m_call, m_data.get());
    }

private:
    Call m_call;
    RefPtr<Ref> m_data;
};

// The call gets the node the action runs on.
class CallFuncWithNode : public CallFunc {
public:
    template <class T, class U>
    static CallFuncWithNode* create(T* target, void (U::*fn)(Node*)) {
        static_assert(std::is_convertible<T*, U*>::value, "the function must be a member of the target");
        U* self = target;
        if (!self || !fn) return make<CallFuncWithNode>(Call(), nullptr);
        return make<CallFuncWithNode>([self, fn](Node* node, Ref*) { (self->*fn)(node); }, nullptr);
    }
    static CallFuncWithNode* create(std::function<void(Node*)> fn);
    CallFuncWithNode* clone() const override;
};

// The call gets the node and a data object, which the action retains.
class CallFuncWithNodeAndData : public CallFunc {
public:
    template <class T, class U, class D>
    static CallFuncWithNodeAndData* create(T* target, void (U::*fn)(Node*, D*),
                                           typename detail::NoDeduce<D>::type* data) {
        static_assert(std::is_convertible<T*, U*>::value, "the function must be a member of the target");
        static_assert(std::is_base_of<Ref, D>::value, "the data must be an engine object");
        U* self = target;
        if (!self || !fn) return make<CallFuncWithNodeAndData>(Call(), data);
        return make<CallFuncWithNodeAndData>(
            [self, fn](Node* node, Ref* d) { (self->*fn)(node, static_cast<D*>(d)); }, data);
    }
    static CallFuncWithNodeAndData* create(std::function<void(Node*, Ref*)> fn, Ref* data);
    CallFuncWithNodeAndData* clone() const override;
};

// The call gets an object, which the action retains (no node).
class CallFuncWithObject : public CallFunc {
public:
    template <class T, class U, class D>
    static CallFuncWithObject* create(T* target, void (U::*fn)(D*),
                                      typename detail::NoDeduce<D>::type* object) {
        static_assert(std::is_convertible<T*, U*>::value, "the function must be a member of the target");
        static_assert(std::is_base_of<Ref, D>::value, "the object must be an engine object");
        U* self = target;
        if (!self || !fn) return make<CallFuncWithObject>(Call(), object);
        return make<CallFuncWithObject>([self, fn](Node*, Ref* o) { (self->*fn)(static_cast<D*>(o)); },
                                        object);
    }
    static CallFuncWithObject* create(std::function<void(Ref*)> fn, Ref* object);
    CallFuncWithObject* clone() const override;
};

}  // namespace eng
