/*
 * Turns frame time into progress: step() moves an action's clock and hands update() a value from 0
 * to 1, and isDone() reports the end. startWithTarget() comes before the first step, as it sets
 * the node and rewinds the clock, so a finished action can run again. Speed has no clock of its
 * own and relies on its inner action's.
 */
#include "scene/Action.h"

#include <algorithm>

#include "scene/Node.h"

namespace eng {

bool Action::isDone() const {
    return true;
}

void Action::startWithTarget(Node* target) {
    m_originalTarget = target;
    m_target = target;
}

void Action::stop() {
    m_target = nullptr;
}

void Action::step(float) {}

void Action::update(float) {}

bool ActionInterval::initWithDuration(float duration) {
    m_duration = std::max(0.0f, duration);
    m_elapsed = 0;
    m_firstTick = true;
    return true;
}

void ActionInterval::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    m_elapsed = 0;
    m_firstTick = true;
}

bool ActionInterval::isDone() const {
    return m_elapsed + kEpsilon >= m_duration;
}

void ActionInterval::step(float dt) {
    m_firstTick = false;
    m_elapsed += dt;
    if (m_duration <= 0 || isDone()) {
        update(1.0f);
        return;
    }
    // With a duration of 2, a first step of 0.5 gives 0.25. A negative dt can take the elapsed
    // time below zero; progress then stays at 0.
    update(static_cast<float>(std::min(1.0, std::max(0.0, m_elapsed / m_duration))));
}

void ActionInstant::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    m_done = false;
}

bool ActionInstant::isDone() const {
    return m_done;
}

void ActionInstant::step(float) {
    m_done = true;
    update(1.0f);
}

Speed* Speed::create(ActionInterval* inner, float speed) {
    if (!inner) return nullptr;
    auto* s = new Speed();
    s->m_inner = inner;
    s->m_speed = speed;
    s->autorelease();
    return s;
}

Speed::~Speed() = default;

Speed* Speed::clone() const {
    return Speed::create(m_inner->clone(), m_speed);
}

void Speed::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    m_inner->startWithTarget(target);
}

void Speed::stop() {
    m_inner->stop();
    Action::stop();
}

void Speed::step(float dt) {
    // At speed 2 an inner action of 4 seconds ends after 2.
    m_inner->step(dt * m_speed);
}

bool Speed::isDone() const {
    return m_inner->isDone();
}

}  // namespace eng
