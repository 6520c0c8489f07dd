#include "services/Notifier.h"

#include <algorithm>

#include "base/MainThread.h"

namespace eng {

Notifier* Notifier::getInstance() {
    static Notifier instance;
    return &instance;
}

void Notifier::addObserver(Ref* target, const std::string& key, Handler fn, const std::string& name,
                           Ref* senderFilter) {
    ENG_CHECK_MAIN_THREAD();
    for (const auto& o : m_observers) {
        if (o->target == target && o->name == name && (target != nullptr || o->key == key)) return;
    }
    m_observers.push_back(
        std::make_shared<Observer>(Observer{target, key, name, senderFilter, std::move(fn)}));
}

template <class Pred>
void Notifier::removeIf(Pred pred) {
    ENG_CHECK_MAIN_THREAD();
    auto gone = std::stable_partition(m_observers.begin(), m_observers.end(),
                                      [&](const std::shared_ptr<Observer>& o) { return !pred(*o); });
    // A post in progress holds its own list; the flag tells it to skip these.
    for (auto it = gone; it != m_observers.end(); ++it) (*it)->removed = true;
    m_observers.erase(gone, m_observers.end());
}

void Notifier::removeObserver(Ref* target, const std::string& name) {
    removeIf([&](const Observer& o) { return o.target == target && o.name == name; });
}

void Notifier::removeAllObservers(Ref* target) {
    removeIf([&](const Observer& o) { return o.target == target; });
}

void Notifier::postNotification(const std::string& name, Ref* object) {
    ENG_CHECK_MAIN_THREAD();
    std::vector<std::shared_ptr<Observer>> receivers;
    for (const auto& o : m_observers) {
        if (o->name == name && (o->sender == nullptr || object == nullptr || o->sender == object)) {
            receivers.push_back(o);
        }
    }
    if (receivers.empty()) return;
    // An observer may drop the last other reference to the object.
    RefPtr<Ref> keep(object);
    for (const auto& o : receivers) {
        if (!o->removed) o->fn(object);
    }
}

size_t Notifier::observerCount(const std::string& name) const {
    return static_cast<size_t>(
        std::count_if(m_observers.begin(), m_observers.end(),
                      [&](const std::shared_ptr<Observer>& o) { return o->name == name; }));
}

void Notifier::reset() {
    removeIf([](const Observer&) { return true; });
}

}  // namespace eng
