// One table of changes made during a dispatch, run against every list the engine dispatches: touch
// handlers, back-key handlers, observers, timers and per-frame updates. Each must keep the same rule
// (the one DispatchList states), whatever its own way of calling.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Harness.h"
#include "base/MainThread.h"
#include "base/Scheduler.h"
#include "input/Keypad.h"
#include "input/Touch.h"
#include "scene/Node.h"
#include "scene/Scene.h"
#include "scene/TouchDispatcher.h"
#include "services/Notifier.h"

namespace {

// What a probe does the first time it is reached.
struct Step {
    // Dispatch starts a nested dispatch from inside the running one and ignores who, which then
    // stays 0.
    enum Op { Add, Remove, Dispatch } op;
    char who = 0;
};

struct DispatchCase {
    const char* name;
    // Steps keyed by the probe that carries them out. A probe without an entry is just noted in
    // the journal.
    std::map<char, std::vector<Step>> during;
    std::string first;   // probes reached by the first dispatch, in order
    std::string second;  // and by the one after it
};

// The rows spell out the rule: an entry removed before its turn is not reached, and an entry added
// meanwhile waits for the next dispatch to start. Removing b and adding it again therefore loses
// its turn and its place: "ac" first, then "acb".
const std::vector<DispatchCase>& dispatchCases() {
    // A nested dispatch is a full one that sees the list as it stands. In "aabcdbc" the outer
    // dispatch reaches a, which adds d and dispatches again; the inner one gives "abcd", and the
    // outer one goes on with "bc", without d, since d joined after it began. In "aabb" the inner b
    // removes c, so neither dispatch reaches it.
    static const std::vector<DispatchCase> cases = {
        {"removed during dispatch", {{'a', {{Step::Remove, 'b'}}}}, "ac", "ac"},
        {"removes itself", {{'b', {{Step::Remove, 'b'}}}}, "abc", "ac"},
        {"removes every entry",
         {{'a', {{Step::Remove, 'a'}, {Step::Remove, 'b'}, {Step::Remove, 'c'}}}},
         "a",
         ""},
        {"added during dispatch", {{'a', {{Step::Add, 'd'}}}}, "abc", "abcd"},
        {"added and removed during dispatch", {{'a', {{Step::Add, 'd'}, {Step::Remove, 'd'}}}}, "abc", "abc"},
        {"re-added after removal", {{'a', {{Step::Remove, 'b'}, {Step::Add, 'b'}}}}, "ac", "acb"},
        {"nested dispatch", {{'a', {{Step::Dispatch}}}}, "aabcbc", "abc"},
        {"nested dispatch after an addition",
         {{'a', {{Step::Add, 'd'}, {Step::Dispatch}}}},
         "aabcdbc",
         "abcd"},
        {"removed in a nested dispatch",
         {{'a', {{Step::Dispatch}}}, {'b', {{Step::Remove, 'c'}}}},
         "aabb",
         "ab"},
    };
    return cases;
}

// The probes of one case: the journal of what was reached and the steps still to run.
class Rig {
public:
    virtual ~Rig() = default;
    virtual void add(char id) = 0;
    virtual void remove(char id) = 0;
    virtual void dispatch() = 0;

    void load(const DispatchCase& c) {
        // Copied because reached() erases steps as they are used, while the table itself is shared
        // by all the rigs.
        m_during = c.during;
        journal.clear();
    }
    void reached(char id) {
        // Noted before the steps run, so that a nested dispatch writes its letters after this one.
        journal += id;
        auto it = m_during.find(id);
        if (it == m_during.end()) return;
        // The steps are copied out and their entry erased before any of them runs. A Dispatch step
        // comes back here for the same probe, and with the entry still in place it would dispatch
        // again without end.
        const std::vector<Step> steps = it->second;
        m_during.erase(it);
        for (const Step& step : steps) {
            if (step.op == Step::Add) add(step.who);
            if (step.op == Step::Remove) remove(step.who);
            if (step.op == Step::Dispatch) dispatch();
        }
    }

    std::string journal;

private:
    std::map<char, std::vector<Step>> m_during;
};

// A plain engine object to be a target.
struct Target : eng::Ref {};

// Touch handlers are tied to nodes, so this rig needs a harness with a running scene, where the
// others drive their list directly.
class TouchRig : public Rig {
public:
    TouchRig() {
        eng::Scene* scene = eng::Scene::create();
        m_harness.run(scene);
        m_scene = scene;
    }
    void add(char id) override {
        // Priorities in arrival order, so the dispatch order is the order of adding.
        eng::TouchDispatcher::getInstance()->addTargetedHandler(handler(id), m_nextPriority++, false);
    }
    void remove(char id) override { eng::TouchDispatcher::getInstance()->removeHandler(handler(id)); }
    void dispatch() override {
        // Each dispatch is a touch of its own. The number is kept in a local because a nested
        // dispatch advances the member: the outer touch 1 must still end as 1 after touch 2 has
        // come and gone.
        const int touch = m_nextTouch++;
        eng::TouchDispatcher::getInstance()->touchBegan(touch, eng::Vec2(100, 100));
        eng::TouchDispatcher::getInstance()->touchEnded(touch, eng::Vec2(100, 100));
    }

private:
    // Offered every touch on the window; claims none, so each one reaches every handler.
    struct Handler : eng::TouchHandler {
        eng::Node* node = nullptr;
        TouchRig* rig = nullptr;
        char id = 0;
        eng::Node* touchNode() override { return node; }
        bool onTouchBegan(eng::Touch*) override {
            rig->reached(id);
            return false;
        }
    };
    // Made on first use and then kept, so removing and re-adding 'b' concerns the same handler
    // object and node.
    Handler* handler(char id) {
        std::unique_ptr<Handler>& h = m_handlers[id];
        if (!h) {
            h = std::make_unique<Handler>();
            h->node = eng::Node::create();
            // Large enough to contain the point (100, 100) that dispatch() touches.
            h->node->setContentSize(eng::Size(960, 640));
            m_scene->addChild(h->node);
            h->rig = this;
            h->id = id;
        }
        return h.get();
    }

