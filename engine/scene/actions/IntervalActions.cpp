/*
 * Changes node properties over time. As a rule create() stores the arguments and the duration,
 * startWithTarget() reads the node's present state and works out the start and end, and update(t)
 * writes a blend of the two. The blend is computed afresh from t, not added to the last step, so
 * startWithTarget() has to run first, and other changes to the same property during the run are
 * overwritten. clone() goes back through create() with the arguments, so a copy carries no start
 * state. Without a target, update() does nothing.
 */
#include "scene/actions/IntervalActions.h"

#include <algorithm>
#include <cmath>

#include "scene/Node.h"
#include "scene/actions/ProgressTarget.h"

namespace eng {
namespace {

template <class T>
T* ready(T* action, float duration) {
    action->initWithDuration(duration);
    action->autorelease();
    return action;
}

// update(1) lands on the exact end value; eases that overshoot pass values
// beyond 1 on the way, which must keep going past the end instead.
float lerp(float from, float to, float t) {
    // Rounding in to - from can make the result miss `to` slightly even at t = 1, which is why the
    // updates below write the stored end value in that case.
    return from + (to - from) * t;
}

Vec2 lerp(const Vec2& from, const Vec2& to, float t) {
    return {lerp(from.x, to.x, t), lerp(from.y, to.y, t)};
}

// Eases may carry t outside 0..1; a byte channel must stay in range.
std::uint8_t toByte(float value) {
    // The negated test also sends NaN to 0. Both limits come before the cast because converting an
    // out-of-range float to an integer is undefined. The cast drops the fraction: 127.5 becomes
    // 127.
    if (!(value > 0)) return 0;
    if (value >= 255) return 255;
    return static_cast<std::uint8_t>(value);
}

}  // namespace

// ---------------------------------------------------------------- DelayTime

DelayTime* DelayTime::create(float duration) {
    return ready(new DelayTime(), duration);
}
DelayTime* DelayTime::clone() const {
    return create(m_duration);
}
// Nothing to change on the node; the action only takes up its duration.
void DelayTime::update(float) {}

// ---------------------------------------------------------------- MoveBy / MoveTo

MoveBy* MoveBy::create(float duration, const Vec2& delta) {
    auto* a = new MoveBy();
    a->m_delta = delta;
    return ready(a, duration);
}

MoveBy* MoveBy::clone() const {
    return create(m_duration, m_delta);
}

void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (!target) return;
    // Read at the start of the run, not in create(), so a move that follows another one sets out
    // from where the node then stands.
    m_start = target->getPosition();
    m_end = m_start + m_delta;
}

void MoveBy::update(float t) {
    if (!m_target) return;
    m_target->setPosition(t == 1 ? m_end : lerp(m_start, m_end, t));
}

MoveTo* MoveTo::create(float duration, const Vec2& position) {
    auto* a = new MoveTo();
    a->m_position = position;
    return ready(a, duration);
}

MoveTo* MoveTo::clone() const {
    return create(m_duration, m_position);
}

void MoveTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (!target) return;
    m_start = target->getPosition();
    // The end is the given position wherever the node starts; the delta follows from it, the
    // reverse of MoveBy.
    m_end = m_position;
    m_delta = m_end - m_start;
}

// ---------------------------------------------------------------- JumpBy / JumpTo

JumpBy* JumpBy::create(float duration, const Vec2& delta, float height, unsigned jumps) {
    auto* a = new JumpBy();
    a->m_delta = delta;
    a->m_height = height;
    a->m_jumps = jumps;
    return ready(a, duration);
}

JumpBy* JumpBy::clone() const {
    return create(m_duration, m_delta, m_height, m_jumps);
}

void JumpBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (!target) return;
    m_start = target->getPosition();
    m_end = m_start + m_delta;
}

void JumpBy::update(float t) {
    if (!m_target) return;
    // Writes the exact end and skips the hop arithmetic, so the node lands on the line without any
    // leftover lift.
    if (t == 1) {
        m_target->setPosition(m_end);
        return;
    }
    // Each hop is a parabola over its share of the time.
    const float hop = std::fmod(t * static_cast<float>(m_jumps), 1.0f);
    // The factor 4 makes the peak equal m_height, as hop * (1 - hop) is at most 0.25 within a hop.
    // With 2 jumps, t = 0.25 gives hop 0.5 and the full height, and t = 0.5 gives hop 0, back on
    // the line. With 0 jumps hop stays 0 and the path is straight. A negative t from an ease gives
    // a negative hop and dips below the line.
    const float lift = m_height * 4 * hop * (1 - hop);
    const Vec2 line = lerp(m_start, m_end, t);
    m_target->setPosition(Vec2(line.x, line.y + lift));
}

