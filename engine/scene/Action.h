#pragma once
// Action bases. An action runs on one node; the action manager steps it once
// per frame. The core subclasses ActionInterval and ActionInstant through the
// virtuals startWithTarget, update(t), stop and clone.
#include "base/Ref.h"

namespace eng {

class Node;

constexpr int kActionTagInvalid = -1;

class Action : public Ref {
public:
    // A fresh action with the same parameters, not started.
    virtual Action* clone() const = 0;
    virtual bool isDone() const;
    virtual void startWithTarget(Node* target);
    // The manager calls stop() when the action is done or removed.
    virtual void stop();
    // Called once per frame with the frame's delta time.
    virtual void step(float dt);
    // Progress: 0 at the start, 1 at the end.
    void update(float t) override;

    Node* getTarget() const { return m_target; }
    Node* getOriginalTarget() const { return m_originalTarget; }
    // Inner actions of composites point their target at the composite's node.
    void setTarget(Node* target) { m_target = target; }
    int getTag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }

protected:
    Action() = default;
    Node* m_target = nullptr;
    Node* m_originalTarget = nullptr;
    int m_tag = kActionTagInvalid;
};

// An action with a duration in seconds.
class FiniteTimeAction : public Action {
public:
    float getDuration() const { return m_duration; }
    void setDuration(float d) { m_duration = d; }
    FiniteTimeAction* clone() const override = 0;

protected:
    float m_duration = 0;
};

// Adds dt on every step, the first included, and ends once the elapsed time
// reaches the duration (within 1e-6) with update(1) exactly.
class ActionInterval : public FiniteTimeAction {
public:
    static constexpr double kEpsilon = 1e-6;
    bool initWithDuration(float duration);
    bool isDone() const override;
    void step(float dt) override;
    void startWithTarget(Node* target) override;
    double getElapsed() const { return m_elapsed; }
    ActionInterval* clone() const override = 0;

protected:
    double m_elapsed = 0;
    bool m_firstTick = true;
};

// Runs its effect in the first step and is done.
class ActionInstant : public FiniteTimeAction {
public:
    bool isDone() const override;
    void step(float dt) override;
    void startWithTarget(Node* target) override;
    ActionInstant* clone() const override = 0;

protected:
    bool m_done = false;
};

// Runs an inner action at a changed pace.
class Speed : public Action {
public:
    [[nodiscard]] static Speed* create(ActionInterval* inner, float speed);
    ~Speed() override;
    Speed* clone() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;
    bool isDone() const override;
    float getSpeed() const { return m_speed; }
    void setSpeed(float speed) { m_speed = speed; }
    ActionInterval* getInnerAction() const { return m_inner.get(); }

private:
    RefPtr<ActionInterval> m_inner;
    float m_speed = 1;
};

}  // namespace eng
