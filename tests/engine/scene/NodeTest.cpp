#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "Harness.h"
#include "base/Create.h"
#include "scene/Scene.h"
#include "scene/actions/IntervalActions.h"

using testing_support::Harness;

namespace {

// Notes every draw in a shared list.
class Drawn : public eng::Node {
public:
    static Drawn* create(std::string id, std::vector<std::string>* out) {
        Drawn* d = eng::create<Drawn>();
        d->m_id = std::move(id);
        d->m_out = out;
        return d;
    }
    void draw() override {
        m_out->push_back(m_id);
        if (onDraw) onDraw();
    }
    std::function<void()> onDraw;

private:
    std::string m_id;
    std::vector<std::string>* m_out = nullptr;
};

void expectNear(const eng::Vec2& p, float x, float y) {
    EXPECT_NEAR(p.x, x, 1e-3) << "x";
    EXPECT_NEAR(p.y, y, 1e-3) << "y";
}

TEST(NodeTree, ChildrenDrawInZOrderThenArrival) {
    std::vector<std::string> order;  // outlives the harness, which tears the scene down
    Harness h;
    eng::Scene* scene = eng::Scene::create();
    scene->addChild(Drawn::create("b z0", &order));
    scene->addChild(Drawn::create("c z1", &order), 1);
    scene->addChild(Drawn::create("a z-1", &order), -1);
    scene->addChild(Drawn::create("d z0", &order));
    Drawn* moved = Drawn::create("e z0 then z-1", &order);
    scene->addChild(moved);
    h.run(scene);
    scene->reorderChild(moved, -1);
    h.frames(1);
    EXPECT_EQ(order, (std::vector<std::string>{"a z-1", "e z0 then z-1", "b z0", "d z0", "c z1"}));
    // The draw order stamps follow the drawing.
    EXPECT_LT(moved->getDrawOrder(), scene->getChildren().back()->getDrawOrder());
}

TEST(NodeTree, HiddenAncestorSkipsTheWholeSubtree) {
    std::vector<std::string> order;  // outlives the harness, which tears the scene down
    Harness h;
    eng::Scene* scene = eng::Scene::create();
    eng::Node* panel = eng::Node::create();
    Drawn* inner = Drawn::create("inner", &order);
    panel->addChild(inner);
    scene->addChild(panel);
    h.run(scene);
    panel->setVisible(false);
    h.frames(1);
    EXPECT_TRUE(order.empty());
    EXPECT_FALSE(inner->isVisibleInTree());
    EXPECT_EQ(inner->getDrawOrder(), -1);
    panel->setVisible(true);
    h.frames(1);
    EXPECT_EQ(order, std::vector<std::string>{"inner"});
}

TEST(NodeTree, RemovingChildrenDuringTheParentsVisitIsSafe) {
    std::vector<std::string> order;  // outlives the harness, which tears the scene down
    Harness h;
    eng::Scene* scene = eng::Scene::create();
    Drawn* first = Drawn::create("first", &order);
    Drawn* second = Drawn::create("second", &order);
    Drawn* third = Drawn::create("third", &order);
    scene->addChild(first);
    scene->addChild(second);
    scene->addChild(third);
    h.run(scene);
    // The first child removes itself and the next one while being drawn.
    first->onDraw = [&] {
        second->removeFromParent();
        first->removeFromParent();
    };
    h.frames(1);
    EXPECT_EQ(order, (std::vector<std::string>{"first", "third"}));
    EXPECT_EQ(scene->getChildrenCount(), 1u);
}

// A frame's visit walks the children as they stood when it reached their parent: what a draw adds,
// reorders or takes away changes the next frame, and a child taken away unvisited is not drawn.
TEST(NodeTree, ChangesToTheChildrenDuringAVisitShowFromTheNextFrame) {
    struct Case {
        const char* what;
        // Sets the change off from a draw of the first frame; `panel` holds "inner" and "last".
        std::function<void(eng::Scene*, Drawn* first, eng::Node* panel, std::vector<std::string>*)> change;
        std::vector<std::string> firstFrame, secondFrame;
    };
    const std::vector<Case> cases = {
        {"a child added",
         [](eng::Scene* scene, Drawn* first, eng::Node*, std::vector<std::string>* out) {
             first->onDraw = [=, done = false]() mutable {
                 if (!std::exchange(done, true)) scene->addChild(Drawn::create("added", out), -1);
             };
         },
         {"first", "inner", "last", "second"},
         {"added", "first", "inner", "last", "second"}},
        {"the last child moved to the front and the list sorted at once",
         [](eng::Scene* scene, Drawn* first, eng::Node*, std::vector<std::string>*) {
             first->onDraw = [=, done = false]() mutable {
                 if (std::exchange(done, true)) return;
                 scene->reorderChild(scene->getChildren().back(), -1);
                 (void)scene->getChildren();
             };
         },
         {"first", "inner", "last", "second"},
         {"second", "first", "inner", "last"}},
        {"every child taken away",
         [](eng::Scene* scene, Drawn* first, eng::Node*, std::vector<std::string>*) {
             first->onDraw = [=] { scene->removeAllChildren(); };
         },
         {"first"},
         {}},
        {"the panel's first child taking the panel off the scene",
         [](eng::Scene*, Drawn*, eng::Node* panel, std::vector<std::string>*) {
             auto* inner = static_cast<Drawn*>(panel->getChildren().front());
             inner->onDraw = [panel] { panel->removeFromParent(); };
         },
         {"first", "inner", "last", "second"},
         {"first", "second"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> order;  // outlives the harness, which tears the scene down
        Harness h;
        eng::Scene* scene = eng::Scene::create();
        Drawn* first = Drawn::create("first", &order);
        eng::Node* panel = eng::Node::create();
        panel->addChild(Drawn::create("inner", &order));
        panel->addChild(Drawn::create("last", &order));
        scene->addChild(first);
        scene->addChild(panel);
        scene->addChild(Drawn::create("second", &order));
        h.run(scene);
        order.clear();
        // Nothing else holds the nodes: one freed while still walked would show under the sanitizer.
        c.change(scene, first, panel, &order);
        h.frames(1);
        EXPECT_EQ(order, c.firstFrame);
        order.clear();
        h.frames(1);
        EXPECT_EQ(order, c.secondFrame);
    }
}

TEST(NodeTree, LifeCycleFollowsTheStage) {
    std::vector<std::string> events;  // outlives the harness, which tears the scene down
    Harness h;
    struct Watch : eng::Node {
        std::vector<std::string>* out = nullptr;
        void onEnter() override {
            eng::Node::onEnter();
            out->push_back("enter");
        }
        void onEnterTransitionDidFinish() override {
            eng::Node::onEnterTransitionDidFinish();
            out->push_back("entered");
        }
        void onExit() override {
            out->push_back("exit");
            eng::Node::onExit();
        }
        void cleanup() override {
            out->push_back("cleanup");
            eng::Node::cleanup();
        }
    };
    auto* w = eng::create<Watch>();
    w->out = &events;
    eng::Scene* scene = eng::Scene::create();
    h.run(scene);
    scene->addChild(w);
    EXPECT_TRUE(w->isRunning());
    w->removeFromParentAndCleanup(false);
    EXPECT_EQ(events, (std::vector<std::string>{"enter", "entered", "exit"}));
}

// A node taken off stage without its clean-up is held by its own timer and
// its child's action alone; cleaning it up later frees both, and only then.
TEST(NodeTree, CleanupOfANodeHeldOnlyByItsOwnWorkFreesItAfterItsChildren) {
    Harness h;
    eng::Scene* scene = eng::Scene::create();
    h.run(scene);
    const std::int64_t before = eng::Ref::liveCount();
    eng::Node* parent = eng::Node::create();
    eng::Node* child = eng::Node::create();
    parent->addChild(child);
    scene->addChild(parent);
    h.director().getScheduler()->schedule(
        parent, "tick", [](float) {}, 1.0f);
    child->runAction(eng::DelayTime::create(5));
    parent->removeFromParentAndCleanup(false);
    h.frames(1);  // the pool lets go of all three; the timer alone keeps the parent
    EXPECT_EQ(eng::Ref::liveCount(), before + 3);  // parent, child and the action
    parent->cleanup();
    EXPECT_EQ(eng::Ref::liveCount(), before);
}

TEST(Geometry, WorldAndNodeConversion) {
    Harness h;
    eng::Scene* scene = eng::Scene::create();
    h.run(scene);

    // Anchor honoured: a 100x50 node centred on (200, 100).
    eng::Node* centred = eng::Node::create();
    centred->setContentSize(eng::Size(100, 50));
    centred->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    centred->setPosition(200, 100);
    scene->addChild(centred);
    expectNear(centred->convertToWorldSpace(eng::Vec2(0, 0)), 150, 75);
    expectNear(centred->convertToNodeSpace(eng::Vec2(200, 100)), 50, 25);
    expectNear(centred->convertToNodeSpaceAR(eng::Vec2(200, 100)), 0, 0);

    // Anchor ignored: the position is the lower-left corner.
    eng::Node* ignored = eng::Node::create();
    ignored->setContentSize(eng::Size(100, 50));
    ignored->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    ignored->ignoreAnchorPointForPosition(true);
    ignored->setPosition(200, 100);
    scene->addChild(ignored);
    expectNear(ignored->convertToWorldSpace(eng::Vec2(0, 0)), 200, 100);

    // Scale -1 mirrors around the anchor.
    eng::Node* mirrored = eng::Node::create();
    mirrored->setContentSize(eng::Size(100, 50));
    mirrored->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    mirrored->setPosition(200, 100);
    mirrored->setScaleX(-1);
    scene->addChild(mirrored);
    expectNear(mirrored->convertToWorldSpace(eng::Vec2(0, 0)), 250, 75);
    expectNear(mirrored->convertToNodeSpace(eng::Vec2(250, 75)), 0, 0);

    // 90 degrees clockwise, nested in a moved parent.
    eng::Node* parent = eng::Node::create();
    parent->setPosition(10, 20);
    eng::Node* turned = eng::Node::create();
    turned->setContentSize(eng::Size(100, 50));
    turned->setRotation(90);
    parent->addChild(turned);
    scene->addChild(parent);
    expectNear(turned->convertToWorldSpace(eng::Vec2(100, 0)), 10, -80);
    expectNear(turned->convertToNodeSpace(eng::Vec2(10, -80)), 100, 0);
    eng::Rect box = turned->getBoundingBox();
    EXPECT_NEAR(box.size.width, 50, 1e-3);
    EXPECT_NEAR(box.size.height, 100, 1e-3);
}

TEST(NodeTree, OpacityAndColourStayOnThePlainNode) {
    Harness h;
    eng::Node* parent = eng::Node::create();
    eng::Node* child = eng::Node::create();
    parent->addChild(child);
    parent->setOpacity(10);
    parent->setColor(eng::Color3B(1, 2, 3));
    EXPECT_EQ(child->getOpacity(), 255);
    EXPECT_EQ(child->getColor(), eng::Color3B(255, 255, 255));
}

}  // namespace