JumpTo* JumpTo::create(float duration, const Vec2& position, float height, unsigned jumps) {
    auto* a = new JumpTo();
    a->m_position = position;
    a->m_height = height;
    a->m_jumps = jumps;
    return ready(a, duration);
}

JumpTo* JumpTo::clone() const {
    return create(m_duration, m_position, m_height, m_jumps);
}

void JumpTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (!target) return;
    m_start = target->getPosition();
    // Only the end point is absolute. The height is still measured from the straight line between
    // start and end.
    m_end = m_position;
    m_delta = m_end - m_start;
}

// ---------------------------------------------------------------- BezierBy / BezierTo

BezierBy* BezierBy::create(float duration, const Vec2& control1, const Vec2& control2, const Vec2& end) {
    auto* a = new BezierBy();
    a->m_control1 = control1;
    a->m_control2 = control2;
    a->m_endPoint = end;
    return ready(a, duration);
}

BezierBy* BezierBy::clone() const {
    return create(m_duration, m_control1, m_control2, m_endPoint);
}

void BezierBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (!target) return;
    const Vec2 start = target->getPosition();
    m_points[0] = start;
    // Both control points and the end are offsets from the start position, not from each other.
    m_points[1] = start + m_control1;
    m_points[2] = start + m_control2;
    m_points[3] = start + m_endPoint;
}

void BezierBy::update(float t) {
    if (!m_target) return;
    if (t == 1) {
        m_target->setPosition(m_points[3]);
        return;
    }
    const float u = 1 - t;
    // The cubic weights sum to 1, so the result is a weighted mean of the four points: at t = 0.5
    // they are 1/8, 3/8, 3/8 and 1/8. The curve starts at point 0 and ends at point 3, and is only
    // pulled towards the two between.
    const float w0 = u * u * u, w1 = 3 * t * u * u, w2 = 3 * t * t * u, w3 = t * t * t;
    const Vec2* p = m_points;
    m_target->setPosition(Vec2(w0 * p[0].x + w1 * p[1].x + w2 * p[2].x + w3 * p[3].x,
                               w0 * p[0].y + w1 * p[1].y + w2 * p[2].y + w3 * p[3].y));
}

BezierTo* BezierTo::create(float duration, const Vec2& control1, const Vec2& control2, const Vec2& end) {
    auto* a = new BezierTo();
    a->m_control1 = control1;
    a->m_control2 = control2;
    a->m_endPoint = end;
    return ready(a, duration);
}

BezierTo* BezierTo::clone() const {
    return create(m_duration, m_control1, m_control2, m_endPoint);
}

void BezierTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (!target) return;
    m_points[0] = target->getPosition();
    // The control points are absolute here, unlike in BezierBy; only the first point comes from
    // the node.
    m_points[1] = m_control1;
    m_points[2] = m_control2;
    m_points[3] = m_endPoint;
}

// ---------------------------------------------------------------- ScaleTo / ScaleBy

ScaleTo* ScaleTo::create(float duration, float scale) {
    return create(duration, scale, scale);
}

ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY) {
    auto* a = new ScaleTo();
    a->m_argX = scaleX;
    a->m_argY = scaleY;
    return ready(a, duration);
}

ScaleTo* ScaleTo::clone() const {
    return create(m_duration, m_argX, m_argY);
}

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (!target) return;
    m_startX = target->getScaleX();
    m_startY = target->getScaleY();
    // The arguments stay apart from the end values because ScaleBy computes other ends from the
    // same arguments, and clone() needs them unchanged.
    m_endX = m_argX;
    m_endY = m_argY;
}

void ScaleTo::update(float t) {
    if (!m_target) return;
    const bool end = t == 1;
    m_target->setScaleX(end ? m_endX : lerp(m_startX, m_endX, t));
    m_target->setScaleY(end ? m_endY : lerp(m_startY, m_endY, t));
}

ScaleBy* ScaleBy::create(float duration, float factor) {
    return create(duration, factor, factor);
}

ScaleBy* ScaleBy::create(float duration, float factorX, float factorY) {
    auto* a = new ScaleBy();
    a->m_argX = factorX;
    a->m_argY = factorY;
    return ready(a, duration);
}

ScaleBy* ScaleBy::clone() const {
    return create(m_duration, m_argX, m_argY);
}

void ScaleBy::startWithTarget(Node* target) {
    // Has to come first: it reads the start scale that the products below need, and it sets the
    // ends to the bare factors, which are then replaced. A start of 1.5 with factor 2 ends at 3.
    ScaleTo::startWithTarget(target);
    if (!target) return;
    m_endX = m_startX * m_argX;
    m_endY = m_startY * m_argY;
}

