#include "input/Keypad.h"

#include <algorithm>

#include "base/MainThread.h"

namespace eng {

Keypad* Keypad::getInstance() {
    static Keypad* instance = new Keypad();
    return instance;
}

void Keypad::addHandler(KeypadHandler* handler) {
    ENG_CHECK_MAIN_THREAD();
    if (!handler) return;
    m_removed.erase(std::remove(m_removed.begin(), m_removed.end(), handler), m_removed.end());
    if (hasHandler(handler)) return;
    if (m_depth > 0) {
        m_added.push_back(handler);
    } else {
        m_handlers.push_back(handler);
    }
}

void Keypad::removeHandler(KeypadHandler* handler) {
    ENG_CHECK_MAIN_THREAD();
    m_added.erase(std::remove(m_added.begin(), m_added.end(), handler), m_added.end());
    if (m_depth > 0) {
        m_removed.push_back(handler);
    } else {
        m_handlers.erase(std::remove(m_handlers.begin(), m_handlers.end(), handler), m_handlers.end());
    }
}

bool Keypad::hasHandler(KeypadHandler* handler) const {
    bool listed = std::find(m_handlers.begin(), m_handlers.end(), handler) != m_handlers.end() ||
                  std::find(m_added.begin(), m_added.end(), handler) != m_added.end();
    bool leaving = std::find(m_removed.begin(), m_removed.end(), handler) != m_removed.end();
    return listed && !leaving;
}

template <class F>
void Keypad::dispatch(F call) {
    ENG_CHECK_MAIN_THREAD();
    ++m_depth;
    std::vector<KeypadHandler*> handlers = m_handlers;
    for (KeypadHandler* h : handlers) {
        // A handler freed by an earlier one in this dispatch has removed itself.
        if (std::find(m_removed.begin(), m_removed.end(), h) != m_removed.end()) continue;
        call(h);
    }
    if (--m_depth == 0) {
        for (KeypadHandler* h : m_removed) {
            m_handlers.erase(std::remove(m_handlers.begin(), m_handlers.end(), h), m_handlers.end());
        }
        m_removed.clear();
        for (KeypadHandler* h : m_added) m_handlers.push_back(h);
        m_added.clear();
    }
}

void Keypad::dispatchBack() {
    dispatch([](KeypadHandler* h) { h->keyBackClicked(); });
}

void Keypad::dispatchMenu() {
    dispatch([](KeypadHandler* h) { h->keyMenuClicked(); });
}

void Keypad::reset() {
    m_handlers.clear();
    m_added.clear();
    m_removed.clear();
}

}  // namespace eng
