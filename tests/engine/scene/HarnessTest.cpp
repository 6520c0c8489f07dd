#include <gmock/gmock.h>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Harness.h"
#include "base/Create.h"
#include "base/Value.h"
#include "scene/Scene.h"
#include "scene/Transition.h"
#include "scene/actions/IntervalActions.h"

using testing::AllOf;
using testing::HasSubstr;
using testing_support::Harness;

namespace {

class Ticker : public eng::Node {
public:
    static Ticker* create(const std::string& name) {
        Ticker* t = eng::create<Ticker>();
        t->setName(name);
        return t;
    }
    void tick(float) {}
};

// A node under `parent` with a 1 s timer.
Ticker* addTicking(eng::Node* parent, const std::string& name) {
    Ticker* t = Ticker::create(name);
    parent->addChild(t);
    t->schedule(&Ticker::tick, 1.0f);
    return t;
}

// A small test of its own: a node with a 1 s timer leaves the scene without
// its clean-up, and the test ends.
void leaveATimerOnARemovedNode() {
    Harness h;
    eng::Scene* scene = eng::Scene::create();
    h.run(scene);
    Ticker* stray = addTicking(scene, "stray-ticker");
    h.frames(2);
    stray->removeFromParentAndCleanup(false);
    h.frames(2);
}

TEST(HarnessOrphanCheck, FailsATestThatLeavesATimerOnARemovedNode) {
    EXPECT_NONFATAL_FAILURE(leaveATimerOnARemovedNode(), "name=stray-ticker");
}

TEST(HarnessOrphanCheck, NamesEachNodeAndWhatItStillHas) {
    Harness h;
    eng::Scene* scene = eng::Scene::create();
    h.run(scene);
    // Work inside the shown tree, and on targets that are not nodes, is no orphan.
    Ticker* shown = addTicking(scene, "shown");
    shown->runAction(eng::DelayTime::create(5));
    eng::Integer* poll = eng::Integer::create(7);
    h.director().getScheduler()->schedule(
        poll, "poll", [](float) {}, 0.0f);

    Ticker* removed = addTicking(scene, "removed");
    removed->runAction(eng::DelayTime::create(5));
    removed->runAction(eng::DelayTime::create(6));
    removed->removeFromParentAndCleanup(false);
    Ticker* neverAdded = Ticker::create("never-added");
    neverAdded->scheduleUpdate();
    Ticker* child = Ticker::create("child-of-removed");
    Ticker* parent = Ticker::create("removed-parent");
    parent->addChild(child);
    h.director().getScheduler()->schedule(
        child, "named", [](float) {}, 0.5f);

    const std::vector<std::string> found = h.orphanedWork();
    ASSERT_EQ(found.size(), 3u);
    EXPECT_THAT(
        found[0],
        AllOf(HasSubstr("name=removed "),
              HasSubstr("(no parent): timer void ((anonymous namespace)::Ticker::*)(float); 2 action(s)")));
    EXPECT_THAT(found[1], AllOf(HasSubstr("name=never-added "), HasSubstr("(no parent): per-frame update")));
    EXPECT_THAT(found[2], AllOf(HasSubstr("name=child-of-removed "),
                                HasSubstr("(under a node not shown): timer named")));

    // A clean-up settles each of them; the shown node and the poll stay.
    removed->cleanup();
    neverAdded->cleanup();
    parent->cleanup();
    EXPECT_TRUE(h.orphanedWork().empty());
    h.director().getScheduler()->unscheduleAllForTarget(poll);
}

TEST(HarnessOrphanCheck, BothScenesOfATransitionAndAWaitingSceneCountAsShown) {
    Harness h;
    eng::Scene* lobby = eng::Scene::create();
    h.run(lobby);
    addTicking(lobby, "on-lobby");
    eng::Scene* next = eng::Scene::create();
    addTicking(next, "on-next");

    h.director().replaceScene(eng::Transition::crossFade(0.6f, next));
    EXPECT_TRUE(h.orphanedWork().empty());  // waiting for the next frame's change
    h.frames(10);
    ASSERT_NE(dynamic_cast<eng::Transition*>(h.runningScene()), nullptr);
    EXPECT_TRUE(h.orphanedWork().empty());  // both on stage while the change plays
}

}  // namespace