// ---------------------------------------------------------------- RotateTo / RotateBy

RotateTo* RotateTo::create(float duration, float degrees) {
    return create(duration, degrees, degrees);
}

RotateTo* RotateTo::create(float duration, float degreesX, float degreesY) {
    auto* a = new RotateTo();
    a->m_endX = degreesX;
    a->m_endY = degreesY;
    return ready(a, duration);
}

RotateTo* RotateTo::clone() const {
    return create(m_duration, m_endX, m_endY);
}

namespace {
// The start folded into one turn and the signed turn of at most 180 degrees to the end.
void shortestTurn(float current, float end, float& start, float& diff) {
    start = std::fmod(current, 360.0f);
    diff = end - start;
    if (diff > 180) diff -= 360;
    if (diff < -180) diff += 360;
}
}  // namespace

void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (!target) return;
    // The two axes are folded separately and may turn in opposite directions.
    shortestTurn(target->getRotationX(), m_endX, m_startX, m_diffX);
    shortestTurn(target->getRotationY(), m_endY, m_startY, m_diffY);
}

void RotateTo::update(float t) {
    if (!m_target) return;
    const bool end = t == 1;
    // The end writes the requested angle, not start plus turn: going from 350 to 10 the sum would
    // be 370, the same heading but a different stored value.
    m_target->setRotationX(end ? m_endX : m_startX + m_diffX * t);
    m_target->setRotationY(end ? m_endY : m_startY + m_diffY * t);
}

RotateBy* RotateBy::create(float duration, float degrees) {
    return create(duration, degrees, degrees);
}

RotateBy* RotateBy::create(float duration, float degreesX, float degreesY) {
    auto* a = new RotateBy();
    a->m_deltaX = degreesX;
    a->m_deltaY = degreesY;
    return ready(a, duration);
}

RotateBy* RotateBy::clone() const {
    return create(m_duration, m_deltaX, m_deltaY);
}

void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (!target) return;
    // The angle is neither folded nor shortened, so a delta of 720 makes two full turns.
    m_startX = target->getRotationX();
    m_startY = target->getRotationY();
    m_endX = m_startX + m_deltaX;
    m_endY = m_startY + m_deltaY;
}

void RotateBy::update(float t) {
    if (!m_target) return;
    const bool end = t == 1;
    m_target->setRotationX(end ? m_endX : m_startX + m_deltaX * t);
    m_target->setRotationY(end ? m_endY : m_startY + m_deltaY * t);
}

// ---------------------------------------------------------------- fades

FadeTo* FadeTo::create(float duration, std::uint8_t opacity) {
    auto* a = new FadeTo();
    a->m_to = opacity;
    return ready(a, duration);
}

FadeTo* FadeTo::clone() const {
    return create(m_duration, m_to);
}

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (!target) return;
    m_from = target->getOpacity();
}

void FadeTo::update(float t) {
    if (!m_target) return;
    // Opacity 0 to 255 at t = 0.5 gives 127.5, stored as 127. An overshooting ease stays at 0 or
    // 255 instead of wrapping round.
    m_target->setOpacity(t == 1 ? m_to : toByte(lerp(m_from, m_to, t)));
}

FadeIn* FadeIn::create(float duration) {
    auto* a = new FadeIn();
    a->m_to = 255;
    return ready(a, duration);
}

FadeIn* FadeIn::clone() const {
    return create(m_duration);
}

void FadeIn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // The fade starts from 0 whatever opacity the node has, so a node already partly visible drops
    // to transparent at the start of the fade. No node state is read, hence no null test.
    m_from = 0;
}

FadeOut* FadeOut::create(float duration) {
    auto* a = new FadeOut();
    a->m_to = 0;
    return ready(a, duration);
}

FadeOut* FadeOut::clone() const {
    return create(m_duration);
}

void FadeOut::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // The same holds in reverse: the fade starts from full opacity even when the node is already
    // faint.
    m_from = 255;
}

// ---------------------------------------------------------------- tints

TintTo* TintTo::create(float duration, std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
    return create(duration, Color3B(red, green, blue));
}

TintTo* TintTo::create(float duration, const Color3B& color) {
    auto* a = new TintTo();
    a->m_to = color;
    return ready(a, duration);
}

TintTo* TintTo::clone() const {
    return create(m_duration, m_to);
}

void TintTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (!target) return;
    m_from = target->getColor();
}

