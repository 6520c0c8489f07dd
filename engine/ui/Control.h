#pragma once
// A touchable control: enabled, highlighted and selected states, and
// listeners per control event. Controls claim and swallow the touches that
// start on them.
#include <functional>
#include <string>
#include <vector>

#include "base/Selector.h"
#include "scene/Scene.h"

namespace eng {

namespace ControlEvent {
constexpr unsigned TouchDown = 1;
constexpr unsigned DragInside = 2;
constexpr unsigned DragOutside = 4;
constexpr unsigned DragEnter = 8;
constexpr unsigned DragExit = 16;
constexpr unsigned TouchUpInside = 32;
constexpr unsigned TouchUpOutside = 64;
constexpr unsigned TouchCancel = 128;
constexpr unsigned ValueChanged = 256;
}  // namespace ControlEvent

enum class ControlState { Normal = 1, Highlighted = 2, Disabled = 4, Selected = 8 };

class Control : public Layer {
public:
    using Handler = std::function<void(Ref* sender, unsigned event)>;

    [[nodiscard]] static Control* create();
    [[nodiscard]] bool init() override;

    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return m_enabled; }
    virtual void setSelected(bool selected);
    bool isSelected() const { return m_selected; }
    virtual void setHighlighted(bool highlighted);
    bool isHighlighted() const { return m_highlighted; }
    ControlState getState() const;

    // Listeners. A listener is (target, function); adding the same pair for
    // an event again does nothing. Targets are not retained.
    template <class T>
    void addTargetWithActionForControlEvents(T* target, void (T::*fn)(Ref*, unsigned), unsigned events) {
        addHandler(
            target, selectorKey(fn), [target, fn](Ref* s, unsigned e) { (target->*fn)(s, e); }, events);
    }
    template <class T>
    void addTargetWithActionForControlEvents(T* target, void (T::*fn)(Ref*), unsigned events) {
        addHandler(
            target, selectorKey(fn), [target, fn](Ref* s, unsigned) { (target->*fn)(s); }, events);
    }
    template <class T, class F>
    void removeTargetWithActionForControlEvents(T* target, F fn, unsigned events) {
        removeHandler(target, selectorKey(fn), events);
    }
    // For listeners that are not member functions (scripts): `key` names them.
    void addHandler(const void* owner, const std::string& key, const Handler& fn, unsigned events);
    void removeHandler(const void* owner, const std::string& key, unsigned events);
    void removeAllHandlers();
    size_t handlerCount(unsigned event) const;

    // Calls the listeners of each event in `events`, lowest event first.
    virtual void sendActionsForControlEvents(unsigned events);
    // Whether the touch lies on the control: the same test the dispatcher offers touches by.
    virtual bool isTouchInside(Touch* touch);
    // Subclasses lay out their parts for the current state.
    virtual void needsLayout() {}

    bool acceptsTouches() override { return m_enabled; }

    // Touch tracking shared by every control: a touch that starts inside
    // highlights it and sends TouchDown; moves send DragEnter / DragInside /
    // DragExit / DragOutside; the end sends TouchUpInside or TouchUpOutside;
    // a cancel sends TouchCancel.
    bool onTouchBegan(Touch* touch) override;
    void onTouchMoved(Touch* touch) override;
    void onTouchEnded(Touch* touch) override;
    void onTouchCancelled(Touch* touch) override;

protected:
    bool m_enabled = true;
    bool m_selected = false;
    bool m_highlighted = false;

private:
    struct Listener {
        const void* owner;
        std::string key;
        Handler fn;
        unsigned event;
    };
    std::vector<Listener> m_listeners;
};

}  // namespace eng
