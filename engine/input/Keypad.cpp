#include "input/Keypad.h"

#include "base/MainThread.h"

namespace eng {

Keypad* Keypad::getInstance() {
    static Keypad* instance = new Keypad();
    return instance;
}

void Keypad::addHandler(KeypadHandler* handler) {
    ENG_CHECK_MAIN_THREAD();
    if (!handler || hasHandler(handler)) return;
    m_handlers.add(handler);
}

void Keypad::removeHandler(KeypadHandler* handler) {
    ENG_CHECK_MAIN_THREAD();
    m_handlers.removeIf([&](KeypadHandler* h) { return h == handler; });
}

bool Keypad::hasHandler(KeypadHandler* handler) const {
    return m_handlers.contains([&](KeypadHandler* h) { return h == handler; });
}

template <class F>
void Keypad::dispatch(F call) {
    ENG_CHECK_MAIN_THREAD();
    // A handler freed by an earlier one in this dispatch has removed itself, so it is not reached.
    m_handlers.dispatch([&](KeypadHandler* h) { call(h); });
}

void Keypad::dispatchBack() {
    dispatch([](KeypadHandler* h) { h->keyBackClicked(); });
}

void Keypad::dispatchMenu() {
    dispatch([](KeypadHandler* h) { h->keyMenuClicked(); });
}

void Keypad::reset() {
    m_handlers.clear();
}

}  // namespace eng
