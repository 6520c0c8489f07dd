/*
 * Input and pictures pass each other here: pumpEvents() turns SDL mouse, key and text events into
 * calls on the touch dispatcher, keypad and keyboard, while present() copies a cairo frame into a
 * texture and draws it. open() builds window, renderer and texture in that order, and the texture,
 * made last, is the mark of an open window that the other methods test. They share State, whose
 * displayLost flag is raised from inside Xlib and acted on afterwards by dropLostDisplay(), so a
 * broken connection leaves a closed window rather than a dead process.
 */
#include "HostWindow.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <cairo.h>

#include <cstdlib>
#include <string>

#include "base/Geometry.h"
#include "base/Log.h"
#include "input/Keyboard.h"
#include "input/Keypad.h"
#include "input/TouchDispatcher.h"

namespace {
constexpr int kTouchId = 0;

// Xlib ends the process when its connection breaks; instead the host notes it and goes on without
// the window. Xlib calls on the broken connection return at once from then on.
void displayLost(Display*, void* flag) {
    *static_cast<volatile bool*>(flag) = true;
}
int quietIoError(Display*) {
    return 0;
}
}  // namespace

struct HostWindow::State {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    int width = 0;
    int height = 0;
    bool pressed = false;
    eng::Vec2 lastTouch;
    bool videoStarted = false;
    // Set by the Xlib handler in the middle of some SDL call and read between calls, so it is
    // volatile to make each check read it afresh.
    volatile bool displayLost = false;

    // With a height of 640, a point at y = 0 becomes 640 and one at y = 639 becomes 1.
    eng::Vec2 scenePoint(int x, int y) const {
        // SDL gives points in the logical (letter-boxed) size, y down; the scene's y goes up.
        return eng::Vec2(static_cast<float>(x), static_cast<float>(height - y));
    }
    bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
    // Clears pressed before telling the dispatcher, so a second call, even one made from within
    // the cancel, does nothing. It reports the last point that lay inside the picture.
    void cancelTouch() {
        if (!pressed) return;
        pressed = false;
        eng::TouchDispatcher::getInstance()->touchCancelled(kTouchId, lastTouch);
    }
};

HostWindow::HostWindow() : m_state(std::make_unique<State>()) {}

HostWindow::~HostWindow() {
    close();
}

// A false return leaves the object closed but usable: pumpEvents() then answers true and present()
// does nothing, so the caller's loop needs no special case.
bool HostWindow::open(int width, int height, const std::string& title) {
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    // An empty variable counts as unset, so DISPLAY="" without a Wayland display also means no
    // window.
    if ((!x11 || !*x11) && (!wayland || !*wayland)) {
        eng::log("host: no display (DISPLAY is not set), running without a window");
        return false;
    }
    // Leaving the window with the button held must be seen, so the mouse is not captured.
    SDL_SetHint(SDL_HINT_MOUSE_AUTO_CAPTURE, "0");
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        eng::log("host: no window (%s), running without one", SDL_GetError());
        return false;
    }
    State& s = *m_state;
    // Noted before anything is created, so that the close() on the failure path below also shuts
    // the video subsystem down.
    s.videoStarted = true;
    s.width = width;
    s.height = height;
    s.window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, width,
                                height, SDL_WINDOW_RESIZABLE);
    if (s.window) {
        s.renderer = SDL_CreateRenderer(s.window, -1, SDL_RENDERER_PRESENTVSYNC);
        // Where no renderer with vsync can be had, drawing falls back to software.
        if (!s.renderer) s.renderer = SDL_CreateRenderer(s.window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (s.renderer) {
        SDL_RenderSetLogicalSize(s.renderer, width, height);
        // ARGB8888 has the same 32-bit native-endian layout as cairo's ARGB32, so present() can
        // hand over the pixels without converting them. Streaming access suits a texture rewritten
        // with each frame.
        s.texture = SDL_CreateTexture(s.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                      width, height);
    }
    // A failure at any of the three steps ends here, since each later one is skipped and the
    // texture stays null. The error is logged before close(), whose SDL calls could replace it.
    if (!s.texture) {
        eng::log("host: the window cannot be made (%s), running without one", SDL_GetError());
        close();
        return false;
    }
    SDL_SysWMinfo wm;
    // SDL fills the structure only when the caller has stated the version it was compiled against.
    SDL_VERSION(&wm.version);
    if (SDL_GetWindowWMInfo(s.window, &wm) && wm.subsystem == SDL_SYSWM_X11) {
        XSetIOErrorHandler(quietIoError);
        // Xlib calls this exit handler after the I/O error handler returns; the default one would
        // end the process. It keeps the flag's address, which stays put because State lives on the
        // heap.
        XSetIOErrorExitHandler(wm.info.x11.display, displayLost, const_cast<bool*>(&s.displayLost));
    } else {
        eng::log("host: not an X11 window (%s)", SDL_GetError());
    }
    SDL_StartTextInput();
    eng::log("host: window open (%dx%d)", width, height);
    return true;
}

bool HostWindow::isOpen() const {
    return m_state->texture != nullptr;
}

// Runs on the thread that draws, once a frame, and empties the whole SDL queue before returning.
// False is kept for a closed window; a lost display answers true so that the host carries on.
bool HostWindow::pumpEvents(const Callbacks& callbacks) {
    State& s = *m_state;
    if (!isOpen()) return true;
    if (s.displayLost) {
        dropLostDisplay();
        return true;
    }
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                s.cancelTouch();
                return false;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_CLOSE) {
                    s.cancelTouch();
                    return false;
                }
                if (e.window.event == SDL_WINDOWEVENT_LEAVE) s.cancelTouch();
                // The touch is cancelled before the callback, so the app does not go to the
                // background with a finger still down.
                if (e.window.event == SDL_WINDOWEVENT_MINIMIZED && callbacks.background) {
                    s.cancelTouch();
                    callbacks.background();
                }
                if (e.window.event == SDL_WINDOWEVENT_RESTORED && callbacks.foreground)
                    callbacks.foreground();
                break;
            case SDL_MOUSEBUTTONDOWN:
                // A press in the letter-box bars falls outside the logical size and starts no
                // touch; the moves and the release that follow it are then ignored because pressed
                // stays false.
                if (e.button.button == SDL_BUTTON_LEFT && !s.pressed && s.inside(e.button.x, e.button.y)) {
                    s.pressed = true;
                    s.lastTouch = s.scenePoint(e.button.x, e.button.y);
                    eng::TouchDispatcher::getInstance()->touchBegan(kTouchId, s.lastTouch);
                }
                break;
            case SDL_MOUSEMOTION:
                if (s.pressed) {
                    if (!s.inside(e.motion.x, e.motion.y)) {
                        // Into the letter-box bars: as good as leaving the window.
                        s.cancelTouch();
                    } else {
                        s.lastTouch = s.scenePoint(e.motion.x, e.motion.y);
                        eng::TouchDispatcher::getInstance()->touchMoved(kTouchId, s.lastTouch);
                    }
                }
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.button == SDL_BUTTON_LEFT && s.pressed) {
                    s.pressed = false;
                    // A release outside the picture still ends the touch, but at the last point
                    // inside it.
                    if (s.inside(e.button.x, e.button.y)) s.lastTouch = s.scenePoint(e.button.x, e.button.y);
                    eng::TouchDispatcher::getInstance()->touchEnded(kTouchId, s.lastTouch);
                }
                break;
            case SDL_KEYDOWN:
                // The back key goes first even while a text field is attached; the other keys
                // matter only with the keyboard open.
                if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK) {
                    eng::Keypad::getInstance()->dispatchBack();
                } else if (eng::Keyboard::getInstance()->isOpen()) {
                    if (e.key.keysym.sym == SDLK_BACKSPACE) eng::Keyboard::getInstance()->deleteBackward();
                    // SDL sends no text event for Enter, so the newline is typed from the key
                    // press.
                    if (e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_KP_ENTER)
                        eng::Keyboard::getInstance()->type("\n", 1);
                }
                break;
            case SDL_TEXTINPUT:
                if (eng::Keyboard::getInstance()->isOpen()) {
                    const std::string text = e.text.text;
                    // The length is in bytes of UTF-8, not characters: "é" is passed as 2.
                    eng::Keyboard::getInstance()->type(text.c_str(), static_cast<int>(text.size()));
                }
                break;
            default:
                break;
        }
    }
    return true;
}

