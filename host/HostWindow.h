#pragma once
// The host's desktop window (SDL2): shows each frame's picture letter-boxed in a window of any
// size, and turns the window system's input into the app's: the left mouse button is one touch
// (leaving the window while it is held cancels the touch), Escape is the back key, typed text goes
// to an attached text field, closing the window quits, minimising and restoring send the app to
// the background and back. Without a display, or when the window cannot be made, open() says so in
// one line and the host goes on without it; so it does when the display goes away later.
#include <functional>
#include <memory>
#include <string>

// cairo's own type name, declared here so that the host's main file needs no cairo header.
typedef struct _cairo_surface cairo_surface_t;  // NOLINT(bugprone-reserved-identifier)

class HostWindow {
public:
    struct Callbacks {
        std::function<void()> background;
        std::function<void()> foreground;
    };

    HostWindow();
    ~HostWindow();
    HostWindow(const HostWindow&) = delete;
    HostWindow& operator=(const HostWindow&) = delete;

    bool open(int width, int height, const std::string& title);
    bool isOpen() const;
    // Handles the events that arrived; false once the window was closed.
    bool pumpEvents(const Callbacks& callbacks);
    // Shows a frame (ARGB32 pixels of the window's logical size).
    void present(cairo_surface_t* frame);
    void close();

private:
    void dropLostDisplay();
    struct State;
    std::unique_ptr<State> m_state;
};
