/*
 * Plays child actions by turning elapsed seconds into starts, updates and stops. For Sequence,
 * Spawn and Repeat, step and update both lead to advance, which brings the children to a given
 * time; RepeatForever has its own loop, since it has no end to aim for. Any call into a child may
 * stop or restart the composite, so the loops keep a copy of m_run and return as soon as it
 * differs. Running marks are set before a child starts and cleared before it stops, which keeps a
 * nested stop from missing a child or stopping it twice.
 */
#include "scene/actions/CompositeActions.h"

#include <algorithm>

#include "base/Create.h"
#include "base/Log.h"
#include "scene/Node.h"

namespace eng {
namespace {

float fraction(double time, double duration) {
    return static_cast<float>(std::clamp(time / duration, 0.0, 1.0));
}

bool isNeverEnding(const Action* action) {
    return dynamic_cast<const RepeatForever*>(action) != nullptr;
}

// A child's last update; a zero-length child (an instant) gets its one step instead.
// The child still counts as running meanwhile, so that a stop of the composite
// from inside it reaches it (and its own children) and it goes no further.
void lastUpdate(FiniteTimeAction* child) {
    if (child->getDuration() <= 0) {
        child->step(0);
    } else {
        child->update(1.0f);
    }
}

// The copies are bare pointers until initWithChildren of the new composite puts them in RefPtrs.
std::vector<FiniteTimeAction*> cloneAll(const std::vector<RefPtr<FiniteTimeAction>>& actions) {
    std::vector<FiniteTimeAction*> out;
    out.reserve(actions.size());
    for (const RefPtr<FiniteTimeAction>& a : actions) out.push_back(a->clone());
    return out;
}

}  // namespace

// ---------------------------------------------------------------- TimeLineAction

TimeLineAction::~TimeLineAction() = default;

// Every child is checked before any is stored, so a refused list leaves m_children as it was. Each
// create works out the duration afterwards, from the stored children.
bool TimeLineAction::initWithChildren(const std::vector<FiniteTimeAction*>& children, const char* who) {
    if (children.empty()) {
        log("%s: no actions", who);
        return false;
    }
    for (size_t i = 0; i < children.size(); ++i) {
        if (!children[i]) {
            log("%s: action %zu is null", who, i);
            return false;
        }
        if (isNeverEnding(children[i])) {
            log("%s: action %zu never ends", who, i);
            return false;
        }
    }
    m_children.assign(children.begin(), children.end());
    return true;
}

void TimeLineAction::startWithTarget(Node* target) {
    // A new run number makes an advance loop of the previous run, if still on the stack, return
    // without touching the new run's state.
    ++m_run;
    m_complete = false;
    ActionInterval::startWithTarget(target);
}

void TimeLineAction::stop() {
    // Changed before the children stop, so that a loop which led to this call sees the
    // interruption once it gets control back.
    ++m_run;
    stopRunningChildren();
    ActionInterval::stop();
}

bool TimeLineAction::isDone() const {
    return m_complete || ActionInterval::isDone();
}

void TimeLineAction::step(float dt) {
    m_firstTick = false;
    m_elapsed += dt;
    if (!m_target) return;
    // The base class's test is called by name because the override also answers true for
    // m_complete, and only time should count here. On the last step the exact duration is passed
    // on: with a duration of 1 and 1.02 elapsed, the children see 1.
    const bool final = m_duration <= 0 || ActionInterval::isDone();
    advance(final ? static_cast<double>(m_duration) : m_elapsed, final);
}

void TimeLineAction::update(float t) {
    if (!m_target) return;
    // Used when an outer action drives this one by fraction: 0.5 of a 4-second action is 2
    // seconds. At 1 every child is ended regardless of rounding.
    advance(static_cast<double>(t) * static_cast<double>(m_duration), t >= 1);
}

// ---------------------------------------------------------------- Sequence

Sequence* Sequence::create(std::initializer_list<FiniteTimeAction*> actions) {
    return create(std::vector<FiniteTimeAction*>(actions));
}

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& actions) {
    auto* s = eng::createWith<Sequence>(&Sequence::initWithChildren, actions, "Sequence::create");
    if (!s) return nullptr;
    double end = 0;
    // Durations 1, 0 and 2 give the ends 1, 1 and 3; a zero-length child ends where it starts.
    for (const RefPtr<FiniteTimeAction>& a : s->m_children) {
        end += static_cast<double>(a->getDuration());
        s->m_ends.push_back(end);
    }
    s->initWithDuration(static_cast<float>(end));
    return s;
}

Sequence* Sequence::clone() const {
    return create(cloneAll(m_children));
}

