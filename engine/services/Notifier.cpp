/*
 * Keeps one observer list without a lock, so whatever changes or posts checks for the main thread
 * first. A post takes a snapshot of the matching observers, then runs their handlers in turn.
 */
#include "services/Notifier.h"

#include "base/MainThread.h"

namespace eng {

Notifier* Notifier::getInstance() {
    static Notifier instance;
    return &instance;
}

void Notifier::addObserver(Ref* target, const std::string& key, Handler fn, const std::string& name,
                           Ref* senderFilter) {
    ENG_CHECK_MAIN_THREAD();
    const bool listed = m_observers.contains([&](const Observer& o) {
        // The key counts only without a target: handlers "a" and "b" with null targets both stay,
        // while a target's second handler for the same name is dropped.
        return o.target == target && o.name == name && (target != nullptr || o.key == key);
    });
    if (listed) return;
    m_observers.add(Observer{target, key, name, senderFilter, std::move(fn)});
}

void Notifier::removeObserver(Ref* target, const std::string& name) {
    ENG_CHECK_MAIN_THREAD();
    // Keys are not compared, so a null target removes every targetless observer of this name.
    m_observers.removeIf([&](const Observer& o) { return o.target == target && o.name == name; });
}

void Notifier::removeAllObservers(Ref* target) {
    ENG_CHECK_MAIN_THREAD();
    m_observers.removeIf([&](const Observer& o) { return o.target == target; });
}

void Notifier::postNotification(const std::string& name, Ref* object) {
    ENG_CHECK_MAIN_THREAD();
    const auto receivers = m_observers.snapshot([&](const Observer& o) {
        return o.name == name && (o.sender == nullptr || object == nullptr || o.sender == object);
    });
    if (receivers.empty()) return;
    // An observer may drop the last other reference to the object.
    RefPtr<Ref> keep(object);
    for (const auto& o : receivers) {
        // Checked just before each call, since an earlier handler may have removed this observer
        // and its unretained target may be gone.
        if (o.live()) o->fn(object);
    }
}

size_t Notifier::observerCount(const std::string& name) const {
    return m_observers.count([&](const Observer& o) { return o.name == name; });
}

void Notifier::reset() {
    ENG_CHECK_MAIN_THREAD();
    m_observers.clear();
}

}  // namespace eng
