/*
 * Checks when the director changes scenes and which life-cycle calls the scenes get, stepping a
 * harness frame by frame. Staged scenes append their id, the call and the director's frame count
 * to a log owned by the test, so one comparison covers both order and timing. While a change
 * plays, the running scene is the transition; afterwards it is the incoming scene itself. The last
 * test uses no scene and compares the wall clock with the frames run.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Harness.h"
#include "base/Create.h"
#include "scene/Scene.h"
#include "scene/Transition.h"

using testing_support::Harness;

namespace {

// A scene that notes the frame of each life-cycle call.
class Staged : public eng::Scene {
public:
    // note() uses the log pointer unchecked, so scenes are made here, with both fields set before
    // the scene can enter.
    static Staged* create(std::string id, std::vector<std::string>* log) {
        Staged* s = eng::create<Staged>();
        s->m_id = std::move(id);
        s->m_log = log;
        return s;
    }
    void onEnter() override {
        eng::Scene::onEnter();
        note("onEnter");
    }
    void onEnterTransitionDidFinish() override {
        eng::Scene::onEnterTransitionDidFinish();
        note("entered");
    }
    // Noted before the base class call, the reverse of the two enter methods, so the line is
    // written while the scene has yet to leave.
    void onExit() override {
        note("onExit");
        eng::Scene::onExit();
    }

private:
    void note(const char* what) {
        m_log->push_back(m_id + " " + what + " @" +
                         std::to_string(eng::Director::getInstance()->getTotalFrames()));
    }
    std::string m_id;
    std::vector<std::string>* m_log = nullptr;
};

TEST(Director, FirstSceneRunsAtOnce) {
    std::vector<std::string> log;  // outlives the harness, which tears the scene down
    Harness h;
    // replaceScene with nothing running behaves like runWithScene.
    h.director().replaceScene(eng::Transition::crossFade(0.6f, Staged::create("A", &log)));
    // Both calls come at frame 0, before any frame has run: with no scene to fade from, the
    // transition is skipped.
    EXPECT_EQ(log, (std::vector<std::string>{"A onEnter @0", "A entered @0"}));
    EXPECT_NE(dynamic_cast<Staged*>(h.runningScene()), nullptr);
}

TEST(Director, CrossFadeTimeline) {
    std::vector<std::string> log;  // outlives the harness, which tears the scene down
    Harness h;
    Staged* a = Staged::create("A", &log);
    a->setTag(8888);
    h.run(a);
    h.frames(1);
    log.clear();

    Staged* b = Staged::create("B", &log);
    b->setTag(4242);
    h.director().replaceScene(eng::Transition::crossFade(0.6f, b));
    EXPECT_EQ(h.runningScene(), a);  // nothing changes until the frame's scene step
    h.frames(1);                     // frame 2: the transition starts
    EXPECT_EQ(log, std::vector<std::string>{"B onEnter @2"});
    auto* t = dynamic_cast<eng::Transition*>(h.runningScene());
    ASSERT_NE(t, nullptr);
    // The transition carries neither scene's tag, so a lookup by 8888 or 4242 cannot mistake it
    // for one of them.
    EXPECT_EQ(t->getTag(), eng::kInvalidTag);
    EXPECT_EQ(t->getOutScene(), a);

    // The start was at frame 2, so these 35 frames reach 37, one short of the end at 2 + 36 = 38.
    h.frames(35);  // 0.6 s = 36 frames after the start
    EXPECT_EQ(log.size(), 1u);
    EXPECT_NE(dynamic_cast<eng::Transition*>(h.runningScene()), nullptr);
    h.frames(1);  // frame 38
    EXPECT_EQ(log, (std::vector<std::string>{"B onEnter @2", "A onExit @38", "B entered @38"}));
    EXPECT_EQ(h.runningScene(), b);
    EXPECT_EQ(h.runningScene()->getTag(), 4242);
}

TEST(Director, SlidesLastRoundedFramesAndEndInPlace) {
    struct Case {
        eng::Transition* (*make)(float, eng::Scene*);
        float duration;
        int frames;
        eng::Vec2 halfway;  // the incoming scene's position halfway through
    };
    const Case cases[] = {
        {&eng::Transition::slideFromRight, 0.2f, 12, {480, 0}},
        {&eng::Transition::slideFromLeft, 0.2f, 12, {-480, 0}},
        {&eng::Transition::slideFromTop, 0.2f, 12, {0, 320}},
        {&eng::Transition::slideFromBottom, 0.25f, 15, {0, -320}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> log;  // outlives the harness, which tears the scene down
        Harness h;
        h.run(Staged::create("A", &log));
        Staged* b = Staged::create("B", &log);
        h.director().replaceScene(c.make(c.duration, b));
        h.frames(1);
        std::uint64_t start = h.director().getTotalFrames();
        // An odd length such as 0.25 s * 60 = 15 frames has no whole frame at its middle, so only
        // even ones are checked halfway.
        if (c.frames % 2 == 0) {
            h.frames(c.frames / 2);
            EXPECT_NEAR(b->getPosition().x, c.halfway.x, 0.5f);
            EXPECT_NEAR(b->getPosition().y, c.halfway.y, 0.5f);
        }
        while (h.runningScene() != b && h.director().getTotalFrames() < start + 100) h.frames(1);
        // The loop above gives up after 100 frames, so a slide that never ends fails here instead
        // of hanging.
        EXPECT_EQ(h.director().getTotalFrames() - start, static_cast<std::uint64_t>(c.frames));
        EXPECT_EQ(b->getPosition(), eng::Vec2(0, 0));
    }
}

TEST(Director, StoppedAnimationRunsNothingAndEndLeavesTheScene) {
    std::vector<std::string> log;  // outlives the harness, which tears the scene down
    Harness h;
    h.run(Staged::create("A", &log));
    h.director().stopAnimation();
    h.frames(3);
    // Frames stepped while stopped are not counted, so three of them leave the total at 0.
    EXPECT_EQ(h.director().getTotalFrames(), 0u);
    h.director().startAnimation();
    h.frames(1);
    EXPECT_EQ(h.director().getTotalFrames(), 1u);
    h.director().end();
    h.frames(1);
    EXPECT_TRUE(h.director().isEnded());
    EXPECT_EQ(h.runningScene(), nullptr);
    // The scene leaves during the frame after end(), while the total still reads 1.
    EXPECT_EQ(log.back(), "A onExit @1");
}

TEST(Director, WallClockMovesWithFramesAndJumps) {
    Harness h;
    std::int64_t start = eng::WallClock::nowMs();
    h.frames(60);
    // 60 frames at 60 per second make 1000 ms; the jump then adds 61000 without running a frame,
    // giving 62000.
    EXPECT_EQ(eng::WallClock::nowMs() - start, 1000);
    h.jumpWall(61000);
    EXPECT_EQ(eng::WallClock::nowMs() - start, 62000);
}

}  // namespace
