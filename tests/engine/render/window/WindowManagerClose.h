#pragma once
// Kept apart from the tests: Xlib's macros (None, Status, ...) clash with GoogleTest's names.
#include <string>

// Asks an X window to close the way a window manager does (WM_DELETE_WINDOW).
bool sendWindowManagerClose(const std::string& display, unsigned long window);
