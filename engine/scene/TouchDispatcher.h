#pragma once
// Routes touches to handlers. Handlers are offered a touch by priority
// (lower first), then by drawing order (drawn last first). A handler is
// offered a new touch only when its node is running, enabled, visible with all
// its ancestors and holds the point. A targeted handler that claims a touch
// gets its moves and its end; one that also swallows keeps it from everyone
// after it. Standard handlers get every touch that began on them.
// Handlers added or removed while a touch is dispatched follow DispatchList: a
// removed one hears nothing more, an added one waits for the next touch.
#include <map>
#include <vector>

#include "base/DispatchList.h"
#include "base/Geometry.h"
#include "base/Ref.h"
#include "input/Touch.h"

namespace eng {

class Node;

class TouchHandler {
public:
    virtual ~TouchHandler() = default;
    // The node whose stage, visibility and bounds decide whether a touch is offered.
    virtual Node* touchNode() = 0;
    // Controls answer false while disabled.
    virtual bool acceptsTouches() { return true; }
    // Whether the point (window coordinates) lies on the handler.
    virtual bool holdsPoint(const Vec2& location);

    // Targeted handlers: one touch at a time. Answer true to claim it.
    virtual bool onTouchBegan(Touch*) { return false; }
    virtual void onTouchMoved(Touch*) {}
    virtual void onTouchEnded(Touch*) {}
    virtual void onTouchCancelled(Touch*) {}

    // Standard handlers: every touch that began on them.
    virtual void onTouchesBegan(const std::vector<Touch*>&) {}
    virtual void onTouchesMoved(const std::vector<Touch*>&) {}
    virtual void onTouchesEnded(const std::vector<Touch*>&) {}
    virtual void onTouchesCancelled(const std::vector<Touch*>&) {}
};

class TouchDispatcher {
public:
    static TouchDispatcher* getInstance();

    void addTargetedHandler(TouchHandler* handler, int priority, bool swallows);
    void addStandardHandler(TouchHandler* handler, int priority);
    void removeHandler(TouchHandler* handler);
    bool hasHandler(TouchHandler* handler) const;
    void setPriority(TouchHandler* handler, int priority);
    // While disabled nothing is dispatched.
    void setDispatchEvents(bool on) { m_enabled = on; }
    bool isDispatchingEvents() const { return m_enabled; }

    // Input from the platform (or a test), in window coordinates.
    void touchBegan(int id, const Vec2& location);
    void touchMoved(int id, const Vec2& location);
    void touchEnded(int id, const Vec2& location);
    void touchCancelled(int id, const Vec2& location);

    // Forgets every handler and touch (tests).
    void reset();

private:
    struct Entry {
        TouchHandler* handler = nullptr;
        int priority = 0;
        bool targeted = true;
        bool swallows = false;
    };
    enum class Phase { Moved, Ended, Cancelled };
    void finish(int id, const Vec2& location, Phase phase);
    bool eligible(TouchHandler* handler, const Vec2& location);
    void add(const Entry& entry);

    DispatchList<Entry> m_entries;
    bool m_enabled = true;
    struct ActiveTouch {
        RefPtr<Touch> touch;
        std::vector<TouchHandler*> claimedBy;  // targeted claimers and standard receivers
    };
    std::map<int, ActiveTouch> m_touches;
};

}  // namespace eng
