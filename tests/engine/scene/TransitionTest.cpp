// Scene changes asked for while another change is under way: the last request
// wins, and every scene that stops being shown leaves once and for good.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "Harness.h"
#include "base/Create.h"
#include "input/Touch.h"
#include "scene/Scene.h"
#include "scene/Transition.h"

using testing_support::Harness;

namespace {

// What one screen went through, kept outside it since screens are freed.
struct Tally {
    std::string events;  // life-cycle calls of the scene, in order
    int ticks = 0;       // its layer's 1 s timer
    int updates = 0;     // its per-frame update
    int backs = 0;
    int touches = 0;
};
using Tallies = std::map<std::string, Tally>;

// A full-window layer that hears the back key and touches without swallowing
// them, and keeps a 1 s timer while on stage.
class Pad : public eng::Layer {
public:
    static Pad* create(Tally* tally) {
        Pad* p = eng::create<Pad>();
        p->m_tally = tally;
        p->setKeypadEnabled(true);
        p->setTouchEnabled(true);
        p->setSwallowsTouches(false);
        return p;
    }
    void onEnter() override {
        eng::Layer::onEnter();
        schedule(&Pad::tick, 1.0f);
    }
    void tick(float) { ++m_tally->ticks; }
    void keyBackClicked() override { ++m_tally->backs; }
    bool onTouchBegan(eng::Touch*) override {
        ++m_tally->touches;
        return true;
    }

private:
    Tally* m_tally = nullptr;
};

class Screen : public eng::Scene {
public:
    static Screen* create(Tally* tally) {
        Screen* s = eng::create<Screen>();
        s->m_tally = tally;
        s->addChild(Pad::create(tally));
        return s;
    }
    // Run once, from inside the life-cycle call, as a screen that moves on at once would.
    std::function<void()> onEnterOnce, onEnteredOnce;

