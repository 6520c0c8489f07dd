/*
 * Steps the engine one frame at a time and compares the frames on which timers and updates ran
 * with those expected. Recorder nodes note the total frame count in each callback, so an early,
 * late or repeated call shows up as a wrong number. A test sets up a harness and a running scene,
 * schedules on its nodes, then runs a fixed number of frames, sixty to the second. Besides plain
 * timing, the tests cover pausing, leaving the stage, priorities, and callbacks that alter the
 * schedule while it is being worked through.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "Harness.h"
#include "base/Create.h"
#include "base/Scheduler.h"
#include "scene/Action.h"
#include "scene/Director.h"
#include "scene/Scene.h"

using testing_support::Harness;

namespace {

// A node that notes the frame of every timer call.
class Recorder : public eng::Node {
public:
    static Recorder* create() { return eng::create<Recorder>(); }
    std::vector<std::uint64_t> fires;
    std::vector<std::uint64_t> otherFires;
    std::vector<std::uint64_t> updates;
    void tick(float) { fires.push_back(eng::Director::getInstance()->getTotalFrames()); }
    void other(float) { otherFires.push_back(eng::Director::getInstance()->getTotalFrames()); }
    void update(float) override { updates.push_back(eng::Director::getInstance()->getTotalFrames()); }
};

struct TimerCase {
    const char* name;
    float interval;
    // Counts the calls after the first one: a repeat of 2 gives three calls, and 0 gives one.
    unsigned repeat;
    // A delay that is set takes the place of the first interval: 0.5 s then 0.1 s fires at frame
    // 30 and from there every 6 frames.
    float delay;
    int frames;
    std::vector<std::uint64_t> expected;
};

class TimerTable : public ::testing::TestWithParam<TimerCase> {};

TEST_P(TimerTable, FiresOnTheExpectedFrames) {
    const TimerCase& c = GetParam();
    Harness h;
    eng::Scene* scene = eng::Scene::create();
    Recorder* r = Recorder::create();
    scene->addChild(r);
    h.run(scene);
    // Scheduled before the first frame runs, so the total frame numbers noted can be compared
    // directly with the expected ones.
    r->schedule(&Recorder::tick, c.interval, c.repeat, c.delay);
    h.frames(c.frames);
    EXPECT_EQ(r->fires, c.expected) << c.name;
}

// The 0.0334 s row shows the rounding. Two frames last 0.0333 s, just short, so the timer fires on
// the third. It then counts from zero again: carrying over the surplus would bring the second call
// at frame 5, not 6.
INSTANTIATE_TEST_SUITE_P(
    Scheduler, TimerTable,
    ::testing::Values(
        TimerCase{"one second, repeating", 1.0f, eng::Scheduler::kRepeatForever, 0, 125, {60, 120}},
        TimerCase{"0.0334 s, repeating", 0.0334f, eng::Scheduler::kRepeatForever, 0, 10, {3, 6, 9}},
        TimerCase{"every frame", 0.0f, eng::Scheduler::kRepeatForever, 0, 3, {1, 2, 3}},
        TimerCase{"one-shot after 0.5 s", 0.0f, 0, 0.5f, 60, {30}},
        TimerCase{"delay then two more", 0.1f, 2, 0.5f, 90, {30, 36, 42}}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

TEST(Scheduler, CancelledOneShotNeverFiresAndReschedulingReplaces) {
    Harness h;
    eng::Scene* scene = eng::Scene::create();
    Recorder* cancelled = Recorder::create();
    Recorder* replaced = Recorder::create();
    scene->addChild(cancelled);
    scene->addChild(replaced);
    h.run(scene);

    cancelled->scheduleOnce(&Recorder::tick, 1.0f);
    replaced->schedule(&Recorder::tick, 1.0f);
    // One frame short of the second, so both timers are about to fire when they are changed.
    h.frames(59);
    cancelled->unschedule(&Recorder::tick);
    // Same target and function again: the earlier schedule is gone, time starts over.
    replaced->schedule(&Recorder::tick, 0.5f);
    // Half a second is 30 frames, counted from frame 59: 89 and 119. The run ends at frame 120,
    // well past frame 60, where the cancelled timer was due.
    h.frames(61);
    EXPECT_TRUE(cancelled->fires.empty());
    EXPECT_EQ(replaced->fires, (std::vector<std::uint64_t>{89, 119}));
}

TEST(Scheduler, PausedTargetAndPausedDirectorAreSkipped) {
    Harness h;
    eng::Scene* scene = eng::Scene::create();
    Recorder* paused = Recorder::create();
    Recorder* running = Recorder::create();
    scene->addChild(paused);
    scene->addChild(running);
    h.run(scene);
    paused->schedule(&Recorder::tick, 0.0f);
    running->schedule(&Recorder::tick, 0.0f);
    running->scheduleUpdate();

    h.director().getScheduler()->pauseTarget(paused);
    h.frames(2);
    EXPECT_TRUE(paused->fires.empty());
    EXPECT_EQ(running->fires.size(), 2u);

    h.director().pause();
    h.frames(5);
    EXPECT_EQ(running->fires.size(), 2u);
    EXPECT_EQ(running->updates.size(), 2u);
    h.director().resume();
    // Only one call is added after five paused frames, so the time spent paused is not made up.
    h.frames(1);
    EXPECT_EQ(running->fires.size(), 3u);
}

TEST(Scheduler, NodeOffStageIsPausedUntilItEnters) {
    Harness h;
    eng::Scene* scene = eng::Scene::create();
    h.run(scene);
    Recorder* r = Recorder::create();
    r->schedule(&Recorder::tick, 0.0f);  // not on stage: waits
    h.frames(3);
    EXPECT_TRUE(r->fires.empty());
    scene->addChild(r);
    h.frames(2);
    EXPECT_EQ(r->fires.size(), 2u);
    // Passing false skips the cleanup, so the timer stays registered but paused, and it can go on
    // holding its target after the parent has let go.
    r->removeFromParentAndCleanup(false);  // leaving pauses
    h.frames(2);
    EXPECT_EQ(r->fires.size(), 2u);
    r->cleanup();  // off stage for good: its paused timer goes too
}

TEST(Scheduler, CallbackMayCancelOthersAndItself) {
    Harness h;
    eng::Scene* scene = eng::Scene::create();
    Recorder* r = Recorder::create();
    scene->addChild(r);
    h.run(scene);
    auto* sched = h.director().getScheduler();
    int selfCalls = 0;
    sched->schedule(
        r, "self",
        [&](float) {
            ++selfCalls;
            sched->unschedule(r, "self");
            // "self" was scheduled first and runs first, so this cancels a timer that is already
            // due in the current frame.
            r->unschedule(&Recorder::other);  // later in the same frame: must not run
        },
        0.0f);
    r->schedule(&Recorder::other, 0.0f);
    h.frames(3);
    EXPECT_EQ(selfCalls, 1);
    EXPECT_TRUE(r->otherFires.empty());
}

TEST(Scheduler, ACallbackThatPausesDropsOrRenewsAnotherTargetDecidesItsTurnInTheSameFrame) {
    // The first target's timer, due first, acts on the second target, whose
    // timer is due in the same frame.
    struct ActCase {
        const char* name;
        std::function<void(eng::Scheduler*, Recorder*)> act;
        std::vector<std::uint64_t> secondFires;  // over three frames
    };
    // A target that is paused and resumed within the callback keeps its turn in that same frame,
    // while a timer scheduled anew waits for the next one, hence {1, 2, 3} against {2, 3}.
    const std::vector<ActCase> cases = {
        {"paused", [](eng::Scheduler* s, Recorder* r) { s->pauseTarget(r); }, {}},
        {"paused and resumed",
         [](eng::Scheduler* s, Recorder* r) {
             s->pauseTarget(r);
             s->resumeTarget(r);
         },
         {1, 2, 3}},
        {"dropped", [](eng::Scheduler*, Recorder* r) { r->unscheduleAllSelectors(); }, {}},
        {"dropped and scheduled anew",
         [](eng::Scheduler*, Recorder* r) {
             r->unscheduleAllSelectors();
             r->schedule(&Recorder::tick, 0.0f);
         },
         {2, 3}},
    };
    for (const ActCase& c : cases) {
        SCOPED_TRACE(c.name);
        Harness h;
        eng::Scene* scene = eng::Scene::create();
        Recorder* first = Recorder::create();
        Recorder* second = Recorder::create();
        scene->addChild(first);
        scene->addChild(second);
        h.run(scene);
        eng::Scheduler* sched = h.director().getScheduler();
        // The recorded frames are totals; subtracting this start makes the first frame after
        // scheduling number 1.
        const std::uint64_t start = h.director().getTotalFrames();
        bool acted = false;
        sched->schedule(
            first, "act",
            [&](float) {
                // Acts in the first frame only. Repeated each frame, the last case would keep
                // renewing the second timer before it could ever fire.
                if (acted) return;
                acted = true;
                c.act(sched, second);
            },
            0.0f);
        // Must come after the first target's timer, because the order of scheduling decides which
        // of the two runs first in a frame.
        second->schedule(&Recorder::tick, 0.0f);
        h.frames(3);
        std::vector<std::uint64_t> fires;
        for (std::uint64_t frame : second->fires) fires.push_back(frame - start);
        EXPECT_EQ(fires, c.secondFires);
    }
}

TEST(Scheduler, UpdatesRunByPriority) {
    Harness h;
    eng::Scene* scene = eng::Scene::create();
    h.run(scene);
    std::vector<int> order;
    struct Prio : eng::Node {
        int id = 0;
        std::vector<int>* out = nullptr;
        void update(float) override { out->push_back(id); }
    };
    // Neither this order nor its reverse is the sorted one, so the expected result can come from
    // the priorities alone.
    for (int p : {5, -3, 0}) {
        auto* n = eng::create<Prio>();
        n->id = p;
        // Has to be set before a frame runs, because update() writes through this pointer and it
        // starts out null.
        n->out = &order;
        scene->addChild(n);
        n->scheduleUpdateWithPriority(p);
    }
    h.frames(1);
    EXPECT_EQ(order, (std::vector<int>{-3, 0, 5}));
}

}  // namespace
