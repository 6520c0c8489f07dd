/*
 * Checks eng::Notifier, which calls its observers by notification name, in the order they were
 * added and before the post returns. Probes write their name to a shared journal, so one
 * comparison shows who was called, how often and in which order. Most of the care goes into
 * changes made from inside a handler: removals take effect at once, additions wait for the next
 * post. The fixture also counts live objects around every test, so a reference kept or lost by the
 * notifier shows up at the end.
 */
#include "services/Notifier.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "base/ReleasePool.h"
#include "base/Value.h"

namespace {

// An observer that notes what it received and can run a step while handling.
class Probe : public eng::Ref {
public:
    // The new probe belongs to the release pool: a caller that needs it beyond the next drain has
    // to retain it, as the fixture does.
    static Probe* create(std::string name, std::vector<std::string>* journal) {
        auto* p = new Probe(std::move(name), journal);
        p->autorelease();
        return p;
    }
    // The call is noted before the extra step runs, so the journal keeps the order of the calls
    // even when that step posts again.
    void onEvent(eng::Ref* object) {
        m_journal->push_back(m_name);
        received.push_back(object);
        if (during) during(object);
    }
    void onOther(eng::Ref*) { m_journal->push_back(m_name + ":other"); }

    // Plain pointers without a reference: an object may be gone after the post, so compare the
    // addresses but do not follow them.
    std::vector<eng::Ref*> received;
    std::function<void(eng::Ref*)> during;

private:
    Probe(std::string name, std::vector<std::string>* journal)
        : m_name(std::move(name)), m_journal(journal) {}
    std::string m_name;
    std::vector<std::string>* m_journal;
};

class NotifierTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Counted before the probes are made, so that the check in TearDown covers them too.
        m_liveAtStart = eng::Ref::liveCount();
        a = Probe::create("a", &journal);
        b = Probe::create("b", &journal);
        c = Probe::create("c", &journal);
        for (Probe* p : {a, b, c}) p->retain();
    }
    // The order matters. The notifier does not retain its observers, so it lets go of them before
    // the probes are released; the pool is drained before the count, because objects waiting in it
    // still count as live.
    void TearDown() override {
        notifier.reset();
        for (Probe* p : {a, b, c}) p->release();
        eng::ReleasePool::current().drain();
        EXPECT_EQ(eng::Ref::liveCount(), m_liveAtStart);
    }
    void observe(Probe* p, const std::string& name = "PAYMENT") {
        notifier.addObserver(p, &Probe::onEvent, name);
    }

    eng::Notifier notifier;
    std::vector<std::string> journal;
    Probe* a = nullptr;
    Probe* b = nullptr;
    Probe* c = nullptr;

private:
    std::int64_t m_liveAtStart = 0;
};

using Journal = std::vector<std::string>;

TEST_F(NotifierTest, DuplicateAddOfTargetAndNameIsIgnored) {
    observe(a);
    observe(a);
    // The entry already there wins: the journal below shows a plain "a" and no "a:other".
    notifier.addObserver(a, &Probe::onOther, "PAYMENT");  // same pair, another handler: still a duplicate
    observe(a, "updateAccount");
    observe(b);
    EXPECT_EQ(notifier.observerCount("PAYMENT"), 2u);

    notifier.postNotification("PAYMENT");
    EXPECT_EQ(journal, (Journal{"a", "b"}));
}

// With no target to compare, the key takes its place: the second "lua:7" is dropped as a
// duplicate, while "lua:9" is an observer of its own.
TEST_F(NotifierTest, ScriptHandlersWithoutTargetAreToldApartByKey) {
    int first = 0, second = 0;
    notifier.addObserver(
        nullptr, "lua:7", [&](eng::Ref*) { ++first; }, "AVATAR_DOWNLOADED");
    notifier.addObserver(
        nullptr, "lua:7", [&](eng::Ref*) { ++first; }, "AVATAR_DOWNLOADED");
    notifier.addObserver(
        nullptr, "lua:9", [&](eng::Ref*) { ++second; }, "AVATAR_DOWNLOADED");
    notifier.postNotification("AVATAR_DOWNLOADED");
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
}

TEST_F(NotifierTest, ObserverRemovingItselfDuringPostIsSafeAndLaterOnesStillRun) {
    observe(a);
    observe(b);
    observe(c);
    // In the first post b still counts as called and c is reached after the removal; the second
    // post skips b, which makes five entries in all.
    b->during = [&](eng::Ref*) { notifier.removeObserver(b, "PAYMENT"); };

    notifier.postNotification("PAYMENT");
    notifier.postNotification("PAYMENT");
    EXPECT_EQ(journal, (Journal{"a", "b", "c", "a", "c"}));
}

TEST_F(NotifierTest, ObserverRemovedByAnEarlierOneIsNotCalled) {
    observe(a);
    observe(b);
    observe(c);
    // The removal comes before b's turn in the same post, so the notifier has to look again before
    // each call and cannot rely on a list taken at the start.
    a->during = [&](eng::Ref*) { notifier.removeObserver(b, "PAYMENT"); };
    notifier.postNotification("PAYMENT");
    EXPECT_EQ(journal, (Journal{"a", "c"}));

    // Removing everything from inside a handler, its own entry included.
    journal.clear();
    a->during = [&](eng::Ref*) {
        notifier.removeAllObservers(a);
        notifier.removeAllObservers(c);
    };
    notifier.postNotification("PAYMENT");
    EXPECT_EQ(journal, (Journal{"a"}));
    EXPECT_EQ(notifier.observerCount("PAYMENT"), 0u);
}