void Sequence::startWithTarget(Node* target) {
    // A restart in mid-run first stops the child that was playing, while m_current still points at
    // it.
    stopRunningChildren();
    TimeLineAction::startWithTarget(target);
    m_current = 0;
    m_currentStarted = false;
    if (!target) return;
    // The first child starts with the sequence, as it would when run alone.
    m_currentStarted = true;
    m_children.front()->startWithTarget(target);
}

void Sequence::stopRunningChildren() {
    // After the last child has ended, m_current equals the number of children, hence the range
    // check.
    if (m_currentStarted && m_current < m_children.size()) {
        m_currentStarted = false;
        m_children[m_current]->stop();
    }
}

// One call can pass several children. With ends 1, 1 and 3 and a time of 1.5, the first child
// ends, the second starts, gets its single step and ends, and the third starts and gets
// update(0.25).
void Sequence::advance(double time, bool final) {
    const unsigned run = m_run;
    while (m_current < m_children.size()) {
        FiniteTimeAction* child = m_children[m_current].get();
        if (!m_currentStarted) {
            m_currentStarted = true;
            child->startWithTarget(m_target);
            // The start may have stopped or restarted the sequence; m_current then belongs to
            // another run.
            if (run != m_run) return;
        }
        const double start = m_current == 0 ? 0.0 : m_ends[m_current - 1];
        const double end = m_ends[m_current];
        // The tolerance lets a child end on the intended frame when summed frame times fall just
        // short. The last test catches zero-length children, which would otherwise divide by zero
        // below.
        if (final || time + kEpsilon >= end || end <= start) {
            lastUpdate(child);
            if (run != m_run) return;  // stopped from inside: the child was stopped with it
            // The sequence moves on before the child's stop is called, so a stop of the sequence
            // from inside it does not reach the same child again.
            m_currentStarted = false;
            ++m_current;
            child->stop();
            if (run != m_run) return;
            continue;
        }
        child->update(fraction(time - start, end - start));
        return;
    }
    m_complete = true;
}

// ---------------------------------------------------------------- Spawn

Spawn* Spawn::create(std::initializer_list<FiniteTimeAction*> actions) {
    return create(std::vector<FiniteTimeAction*>(actions));
}

Spawn* Spawn::create(const std::vector<FiniteTimeAction*>& actions) {
    auto* s = eng::createWith<Spawn>(&Spawn::initWithChildren, actions, "Spawn::create");
    if (!s) return nullptr;
    float longest = 0;
    for (const RefPtr<FiniteTimeAction>& a : s->m_children) longest = std::max(longest, a->getDuration());
    s->initWithDuration(longest);
    // One state per child; the start, stop and advance loops index both lists together.
    s->m_states.assign(s->m_children.size(), State::Idle);
    return s;
}

Spawn* Spawn::clone() const {
    return create(cloneAll(m_children));
}

void Spawn::startWithTarget(Node* target) {
    stopRunningChildren();
    TimeLineAction::startWithTarget(target);
    std::fill(m_states.begin(), m_states.end(), State::Idle);
    if (!target) return;
    const unsigned run = m_run;
    for (size_t i = 0; i < m_children.size(); ++i) {
        // Marked one at a time, so if a child's start stops the spawn, the later children are
        // still idle and are neither started nor stopped.
        m_states[i] = State::Running;
        m_children[i]->startWithTarget(target);
        if (run != m_run) return;
    }
}

void Spawn::stopRunningChildren() {
    for (size_t i = 0; i < m_children.size(); ++i) {
        if (m_states[i] != State::Running) continue;
        m_states[i] = State::Idle;
        m_children[i]->stop();
    }
}

// Children at 1 and 3 seconds with a time of 2: the first has ended and is passed over, the second
// gets update(0.667). The spawn completes in the same call that ends its last running child.
void Spawn::advance(double time, bool final) {
    const unsigned run = m_run;
    bool allEnded = true;
    for (size_t i = 0; i < m_children.size(); ++i) {
        if (m_states[i] != State::Running) {
            // A child that is idle rather than ended keeps the spawn from counting as complete.
            allEnded = allEnded && m_states[i] == State::Ended;
            continue;
        }
        FiniteTimeAction* child = m_children[i].get();
        const double d = child->getDuration();
        if (final || d <= 0 || time + kEpsilon >= d) {
            lastUpdate(child);
            if (run != m_run) return;
            // Set before the stop, so stopRunningChildren called from inside it leaves this child
            // alone.
            m_states[i] = State::Ended;
            child->stop();
        } else {
            allEnded = false;
            child->update(fraction(time, d));
        }
        if (run != m_run) return;
    }
    if (allEnded) m_complete = true;
}

// ---------------------------------------------------------------- Repeat

Repeat* Repeat::create(FiniteTimeAction* action, unsigned times) {
    // Wrapping the action in a list lets initWithChildren refuse a null or never-ending one before
    // its duration is read below.
    auto* r = eng::createWith<Repeat>(&Repeat::initWithChildren, std::vector<FiniteTimeAction*>{action},
                                      "Repeat::create");
    if (!r) return nullptr;
    r->m_times = times;
    r->initWithDuration(action->getDuration() * static_cast<float>(times));
    return r;
}