void HostWindow::dropLostDisplay() {
    State& s = *m_state;
    eng::log("host: the display went away, running without a window");
    s.cancelTouch();
    // Nothing more is said to the broken connection: the window's objects are let go as they are.
    s.texture = nullptr;
    s.renderer = nullptr;
    s.window = nullptr;
    // With this cleared and the pointers null, a later close() makes no SDL call at all, not even
    // SDL_Quit().
    s.videoStarted = false;
}

void HostWindow::present(cairo_surface_t* frame) {
    State& s = *m_state;
    if (!isOpen() || !frame) return;
    if (s.displayLost) {
        dropLostDisplay();
        return;
    }
    // The texture has a fixed size, and SDL_UpdateTexture() would read a full width by height from
    // the frame, past the end of a smaller one.
    if (cairo_image_surface_get_width(frame) != s.width || cairo_image_surface_get_height(frame) != s.height)
        return;
    // Cairo may hold back drawing; flushing completes it before the pixels are read directly.
    cairo_surface_flush(frame);
    SDL_UpdateTexture(s.texture, nullptr, cairo_image_surface_get_data(frame),
                      cairo_image_surface_get_stride(frame));
    SDL_SetRenderDrawColor(s.renderer, 0, 0, 0, 255);
    // Clearing to black also paints the bars around the picture, which the copy does not reach.
    SDL_RenderClear(s.renderer);
    SDL_RenderCopy(s.renderer, s.texture, nullptr, nullptr);
    SDL_RenderPresent(s.renderer);
    // The connection can break during the drawing above, so the flag is looked at again rather
    // than left for the next frame.
    if (s.displayLost) dropLostDisplay();
}

// May be called repeatedly, and the destructor does so after an explicit close. What depends on
// another object goes first: texture, renderer, window, then the subsystem.
void HostWindow::close() {
    State& s = *m_state;
    if (s.displayLost && s.texture) dropLostDisplay();
    if (s.texture) SDL_DestroyTexture(s.texture);
    if (s.renderer) SDL_DestroyRenderer(s.renderer);
    if (s.window) SDL_DestroyWindow(s.window);
    s.texture = nullptr;
    s.renderer = nullptr;
    s.window = nullptr;
    if (s.videoStarted) {
        SDL_StopTextInput();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        SDL_Quit();
        s.videoStarted = false;
    }
}
