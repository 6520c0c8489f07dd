#pragma once
// The back key, dispatched to every layer that enabled it. Enabling or
// disabling during a dispatch follows the rule of DispatchList: a handler
// disabled meanwhile is not called after it, one enabled meanwhile waits for
// the next key.
#include "base/DispatchList.h"

namespace eng {

class KeypadHandler {
public:
    virtual ~KeypadHandler() = default;
    virtual void keyBackClicked() {}
    virtual void keyMenuClicked() {}
};

class Keypad {
public:
    static Keypad* getInstance();
    void addHandler(KeypadHandler* handler);
    void removeHandler(KeypadHandler* handler);
    bool hasHandler(KeypadHandler* handler) const;
    void dispatchBack();
    void dispatchMenu();
    void reset();

private:
    template <class F>
    void dispatch(F call);
    DispatchList<KeypadHandler*> m_handlers;
};

}  // namespace eng
