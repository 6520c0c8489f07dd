// The list of named steps the machine scenes walk: how a list is edited by name, and when a step's
// continuation runs the next step (once, for the latest run only, never once the chain halts).
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "classic_slots/template/StepChain.h"

namespace {

// A chain of steps "a", "b", "c", each noting its name in `ran` and keeping its continuation.
struct Recorder {
    StepChain chain;
    std::vector<std::string> ran;
    std::vector<StepChain::Next> held;

    StepChain::Body step(const std::string& name) {
        return [this, name](const StepChain::Next& next) {
            ran.push_back(name);
            held.push_back(next);
        };
    }
    Recorder() {
        for (const char* name : {"a", "b", "c"}) chain.add(name, step(name));
    }
};

TEST(StepChainTest, EditsByNameRefuseNamesTheListDoesNotHoldOrHoldsAlready) {
    using Edit = std::function<bool(Recorder&)>;
    struct Case {
        const char* edit;
        Edit apply;
        bool done;
        std::vector<std::string> ran;  // the steps a run goes through, by the bodies they were given
    };
    const Case cases[] = {
        {"insert x after a",
         [](Recorder& r) { return r.chain.insertAfter("a", "x", r.step("x")); },
         true,
         {"a", "x", "b", "c"}},
        {"insert x after c",
         [](Recorder& r) { return r.chain.insertAfter("c", "x", r.step("x")); },
         true,
         {"a", "b", "c", "x"}},
        {"insert after a missing step",
         [](Recorder& r) { return r.chain.insertAfter("m", "x", r.step("x")); },
         false,
         {"a", "b", "c"}},
        {"insert a second b",
         [](Recorder& r) { return r.chain.insertAfter("a", "b", r.step("b2")); },
         false,
         {"a", "b", "c"}},
        {"replace b", [](Recorder& r) { return r.chain.replace("b", r.step("b2")); }, true, {"a", "b2", "c"}},
        {"replace b as x",
         [](Recorder& r) { return r.chain.replace("b", "x", r.step("x")); },
         true,
         {"a", "x", "c"}},
        {"replace b as c",
         [](Recorder& r) { return r.chain.replace("b", "c", r.step("c2")); },
         false,
         {"a", "b", "c"}},
        {"replace a missing step",
         [](Recorder& r) { return r.chain.replace("m", r.step("x")); },
         false,
         {"a", "b", "c"}},
        {"remove b", [](Recorder& r) { return r.chain.remove("b"); }, true, {"a", "c"}},
        {"remove a missing step", [](Recorder& r) { return r.chain.remove("m"); }, false, {"a", "b", "c"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.edit);
        Recorder r;
        EXPECT_EQ(c.apply(r), c.done);
        std::vector<std::string> names = c.ran;
        for (std::string& name : names) name = name.substr(0, 1);
        EXPECT_EQ(r.chain.names(), names);

        // Each continuation called as soon as its step has run.
        r.chain.run();
        while (!r.held.empty() && r.ran.size() < 8) {
            const StepChain::Next next = r.held.back();
            r.held.clear();
            next();
        }
        EXPECT_EQ(r.ran, c.ran);
        EXPECT_EQ(r.chain.current(), "") << "past the last step";
    }
}

TEST(StepChainTest, AContinuationRunsTheNextStepOnceForTheLatestRunUnlessHalted) {
    Recorder r;
    r.chain.run();
    ASSERT_EQ(r.chain.current(), "a");
    const StepChain::Next afterA = r.held.at(0);
    afterA();
    afterA();
    EXPECT_EQ(r.ran, (std::vector<std::string>{"a", "b"})) << "the second call runs nothing";
    EXPECT_EQ(r.chain.current(), "b");

    // A new run: the last run's continuations do nothing.
    const StepChain::Next afterB = r.held.at(1);
    r.chain.run();
    afterB();
    EXPECT_EQ(r.ran, (std::vector<std::string>{"a", "b", "a"}));
    EXPECT_EQ(r.chain.current(), "a");

    // Stopped: nothing runs, no step is current.
    r.chain.stop();
    r.held.at(2)();
    EXPECT_EQ(r.ran.size(), 3u);
    EXPECT_EQ(r.chain.current(), "");

    // Halted while a step waits: its continuation runs nothing more, and no run starts.
    bool leaving = false;
    r.chain.setHalt([&leaving] { return leaving; });
    r.chain.run();
    leaving = true;
    r.held.back()();
    EXPECT_EQ(r.ran, (std::vector<std::string>{"a", "b", "a", "a"}));
    EXPECT_EQ(r.chain.current(), "");
    r.chain.run();
    EXPECT_EQ(r.ran.size(), 4u);
}

}  // namespace
