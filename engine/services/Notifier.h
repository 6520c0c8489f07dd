#pragma once
// The notification centre: observers register a handler for a name and get
// every post of that name, with the object it carries. Observers do not retain
// their targets: a target removes itself before it goes away. Main thread only.
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "base/DispatchList.h"
#include "base/Ref.h"
#include "base/Selector.h"

namespace eng {

class Notifier {
public:
    using Handler = std::function<void(Ref* object)>;

    static Notifier* getInstance();

    Notifier() = default;
    Notifier(const Notifier&) = delete;
    Notifier& operator=(const Notifier&) = delete;

    // An observer is (target, name): adding the same pair again is ignored.
    // With a sender filter, posts carrying another object are not delivered;
    // posts carrying no object still are.
    template <class T, class Owner>
    void addObserver(T* target, void (Owner::*fn)(Ref*), const std::string& name,
                     Ref* senderFilter = nullptr) {
        static_assert(std::is_base_of<Owner, T>::value, "the handler must belong to the target's class");
        addObserver(
            target, selectorKey(fn), [target, fn](Ref* object) { (target->*fn)(object); }, name,
            senderFilter);
    }
    // For script handlers: `key` names the handler. Without a target the key
    // takes the target's place in telling observers apart.
    void addObserver(Ref* target, const std::string& key, Handler fn, const std::string& name,
                     Ref* senderFilter = nullptr);

    void removeObserver(Ref* target, const std::string& name);
    void removeAllObservers(Ref* target);

    // Changes during a post follow DispatchList: observers added during a post
    // are not called by it; observers removed during a post (the running one
    // included) are not called after removal. The object stays alive for the
    // whole post.
    void postNotification(const std::string& name) { postNotification(name, nullptr); }
    void postNotification(const std::string& name, Ref* object);

    size_t observerCount(const std::string& name) const;
    // Drops every observer (tests).
    void reset();

private:
    struct Observer {
        Ref* target;
        std::string key;
        std::string name;
        Ref* sender;
        Handler fn;
    };

    DispatchList<Observer> m_observers;
};

}  // namespace eng
