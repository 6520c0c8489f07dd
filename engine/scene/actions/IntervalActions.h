#pragma once
// Timed actions that each change one property of their node. They go through
// the node's virtual setters only, so a subclass that overrides a setter sees
// every change, and each lands on its exact end state with update(1).
// A "By" action works from wherever the node is when the action starts; a "To"
// action ends on the given value.
#include <cstdint>

#include "base/Geometry.h"
#include "scene/Action.h"

namespace eng {

class ProgressTarget;

// Does nothing for a while; the spacer of sequences.
class DelayTime : public ActionInterval {
public:
    static DelayTime* create(float duration);
    DelayTime* clone() const override;
    void update(float t) override;
};

class MoveBy : public ActionInterval {
public:
    static MoveBy* create(float duration, const Vec2& delta);
    MoveBy* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    Vec2 m_delta;
    Vec2 m_start;
    Vec2 m_end;
};

class MoveTo : public MoveBy {
public:
    static MoveTo* create(float duration, const Vec2& position);
    MoveTo* clone() const override;
    void startWithTarget(Node* target) override;

private:
    Vec2 m_position;
};

// A move with `jumps` hops of the given height on top of the straight line.
class JumpBy : public ActionInterval {
public:
    static JumpBy* create(float duration, const Vec2& delta, float height, unsigned jumps);
    JumpBy* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    Vec2 m_delta;
    float m_height = 0;
    unsigned m_jumps = 1;
    Vec2 m_start;
    Vec2 m_end;
};

class JumpTo : public JumpBy {
public:
    static JumpTo* create(float duration, const Vec2& position, float height, unsigned jumps);
    JumpTo* clone() const override;
    void startWithTarget(Node* target) override;

private:
    Vec2 m_position;
};

// A cubic Bezier path from the start position; the control points and the end
// point are offsets from the start position.
class BezierBy : public ActionInterval {
public:
    static BezierBy* create(float duration, const Vec2& control1, const Vec2& control2, const Vec2& end);
    BezierBy* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    Vec2 m_control1;
    Vec2 m_control2;
    Vec2 m_endPoint;
    Vec2 m_points[4];  // absolute, fixed at the start
};

// The same with the control points and the end point in the parent's space.
class BezierTo : public BezierBy {
public:
    static BezierTo* create(float duration, const Vec2& control1, const Vec2& control2, const Vec2& end);
    BezierTo* clone() const override;
    void startWithTarget(Node* target) override;
};

class ScaleTo : public ActionInterval {
public:
    static ScaleTo* create(float duration, float scale);
    static ScaleTo* create(float duration, float scaleX, float scaleY);
    ScaleTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    float m_argX = 1, m_argY = 1;  // as given: the end scale, or the factor for ScaleBy
    float m_startX = 1, m_startY = 1;
    float m_endX = 1, m_endY = 1;
};

// Multiplies the scale the node has at the start.
class ScaleBy : public ScaleTo {
public:
    static ScaleBy* create(float duration, float factor);
    static ScaleBy* create(float duration, float factorX, float factorY);
    ScaleBy* clone() const override;
    void startWithTarget(Node* target) override;
};

// Turns each axis the shorter way round (at most 180 degrees) and ends on the
// given angles exactly.
class RotateTo : public ActionInterval {
public:
    static RotateTo* create(float duration, float degrees);
    static RotateTo* create(float duration, float degreesX, float degreesY);
    RotateTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    float m_endX = 0, m_endY = 0;
    float m_startX = 0, m_startY = 0;
    float m_diffX = 0, m_diffY = 0;
};

class RotateBy : public ActionInterval {
public:
    static RotateBy* create(float duration, float degrees);
    static RotateBy* create(float duration, float degreesX, float degreesY);
    RotateBy* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    float m_deltaX = 0, m_deltaY = 0;
    float m_startX = 0, m_startY = 0;
    float m_endX = 0, m_endY = 0;
};

// Opacity from the node's own at the start to the given value. Opacity is the
// node's alone: a plain node's children keep theirs.
class FadeTo : public ActionInterval {
public:
    static FadeTo* create(float duration, std::uint8_t opacity);
    FadeTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    std::uint8_t m_from = 255;
    std::uint8_t m_to = 255;
};

// From fully transparent to opaque, whatever the opacity was before.
class FadeIn : public FadeTo {
public:
    static FadeIn* create(float duration);
    FadeIn* clone() const override;
    void startWithTarget(Node* target) override;
};

// From opaque to fully transparent, whatever the opacity was before.
class FadeOut : public FadeTo {
public:
    static FadeOut* create(float duration);
    FadeOut* clone() const override;
    void startWithTarget(Node* target) override;
};

class TintTo : public ActionInterval {
public:
    static TintTo* create(float duration, std::uint8_t red, std::uint8_t green, std::uint8_t blue);
    static TintTo* create(float duration, const Color3B& color);
    TintTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    Color3B m_to;
    Color3B m_from;
};

// Adds a signed amount to each channel of the start colour (kept within 0..255).
class TintBy : public ActionInterval {
public:
    static TintBy* create(float duration, std::int16_t deltaRed, std::int16_t deltaGreen,
                          std::int16_t deltaBlue);
    TintBy* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    std::int16_t m_delta[3] = {0, 0, 0};
    int m_from[3] = {0, 0, 0};
    int m_to[3] = {0, 0, 0};
};

// `times` blinks over the duration, each hidden for its first half. The node's
// visibility at the start comes back at the end, and when the action is stopped.
class Blink : public ActionInterval {
public:
    // Null when times is 0.
    [[nodiscard]] static Blink* create(float duration, unsigned times);
    Blink* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;

private:
    unsigned m_times = 1;
    bool m_originalVisible = true;
};

// Percentage of a ProgressTarget node, from its own at the start to the given
// value. Any other node is left alone.
class ProgressTo : public ActionInterval {
public:
    static ProgressTo* create(float duration, float percentage);
    ProgressTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    ProgressTarget* m_progress = nullptr;  // the target seen as a progress target, or null
    float m_from = 0;
    float m_to = 0;
};

// The same from a given start percentage.
class ProgressFromTo : public ProgressTo {
public:
    static ProgressFromTo* create(float duration, float fromPercentage, float toPercentage);
    ProgressFromTo* clone() const override;
    void startWithTarget(Node* target) override;

private:
    float m_start = 0;
};

}  // namespace eng
