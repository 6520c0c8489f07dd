#pragma once
// Actions made of actions: Sequence, Spawn, Repeat, RepeatForever.
//
// Children are driven only through startWithTarget, update(t) and stop (a
// child of zero duration, such as an instant, is stepped once with step(0) at
// its moment), so the core's own subclasses behave inside composites as they do
// alone. Every child that was started gets update(1) (or its step) and then
// stop() exactly once when it ends, or stop() alone when the composite is
// stopped early. A child's call may stop the composite, remove the node or run
// new actions: the composite notices and goes no further.
#include <initializer_list>
#include <vector>

#include "scene/Action.h"

namespace eng {

// A composite that follows elapsed seconds rather than the fraction of its
// duration, so that each child ends on the frame its own time says: one frame's
// time may end several children.
class TimeLineAction : public ActionInterval {
public:
    ~TimeLineAction() override;
    void step(float dt) override;
    void update(float t) override;
    void startWithTarget(Node* target) override;
    void stop() override;
    bool isDone() const override;
    const std::vector<RefPtr<FiniteTimeAction>>& getActions() const { return m_children; }

protected:
    // Takes the children (retained) and sets the duration; false when a child is unusable.
    [[nodiscard]] bool initWithChildren(const std::vector<FiniteTimeAction*>& children, const char* who);
    // Brings the children to `time` seconds into this action; `final` ends every one.
    virtual void advance(double time, bool final) = 0;
    // Stops the children that were started and have not ended.
    virtual void stopRunningChildren() = 0;

    std::vector<RefPtr<FiniteTimeAction>> m_children;
    unsigned m_run = 0;  // changes on every start and stop, so a loop can tell it was interrupted
    bool m_complete = false;
};

// Runs its actions one after the other within one time span.
class Sequence : public TimeLineAction {
public:
    // Null when the list is empty or holds a null or never-ending action.
    [[nodiscard]] static Sequence* create(std::initializer_list<FiniteTimeAction*> actions);
    [[nodiscard]] static Sequence* create(const std::vector<FiniteTimeAction*>& actions);
    template <class... Rest>
    [[nodiscard]] static Sequence* create(FiniteTimeAction* first, Rest... rest) {
        return create(std::vector<FiniteTimeAction*>{first, static_cast<FiniteTimeAction*>(rest)...});
    }
    Sequence* clone() const override;
    void startWithTarget(Node* target) override;

protected:
    void advance(double time, bool final) override;
    void stopRunningChildren() override;

private:
    std::vector<double> m_ends;  // end of each child, seconds from the start
    size_t m_current = 0;
    bool m_currentStarted = false;
};

// Runs its actions side by side; it lasts as long as the longest, and each
// child runs at its own pace and ends at its own duration.
class Spawn : public TimeLineAction {
public:
    // Null when the list is empty or holds a null or never-ending action.
    [[nodiscard]] static Spawn* create(std::initializer_list<FiniteTimeAction*> actions);
    [[nodiscard]] static Spawn* create(const std::vector<FiniteTimeAction*>& actions);
    template <class... Rest>
    [[nodiscard]] static Spawn* create(FiniteTimeAction* first, Rest... rest) {
        return create(std::vector<FiniteTimeAction*>{first, static_cast<FiniteTimeAction*>(rest)...});
    }
    Spawn* clone() const override;
    void startWithTarget(Node* target) override;

protected:
    void advance(double time, bool final) override;
    void stopRunningChildren() override;

private:
    enum class State : unsigned char { Idle, Running, Ended };
    std::vector<State> m_states;
};

// Runs an action `times` times; the action starts afresh each round and ends
// each round on its end state.
class Repeat : public TimeLineAction {
public:
    // Null when the action is null or never ends.
    [[nodiscard]] static Repeat* create(FiniteTimeAction* action, unsigned times);
    Repeat* clone() const override;
    void startWithTarget(Node* target) override;
    FiniteTimeAction* getInnerAction() const { return m_children.front().get(); }
    unsigned getTimes() const { return m_times; }

protected:
    void advance(double time, bool final) override;
    void stopRunningChildren() override;

private:
    unsigned m_times = 1;
    unsigned m_round = 0;  // rounds completed
    bool m_innerRunning = false;
};

// Runs an action round after round until stopped; time left over at the end of
// a round goes into the next. Never done, so it cannot sit inside a sequence,
// a spawn, a repeat or an ease; Speed may wrap it.
class RepeatForever : public ActionInterval {
public:
    // Null when the action is null or is itself never-ending.
    [[nodiscard]] static RepeatForever* create(ActionInterval* action);
    ~RepeatForever() override;
    RepeatForever* clone() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;
    void update(float t) override;
    bool isDone() const override;
    ActionInterval* getInnerAction() const { return m_inner.get(); }

private:
    RefPtr<ActionInterval> m_inner;
    double m_roundTime = 0;
    bool m_innerRunning = false;
    unsigned m_run = 0;
};

}  // namespace eng
