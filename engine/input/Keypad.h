#pragma once
// The back key, dispatched to every layer that enabled it. Enabling or
// disabling during a dispatch takes effect after it.
#include <vector>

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
    std::vector<KeypadHandler*> m_handlers;
    std::vector<KeypadHandler*> m_added;
    std::vector<KeypadHandler*> m_removed;
    int m_depth = 0;
};

}  // namespace eng
