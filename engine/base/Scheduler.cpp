/*
 * Runs per-frame updates and keyed timers for targets, each of which has one entry that retains it
 * while it has work. An update pass calls the listed targets by priority, then collects the timers
 * of unpaused targets and fires those that have reached their threshold. Entries disappear once
 * empty, but targets dropped during a pass are released only at its end. Functions from other
 * threads wait in a mutex-guarded queue that runMainThreadQueue() empties separately from
 * update().
 */
#include "base/Scheduler.h"

#include <algorithm>

#include "base/MainThread.h"

namespace eng {
namespace {
// Absorbs rounding in summed frame times: with an interval of 0.5, an elapsed 0.4999995 already
// fires.
constexpr double kTimeEpsilon = 1e-6;
}

Scheduler* mainScheduler() {
    static Scheduler* scheduler = new Scheduler();
    return scheduler;
}

Scheduler::~Scheduler() {
    unscheduleAll();
}

Scheduler::TargetEntry* Scheduler::find(Ref* target) const {
    auto it = m_targets.find(target);
    return it == m_targets.end() ? nullptr : it->second.get();
}

// The paused argument counts only when the entry is created; a target that already has one keeps
// its current state.
Scheduler::TargetEntry& Scheduler::entryFor(Ref* target, bool paused) {
    if (TargetEntry* e = find(target)) return *e;
    auto entry = std::make_unique<TargetEntry>();
    entry->target = target;
    entry->paused = paused;
    TargetEntry& ref = *entry;
    m_targets.emplace(target, std::move(entry));
    m_order.push_back(target);
    return ref;
}

void Scheduler::dropIfEmpty(Ref* target) {
    auto it = m_targets.find(target);
    if (it == m_targets.end() || !it->second->empty()) return;
    // Taking the reference out first keeps the target alive while the tables are edited. Outside
    // an update it is released on return, which may delete the target, so callers must not touch
    // it afterwards.
    RefPtr<Ref> kept = std::move(it->second->target);
    m_targets.erase(it);
    // Tells a running update() that the entry pointers it collected may now dangle.
    ++m_drops;
    m_order.erase(std::remove(m_order.begin(), m_order.end(), target), m_order.end());
    m_updates.removeIf([&](Ref* t) { return t == target; });
    if (m_inUpdate) m_deferredRelease.push_back(std::move(kept));
}

void Scheduler::schedule(Ref* target, const std::string& key, std::function<void(float)> fn, float interval,
                         unsigned repeat, float delay, bool paused) {
    ENG_CHECK_MAIN_THREAD();
    if (!target || !fn) return;
    TargetEntry& entry = entryFor(target, paused);
    // Replacing a key starts over with zero elapsed time and zero firings.
    entry.timers.removeIf([&](const Timer& t) { return t.key == key; });
    Timer timer;
    timer.key = key;
    timer.fn = std::move(fn);
    timer.interval = std::max(0.0f, interval);
    timer.delay = std::max(0.0f, delay);
    // A positive delay stands in for the interval once: delay 2 and interval 0.5 fire after about
    // 2 seconds, then about every 0.5.
    timer.useDelay = delay > 0;
    timer.repeat = repeat;
    entry.timers.add(std::move(timer));
}

void Scheduler::unschedule(Ref* target, const std::string& key) {
    ENG_CHECK_MAIN_THREAD();
    TargetEntry* entry = find(target);
    if (!entry) return;
    entry->timers.removeIf([&](const Timer& t) { return t.key == key; });
    dropIfEmpty(target);
}

bool Scheduler::isScheduled(Ref* target, const std::string& key) const {
    TargetEntry* entry = find(target);
    if (!entry) return false;
    return entry->timers.contains([&](const Timer& t) { return t.key == key; });
}

void Scheduler::scheduleUpdate(Ref* target, int priority, bool paused) {
    ENG_CHECK_MAIN_THREAD();
    if (!target) return;
    TargetEntry& entry = entryFor(target, paused);
    // A target already listed only changes its priority, so it is not added to the list twice.
    if (!entry.hasUpdate) m_updates.add(target);
    entry.hasUpdate = true;
    entry.priority = priority;
    m_updatesDirty = true;
}

void Scheduler::unscheduleUpdate(Ref* target) {
    ENG_CHECK_MAIN_THREAD();
    TargetEntry* entry = find(target);
    if (!entry || !entry->hasUpdate) return;
    entry->hasUpdate = false;
    m_updates.removeIf([&](Ref* t) { return t == target; });
    dropIfEmpty(target);
}

void Scheduler::unscheduleAllForTarget(Ref* target) {
    ENG_CHECK_MAIN_THREAD();
    TargetEntry* entry = find(target);
    if (!entry) return;
    entry->timers.clear();
    if (entry->hasUpdate) {
        entry->hasUpdate = false;
        m_updates.removeIf([&](Ref* t) { return t == target; });
    }
    dropIfEmpty(target);
}

void Scheduler::unscheduleAll() {
    // Works on a copy because each call below can erase from m_order.
    std::vector<Ref*> targets = m_order;
    for (Ref* target : targets) unscheduleAllForTarget(target);
}

void Scheduler::pauseTarget(Ref* target) {
    if (TargetEntry* entry = find(target)) entry->paused = true;
}

void Scheduler::resumeTarget(Ref* target) {
    if (TargetEntry* entry = find(target)) entry->paused = false;
}

bool Scheduler::isTargetPaused(Ref* target) const {
    TargetEntry* entry = find(target);
    return entry && entry->paused;
}

void Scheduler::sortUpdates() {
    if (!m_updatesDirty) return;
    // The lookup is dereferenced unchecked, so a target must leave m_updates no later than its
    // entry is dropped.
    m_updates.sort([this](Ref* a, Ref* b) { return find(a)->priority < find(b)->priority; });
    m_updatesDirty = false;
}

void Scheduler::update(float dt) {
    ENG_CHECK_MAIN_THREAD();
    // A callback may call update() again; only the outermost call clears the flag and releases
    // deferred targets.
    const bool outer = !m_inUpdate;
    m_inUpdate = true;

    sortUpdates();
    for (const auto& listed : m_updates.snapshot()) {
        if (!listed.live()) continue;
        Ref* target = *listed;
        TargetEntry* entry = find(target);
        if (!entry || entry->paused) continue;
        target->update(dt);
    }

    // Every timer due this frame is taken before any fires, so one scheduled meanwhile waits.
    std::vector<Due> due;
    std::vector<Ref*> order;
    // Only the outermost call borrows the scratch vectors, to reuse their capacity; a nested call
    // works on its own.
    if (outer) {
        due.swap(m_dueScratch);
        order.swap(m_orderScratch);
    }
    order.assign(m_order.begin(), m_order.end());
    for (Ref* target : order) {
        TargetEntry* entry = find(target);
        // A paused target's timers gain no time, and if a callback resumes it during this pass
        // they wait for the next one.
        if (!entry || entry->paused) continue;
        entry->timers.snapshotInto([&](DispatchList<Timer>::Held timer) {
            due.push_back(Due{target, entry, std::move(timer)});
        });
    }
    const std::uint64_t drops = m_drops;
    for (Due& d : due) {
        Ref* target = d.target;
        auto& timer = d.timer;
        if (!timer.live()) continue;
        // The saved entry is good only while nothing has been dropped; after a drop it is looked
        // up again. The target address stays unique meanwhile, because dropped targets are held in
        // m_deferredRelease.
        TargetEntry* entry = m_drops == drops ? d.entry : find(target);
        if (!entry || entry->paused) continue;
        timer->elapsed += dt;
        const double threshold = timer->useDelay ? timer->delay : timer->interval;
        if (timer->elapsed + kTimeEpsilon < threshold) continue;
        const float passed = static_cast<float>(timer->elapsed);
        // The excess is not carried over: with interval 0.5 and steps of 0.2, the timer fires at
        // 0.6, passes 0.6 and restarts from 0. A long frame therefore fires it once, not several
        // times.
        timer->elapsed = 0;
        timer->useDelay = false;
        ++timer->fired;
        // With repeat 2, the third firing makes fired 3, which exceeds 2 and ends the timer.
        const bool last = timer->repeat != kRepeatForever && timer->fired > timer->repeat;
        // Gone before the call, so the callback may schedule the key anew.
        if (last) entry->timers.remove(timer);
        auto fn = timer->fn;  // the callback may replace or cancel its own timer
        fn(passed);
        // Goes by target, since the callback may have dropped the entry; if it scheduled new work,
        // the entry stays.
        if (last) dropIfEmpty(target);
    }

    if (outer) {
        // Cleared before the releases, so destructors that unschedule other targets let them go at
        // once. The swap keeps them from changing the vector being destroyed.
        m_inUpdate = false;
        std::vector<RefPtr<Ref>> release;
        release.swap(m_deferredRelease);
    }
    if (outer) {
        // Emptied before going back to scratch, so the collected timers are not held until the
        // next frame.
        due.clear();
        due.swap(m_dueScratch);
        order.swap(m_orderScratch);
    }
}

void Scheduler::performInMainThread(std::function<void()> fn) {
    std::lock_guard<std::mutex> lock(m_queueMutex);
    m_queue.push_back(std::move(fn));
}

void Scheduler::runMainThreadQueue() {
    std::vector<std::function<void()>> work;
    {
        std::lock_guard<std::mutex> lock(m_queueMutex);
        // The calls run outside the lock, so they may queue more without deadlocking; those wait
        // for the next run.
        work.swap(m_queue);
    }
    for (auto& fn : work) fn();
}

size_t Scheduler::pendingMainThreadCalls() const {
    std::lock_guard<std::mutex> lock(m_queueMutex);
    return m_queue.size();
}

size_t Scheduler::timerCount() const {
    size_t n = 0;
    for (const auto& entry : m_targets) n += entry.second->timers.size();
    return n;
}

std::vector<Scheduler::TargetWork> Scheduler::scheduledWork() const {
    std::vector<TargetWork> out;
    for (Ref* target : m_order) {
        const TargetEntry* entry = find(target);
        if (!entry || entry->empty()) continue;
        TargetWork work;
        work.target = target;
        work.hasUpdate = entry->hasUpdate;
        entry->timers.each([&](const Timer& timer) { work.timerKeys.push_back(timer.key); });
        out.push_back(std::move(work));
    }
    return out;
}

}  // namespace eng