Repeat* Repeat::clone() const {
    return create(getInnerAction()->clone(), m_times);
}

void Repeat::startWithTarget(Node* target) {
    stopRunningChildren();
    TimeLineAction::startWithTarget(target);
    m_round = 0;
    // With zero times the action is never started; advance finds no round to play and marks the
    // repeat complete at once.
    if (!target || m_times == 0) return;
    m_innerRunning = true;
    getInnerAction()->startWithTarget(target);
}

void Repeat::stopRunningChildren() {
    if (!m_innerRunning) return;
    m_innerRunning = false;
    getInnerAction()->stop();
}

// With rounds of 0.5 seconds and a time of 1.2, reached in one call from the start, two rounds end
// and the third gets update(0.4). A zero-length action plays all its remaining rounds in one call.
void Repeat::advance(double time, bool final) {
    const unsigned run = m_run;
    FiniteTimeAction* inner = getInnerAction();
    const double d = inner->getDuration();
    while (m_round < m_times) {
        if (!m_innerRunning) {
            m_innerRunning = true;
            inner->startWithTarget(m_target);
            if (run != m_run) return;
        }
        // Multiplied out from the round number rather than summed, so rounding does not build up
        // over many rounds.
        const double roundStart = d * m_round;
        if (final || d <= 0 || time + kEpsilon >= roundStart + d) {
            lastUpdate(inner);
            if (run != m_run) return;
            m_innerRunning = false;
            ++m_round;
            inner->stop();
            if (run != m_run) return;
            continue;
        }
        inner->update(fraction(time - roundStart, d));
        return;
    }
    m_complete = true;
}

// ---------------------------------------------------------------- RepeatForever

RepeatForever* RepeatForever::create(ActionInterval* action) {
    if (!action) {
        log("RepeatForever::create: action is null");
        return nullptr;
    }
    if (isNeverEnding(action)) {
        log("RepeatForever::create: action never ends");
        return nullptr;
    }
    auto* r = new RepeatForever();
    r->m_inner = action;
    // The duration is that of one round, which is what update(t) covers.
    r->initWithDuration(action->getDuration());
    r->autorelease();
    return r;
}

RepeatForever::~RepeatForever() = default;

RepeatForever* RepeatForever::clone() const {
    return create(m_inner->clone());
}

bool RepeatForever::isDone() const {
    // Overrides the time-based test, since the elapsed time passes the one-round duration while
    // the action goes on.
    return false;
}

void RepeatForever::startWithTarget(Node* target) {
    if (m_innerRunning) {
        m_innerRunning = false;
        m_inner->stop();
    }
    ++m_run;
    ActionInterval::startWithTarget(target);
    m_roundTime = 0;
    if (!target) return;
    m_innerRunning = true;
    m_inner->startWithTarget(target);
}

void RepeatForever::stop() {
    ++m_run;
    if (m_innerRunning) {
        m_innerRunning = false;
        m_inner->stop();
    }
    ActionInterval::stop();
}

void RepeatForever::update(float t) {
    // Only reached when something drives it by fraction: that is one round.
    if (m_innerRunning) m_inner->update(t);
}

void RepeatForever::step(float dt) {
    m_firstTick = false;
    m_elapsed += dt;
    if (!m_target) return;
    const unsigned run = m_run;
    if (!m_innerRunning) {
        m_innerRunning = true;
        m_inner->startWithTarget(m_target);
        if (run != m_run) return;
    }
    const double d = m_inner->getDuration();
    m_roundTime += dt;
    if (d <= kEpsilon) {
        // A round without length: one per frame, not an endless loop.
        lastUpdate(m_inner.get());
        if (run != m_run) return;
        m_innerRunning = false;
        m_inner->stop();
        if (run != m_run) return;
        m_roundTime = 0;
        m_innerRunning = true;
        m_inner->startWithTarget(m_target);
        return;
    }
    // With rounds of 0.5 seconds, 0.4 already played and a frame of 0.7, the round time is 1.1:
    // two rounds end, 0.1 is left over and the new round gets update(0.2).
    while (m_roundTime + kEpsilon >= d) {
        lastUpdate(m_inner.get());
        if (run != m_run) return;
        m_innerRunning = false;
        m_inner->stop();
        if (run != m_run) return;
        m_roundTime -= d;
        m_innerRunning = true;
        m_inner->startWithTarget(m_target);
        if (run != m_run) return;
    }
    // A round ended within the tolerance can leave the round time slightly below zero; fraction
    // turns that into 0.
    m_inner->update(fraction(m_roundTime, d));
}

}  // namespace eng
