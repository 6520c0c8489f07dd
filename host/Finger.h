#pragma once
// A finger for the commands "tap X Y", "hold X Y SECONDS" (a finger kept down, as for a machine's
// auto-spin) and "drag X1 Y1 X2 Y2": real touches through the engine's touch dispatch, spread over
// frames as a finger would make them. Points are in design coordinates
// (the 960x640 canvas the scenes are laid out on: (0, 0) at the bottom left, y up).
#include <deque>
#include <string>

#include "base/Geometry.h"

class Finger {
public:
    // Not the window's mouse (touch 0): both may be down at once.
    static constexpr int kTouchId = 1;
    // A tap is held this many frames (0.1 s) before it lifts.
    static constexpr int kTapFrames = 6;
    // A drag moves at most this far a frame (1200 px a second), in at least kMinDragFrames.
    static constexpr float kDragStep = 20;
    static constexpr int kMinDragFrames = 6;
    // A hold lasts its seconds at 60 frames a second (at least one frame, at most ten minutes).
    static constexpr int kFramesPerSecond = 60;
    static constexpr double kMaxHoldSeconds = 600;

    // Lays out the gesture of a "tap", "hold" or "drag" command. False when `command` is none of
    // them; false with `error` set when it is one with bad arguments.
    bool start(const std::string& command, std::string& error);
    bool busy() const { return !m_steps.empty(); }
    // This frame's part of the gesture, dispatched before the frame runs; `frame` goes into the
    // log lines of the finger going down and up.
    void step(long frame);
    // Lifts a finger still down as a cancelled touch (the host ends mid-gesture).
    void cancel();

private:
    enum class Kind { Down, Move, Hold, Up };
    struct Step {
        Kind kind;
        eng::Vec2 at;
    };
    std::deque<Step> m_steps;
    bool m_down = false;
    eng::Vec2 m_at;
};
