/*
 * Offers each new touch to the registered handlers in priority and drawing order, and sends its
 * later moves and its end to those that took it. touchBegan numbers the running scene's nodes,
 * sorts the handlers and records the takers in m_touches under the touch id; moves, ends and
 * cancels all go through finish, which reads that record. A callback may add or remove handlers or
 * end the touch, so both loops work on copies and check again before each call. The calls that
 * change handlers or deliver touches check for the main thread, setPriority and reset excepted.
 */
#include "scene/TouchDispatcher.h"

#include <algorithm>
#include <optional>
#include <unordered_map>

#include "base/MainThread.h"
#include "input/Touch.h"
#include "scene/Director.h"
#include "scene/Node.h"
#include "scene/Scene.h"
#include "scene/Transition.h"

namespace eng {
namespace {

// Drawing order of every node the next frame would draw, computed the way
// visit() walks the tree, so a node added since the last frame counts too.
void walk(Node* node, std::unordered_map<const Node*, int>& order, int& next) {
    // A hidden node takes its whole subtree with it: none of them gets a number, so touchBegan
    // passes over their handlers.
    if (!node->isVisible()) return;
    // The transition itself gets no number. The incoming scene is walked second, so its nodes rank
    // as drawn later and are offered a touch before the outgoing ones.
    if (auto* transition = dynamic_cast<Transition*>(node)) {
        if (transition->getOutScene()) walk(transition->getOutScene(), order, next);
        if (transition->getInScene()) walk(transition->getInScene(), order, next);
        return;
    }
    const auto& children = node->getChildren();
    size_t i = 0;
    // Relies on the children being sorted by z-order. With children at -1, 0 and 2, all leaves,
    // the numbers are 0 for the first, 1 for the node itself, then 2 and 3.
    for (; i < children.size() && children[i]->getZOrder() < 0; ++i) walk(children[i], order, next);
    order[node] = next++;
    for (; i < children.size(); ++i) walk(children[i], order, next);
}

// Keeps handler nodes alive while callbacks run.
struct Hold {
    std::vector<Node*> nodes;
    void add(Node* n) {
        if (n) {
            n->retain();
            nodes.push_back(n);
        }
    }
    ~Hold() {
        for (Node* n : nodes) n->release();
    }
};

}  // namespace

// The point is tested in the node's own space, against a rectangle from its origin to its content
// size.
bool TouchHandler::holdsPoint(const Vec2& location) {
    Node* node = touchNode();
    if (!node) return false;
    Vec2 local = node->convertToNodeSpace(location);
    const Size& size = node->getContentSize();
    return Rect(0, 0, size.width, size.height).containsPoint(local);
}

TouchDispatcher* TouchDispatcher::getInstance() {
    static TouchDispatcher* instance = new TouchDispatcher();
    return instance;
}

// Only the bare pointer is stored, so a handler must be removed before it is destroyed.
void TouchDispatcher::addTargetedHandler(TouchHandler* handler, int priority, bool swallows) {
    ENG_CHECK_MAIN_THREAD();
    add(Entry{handler, priority, true, swallows});
}

void TouchDispatcher::addStandardHandler(TouchHandler* handler, int priority) {
    ENG_CHECK_MAIN_THREAD();
    add(Entry{handler, priority, false, false});
}

void TouchDispatcher::add(const Entry& entry) {
    // A second registration is ignored and the first priority and mode stay; changing the mode
    // takes a removal first.
    if (!entry.handler || hasHandler(entry.handler)) return;
    m_entries.add(entry);
}

void TouchDispatcher::removeHandler(TouchHandler* handler) {
    ENG_CHECK_MAIN_THREAD();
    if (!handler) return;
    // A removed handler hears nothing more of the touches it claimed.
    for (auto& [id, active] : m_touches) {
        auto& list = active.claimedBy;
        list.erase(std::remove(list.begin(), list.end(), handler), list.end());
    }
    m_entries.removeIf([&](const Entry& e) { return e.handler == handler; });
}

bool TouchDispatcher::hasHandler(TouchHandler* handler) const {
    return m_entries.contains([&](const Entry& e) { return e.handler == handler; });
}

void TouchDispatcher::setPriority(TouchHandler* handler, int priority) {
    // touchBegan sorts copies of the entries, so a priority changed during a dispatch counts from
    // the next touch.
    m_entries.each([&](Entry& e) {
        if (e.handler == handler) e.priority = priority;
    });
}

void TouchDispatcher::reset() {
    // Touches in progress are dropped without a cancel callback.
    m_touches.clear();
    m_entries.clear();
    m_enabled = true;
}

// Asked again just before each offer, because an earlier handler's callback may have moved,
// disabled or removed this one's node.
bool TouchDispatcher::eligible(TouchHandler* handler, const Vec2& location) {
    Node* node = handler->touchNode();
    return node && node->isRunning() && handler->acceptsTouches() && handler->holdsPoint(location);
}

void TouchDispatcher::touchBegan(int id, const Vec2& location) {
    ENG_CHECK_MAIN_THREAD();
    if (!m_enabled) return;
    // An id that begins again without having ended is cancelled first, so its old receivers are
    // not left waiting for an end.
    if (m_touches.count(id)) touchCancelled(id, location);

    std::unordered_map<const Node*, int> drawOrder;
    int next = 0;
    if (Scene* scene = Director::getInstance()->getRunningScene()) walk(scene, drawOrder, next);

    struct Candidate {
        DispatchList<Entry>::Held listed;
        Entry entry;
        int order;
    };
    std::vector<Candidate> candidates;
    for (const auto& listed : m_entries.snapshot()) {
        Node* node = listed->handler->touchNode();
        auto it = node ? drawOrder.find(node) : drawOrder.end();
        if (it == drawOrder.end()) continue;  // hidden, or not in the running scene
        candidates.push_back({listed, *listed, it->second});
    }
    // At equal priority, targeted handlers with orders 5 and 9 and a standard one with order 12
    // are offered the touch as 9, 5, 12.
    std::stable_sort(candidates.begin(), candidates.end(), [](const Candidate& a, const Candidate& b) {
        if (a.entry.priority != b.entry.priority) return a.entry.priority < b.entry.priority;
        if (a.entry.targeted != b.entry.targeted) return a.entry.targeted;  // targeted before standard
        return a.order > b.order;
    });

    Hold hold;
    for (const Candidate& c : candidates) hold.add(c.entry.handler->touchNode());

    Touch* touch = Touch::create(id, location);
    // Recorded before the first callback, so a callback that ends or cancels this id finds it.
    ActiveTouch& active = m_touches[id];
    active.touch = touch;

    for (const Candidate& c : candidates) {
        TouchHandler* handler = c.entry.handler;
        if (!c.listed.live() || !eligible(handler, location)) continue;
        if (c.entry.targeted) {
            if (handler->onTouchBegan(touch)) {
                // The callback may have ended the touch or removed the handler. Without the count
                // check, the lookup would create a new record with no touch in it.
                if (m_touches.count(id) && c.listed.live()) m_touches[id].claimedBy.push_back(handler);
                if (c.entry.swallows) break;
            }
        } else {
            // Listed before the callback, so a handler that removes itself inside it is taken off
            // the list again.
            if (m_touches.count(id)) m_touches[id].claimedBy.push_back(handler);
            handler->onTouchesBegan({touch});
        }
    }
}

void TouchDispatcher::touchMoved(int id, const Vec2& location) {
    finish(id, location, Phase::Moved);
}
void TouchDispatcher::touchEnded(int id, const Vec2& location) {
    finish(id, location, Phase::Ended);
}
void TouchDispatcher::touchCancelled(int id, const Vec2& location) {
    finish(id, location, Phase::Cancelled);
}

void TouchDispatcher::finish(int id, const Vec2& location, Phase phase) {
    ENG_CHECK_MAIN_THREAD();
    auto it = m_touches.find(id);
    if (it == m_touches.end()) return;
    const RefPtr<Touch> keep = it->second.touch;  // an end drops the list's reference below
    Touch* touch = keep.get();
    touch->moveTo(location);
    // Copied because callbacks can change the list. An end also erases the record before any
    // callback, so a nested end of the same id is not delivered twice.
    std::vector<TouchHandler*> receivers = it->second.claimedBy;
    if (phase != Phase::Moved) m_touches.erase(it);

    // Each receiver's entry as listed now; one without an entry hears nothing.
    std::vector<std::optional<DispatchList<Entry>::Held>> listed;
    Hold hold;
    for (TouchHandler* h : receivers) {
        hold.add(h->touchNode());
        // Looked up for all receivers before the first callback, so a handler removed and added
        // again meanwhile is judged by its old entry.
        listed.push_back(m_entries.first([&](const Entry& e) { return e.handler == h; }));
    }

    for (size_t i = 0; i < receivers.size(); ++i) {
        TouchHandler* h = receivers[i];
        if (!listed[i] || !listed[i]->live()) continue;
        const bool targeted = (*listed[i])->targeted;
        // A handler removed from the touch meanwhile (by removeHandler) hears nothing more.
        if (phase == Phase::Moved) {
            // Only a move still has its record here. If a callback ended the touch, nobody further
            // hears the move; if only this handler was taken off, the rest still do.
            auto cur = m_touches.find(id);
            if (cur == m_touches.end()) break;
            const auto& list = cur->second.claimedBy;
            if (std::find(list.begin(), list.end(), h) == list.end()) continue;
        }
        if (targeted) {
            if (phase == Phase::Moved) h->onTouchMoved(touch);
            if (phase == Phase::Ended) h->onTouchEnded(touch);
            if (phase == Phase::Cancelled) h->onTouchCancelled(touch);
        } else {
            if (phase == Phase::Moved) h->onTouchesMoved({touch});
            if (phase == Phase::Ended) h->onTouchesEnded({touch});
            if (phase == Phase::Cancelled) h->onTouchesCancelled({touch});
        }
    }
}

}  // namespace eng
