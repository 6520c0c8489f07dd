/*
 * Checks how actions that contain other actions (sequences, spawns, repeats, speed changes) hand
 * out time, and how they behave when stopped or when their node goes away. The tests start actions
 * on a probe, advance the harness by whole frames and compare the notes in events, where Recorder,
 * Marker and note write a name with the frame number. Frames last 1/60 s, so 0.1 s is 6 frames.
 * Starting an action takes no frame: a first child's start carries the frame of runAction, and
 * time first passes in the frame after. The fixture's probe begins at (10, 20), from which the
 * expected positions follow.
 */
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "ActionTestSupport.h"
#include "scene/ActionManager.h"

namespace actions_test {
namespace {

using eng::Vec2;
using Events = std::vector<std::string>;

// 0.5 s is 30 frames: after 29 the call must still be waiting, and it shares frame 30 with the end
// of the delay instead of taking one more.
TEST_F(ActionsTest, DelayThenCallFiresOnTheFrameTheDelayEnds) {
    probe->runAction(eng::Sequence::create(eng::DelayTime::create(0.5f), note("call")));
    h.frames(29);
    EXPECT_TRUE(events.empty());
    h.frames(1);
    EXPECT_EQ(events, Events{"call@30"});
    EXPECT_EQ(probe->getNumberOfRunningActions(), 0u);
}

// The empty delay is the running child until the first step, so "a" starts in frame 1 and not 0.
// It still ends in frame 6, because a child's span is measured on the sequence's own time: 0 to
// 0.1 s, 0.1 to 0.2 s and 0.2 to 0.3 s. A child stops before the next one starts, within the same
// frame.
TEST_F(ActionsTest, SequenceSplitsOneTimeSpanAndStopsEachChildAsItEnds) {
    probe->runAction(
        eng::Sequence::create({eng::DelayTime::create(0.0f), Recorder::create(0.1f, "a", &events),
                               Recorder::create(0.1f, "b", &events), Recorder::create(0.1f, "c", &events)}));
    h.frames(17);
    EXPECT_EQ(probe->getNumberOfRunningActions(), 1u);
    h.frames(1);
    EXPECT_EQ(events, (Events{"a start@1", "a end@6", "a stop@6", "b start@6", "b end@12", "b stop@12",
                              "c start@12", "c end@18", "c stop@18"}));
    EXPECT_EQ(probe->getNumberOfRunningActions(), 0u);
}

// The three steps add up to 0.015 s, less than one frame of about 0.0167 s. Only "a" starts in
// frame 0, being the first child; the rest start when their turn comes in frame 1.
TEST_F(ActionsTest, SeveralChildrenMayEndInOneFrame) {
    // Three short steps and an instant fit in the first frame: each still gets
    // its start, its update(1) and its stop, in order.
    probe->runAction(eng::Sequence::create(
        Recorder::create(0.005f, "a", &events), Recorder::create(0.005f, "b", &events),
        Marker::create("m", &events), Recorder::create(0.005f, "c", &events), note("done")));
    h.frames(1);
    EXPECT_EQ(events, (Events{"a start@0", "a end@1", "a stop@1", "b start@1", "b end@1", "b stop@1",
                              "m fire@1", "c start@1", "c end@1", "c stop@1", "done@1"}));
    EXPECT_EQ(probe->getNumberOfRunningActions(), 0u);
}

// Runs several motions, each followed by a call, and checks the frame of that call and the exact
// end state. start sets the probe's opening state, motion builds the action when its case is
// reached, and callFrame counts from the start of the case. For "from top", 0.2 + 0.1 + 0.05 s
// gives 12 + 6 + 3 = 21 frames.
TEST_F(ActionsTest, DialogMotionsEndOnTheirFrames) {
    struct Case {
        const char* name;
        std::function<void(Probe*)> start;
        std::function<eng::FiniteTimeAction*()> motion;
        int callFrame;
        std::function<void(const Probe*)> expectEnd;
    };
    const Case cases[] = {
        {"scale pop in", [](Probe* p) { p->setScale(0); },
         [] {
             return eng::Sequence::create(eng::ScaleTo::create(0.2f, 1.15f),
                                          eng::ScaleTo::create(0.1f, 1.0f));
         },
         18, [](const Probe* p) { EXPECT_EQ(p->getScaleX(), 1.0f); }},
        {"scale pop out", [](Probe*) {},
         [] {
             return eng::Sequence::create(eng::ScaleTo::create(0.1f, 1.15f), eng::ScaleTo::create(0.2f, 0));
         },
         18, [](const Probe* p) { EXPECT_EQ(p->getScaleY(), 0.0f); }},
        {"bounce in", [](Probe* p) { p->setScale(0); },
         [] {
             return eng::Sequence::create(eng::ScaleTo::create(0.2f, 1.0f), eng::ScaleTo::create(0.1f, 0.9f),
                                          eng::ScaleTo::create(0.1f, 1.0f));
         },
         24, [](const Probe* p) { EXPECT_EQ(p->getScaleX(), 1.0f); }},
        {"from top", [](Probe* p) { p->setPosition(480, 960); },
         [] {
             return eng::Sequence::create(eng::MoveTo::create(0.2f, Vec2(480, 288)),
                                          eng::MoveTo::create(0.1f, Vec2(480, 352)),
                                          eng::MoveTo::create(0.05f, Vec2(480, 320)));
         },
         21, [](const Probe* p) { EXPECT_EQ(p->getPosition(), Vec2(480, 320)); }},
        {"fade", [](Probe*) {}, [] { return eng::FadeIn::create(0.2f); }, 12,
         [](const Probe* p) { EXPECT_EQ(p->getOpacity(), 255); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        events.clear();
        Probe* p = addProbe();
        c.start(p);
        const int start = frameNow();
        // Most motions are sequences themselves, so this also covers a sequence nested in another
        // one.
        p->runAction(eng::Sequence::create(c.motion(), note("appeared")));
        runUntilIdle(p);
        // The frame count runs on from case to case, so the expected frame is relative to where
        // this case began.
        EXPECT_EQ(events, Events{"appeared@" + std::to_string(start + c.callFrame)});
        c.expectEnd(p);
        p->removeFromParent();
    }

    // The pop passes its peak exactly at the end of the first step.
    probe->setScale(0);
    probe->runAction(
        eng::Sequence::create(eng::ScaleTo::create(0.2f, 1.15f), eng::ScaleTo::create(0.1f, 1.0f)));
    h.frames(12);
    EXPECT_EQ(probe->getScaleX(), 1.15f);
    EXPECT_EQ(probe->getScaleY(), 1.15f);
}

// Two actions on one node advance in the same frames without disturbing each other. After 6 of 12
// frames both are halfway: the angle goes from 45 by -45 and stands at 22.5, and x goes from -480
// to 480 and stands at 0.
TEST_F(ActionsTest, RotateTurnWithCameraOrbitRunsSideBySide) {
    // The dialog's turn in from the left: a move and, as a separate action, the orbit.
    probe->setPosition(-480, 320);
    probe->runAction(eng::MoveTo::create(0.2f, Vec2(480, 320)));
    probe->runAction(
        eng::Sequence::create(eng::OrbitCamera::create(0.2f, 1, 0, 45, -45, 0, 0), note("appeared")));
    h.frames(6);
    EXPECT_NEAR(probe->getCamera().angleZ, 22.5f, 1e-3);
    EXPECT_NEAR(probe->getPositionX(), 0, 1e-2);
    h.frames(6);
    EXPECT_EQ(events, Events{"appeared@12"});
    EXPECT_EQ(probe->getPosition(), Vec2(480, 320));
    EXPECT_EQ(probe->getCamera().angleZ, 0.0f);
}

// All children start together, but a shorter one gets its end and stop on its own last frame, here
// 15, while the spawn runs on to frame 30. The marker notes only its update, which comes with the
// first step in frame 1.
TEST_F(ActionsTest, SpawnRunsEachChildAtItsOwnPace) {
    probe->runAction(eng::Spawn::create(Recorder::create(0.5f, "long", &events),
                                        Recorder::create(0.25f, "short", &events),
                                        Marker::create("m", &events)));
    h.frames(30);
    EXPECT_EQ(events, (Events{"long start@0", "short start@0", "m fire@1", "short end@15", "short stop@15",
                              "long end@30", "long stop@30"}));
    EXPECT_EQ(probe->getNumberOfRunningActions(), 0u);

    Probe* p = addProbe();
    auto* spawn =
        eng::Spawn::create({eng::MoveTo::create(0.5f, Vec2(310, 20)), eng::ScaleTo::create(0.25f, 2)});
    // A spawn lasts as long as its longest child.
    EXPECT_EQ(spawn->getDuration(), 0.5f);
    p->runAction(spawn);
    h.frames(15);
    EXPECT_EQ(p->getScaleX(), 2.0f);
    // Halfway through the move from x = 10 to 310: 10 + 300 / 2 = 160.
    EXPECT_NEAR(p->getPositionX(), 160, 1e-3);
    // This makes 29 frames, one short of the 0.5 s, so the spawn must still be there although the
    // scaling ended long ago.
    h.frames(14);
    EXPECT_EQ(p->getNumberOfRunningActions(), 1u);
    h.frames(1);
    EXPECT_EQ(p->getPosition(), Vec2(310, 20));
    EXPECT_EQ(p->getNumberOfRunningActions(), 0u);
}

// A relative turn adds to wherever the node stands when the round starts. The exact multiples of
// 90 show that each round reaches its full end state before the next one starts, so no error
// builds up over the rounds.
TEST_F(ActionsTest, RepeatRestartsItsActionAndEndsEachRoundOnItsEndState) {
    std::vector<float> angles;
    std::vector<int> at;
    auto* round = eng::Sequence::create(eng::RotateBy::create(0.1f, 90), eng::CallFunc::create([&, this] {
                                            angles.push_back(probe->getRotationX());
                                            at.push_back(frameNow());
                                        }));
    auto* repeat = eng::Repeat::create(round, 4);
    EXPECT_NEAR(repeat->getDuration(), 0.4f, 1e-6);
    probe->runAction(repeat);
    EXPECT_EQ(runUntilIdle(probe), 24);
    EXPECT_EQ(angles, (std::vector<float>{90, 180, 270, 360}));
    EXPECT_EQ(at, (std::vector<int>{6, 12, 18, 24}));

    events.clear();
    Probe* p = addProbe();
    p->runAction(eng::Repeat::create(Recorder::create(0.1f, "r", &events), 3));
    // No frame has passed since runAction, so this is also the frame of the first start. f(n)
    // gives the number of the frame n frames later.
    const int start = frameNow();
    runUntilIdle(p);
    auto f = [start](int n) { return std::to_string(start + n); };
    // The next round starts in the frame in which the last one ended, after its stop. The third
    // round is followed by no further start.
    EXPECT_EQ(events, (Events{"r start@" + f(0), "r end@" + f(6), "r stop@" + f(6), "r start@" + f(6),
                              "r end@" + f(12), "r stop@" + f(12), "r start@" + f(12), "r end@" + f(18),
                              "r stop@" + f(18)}));
}

// Rounds end at 1.5, 3, 4.5, 6, 7.5 and 9 frames of time, and each end shows in the first whole
// frame at or after it. Dropping the leftover half frame would stretch each round to two frames.
TEST_F(ActionsTest, RepeatForeverCarriesLeftoverTimeIntoTheNextRound) {
    // A round of 1.5 frames: rounds end on frames 2, 3, 5, 6 (not 2, 4, 6).
    auto* forever = eng::RepeatForever::create(Recorder::create(0.025f, "r", &events));
    forever->setTag(5);
    probe->runAction(forever);
    h.frames(9);
    Events ends;
    for (const auto& e : events) {
        if (e.find(" end@") != std::string::npos) ends.push_back(e);
    }
    EXPECT_EQ(ends, (Events{"r end@2", "r end@3", "r end@5", "r end@6", "r end@8", "r end@9"}));
    h.frames(600);
    EXPECT_EQ(probe->getNumberOfRunningActions(), 1u) << "never done";

    // Stopped mid-round, the running inner action gets its stop once.
    events.clear();
    // Frame 609 is a multiple of 1.5, so a round ended exactly there. One frame more puts the
    // action inside a new round, which ends only at 610.5.
    h.frames(1);
    probe->stopActionByTag(5);
    // The extra frames would bring new notes if the action were still running, so the stop being
    // the last entry shows that it is not.
    h.frames(3);
    EXPECT_EQ(events.back(), "r stop@610");
    EXPECT_EQ(std::count(events.begin(), events.end(), "r stop@610"), 1);
}

TEST_F(ActionsTest, RepeatForeverOfSequencesAndOfZeroLengthRounds) {
    probe->runAction(
        eng::RepeatForever::create(eng::Sequence::create(eng::DelayTime::create(0.1f), note("tick"))));
    // A round without length runs once a frame instead of looping for ever.
    Probe* p = addProbe();
    // This sequence holds a single instant and has a duration of zero, so carrying over leftover
    // time could never use up the frame. One round per frame gives 12 notes in 12 frames.
    p->runAction(eng::RepeatForever::create(eng::Sequence::create(Marker::create("m", &events))));
    h.frames(12);
    EXPECT_EQ(std::count(events.begin(), events.end(), "tick@6"), 1);
    EXPECT_EQ(std::count(events.begin(), events.end(), "tick@12"), 1);
    // The notes of the other action begin with "t", so the first letter is enough to pick out the
    // marker.
    EXPECT_EQ(std::count_if(events.begin(), events.end(), [](const std::string& e) { return e[0] == 'm'; }),
              12);
}

// The factor scales the time passed on to the inner action: at 0.5 a delay of 0.1 s takes 12
// frames, and at 4 a move of 0.4 s takes 6. It works on an endless action as well as on a timed
// one.
TEST_F(ActionsTest, SpeedChangesThePaceOfAnyAction) {
    probe->runAction(eng::Speed::create(
        eng::RepeatForever::create(eng::Sequence::create(eng::DelayTime::create(0.1f), note("tick"))), 0.5f));
    auto* fast =
        eng::Speed::create(eng::Sequence::create(eng::MoveBy::create(0.4f, Vec2(40, 0)), note("fast")), 4);
    probe->runAction(fast);
    h.frames(24);
    EXPECT_EQ(events, (Events{"fast@6", "tick@12", "tick@24"}));
    EXPECT_EQ(probe->getPositionX(), 50.0f);
    // The pace may change while running.
    auto* slow = eng::Speed::create(eng::MoveBy::create(1.0f, Vec2(60, 0)), 1);
    Probe* p = addProbe();
    p->runAction(slow);
    h.frames(15);
    // The first 15 frames used 0.25 s of the move, and the next 15 at triple pace use 0.75 s.
    // Together that is the full 1 s, so the move ends exactly at 10 + 60 = 70.
    slow->setSpeed(3);
    h.frames(15);
    EXPECT_EQ(p->getPositionX(), 70.0f);
    EXPECT_EQ(p->getNumberOfRunningActions(), 0u);
}

// The same tag is in use on two nodes, and stopping by tag acts only on the node it is called on.
// The untagged move on that same node must survive too.
TEST_F(ActionsTest, StoppingTheLineCycleTagLeavesTheOtherActionsRunning) {
    constexpr int kLineCycleTag = 39392;
    auto makeCycle = [this](const std::string& name) {
        auto* cycle =
            eng::RepeatForever::create(eng::Sequence::create(eng::DelayTime::create(0.1f), note(name)));
        cycle->setTag(kLineCycleTag);
        return cycle;
    };
    Probe* other = addProbe();
    probe->runAction(makeCycle("cycle"));
    other->runAction(makeCycle("other cycle"));
    probe->runAction(eng::Sequence::create(eng::MoveTo::create(0.5f, Vec2(100, 100)), note("moved")));
    // One full round: both cycles note frame 6 before the probe's is stopped.
    h.frames(6);
    probe->stopActionByTag(kLineCycleTag);
    EXPECT_EQ(probe->getActionByTag(kLineCycleTag), nullptr);
    EXPECT_EQ(probe->getNumberOfRunningActions(), 1u);
    h.frames(24);
    EXPECT_EQ(events, (Events{"cycle@6", "other cycle@6", "other cycle@12", "other cycle@18",
                              "other cycle@24", "moved@30", "other cycle@30"}));
    EXPECT_EQ(probe->getPosition(), Vec2(100, 100));
    // Stopping a tag nobody uses changes nothing.
    probe->stopActionByTag(kLineCycleTag);
    EXPECT_NE(other->getActionByTag(kLineCycleTag), nullptr);
}

// 9 frames are 0.15 s, in the middle of "b". "a" has had its stop and must not get a second one,
// and "c" was never started, so it gets none.
TEST_F(ActionsTest, StoppingASequenceMidwayStopsOnlyItsRunningChild) {
    auto* seq =
        eng::Sequence::create(Recorder::create(0.1f, "a", &events), Recorder::create(0.1f, "b", &events),
                              Recorder::create(0.1f, "c", &events));
    seq->setTag(3);
    probe->runAction(seq);
    h.frames(9);
    probe->stopActionByTag(3);
    h.frames(20);
    EXPECT_EQ(events, (Events{"a start@0", "a end@6", "a stop@6", "b start@6", "b stop@9"}));
}

// Removal must reach the actions whether the node itself is removed or goes along with its parent.
// The probe's destructor sets the flag, which shows that no action still holds a reference to the
// node.
TEST_F(ActionsTest, RemovingANodeWithCleanupStopsItsActionsAndFreesIt) {
    struct Case {
        const char* name;
        bool removeParent;  // the node goes with its parent
    };
    for (const Case c : {Case{"node", false}, Case{"parent", true}}) {
        SCOPED_TRACE(c.name);
        events.clear();
        destroyed = false;
        eng::Node* parent = eng::Node::create();
        scene->addChild(parent);
        auto* p = Probe::create();
        p->destroyed = &destroyed;
        parent->addChild(p);
        p->runAction(
            eng::RepeatForever::create(eng::Sequence::create(eng::DelayTime::create(0.1f), note("tick"))));
        p->runAction(eng::MoveTo::create(1.0f, Vec2(0, 0)));
        h.frames(6);
        EXPECT_EQ(events, Events{"tick@" + std::to_string(frameNow())});
        if (c.removeParent) {
            parent->removeFromParent();
        } else {
            p->removeFromParent();
        }
        // This counts the actions of all nodes. The fixture's own probe runs none in this test, so
        // zero is the right number.
        EXPECT_EQ(h.director().getActionManager()->numberOfRunningActions(), 0u);
        EXPECT_TRUE(destroyed);
        h.frames(12);
        EXPECT_EQ(events.size(), 1u);
        // In the other case the parent has already left the scene and may be freed, so it must not
        // be touched again.
        if (!c.removeParent) parent->removeFromParent();
    }
}

// The call runs while the sequence that contains it is being stepped. Stopping there must end the
// sequence at once: the children after the call neither fire nor start, and a child that already
// had its stop gets no second one.
TEST_F(ActionsTest, ACallThatStopsEveryActionOfItsNodeEndsTheSequenceSafely) {
    auto stopAll = [this] {
        return eng::CallFunc::create([this] {
            events.push_back("stopAll@" + std::to_string(frameNow()));
            probe->stopAllActions();
        });
    };
    probe->runAction(eng::RepeatForever::create(Recorder::create(1.0f, "forever", &events)));
    // "a" ends and stops in frame 6 before the call is reached, so the call's own stop adds only
    // that of "forever", which is in the middle of its 1 s round.
    probe->runAction(eng::Sequence::create(Recorder::create(0.1f, "a", &events), stopAll(), note("never"),
                                           Recorder::create(0.1f, "b", &events)));
    h.frames(30);
    EXPECT_EQ(events,
              (Events{"forever start@0", "a start@0", "a end@6", "a stop@6", "stopAll@6", "forever stop@6"}));
    EXPECT_EQ(probe->getNumberOfRunningActions(), 0u);

    // The same deep inside a repeat of a spawn.
    events.clear();
    // The call comes after 0.05 s, or 3 frames, while "x" is still running beside it. "x" gets its
    // stop without an end, and the second round never starts.
    probe->runAction(eng::Repeat::create(
        eng::Spawn::create(eng::Sequence::create(eng::DelayTime::create(0.05f), stopAll(), note("never")),
                           Recorder::create(0.2f, "x", &events)),
        2));
    const int start = frameNow();
    h.frames(30);
    EXPECT_EQ(events, (Events{"x start@" + std::to_string(start), "stopAll@" + std::to_string(start + 3),
                              "x stop@" + std::to_string(start + 3)}));
    EXPECT_EQ(probe->getNumberOfRunningActions(), 0u);

    // A child of the core's own that stops everything in its last update gets one stop.
    events.clear();
    Recorder* stopper = Recorder::create(0.1f, "s", &events);
    // onEnd runs inside the last update, before the sequence has stopped this child itself. The
    // stop then comes from stopAllActions, and the sequence must not add its own when control
    // returns to it.
    stopper->onEnd = [this] { probe->stopAllActions(); };
    probe->runAction(eng::Sequence::create(stopper, note("never")));
    h.frames(6);
    const std::string at = "@" + std::to_string(frameNow());
    EXPECT_EQ(events, (Events{"s start@" + std::to_string(frameNow() - 6), "s end" + at, "s stop" + at}));
}

// Actions started from inside a call must outlive the stop that came just before them. The new
// move starts in frame 6 and gets its first time in frame 7, so its 0.1 s ends in frame 12. The
// old sequence's "never" must not fire.
TEST_F(ActionsTest, ACallThatStopsAllAndStartsNewActionsLeavesOnlyTheNewOnes) {
    probe->runAction(eng::Sequence::create(eng::DelayTime::create(0.1f), eng::CallFunc::create([this] {
                                               probe->stopAllActions();
                                               probe->runAction(eng::Sequence::create(
                                                   eng::MoveBy::create(0.1f, Vec2(10, 0)), note("new")));
                                           }),
                                           note("never")));
    // A call that starts actions without stopping anything.
    Probe* p = addProbe();
    // Here nothing is stopped, so the outer sequence goes on to its next child in the same frame
    // 6, while the new one ends 3 frames later.
    p->runAction(eng::Sequence::create(eng::DelayTime::create(0.1f), eng::CallFunc::create([this, p] {
                                           p->runAction(eng::Sequence::create(eng::DelayTime::create(0.05f),
                                                                              note("started by a call")));
                                       }),
                                       note("after the call")));
    h.frames(12);
    EXPECT_EQ(events, (Events{"after the call@6", "started by a call@9", "new@12"}));
    EXPECT_EQ(probe->getPosition(), Vec2(20, 20));
    EXPECT_EQ(probe->getNumberOfRunningActions(), 0u);
}

// The removal happens in frame 6, from inside the node's own sequence. The flag decides only
// whether that sequence goes on; in both cases the node is out of the scene and freed by the end
// of that frame.
TEST_F(ActionsTest, RemoveSelfInASequence) {
    struct Case {
        bool cleanup;
        Events expected;
    };
    const Case cases[] = {
        {true, Events{}},                   // cleanup stops the sequence with the node
        {false, Events{"after removal@"}},  // without it the sequence goes on to its end
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cleanup);
        events.clear();
        destroyed = false;
        auto* p = Probe::create();
        p->destroyed = &destroyed;
        scene->addChild(p);
        // Taken after the probe was added, so the removal must bring the number down by exactly
        // one.
        const size_t children = scene->getChildrenCount();
        p->runAction(eng::Sequence::create(eng::DelayTime::create(0.1f), eng::RemoveSelf::create(c.cleanup),
                                           note("after removal")));
        h.frames(5);
        EXPECT_FALSE(destroyed);
        h.frames(1);
        EXPECT_EQ(scene->getChildrenCount(), children - 1);
        EXPECT_TRUE(destroyed);
        Events expected = c.expected;
        // The frame differs from case to case, so it is appended only now. With cleanup the list
        // is empty and stays so.
        for (auto& e : expected) e += std::to_string(frameNow());
        EXPECT_EQ(events, expected);
    }
}

TEST_F(ActionsTest, CompositesBuildFromListsVectorsAndArgumentsAndClone) {
    std::vector<eng::FiniteTimeAction*> list = {eng::DelayTime::create(0.25f), eng::DelayTime::create(0.5f)};
    EXPECT_NEAR(eng::Sequence::create(list)->getDuration(), 0.75f, 1e-6);
    // Show and Hide are instants and add nothing to the sum: 0.25 + 0.5 = 0.75 s.
    EXPECT_NEAR(eng::Sequence::create(eng::DelayTime::create(0.25f), eng::Show::create(), eng::Hide::create(),
                                      eng::DelayTime::create(0.5f))
                    ->getDuration(),
                0.75f, 1e-6);
    EXPECT_EQ(eng::Spawn::create(list)->getDuration(), 0.5f);
    EXPECT_NEAR(eng::Repeat::create(eng::DelayTime::create(0.25f), 3)->getDuration(), 0.75f, 1e-6);

    // A clone runs clones of the children, the core's subclasses included.
    auto* original =
        eng::Sequence::create({Recorder::create(0.05f, "r", &events), Marker::create("m", &events),
                               eng::MoveBy::create(0.05f, Vec2(1, 1))});
    // Only the clone runs; the originals serve as patterns. A round is 3 frames for "r", the
    // marker in the same frame and 3 frames for the move, so two rounds take 12 frames. Each moves
    // the probe by (1, 1), from (10, 20) to (12, 22).
    probe->runAction(eng::Repeat::create(original, 2)->clone());
    EXPECT_EQ(runUntilIdle(probe), 12);
    EXPECT_EQ(events, (Events{"r start@0", "r end@3", "r stop@3", "m fire@3", "r start@6", "r end@9",
                              "r stop@9", "m fire@9"}));
    EXPECT_EQ(probe->getPosition(), Vec2(12, 22));
}

// A refused composite comes back as null and leaves a line in the log naming the factory and the
// reason. Where an index is given it counts from 0, so a bad second child is "action 1". An
// endless action is refused as a child because nothing after it could be reached and no total
// length could be given.
TEST_F(ActionsTest, CompositesRefuseMissingAndNeverEndingActions) {
    auto* forever = eng::RepeatForever::create(eng::DelayTime::create(1));
    struct Case {
        const char* name;
        eng::Action* action;
        const char* logLine;
    };
    // Filling this array makes all the calls, so every log line is already written when the loop
    // starts. The check looks for the text anywhere in the log, not for its position.
    const Case cases[] = {
        {"empty sequence", eng::Sequence::create(std::vector<eng::FiniteTimeAction*>{}),
         "Sequence::create: no actions"},
        {"null in sequence", eng::Sequence::create(eng::DelayTime::create(1), nullptr),
         "Sequence::create: action 1 is null"},
        {"forever in sequence", eng::Sequence::create({eng::DelayTime::create(1), forever}),
         "Sequence::create: action 1 never ends"},
        {"null in spawn", eng::Spawn::create({nullptr}), "Spawn::create: action 0 is null"},
        {"forever in spawn", eng::Spawn::create(forever), "Spawn::create: action 0 never ends"},
        {"null repeat", eng::Repeat::create(nullptr, 3), "Repeat::create: action 0 is null"},
        {"repeat of forever", eng::Repeat::create(forever, 3), "Repeat::create: action 0 never ends"},
        {"null forever", eng::RepeatForever::create(nullptr), "RepeatForever::create: action is null"},
        {"forever of forever", eng::RepeatForever::create(forever),
         "RepeatForever::create: action never ends"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.action, nullptr);
        EXPECT_TRUE(h.log().contains(c.logLine));
    }
}

}  // namespace
}  // namespace actions_test