    testing_support::Harness m_harness;
    eng::Scene* m_scene = nullptr;
    std::map<char, std::unique_ptr<Handler>> m_handlers;
    // The probes a, b and c get -100, -99 and -98. When b is added again it gets -97, which puts
    // it behind c as a list in order of arrival would.
    int m_nextPriority = -100;
    int m_nextTouch = 1;
};

// The keypad is a shared instance that outlives the rig, so it is reset at both ends: at the start
// to drop handlers left by others, at the end so that it keeps no pointers to the handlers freed
// with this rig.
class KeypadRig : public Rig {
public:
    KeypadRig() {
        eng::markMainThread();
        eng::Keypad::getInstance()->reset();
    }
    ~KeypadRig() override { eng::Keypad::getInstance()->reset(); }
    void add(char id) override { eng::Keypad::getInstance()->addHandler(handler(id)); }
    void remove(char id) override { eng::Keypad::getInstance()->removeHandler(handler(id)); }
    void dispatch() override { eng::Keypad::getInstance()->dispatchBack(); }

private:
    struct Handler : eng::KeypadHandler {
        KeypadRig* rig = nullptr;
        char id = 0;
        void keyBackClicked() override { rig->reached(id); }
    };
    Handler* handler(char id) {
        std::unique_ptr<Handler>& h = m_handlers[id];
        if (!h) {
            h = std::make_unique<Handler>();
            h->rig = this;
            h->id = id;
        }
        return h.get();
    }
    std::map<char, std::unique_ptr<Handler>> m_handlers;
};

// Owns its notifier, so cases cannot disturb one another. An observer is removed by target and
// event, which is why each probe needs a target object of its own.
class NotifierRig : public Rig {
public:
    NotifierRig() { eng::markMainThread(); }
    void add(char id) override {
        m_notifier.addObserver(
            &m_targets[id], "probe", [this, id](eng::Ref*) { reached(id); }, "EVENT");
    }
    void remove(char id) override { m_notifier.removeObserver(&m_targets[id], "EVENT"); }
    void dispatch() override { m_notifier.postNotification("EVENT"); }

private:
    // Elements of a std::map stay where they are when others are inserted, so the addresses given
    // to the notifier hold while d is added in mid-dispatch.
    std::map<char, Target> m_targets;
    eng::Notifier m_notifier;
};

class TimerRig : public Rig {
public:
    TimerRig() { eng::markMainThread(); }
    void add(char id) override {
        m_scheduler.schedule(
            &m_targets[id], "tick", [this, id](float) { reached(id); }, 0.0f);
    }
    void remove(char id) override { m_scheduler.unschedule(&m_targets[id], "tick"); }
    // The probes' timers have a zero interval and are due on each update, so one update call
    // counts as one dispatch.
    void dispatch() override { m_scheduler.update(1.0f / 60.0f); }

private:
    std::map<char, Target> m_targets;  // outlives the scheduler, which retains them meanwhile
    eng::Scheduler m_scheduler;
};

class UpdateRig : public Rig {
public:
    UpdateRig() { eng::markMainThread(); }
    // Priorities in arrival order, so the update order is the order of adding.
    void add(char id) override { m_scheduler.scheduleUpdate(&target(id), m_nextPriority++); }
    void remove(char id) override { m_scheduler.unscheduleUpdate(&target(id)); }
    void dispatch() override { m_scheduler.update(1.0f / 60.0f); }

private:
    // Per-frame updates call the target itself and take no callback, so the target has to know its
    // rig and its letter.
    struct Updated : eng::Ref {
        UpdateRig* rig = nullptr;
        char id = 0;
        void update(float) override { rig->reached(id); }
    };
    Updated& target(char id) {
        // The first use creates the entry and later uses find it again; filling in the two fields
        // a second time changes nothing.
        Updated& t = m_targets[id];
        t.rig = this;
        t.id = id;
        return t;
    }
    std::map<char, Updated> m_targets;
    eng::Scheduler m_scheduler;
    int m_nextPriority = -100;
};

template <class R>
class DispatchListTest : public ::testing::Test {};

struct RigNames {
    template <class R>
    static std::string GetName(int) {
        // Types not named here fall through to "Updates", so a rig added to the list needs its own
        // line or it shares that name.
        if (std::is_same<R, TouchRig>::value) return "Touches";
        if (std::is_same<R, KeypadRig>::value) return "BackKey";
        if (std::is_same<R, NotifierRig>::value) return "Notifications";
        if (std::is_same<R, TimerRig>::value) return "Timers";
        return "Updates";
    }
};

using Rigs = ::testing::Types<TouchRig, KeypadRig, NotifierRig, TimerRig, UpdateRig>;
TYPED_TEST_SUITE(DispatchListTest, Rigs, RigNames);

TYPED_TEST(DispatchListTest, ChangesDuringADispatchFollowOneRule) {
    for (const DispatchCase& c : dispatchCases()) {
        SCOPED_TRACE(c.name);
        // A new rig for each case, since the previous one is left with its entries changed.
        TypeParam rig;
        for (char id : std::string("abc")) rig.add(id);
        rig.load(c);
        rig.dispatch();
        EXPECT_EQ(rig.journal, c.first);
        // The steps of the first dispatch are used up by now, so the second one shows just the
        // list they left behind.
        rig.journal.clear();
        rig.dispatch();
        EXPECT_EQ(rig.journal, c.second);
    }
}

}  // namespace