    void onEnter() override {
        eng::Scene::onEnter();
        note("enter");
        scheduleUpdate();
        runOnce(onEnterOnce);
    }
    void onEnterTransitionDidFinish() override {
        eng::Scene::onEnterTransitionDidFinish();
        note("entered");
        runOnce(onEnteredOnce);
    }
    void onExitTransitionDidStart() override {
        note("exitStart");
        eng::Scene::onExitTransitionDidStart();
    }
    void onExit() override {
        note("exit");
        eng::Scene::onExit();
    }
    void cleanup() override {
        note("cleanup");
        eng::Scene::cleanup();
    }
    void update(float) override { ++m_tally->updates; }

private:
    void note(const char* what) {
        if (!m_tally->events.empty()) m_tally->events += ' ';
        m_tally->events += what;
    }
    static void runOnce(std::function<void()>& fn) {
        if (!fn) return;
        auto call = std::move(fn);
        fn = nullptr;
        call();
    }
    Tally* m_tally = nullptr;
};

// The lobby runs; a, b and c wait. The stage keeps all four alive for the
// test, so a screen that is never shown can still be asked for late.
struct Stage {
    explicit Stage(Tallies& tallies) {
        for (const char* id : {"lobby", "a", "b", "c"}) screens[id] = Screen::create(&tallies[id]);
    }
    Screen* operator[](const std::string& id) { return screens.at(id).get(); }
    void fadeTo(const std::string& id) {
        eng::Director::getInstance()->replaceScene(eng::Transition::crossFade(0.6f, (*this)[id]));
    }
    std::map<std::string, eng::RefPtr<Screen>> screens;
};

constexpr const char* kLeft = "enter entered exitStart exit cleanup";
constexpr const char* kShown = "enter entered";

struct ChangeCase {
    const char* name;
    std::function<void(Harness&, Stage&)> play;
    const char* shown;                          // the screen running at the end
    std::map<std::string, std::string> events;  // per screen; absent = nothing at all
};

// Fades to a, lets that play for `frames` frames, then asks for each of `then`.
std::function<void(Harness&, Stage&)> fadeToAThen(int frames, std::vector<std::string> then) {
    return [frames, then](Harness& h, Stage& s) {
        s.fadeTo("a");
        h.frames(frames);
        if (frames > 0) {
            ASSERT_NE(dynamic_cast<eng::Transition*>(h.runningScene()), nullptr);
        }
        for (const auto& id : then) s.fadeTo(id);
    };
}

// Fades to a, which asks for b from one of its own life-cycle calls.
std::function<void(Harness&, Stage&)> aAsksForB(std::function<void()> Screen::*hook) {
    return [hook](Harness&, Stage& s) {
        s["a"]->*hook = [&s] { s.fadeTo("b"); };
        s.fadeTo("a");
    };
}

const ChangeCase kChanges[] = {
    {"asked while a cross-fade plays",
     fadeToAThen(10, {"b"}),
     "b",
     {{"lobby", kLeft}, {"a", kLeft}, {"b", kShown}}},
    {"asked right after the cross-fade starts",
     fadeToAThen(1, {"b"}),
     "b",
     {{"lobby", kLeft}, {"a", kLeft}, {"b", kShown}}},
    {"asked by the incoming scene's onEnter, in the cross-fade's first frame",
     aAsksForB(&Screen::onEnterOnce),
     "b",
     {{"lobby", kLeft}, {"a", kLeft}, {"b", kShown}}},
    // It starts in frame 1 and plays its 36th and last step in frame 37.
    {"asked for the cross-fade's last frame",
     fadeToAThen(36, {"b"}),
     "b",
     {{"lobby", kLeft}, {"a", kLeft}, {"b", kShown}}},
    {"asked by the incoming scene once its entrance is over",
     aAsksForB(&Screen::onEnteredOnce),
     "b",
     {{"lobby", kLeft}, {"a", kLeft}, {"b", kShown}}},
    {"two asked in one frame", fadeToAThen(0, {"b"}), "b", {{"lobby", kLeft}, {"b", kShown}}},
    {"two asked in one frame while a cross-fade plays",
     fadeToAThen(10, {"b", "c"}),
     "c",
     {{"lobby", kLeft}, {"a", kLeft}, {"c", kShown}}},
    {"a change without a transition while a cross-fade plays",
     [](Harness& h, Stage& s) {
         fadeToAThen(10, {})(h, s);
         eng::Director::getInstance()->replaceScene(s["b"]);
     },
     "b",
     {{"lobby", kLeft}, {"a", kLeft}, {"b", kShown}}},
    {"back to the scene the cross-fade leaves",
     fadeToAThen(10, {"lobby"}),
     "lobby",
     {{"lobby", std::string(kLeft) + " " + kShown}, {"a", kLeft}}},
    {"the scene the cross-fade brings in, asked for again",
     fadeToAThen(10, {"a"}),
     "a",
     {{"lobby", kLeft}, {"a", kShown}}},
};

TEST(SceneChange, TheLastRequestWinsAndEveryScenePassedOverLeavesOnce) {
    for (const ChangeCase& c : kChanges) {
        SCOPED_TRACE(c.name);
        Tallies tallies;  // outlives the harness, which tears the last scene down
        Harness h;
        Stage stage(tallies);
        h.run(stage["lobby"]);
        c.play(h, stage);
        h.frames(120);

        EXPECT_EQ(h.runningScene(), stage[c.shown]);
        for (const auto& [id, tally] : tallies) {
            auto expected = c.events.find(id);
            EXPECT_EQ(tally.events, expected == c.events.end() ? "" : expected->second) << id;
        }

        // Nothing of a scene that left runs any more; the shown one goes on.
        Tallies before = tallies;
        h.frames(120);
        for (const auto& [id, tally] : tallies) {
            const bool shown = id == c.shown;
            EXPECT_EQ(tally.ticks - before[id].ticks, shown ? 2 : 0) << id;
            EXPECT_EQ(tally.updates - before[id].updates, shown ? 120 : 0) << id;
        }

        // One back key and one touch reach the shown scene's layer alone.
        h.back();
        h.tap(h.runningScene());
        for (const auto& [id, tally] : tallies) {
            EXPECT_EQ(tally.backs, id == c.shown ? 1 : 0) << id;
            EXPECT_EQ(tally.touches, id == c.shown ? 1 : 0) << id;
        }
    }
}

// The screens whose layer a touch at this window point reaches.
std::string touched(Harness& h, Tallies& tallies, const eng::Vec2& p) {
    Tallies before = tallies;
    h.touchDown(p);
    h.touchUp(p);
    std::string out;
    for (const auto& [id, tally] : tallies) {
        if (tally.touches > before[id].touches) out += (out.empty() ? "" : " ") + id;
    }
    return out;
}

TEST(SceneChange, TouchesReachTheScenesOnStageWhereTheyAreDrawn) {
    Tallies tallies;  // outlives the harness, which tears the last scene down
    Harness h;
    Stage stage(tallies);
    h.run(stage["lobby"]);
    const eng::Vec2 left(200, 320), right(700, 320);
    auto slideTo = [&](const char* id) {
        h.director().replaceScene(eng::Transition::slideFromRight(0.2f, stage[id]));
    };

    slideTo("a");
    h.frames(7);  // halfway: the lobby covers x -480..480, a covers 480..1440
    EXPECT_EQ(touched(h, tallies, left), "lobby");
    EXPECT_EQ(touched(h, tallies, right), "a");

    slideTo("b");
    h.frames(1);  // the first slide ends at once; b enters at the right edge
    EXPECT_EQ(tallies["lobby"].events, kLeft);
    EXPECT_EQ(touched(h, tallies, left), "a");
    EXPECT_EQ(touched(h, tallies, right), "a");
    h.frames(6);
    EXPECT_EQ(touched(h, tallies, left), "a");
    EXPECT_EQ(touched(h, tallies, right), "b");

    h.frames(6);
    EXPECT_EQ(h.runningScene(), stage["b"]);
    EXPECT_EQ(touched(h, tallies, left), "b");
    EXPECT_EQ(touched(h, tallies, right), "b");
    EXPECT_EQ(tallies["lobby"].touches, 1);
}

TEST(SceneChange, EndingTheDirectorMidTransitionLeavesBothScenes) {
    Tallies tallies;  // outlives the harness
    Harness h;
    Stage stage(tallies);
    h.run(stage["lobby"]);
    stage.fadeTo("a");
    h.frames(10);
    h.director().end();
    h.frames(1);
    EXPECT_EQ(h.runningScene(), nullptr);
    EXPECT_EQ(tallies["lobby"].events, kLeft);
    EXPECT_EQ(tallies["a"].events, kLeft);
}

// The tree a person reads during a cross-fade holds both scenes under the transition, each class
// named as the source names it.
TEST(SceneChange, TheShownTreeOfATransitionHoldsBothScenes) {
    Tallies tallies;
    Harness h;
    Stage stage(tallies);
    (*stage["lobby"]).setTag(101);
    (*stage["a"]).setTag(202);
    h.run(stage["lobby"]);
    EXPECT_EQ(h.sceneTree().rfind("(anonymous namespace)::Screen tag=101 ", 0), 0u) << h.sceneTree();
    stage.fadeTo("a");
    h.frames(10);
    const std::string during = h.sceneTree();
    EXPECT_EQ(during.rfind("eng::Transition tag=-1 ", 0), 0u) << during;
    const size_t lobby = during.find("\n  (anonymous namespace)::Screen tag=101 ");
    const size_t a = during.find("\n  (anonymous namespace)::Screen tag=202 ");
    EXPECT_NE(lobby, std::string::npos) << during;
    EXPECT_NE(a, std::string::npos) << during;
    EXPECT_LT(lobby, a) << "the scene left, then the one coming";
    EXPECT_NE(during.find("    (anonymous namespace)::Pad tag=-1 "), std::string::npos) << during;
    h.frames(30);
    const std::string after = h.sceneTree();
    EXPECT_EQ(after.rfind("(anonymous namespace)::Screen tag=202 ", 0), 0u) << after;
    EXPECT_EQ(after.find("tag=101"), std::string::npos) << after;
}

}  // namespace
