/*
 * Tests who keeps an engine object alive and what the log receives. Counted objects start out
 * owned by the release pool and report their destruction through an int, so the tests can follow
 * the count as the pool, arrays, dictionaries and RefPtr holders take and drop references. Where
 * the pool matters, running a frame drains it; a plain release that drops the last reference frees
 * the object on the spot. The remaining tests capture the log to check that failed checks print
 * two lines and let the program go on, and that long lines are not cut.
 */
#include <gtest/gtest.h>

#include "Harness.h"
#include "base/Assert.h"
#include "base/Log.h"
#include "base/ReleasePool.h"
#include "base/Value.h"

using testing_support::Harness;

namespace {

class Counted : public eng::Ref {
public:
    // The pool owns the initial reference, so a caller that wants the object beyond the current
    // frame must retain it.
    static Counted* create(int* deaths) {
        auto* c = new Counted(deaths);
        c->autorelease();
        return c;
    }
    ~Counted() override { ++*m_deaths; }

private:
    explicit Counted(int* deaths) : m_deaths(deaths) {}
    int* m_deaths;
};

TEST(ReleasePool, UnretainedObjectIsFreedWhenTheFrameEnds) {
    Harness h;
    int deaths = 0;
    Counted* kept = Counted::create(&deaths);
    kept->retain();
    Counted::create(&deaths);
    EXPECT_EQ(deaths, 0);
    h.frames(1);
    EXPECT_EQ(deaths, 1);
    // The pool has already let go, so this drops the last reference and the object dies without
    // waiting for a frame.
    kept->release();
    EXPECT_EQ(deaths, 2);
}

TEST(ReleasePool, ContainersRetainWhatTheyHold) {
    Harness h;
    int deaths = 0;
    eng::Array* list = eng::Array::create();
    eng::Dictionary* dict = eng::Dictionary::create();
    // The containers are pooled as well; without a reference of their own they would go at the
    // frame's end and take their contents along.
    list->retain();
    dict->retain();
    list->add(Counted::create(&deaths));
    dict->set("a", Counted::create(&deaths));
    dict->set("n", eng::Integer::create(1LL << 40));
    h.frames(1);
    EXPECT_EQ(deaths, 0);
    // 1LL << 40 does not fit in 32 bits, so a value narrowed on the way would not compare equal.
    EXPECT_EQ(static_cast<eng::Integer*>(dict->get("n"))->value(), 1LL << 40);
    dict->set("a", eng::String::create("replaced"));
    // Replacing an entry releases the old value immediately, with no frame in between.
    EXPECT_EQ(deaths, 1);
    list->release();
    dict->release();
    EXPECT_EQ(deaths, 2);
}

TEST(RefPtr, HoldsWhatItPointsAtAndLetsGoOnce) {
    Harness h;
    int deaths = 0;
    Counted* object = Counted::create(&deaths);
    {
        eng::RefPtr<Counted> held(object);
        h.frames(1);  // the pool let go; the holder keeps it
        EXPECT_EQ(deaths, 0);
        EXPECT_EQ(object->referenceCount(), 1u);

        eng::RefPtr<Counted> copy = held;
        EXPECT_EQ(object->referenceCount(), 2u);
        eng::RefPtr<Counted> moved = std::move(copy);
        EXPECT_FALSE(copy);  // NOLINT(bugprone-use-after-move): a moved-from holder is empty
        EXPECT_EQ(moved.get(), object);
        // A move hands its reference over and adds none: held and moved make two.
        EXPECT_EQ(object->referenceCount(), 2u);

        // Put back in its own place (a member set again to what it holds): still alive.
        held = moved;
        held.reset(held.get());
        EXPECT_EQ(object->referenceCount(), 2u);
        moved.reset();
        EXPECT_FALSE(moved);
        EXPECT_TRUE(held);
        EXPECT_EQ(deaths, 0);
    }
    // held was the last holder, and its destructor ran at the closing brace.
    EXPECT_EQ(deaths, 1);
}

TEST(Assert, LogsBothLinesAndGoesOn) {
    eng::LogCapture log;
    bool after = false;
    ENG_ASSERT(1 + 1 == 3, "arithmetic broke");
    after = true;
    EXPECT_TRUE(after);
    auto lines = log.lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "Assert failed: arithmetic broke");
    // GoogleTest places a test's body in a method called TestBody. The line number is left out of
    // the match so that edits above do not break it.
    EXPECT_NE(lines[1].find("RefTest.cpp function:TestBody line:"), std::string::npos) << lines[1];
}

int halfOf(int value) {
    // The last argument is what the function returns when the condition is true: 7 % 2 is 1, so
    // halfOf(7) gives -1.
    ENG_FAIL_IF(value % 2 != 0, "odd value", -1);
    return value / 2;
}

void keepEven(int value, int* kept) {
    // Leaves before the assignment, so a rejected value keeps *kept as it was: 6 stays after 5 is
    // refused.
    ENG_FAIL_IF_VOID(value % 2 != 0, "odd value");
    *kept = value;
}

TEST(Assert, FailIfLogsTheSameLinesAndLeavesWithTheResult) {
    eng::LogCapture log;
    EXPECT_EQ(halfOf(8), 4);
    int kept = 0;
    keepEven(6, &kept);
    EXPECT_TRUE(log.lines().empty()) << "a check that holds prints nothing";

    EXPECT_EQ(halfOf(7), -1);
    keepEven(5, &kept);
    EXPECT_EQ(kept, 6);
    const auto lines = log.lines();
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], "Assert failed: odd value");
    EXPECT_NE(lines[1].find("RefTest.cpp function:halfOf line:"), std::string::npos) << lines[1];
    EXPECT_EQ(lines[2], "Assert failed: odd value");
    EXPECT_NE(lines[3].find("RefTest.cpp function:keepEven line:"), std::string::npos) << lines[3];
}

TEST(Log, LongLinesAreKeptWhole) {
    eng::LogCapture log;
    std::string big(5000, 'x');
    eng::log("url = %s", big.c_str());
    ASSERT_EQ(log.lines().size(), 1u);
    // Six characters of "url = " and the 5000 that follow.
    EXPECT_EQ(log.lines()[0].size(), 5006u);
}

}  // namespace
