/*
 * Carries out actions whose whole effect happens in one update(), whatever fraction it receives.
 * Show, Hide and RemoveSelf act on m_target and do nothing without one. The call actions wrap
 * their differing functions into one signature, node plus data, which CallFunc stores and
 * execute() runs; the subclasses add only their own create() and clone().
 */
#include "scene/actions/InstantActions.h"

#include "scene/Node.h"

namespace eng {
namespace {
template <class T>
T* ready(T* action) {
    // The caller does not own the result and must retain it to keep it.
    action->autorelease();
    return action;
}
}  // namespace

Show* Show::create() {
    return ready(new Show());
}
Show* Show::clone() const {
    return create();
}
void Show::update(float) {
    if (m_target) m_target->setVisible(true);
}

Hide* Hide::create() {
    return ready(new Hide());
}
Hide* Hide::clone() const {
    return create();
}
void Hide::update(float) {
    if (m_target) m_target->setVisible(false);
}

RemoveSelf* RemoveSelf::create(bool cleanup) {
    auto* a = new RemoveSelf();
    a->m_cleanup = cleanup;
    return ready(a);
}
RemoveSelf* RemoveSelf::clone() const {
    return create(m_cleanup);
}
void RemoveSelf::update(float) {
    if (m_target) m_target->removeFromParentAndCleanup(m_cleanup);
}

// ---------------------------------------------------------------- calls

CallFunc* CallFunc::create(std::function<void()> fn) {
    // Tested before wrapping: a lambda around an empty function would make m_call look set, and
    // execute() would then throw std::bad_function_call.
    if (!fn) return make<CallFunc>(Call(), nullptr);
    return make<CallFunc>([fn = std::move(fn)](Node*, Ref*) { fn(); }, nullptr);
}

CallFunc::~CallFunc() = default;

CallFunc* CallFunc::clone() const {
    // The clone gets its own copy of the function object but shares the same data object, which is
    // not cloned.
    return copy<CallFunc>();
}

void CallFunc::update(float) {
    execute();
}

void CallFunc::execute() {
    if (!m_call) return;
    // The call may drop the last outside reference to this action (a dialog
    // releasing its callback); the function object must outlive the call.
    retain();
    m_call(m_target, m_data.get());
    release();
}

CallFuncWithNode* CallFuncWithNode::create(std::function<void(Node*)> fn) {
    if (!fn) return make<CallFuncWithNode>(Call(), nullptr);
    return make<CallFuncWithNode>([fn = std::move(fn)](Node* node, Ref*) { fn(node); }, nullptr);
}

CallFuncWithNode* CallFuncWithNode::clone() const {
    return copy<CallFuncWithNode>();
}

CallFuncWithNodeAndData* CallFuncWithNodeAndData::create(std::function<void(Node*, Ref*)> fn, Ref* data) {
    if (!fn) return make<CallFuncWithNodeAndData>(Call(), data);
    return make<CallFuncWithNodeAndData>(std::move(fn), data);
}

CallFuncWithNodeAndData* CallFuncWithNodeAndData::clone() const {
    return copy<CallFuncWithNodeAndData>();
}

CallFuncWithObject* CallFuncWithObject::create(std::function<void(Ref*)> fn, Ref* object) {
    if (!fn) return make<CallFuncWithObject>(Call(), object);
    return make<CallFuncWithObject>([fn = std::move(fn)](Node*, Ref* o) { fn(o); }, object);
}

CallFuncWithObject* CallFuncWithObject::clone() const {
    return copy<CallFuncWithObject>();
}

}  // namespace eng
