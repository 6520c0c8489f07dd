/*
 * Checks which node receives a touch or a back key press, by sending input through the harness and
 * comparing it with what the nodes noted. World holds the log, the harness and the running scene;
 * a Tappable appends its id to the log when a touch-down reaches it, and tapAt returns what one
 * tap added. An expected list therefore states who was reached and also that nobody else was. Back
 * does the same for the back key with a borrowed counter.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Harness.h"
#include "base/Create.h"
#include "ui/Control.h"

using testing_support::Harness;

namespace {

// A control that notes which control took a touch-down.
class Tappable : public eng::Control {
public:
    // With the anchor at (0, 0) and counted in the position, box is the area covered in the
    // parent's coordinates: {100, 100, 100, 100} spans 100 to 200 on both axes. The log is
    // borrowed and must stay alive as long as the control can be touched.
    static Tappable* create(std::string id, std::vector<std::string>* log, eng::Rect box) {
        auto* c = eng::create<Tappable>();
        c->m_id = std::move(id);
        c->m_log = log;
        c->ignoreAnchorPointForPosition(false);
        c->setAnchorPoint(eng::Vec2(0, 0));
        c->setContentSize(box.size);
        c->setPosition(box.origin);
        c->addTargetWithActionForControlEvents(c, &Tappable::down, eng::ControlEvent::TouchDown);
        return c;
    }
    void down(eng::Ref*) { m_log->push_back(m_id); }

private:
    std::string m_id;
    std::vector<std::string>* m_log = nullptr;
};

// Members are built in declaration order, so the harness is there before the scene is created, and
// the constructor body runs the scene last.
struct World {
    std::vector<std::string> log;  // outlives the harness
    Harness h;
    eng::Scene* scene = eng::Scene::create();
    World() { h.run(scene); }
    // Clearing first leaves only this tap's notes in the result. The touch-up ends the touch, so
    // the next tap begins a new one.
    std::vector<std::string> tapAt(float x, float y) {
        log.clear();
        h.touchDown(eng::Vec2(x, y));
        h.touchUp(eng::Vec2(x, y));
        return log;
    }
};

TEST(TouchRouting, TheButtonDrawnLaterTakesTheTouch) {
    World w;
    w.scene->addChild(Tappable::create("first", &w.log, {100, 100, 100, 100}));
    w.scene->addChild(Tappable::create("second", &w.log, {150, 150, 100, 100}));
    w.scene->addChild(Tappable::create("under", &w.log, {150, 150, 100, 100}), -1);
    // (175, 175) lies in all three boxes. "under" was added last but has z order -1, so it is
    // drawn beneath the others and "second" is on top.
    EXPECT_EQ(w.tapAt(175, 175), std::vector<std::string>{"second"});
    EXPECT_EQ(w.tapAt(110, 110), std::vector<std::string>{"first"});
    EXPECT_TRUE(w.tapAt(500, 500).empty());
}

TEST(TouchRouting, DialogPatternBlocksTheSceneButNotItsOwnPanel) {
    World w;
    w.scene->addChild(Tappable::create("scene button", &w.log, {100, 100, 100, 100}));
    // A full-window swallowing control with its buttons drawn above it.
    Tappable* dialog = Tappable::create("dialog background", &w.log, {0, 0, 960, 640});
    // The dialog sits at (0, 0), as does this plain node, so the button boxes read as window
    // coordinates.
    eng::Node* content = eng::Node::create();
    content->addChild(Tappable::create("ok", &w.log, {400, 300, 100, 50}));
    content->addChild(Tappable::create("cancel", &w.log, {520, 300, 100, 50}));
    dialog->addChild(content, 6);
    w.scene->addChild(dialog);

    EXPECT_EQ(w.tapAt(150, 150), std::vector<std::string>{"dialog background"});
    EXPECT_EQ(w.tapAt(450, 320), std::vector<std::string>{"ok"});
    EXPECT_EQ(w.tapAt(570, 320), std::vector<std::string>{"cancel"});
    dialog->removeFromParent();
    EXPECT_EQ(w.tapAt(150, 150), std::vector<std::string>{"scene button"});
}

// Each case taps once before spoiling the button, so the empty result afterwards can only come
// from the spoiling.
TEST(TouchRouting, IneligibleNodesGetNothing) {
    struct Case {
        const char* name;
        void (*spoil)(eng::Scene*, eng::Node* panel, Tappable* button);
    };
    const Case cases[] = {
        {"disabled", [](eng::Scene*, eng::Node*, Tappable* b) { b->setEnabled(false); }},
        {"hidden", [](eng::Scene*, eng::Node*, Tappable* b) { b->setVisible(false); }},
        {"hidden ancestor", [](eng::Scene*, eng::Node* p, Tappable*) { p->setVisible(false); }},
        {"off stage", [](eng::Scene*, eng::Node* p, Tappable*) { p->removeFromParentAndCleanup(false); }},
        {"touch off", [](eng::Scene*, eng::Node*, Tappable* b) { b->setTouchEnabled(false); }},
    };
    for (const Case& c : cases) {
        World w;
        eng::Node* panel = eng::Node::create();
        // The "off stage" case takes the panel out of the scene, which drops the parent's hold on
        // it; this reference keeps it valid until the release below.
        panel->retain();
        Tappable* button = Tappable::create("button", &w.log, {100, 100, 100, 100});
        panel->addChild(button);
        w.scene->addChild(panel);
        EXPECT_EQ(w.tapAt(150, 150), std::vector<std::string>{"button"}) << c.name;
        c.spoil(w.scene, panel, button);
        EXPECT_TRUE(w.tapAt(150, 150).empty()) << c.name;
        panel->release();
    }
}

TEST(TouchRouting, PriorityOverridesDrawOrder) {
    World w;
    Tappable* low = Tappable::create("drawn first, priority -1", &w.log, {100, 100, 100, 100});
    // Both boxes are the same, so by draw order the other control would win; the lower priority
    // number goes first.
    low->setTouchPriority(-1);
    w.scene->addChild(low);
    w.scene->addChild(Tappable::create("drawn last", &w.log, {100, 100, 100, 100}));
    EXPECT_EQ(w.tapAt(150, 150), std::vector<std::string>{"drawn first, priority -1"});
}

TEST(TouchRouting, HandlersAddedDuringDispatchWaitForTheNextTouch) {
    World w;
    Tappable* later = Tappable::create("later", &w.log, {100, 100, 100, 100});
    // Nothing in the scene holds this control until the handler adds it during the first tap.
    later->retain();
    Tappable* adder = Tappable::create("adder", &w.log, {100, 100, 100, 100});
    // The first touch goes on past the adder, so "later" would be noted too if it could join a
    // dispatch already under way. On the second tap "later" is on top and swallows the touch.
    adder->setSwallowsTouches(false);
    // The adder is drawn last and adds a control above itself while handling.
    adder->addHandler(
        adder, "add",
        [&](eng::Ref*, unsigned) {
            if (!later->getParent()) w.scene->addChild(later, 10);
        },
        eng::ControlEvent::TouchDown);
    w.scene->addChild(adder);
    EXPECT_EQ(w.tapAt(150, 150), std::vector<std::string>{"adder"});
    EXPECT_EQ(w.tapAt(150, 150), std::vector<std::string>{"later"});
    later->release();
}

class Back : public eng::Layer {
public:
    static Back* create(int* count, bool disableOnBack) {
        auto* b = eng::create<Back>();
        b->m_count = count;
        b->m_disable = disableOnBack;
        b->setKeypadEnabled(true);
        return b;
    }
    // The count goes up before the layer switches itself off, so the press that disables it is
    // still counted.
    void keyBackClicked() override {
        ++*m_count;
        if (m_disable) setKeypadEnabled(false);
    }

private:
    int* m_count = nullptr;
    bool m_disable = false;
};

// Two presses tell the layers apart: one disables itself on the first, one hears both. The two
// that must hear nothing share the counter off, one disabled and one never added to the scene.
TEST(BackKey, ReachesEnabledLayersAndStopsOnceDisabled) {
    Harness h;
    eng::Scene* scene = eng::Scene::create();
    int once = 0, always = 0, off = 0;
    scene->addChild(Back::create(&once, true));
    scene->addChild(Back::create(&always, false));
    Back* disabled = Back::create(&off, false);
    disabled->setKeypadEnabled(false);
    scene->addChild(disabled);
    Back* offStage = Back::create(&off, false);
    offStage->retain();
    h.run(scene);
    h.back();
    h.back();
    EXPECT_EQ(once, 1);
    EXPECT_EQ(always, 2);
    EXPECT_EQ(off, 0);
    offStage->release();
}

}  // namespace