void TintTo::update(float t) {
    if (!m_target) return;
    if (t == 1) {
        m_target->setColor(m_to);
        return;
    }
    // Each channel is blended and limited by itself, so an overshoot may pin one channel while the
    // others still move.
    m_target->setColor(Color3B(toByte(lerp(m_from.r, m_to.r, t)), toByte(lerp(m_from.g, m_to.g, t)),
                               toByte(lerp(m_from.b, m_to.b, t))));
}

TintBy* TintBy::create(float duration, std::int16_t deltaRed, std::int16_t deltaGreen,
                       std::int16_t deltaBlue) {
    auto* a = new TintBy();
    a->m_delta[0] = deltaRed;
    a->m_delta[1] = deltaGreen;
    a->m_delta[2] = deltaBlue;
    return ready(a, duration);
}

TintBy* TintBy::clone() const {
    return create(m_duration, m_delta[0], m_delta[1], m_delta[2]);
}

void TintBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (!target) return;
    const Color3B& c = target->getColor();
    m_from[0] = c.r;
    m_from[1] = c.g;
    m_from[2] = c.b;
    // Clamping the end rather than each step spreads the change over the whole duration: red 200
    // with delta 100 runs from 200 to 255 and does not stop early. The sum is an int, so it cannot
    // wrap before it is clamped.
    for (int i = 0; i < 3; ++i) m_to[i] = std::clamp(m_from[i] + m_delta[i], 0, 255);
}

void TintBy::update(float t) {
    if (!m_target) return;
    std::uint8_t channel[3];
    for (int i = 0; i < 3; ++i) {
        // The plain cast is enough at the end because m_to was clamped to 0..255 at the start.
        channel[i] = t == 1 ? static_cast<std::uint8_t>(m_to[i])
                            : toByte(lerp(static_cast<float>(m_from[i]), static_cast<float>(m_to[i]), t));
    }
    m_target->setColor(Color3B(channel[0], channel[1], channel[2]));
}

// ---------------------------------------------------------------- Blink

Blink* Blink::create(float duration, unsigned times) {
    // Zero blinks would make update() divide by zero. Callers have to expect null here; clone()
    // never meets it, since m_times is then above 0.
    if (times == 0) return nullptr;
    auto* a = new Blink();
    a->m_times = times;
    return ready(a, duration);
}

Blink* Blink::clone() const {
    return create(m_duration, m_times);
}

void Blink::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (!target) return;
    // Remembered so that update(1) and stop() can put back what was there: a node hidden
    // beforehand ends hidden.
    m_originalVisible = target->isVisible();
}

void Blink::update(float t) {
    if (!m_target) return;
    if (t == 1) {
        m_target->setVisible(m_originalVisible);
        return;
    }
    const float slice = 1.0f / static_cast<float>(m_times);
    const float within = std::fmod(t, slice);
    // Each slice is hidden in its first half and shown in its second. With 2 blinks a slice is
    // 0.5: t = 0.1 hides, t = 0.3 shows, and t = 0.6 is 0.1 into the next slice and hides again.
    m_target->setVisible(within > slice / 2);
}

void Blink::stop() {
    // A run cut short may leave the node in a hidden half, so visibility is put back here, before
    // the base class ends the run.
    if (m_target) m_target->setVisible(m_originalVisible);
    ActionInterval::stop();
}

// ---------------------------------------------------------------- progress

ProgressTo* ProgressTo::create(float duration, float percentage) {
    auto* a = new ProgressTo();
    a->m_to = percentage;
    return ready(a, duration);
}

ProgressTo* ProgressTo::clone() const {
    return create(m_duration, m_to);
}

void ProgressTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Yields null for a null target and for a node that is no ProgressTarget; the action then runs
    // its time without effect.
    m_progress = dynamic_cast<ProgressTarget*>(target);
    m_from = m_progress ? m_progress->getPercentage() : 0;
}

void ProgressTo::update(float t) {
    // m_progress is another view of the target, so it may be used only while m_target is set.
    if (!m_target || !m_progress) return;
    m_progress->setPercentage(t == 1 ? m_to : lerp(m_from, m_to, t));
}

ProgressFromTo* ProgressFromTo::create(float duration, float fromPercentage, float toPercentage) {
    auto* a = new ProgressFromTo();
    a->m_start = fromPercentage;
    a->m_to = toPercentage;
    return ready(a, duration);
}

ProgressFromTo* ProgressFromTo::clone() const {
    return create(m_duration, m_start, m_to);
}

void ProgressFromTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_progress = dynamic_cast<ProgressTarget*>(target);
    // The run starts from the given percentage, not the one on display, so the display may jump at
    // the first update. m_start keeps the argument for clone().
    m_from = m_start;
}

}  // namespace eng
