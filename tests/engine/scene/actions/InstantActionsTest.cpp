#include <string>
#include <vector>

#include "ActionTestSupport.h"
#include "base/Create.h"
#include "base/Value.h"

namespace actions_test {
namespace {

using Events = std::vector<std::string>;

class Handlers {
public:
    void inherited() { calls.push_back("inherited"); }
    Events calls;
};

// A scene-like node that keeps a call action on itself, as dialogs keep their callbacks.
class Target : public eng::Node, public Handlers {
public:
    static Target* create() { return eng::create<Target>(); }
    ~Target() override {
        if (kept) kept->release();
    }
    void plain() { calls.push_back("plain"); }
    void withNode(eng::Node* n) { calls.push_back("node " + describe(n)); }
    void withNodeAndData(eng::Node* n, eng::Integer* d) {
        calls.push_back("node " + describe(n) + " data " + std::to_string(d ? d->intValue() : -1));
    }
    void withObject(eng::Ref* o) {
        auto* i = dynamic_cast<eng::Integer*>(o);
        calls.push_back("object " + std::to_string(i ? i->intValue() : -1));
    }
    void withInteger(eng::Integer* i) {
        calls.push_back("integer " + std::to_string(i ? i->intValue() : -1));
    }
    void withBool(eng::Bool* b) {
        calls.push_back(b ? (b->value() ? "bool true" : "bool false") : "bool null");
    }
    void keep(eng::CallFunc* call) {
        call->retain();
        if (kept) kept->release();
        kept = call;
    }
    eng::CallFunc* kept = nullptr;

private:
    static std::string describe(eng::Node* n) { return n ? std::to_string(n->getTag()) : "null"; }
};

TEST_F(ActionsTest, ShowAndHideAtTheirMomentThroughSetVisible) {
    probe->runAction(eng::Sequence::create(eng::Hide::create(), eng::DelayTime::create(0.1f),
                                           eng::Show::create(), eng::DelayTime::create(0.1f),
                                           eng::Hide::create()));
    h.frames(1);
    EXPECT_FALSE(probe->isVisible());
    h.frames(4);
    EXPECT_FALSE(probe->isVisible());
    h.frames(1);
    EXPECT_TRUE(probe->isVisible());
    h.frames(6);
    EXPECT_FALSE(probe->isVisible());
    EXPECT_EQ(probe->calls["visible"], 3);
}

TEST_F(ActionsTest, EveryFormOfCallRunsInASequenceWithTheNodeItRunsOn) {
    Target* target = Target::create();
    scene->addChild(target);
    probe->setTag(77);
    Events fromFunctions;
    probe->runAction(eng::Sequence::create({
        eng::CallFunc::create(target, &Target::plain),
        eng::CallFunc::create(target, &Handlers::inherited),
        eng::CallFuncWithNode::create(target, &Target::withNode),
        eng::CallFuncWithNodeAndData::create(target, &Target::withNodeAndData, eng::Integer::create(5)),
        eng::CallFuncWithObject::create(target, &Target::withObject, eng::Integer::create(6)),
        eng::CallFuncWithObject::create(target, &Target::withInteger, eng::Integer::create(7)),
        eng::CallFunc::create([&fromFunctions] { fromFunctions.push_back("plain"); }),
        eng::CallFuncWithNode::create([&fromFunctions](eng::Node* n) {
            fromFunctions.push_back("node " + std::to_string(n->getTag()));
        }),
        eng::CallFuncWithNodeAndData::create(
            [&fromFunctions](eng::Node* n, eng::Ref* d) {
                fromFunctions.push_back("node " + std::to_string(n->getTag()) + " data " +
                                        static_cast<eng::String*>(d)->value());
            },
            eng::String::create("x")),
        eng::CallFuncWithObject::create(
            [&fromFunctions](eng::Ref* o) { fromFunctions.push_back(static_cast<eng::String*>(o)->value()); },
            eng::String::create("y")),
    }));
    EXPECT_TRUE(target->calls.empty());
    h.frames(1);
    EXPECT_EQ(target->calls,
              (Events{"plain", "inherited", "node 77", "node 77 data 5", "object 6", "integer 7"}));
    EXPECT_EQ(fromFunctions, (Events{"plain", "node 77", "node 77 data x", "y"}));
}

TEST_F(ActionsTest, CallActionsRetainOnlyTheirDataAndRunLaterThroughExecute) {
    Target* target = Target::create();
    scene->addChild(target);
    h.frames(1);  // the pool lets go of the target: only the scene holds it
    const unsigned targetRefs = target->referenceCount();

    eng::Integer* data = eng::Integer::create(9);
    data->retain();
    auto* withData = eng::CallFuncWithNodeAndData::create(target, &Target::withNodeAndData, data);
    auto* withObject = eng::CallFuncWithObject::create(target, &Target::withInteger, data);
    EXPECT_EQ(data->referenceCount(), 4u);  // the pool, this test and the two actions
    EXPECT_EQ(withData->getData(), data);

    // The scene keeps a call action on itself: no cycle, the harness sees it freed.
    target->keep(eng::CallFunc::create(target, &Target::plain));
    target->keep(eng::CallFuncWithNode::create(target, &Target::withNode));
    EXPECT_EQ(target->referenceCount(), targetRefs);

    // Run later, outside any action run: no node to pass.
    target->kept->execute();
    withData->execute();
    withObject->execute();
    EXPECT_EQ(target->calls, (Events{"node null", "node null data 9", "integer 9"}));

    // A clone calls the same function with the same data.
    withObject->clone()->execute();
    EXPECT_EQ(target->calls.back(), "integer 9");

    h.frames(1);  // the actions go with the pool
    EXPECT_EQ(data->referenceCount(), 1u);
    data->release();
}

// A screen switches its back key on a while after it appears: the flag rides the delayed call in a
// box of its own, kept alive by the action until the call, and goes with it afterwards.
TEST_F(ActionsTest, ABoxedBoolRidesADelayedCallAndGoesWithTheAction) {
    Target* target = Target::create();
    scene->addChild(target);
    eng::Bool* on = eng::Bool::create(true);
    eng::Bool* off = eng::Bool::create(false);
    on->retain();
    off->retain();
    target->runAction(eng::Sequence::create(
        eng::DelayTime::create(1.0f), eng::CallFuncWithObject::create(target, &Target::withBool, on),
        eng::DelayTime::create(0.5f), eng::CallFuncWithObject::create(target, &Target::withBool, off)));
    h.frames(59);
    EXPECT_TRUE(target->calls.empty());
    EXPECT_EQ(on->referenceCount(), 2u) << "the waiting action holds its flag";
    h.frames(1);
    EXPECT_EQ(target->calls, (Events{"bool true"}));
    h.frames(30);
    EXPECT_EQ(target->calls, (Events{"bool true", "bool false"}));
    h.frames(1);  // the finished sequence is gone, and with it its hold on both flags
    EXPECT_EQ(on->referenceCount(), 1u);
    EXPECT_EQ(off->referenceCount(), 1u);
    on->release();
    off->release();
}

TEST_F(ActionsTest, ACallMayReleaseTheLastReferenceToItsOwnAction) {
    int calls = 0;
    eng::CallFunc* kept = nullptr;
    kept = eng::CallFunc::create([&] {
        ++calls;
        kept->release();  // the holder lets go while the call runs
        kept = nullptr;
    });
    kept->retain();
    h.frames(1);
    ASSERT_EQ(kept->referenceCount(), 1u);
    kept->execute();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(kept, nullptr);
}

TEST_F(ActionsTest, ACallWithoutAFunctionDoesNothing) {
    Target* none = nullptr;
    auto* noTarget = eng::CallFunc::create(none, &Target::plain);
    auto* noFunction = eng::CallFuncWithNode::create(std::function<void(eng::Node*)>());
    ASSERT_NE(noTarget, nullptr);
    ASSERT_NE(noFunction, nullptr);
    noTarget->execute();
    probe->runAction(eng::Sequence::create(noTarget->clone(), noFunction, note("after")));
    h.frames(1);
    EXPECT_EQ(events, Events{"after@1"});
}

}  // namespace
}  // namespace actions_test