TEST_F(NotifierTest, ObserverAddedDuringPostWaitsForTheNextPost) {
    observe(a);
    // This runs in both posts, but the second add is a duplicate, so b is called once in the
    // second post.
    a->during = [&](eng::Ref*) { observe(b); };
    notifier.postNotification("PAYMENT");
    EXPECT_EQ(journal, (Journal{"a"}));
    notifier.postNotification("PAYMENT");
    EXPECT_EQ(journal, (Journal{"a", "a", "b"}));
}

TEST_F(NotifierTest, RemovedAndAddedAgainDuringPostIsNotCalledTwice) {
    observe(a);
    observe(b);
    // The old entry is removed before its turn and the new one counts as added during the post, so
    // b is not called at all this time.
    a->during = [&](eng::Ref*) {
        notifier.removeObserver(b, "PAYMENT");
        observe(b);
    };
    notifier.postNotification("PAYMENT");
    EXPECT_EQ(journal, (Journal{"a"}));
}

TEST_F(NotifierTest, PostDeliversItsObjectAndKeepsItAliveThroughThePost) {
    observe(a, "DOWNLOAD_PROGRESS_CHANGED");
    observe(b, "DOWNLOAD_PROGRESS_CHANGED");
    eng::Integer* progress = eng::Integer::create(42);
    // After this retain and the drain below, exactly one reference is left. The first observer
    // releases it, so only a reference held by the notifier itself keeps the number readable for
    // the second.
    progress->retain();
    eng::ReleasePool::current().drain();  // now only the test holds it

    // The first observer drops the last reference; the second must still see the object.
    int seen = 0;
    a->during = [&](eng::Ref* object) {
        // The check is needed because the last post of this test runs the same handler without an
        // object.
        if (object) object->release();
    };
    b->during = [&](eng::Ref* object) {
        if (object) seen = static_cast<eng::Integer*>(object)->intValue();
    };
    notifier.postNotification("DOWNLOAD_PROGRESS_CHANGED", progress);
    EXPECT_EQ(seen, 42);
    ASSERT_EQ(a->received.size(), 1u);
    EXPECT_EQ(a->received[0], b->received[0]);

    notifier.postNotification("DOWNLOAD_PROGRESS_CHANGED");
    ASSERT_EQ(a->received.size(), 2u);
    EXPECT_EQ(a->received[1], nullptr);
}

// The filter compares the posted object with the one given at registration: the post with other is
// skipped, but a post without an object still gets through.
TEST_F(NotifierTest, SenderFilterSkipsPostsFromOtherSenders) {
    eng::String* mine = eng::String::create("mine");
    eng::String* other = eng::String::create("other");
    notifier.addObserver(a, &Probe::onEvent, "DOWNLOAD_FINISHED", mine);
    notifier.postNotification("DOWNLOAD_FINISHED", other);
    notifier.postNotification("DOWNLOAD_FINISHED", mine);
    notifier.postNotification("DOWNLOAD_FINISHED");
    EXPECT_EQ(a->received, (std::vector<eng::Ref*>{mine, nullptr}));
}

TEST_F(NotifierTest, RemoveAllObserversTakesEveryNameOfThatTargetOnly) {
    const unsigned countBefore = a->referenceCount();
    observe(a, "PAYMENT");
    observe(a, "PAYMENT_FAILED");
    // A handler added with a key but with a target as well goes away with that target, like the
    // two member function observers.
    notifier.addObserver(
        a, "lua:3", [&](eng::Ref*) { journal.push_back("a:lua"); }, "update_name");
    observe(b, "PAYMENT");
    EXPECT_EQ(a->referenceCount(), countBefore);  // observers do not retain

    notifier.removeAllObservers(a);
    EXPECT_EQ(notifier.observerCount("PAYMENT"), 1u);
    EXPECT_EQ(notifier.observerCount("PAYMENT_FAILED"), 0u);
    EXPECT_EQ(notifier.observerCount("update_name"), 0u);
    for (const char* name : {"PAYMENT", "PAYMENT_FAILED", "update_name"}) notifier.postNotification(name);
    EXPECT_EQ(journal, (Journal{"b"}));
}

TEST_F(NotifierTest, RemoveObserverTakesOnlyThatName) {
    observe(a, "FACEBOOK_LOGIN_SUCCESS");
    observe(a, "FACEBOOK_LOGIN_FAILED");
    notifier.removeObserver(a, "FACEBOOK_LOGIN_SUCCESS");
    notifier.postNotification("FACEBOOK_LOGIN_SUCCESS");
    notifier.postNotification("FACEBOOK_LOGIN_FAILED");
    EXPECT_EQ(journal, (Journal{"a"}));
    EXPECT_EQ(notifier.observerCount("FACEBOOK_LOGIN_FAILED"), 1u);
}

TEST_F(NotifierTest, PostFromInsideAHandlerReachesItsObservers) {
    observe(a, "PAYMENT");
    observe(b, "updateAccount");
    // The inner post runs to its end inside the outer one, so b has been called before the first
    // post returns.
    a->during = [&](eng::Ref*) { notifier.postNotification("updateAccount"); };
    notifier.postNotification("PAYMENT");
    EXPECT_EQ(journal, (Journal{"a", "b"}));
}

TEST(NotifierSingleton, IsOneSharedCentre) {
    EXPECT_EQ(eng::Notifier::getInstance(), eng::Notifier::getInstance());
    int calls = 0;
    eng::Notifier::getInstance()->addObserver(
        nullptr, "t", [&](eng::Ref*) { ++calls; }, "creditChange");
    eng::Notifier::getInstance()->postNotification("creditChange");
    // The handler refers to a local variable, so it must be gone before the test returns; the post
    // after the reset shows that it is.
    eng::Notifier::getInstance()->reset();
    eng::Notifier::getInstance()->postNotification("creditChange");
    EXPECT_EQ(calls, 1);
}

}  // namespace
