/*
 * Counts references from one at construction to deletion at zero, and lets a pool take over a
 * reference until it is drained. Live objects and ids are tracked in process-wide atomics.
 */
#include "base/Ref.h"

#include <atomic>

#include "base/Assert.h"
#include "base/MainThread.h"
#include "base/ReleasePool.h"

namespace eng {
namespace {
std::atomic<std::int64_t> g_live{0};
std::atomic<unsigned> g_nextId{1};
std::atomic<Ref::DestroyHook> g_destroyHook{nullptr};
}  // namespace

Ref::Ref() : m_id(g_nextId.fetch_add(1, std::memory_order_relaxed)) {
    g_live.fetch_add(1, std::memory_order_relaxed);
}

Ref::~Ref() {
    // The derived parts are already destroyed here, so the hook can rely only on the address and
    // the Ref fields.
    if (DestroyHook hook = g_destroyHook.load(std::memory_order_acquire)) hook(this);
    g_live.fetch_sub(1, std::memory_order_relaxed);
}

void Ref::setDestroyHook(DestroyHook hook) {
    g_destroyHook.store(hook, std::memory_order_release);
}

void Ref::retain() {
    ENG_CHECK_MAIN_THREAD();
    ENG_ASSERT(m_refCount > 0, "retain of a freed object");
    ++m_refCount;
}

void Ref::release() {
    ENG_CHECK_MAIN_THREAD();
    ENG_FAIL_IF_VOID(m_refCount == 0, "release of a freed object");
    if (--m_refCount == 0) delete this;
}

Ref* Ref::autorelease() {
    // The count stays unchanged: the pool takes over the caller's reference and gives it up in
    // drain().
    ReleasePool::current().add(this);
    return this;
}

void Ref::update(float) {}

std::int64_t Ref::liveCount() {
    return g_live.load(std::memory_order_relaxed);
}

void ReleasePool::add(Ref* object) {
    ENG_CHECK_MAIN_THREAD();
    m_objects.push_back(object);
}

ReleasePool& ReleasePool::current() {
    static ReleasePool pool;
    return pool;
}

void ReleasePool::drain() {
    // Releasing may free objects whose destructors autorelease others; keep
    // going until the pool is empty.
    while (!m_objects.empty()) {
        // Swapping first lets destructors add to m_objects without invalidating this loop.
        std::vector<Ref*> batch;
        batch.swap(m_objects);
        for (Ref* object : batch) object->release();
    }
}

}  // namespace eng
