/*
 * Turns a touch sequence into state changes and control events. The touch callbacks update the
 * highlight first and then call sendActionsForControlEvents, so listeners see the new state; the
 * state setters call needsLayout to let subclasses follow. Listeners are stored one record per
 * event bit, which lets an event mask be added or removed in part.
 */
#include "ui/Control.h"

#include <algorithm>

#include "base/Create.h"
#include "input/Touch.h"

namespace eng {

Control* Control::create() {
    return eng::create<Control>();
}

bool Control::init() {
    if (!Layer::init()) return false;
    setTouchMode(TouchMode::OneByOne);
    setSwallowsTouches(true);
    setTouchEnabled(true);
    return true;
}

void Control::setEnabled(bool enabled) {
    m_enabled = enabled;
    needsLayout();
}

void Control::setSelected(bool selected) {
    m_selected = selected;
    needsLayout();
}

void Control::setHighlighted(bool highlighted) {
    m_highlighted = highlighted;
    needsLayout();
}

// Precedence matters, as the flags are independent: a disabled control reports Disabled even while
// highlighted or selected.
ControlState Control::getState() const {
    if (!m_enabled) return ControlState::Disabled;
    if (m_highlighted) return ControlState::Highlighted;
    if (m_selected) return ControlState::Selected;
    return ControlState::Normal;
}

void Control::addHandler(const void* owner, const std::string& key, const Handler& fn, unsigned events) {
    // The bit != 0 test ends the loop when the mask holds the highest bit, where the shift wraps
    // to zero. A mask of 33 stores two records, for 1 and 32, so removing 32 later leaves 1 in
    // place.
    for (unsigned bit = 1; bit != 0 && bit <= events; bit <<= 1) {
        if (!(events & bit)) continue;
        bool present = std::any_of(m_listeners.begin(), m_listeners.end(), [&](const Listener& l) {
            return l.owner == owner && l.key == key && l.event == bit;
        });
        if (!present) m_listeners.push_back({owner, key, fn, bit});
    }
}

void Control::removeHandler(const void* owner, const std::string& key, unsigned events) {
    m_listeners.erase(std::remove_if(m_listeners.begin(), m_listeners.end(),
                                     [&](const Listener& l) {
                                         return l.owner == owner && l.key == key && (l.event & events);
                                     }),
                      m_listeners.end());
}

void Control::removeAllHandlers() {
    m_listeners.clear();
}

size_t Control::handlerCount(unsigned event) const {
    return static_cast<size_t>(std::count_if(m_listeners.begin(), m_listeners.end(),
                                             [&](const Listener& l) { return l.event & event; }));
}

void Control::sendActionsForControlEvents(unsigned events) {
    // A listener may free other nodes or change the listener list; keep the
    // control alive and call from a copy.
    retain();
    for (unsigned bit = 1; bit != 0 && bit <= events; bit <<= 1) {
        if (!(events & bit)) continue;
        // Copied afresh for each event bit, so a listener added or removed during one event counts
        // from the next bit on.
        std::vector<Listener> listeners = m_listeners;
        for (const Listener& l : listeners) {
            if (l.event == bit) l.fn(this, bit);
        }
    }
    // This may drop the last reference, so callers must not touch members after sending.
    release();
}

bool Control::isTouchInside(Touch* touch) { return holdsPoint(touch->getLocation()); }

bool Control::onTouchBegan(Touch* touch) {
    if (!m_enabled || !isVisibleInTree() || !isTouchInside(touch)) return false;
    setHighlighted(true);
    sendActionsForControlEvents(ControlEvent::TouchDown);
    return true;
}

void Control::onTouchMoved(Touch* touch) {
    if (!m_enabled) return;
    const bool inside = isTouchInside(touch);
    // The highlight doubles as the memory of whether the touch was last inside. Moving out,
    // further out and back in sends DragExit, DragOutside and DragEnter.
    if (inside && !m_highlighted) {
        setHighlighted(true);
        sendActionsForControlEvents(ControlEvent::DragEnter);
    } else if (inside) {
        sendActionsForControlEvents(ControlEvent::DragInside);
    } else if (m_highlighted) {
        setHighlighted(false);
        sendActionsForControlEvents(ControlEvent::DragExit);
    } else {
        sendActionsForControlEvents(ControlEvent::DragOutside);
    }
}

void Control::onTouchEnded(Touch* touch) {
    // Done before the enabled test, so a control disabled during a touch does not stay
    // highlighted.
    setHighlighted(false);
    if (!m_enabled) return;
    sendActionsForControlEvents(isTouchInside(touch) ? ControlEvent::TouchUpInside
                                                     : ControlEvent::TouchUpOutside);
}

void Control::onTouchCancelled(Touch*) {
    setHighlighted(false);
    sendActionsForControlEvents(ControlEvent::TouchCancel);
}

}  // namespace eng
