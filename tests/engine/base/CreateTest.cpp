/*
 * Checks the contract of the creation helpers: a successful init yields an object with one
 * reference that the release pool drops at the frame's end, and a failed init yields null with the
 * object destroyed at once. Freed objects cannot be inspected, so the test classes report their
 * destruction through an int owned by the test, and the engine's live count is compared before and
 * after. Running one frame on the harness is what drains the pool. The last test adds a node that
 * has already started a timer and an action when its init fails.
 */
#include "base/Create.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>

#include "Harness.h"
#include "base/Ref.h"
#include "scene/Director.h"
#include "scene/Node.h"
#include "scene/actions/IntervalActions.h"

using testing_support::Harness;

namespace {

// Constructor, init and destructor private: only the creation helper may build and drop one.
class Built final : public eng::Ref {
public:
    const std::string& name() const { return m_name; }
    int size() const { return m_size; }
    // The way a factory names its class's private initialiser.
    static Built* copyOf(int* deaths, const Built& from) {
        // The private member can be named here because this function belongs to the class;
        // createWith then runs it in place of init.
        return eng::createWith<Built>(&Built::initCopy, deaths, from);
    }

private:
    friend class eng::Creation;
    Built() = default;
    ~Built() override {
        // The pointer is null until an initialiser has run, so an object destroyed before that is
        // not counted.
        if (m_deaths) ++*m_deaths;
    }

    // Fails for an empty name; the death counter is taken first, so a failed object counts too.
    bool init(int* deaths, std::string name, std::unique_ptr<int> size) {
        m_deaths = deaths;
        m_name = std::move(name);
        // A missing size becomes -1, which initCopy later rejects: "wheel", built with a null
        // size, cannot be copied, while "reel" with size 3 can.
        m_size = size ? *size : -1;
        return !m_name.empty();
    }

    // Fails when the original has no size.
    bool initCopy(int* deaths, const Built& from) {
        m_deaths = deaths;
        m_name = from.m_name + " copy";
        return from.m_size > 0;
    }

    int* m_deaths = nullptr;
    std::string m_name;
    int m_size = 0;
};

TEST(Create, InitTakesTheArgumentsAndTheObjectLivesUntilTheFrameEnds) {
    Harness h;
    int deaths = 0;
    Built* built = eng::create<Built>(&deaths, std::string("reel"), std::make_unique<int>(3));
    ASSERT_NE(built, nullptr);
    EXPECT_EQ(built->name(), "reel");
    EXPECT_EQ(built->size(), 3) << "a move-only argument reaches init";
    EXPECT_EQ(built->referenceCount(), 1u);
    h.frames(1);
    EXPECT_EQ(deaths, 1) << "handed to the release pool, kept by nobody";
}

TEST(Create, AFailedInitGivesNullAndDropsTheObjectAtOnce) {
    Harness h;
    int deaths = 0;
    // Taken before the attempt, so an equal count afterwards shows that the failed object did not
    // leak.
    const std::int64_t live = eng::Ref::liveCount();
    EXPECT_EQ(eng::create<Built>(&deaths, std::string(), nullptr), nullptr);
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(eng::Ref::liveCount(), live);
    h.frames(1);
    EXPECT_EQ(deaths, 1) << "never pooled, so never released a second time";
}

TEST(Create, ANamedInitialiserBuildsTheSameWayAndFailsTheSameWay) {
    Harness h;
    int deaths = 0;
    Built* sized = eng::create<Built>(&deaths, std::string("reel"), std::make_unique<int>(3));
    Built* unsized = eng::create<Built>(&deaths, std::string("wheel"), nullptr);
    ASSERT_NE(sized, nullptr);
    ASSERT_NE(unsized, nullptr);
    // Taken once both originals exist, so the copy that succeeds accounts for the one extra object
    // expected below.
    const std::int64_t live = eng::Ref::liveCount();

    Built* copy = Built::copyOf(&deaths, *sized);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->name(), "reel copy");
    EXPECT_EQ(copy->referenceCount(), 1u);
    EXPECT_EQ(Built::copyOf(&deaths, *unsized), nullptr);
    EXPECT_EQ(deaths, 1) << "the failed one is dropped at once";
    EXPECT_EQ(eng::Ref::liveCount(), live + 1);
    h.frames(1);
    // One death from the rejected copy plus three from the pool: sized, unsized and the good copy.
    EXPECT_EQ(deaths, 4) << "the others were handed to the release pool";
}

// A node whose init starts a timer and an action and then fails, as a scene does that finds its
// art missing halfway through its set-up.
class HalfBuilt final : public eng::Node {
public:
    // Static, and counted by a lambda that captures nothing, so a timer firing after the node is
    // gone would be counted without touching freed memory.
    static int ticks;

private:
    friend class eng::Creation;
    HalfBuilt() = default;
    bool init(int* deaths) {
        m_deaths = deaths;
        // With a zero interval the timer is due on the very next frame, so a leftover would soon
        // show up in ticks.
        eng::Director::getInstance()->getScheduler()->schedule(this, "tick", [](float) { ++ticks; }, 0.0f);
        runAction(eng::DelayTime::create(5.0f));
        return false;
    }
    ~HalfBuilt() override {
        if (m_deaths) ++*m_deaths;
    }
    int* m_deaths = nullptr;
};
int HalfBuilt::ticks = 0;

TEST(Create, AFailedInitStopsTheTimersAndActionsItStartedBeforeTheObjectGoes) {
    Harness h;
    int deaths = 0;
    // The counter is shared by the whole class and has to be cleared before use.
    HalfBuilt::ticks = 0;
    const std::int64_t live = eng::Ref::liveCount();
    // Compared as a before-and-after value, so timers the harness may have of its own do not
    // matter.
    const size_t timers = h.director().getScheduler()->timerCount();
    EXPECT_EQ(eng::create<HalfBuilt>(&deaths), nullptr);
    EXPECT_EQ(h.director().getScheduler()->timerCount(), timers);
    EXPECT_EQ(deaths, 1) << "nothing it started keeps it";
    h.frames(3);
    EXPECT_EQ(HalfBuilt::ticks, 0) << "its timer never fires on the freed node";
    EXPECT_EQ(eng::Ref::liveCount(), live);
}

}  // namespace
