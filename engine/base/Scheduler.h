#pragma once
// Per-frame updates and timers on the main thread, and the hand-over queue
// from worker threads.
#include <climits>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "base/DispatchList.h"
#include "base/Ref.h"
#include "base/Selector.h"

namespace eng {

class Scheduler {
public:
    // Repeat counts: a timer fires repeat + 1 times; kRepeatForever never stops.
    static constexpr unsigned kRepeatForever = UINT_MAX - 1;

    Scheduler() = default;
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // --- timers: `fn` gets the time accumulated since the timer last fired.
    // Scheduling the same (target, key) again replaces the earlier schedule.
    void schedule(Ref* target, const std::string& key, std::function<void(float)> fn, float interval,
                  unsigned repeat = kRepeatForever, float delay = 0, bool paused = false);
    void unschedule(Ref* target, const std::string& key);
    bool isScheduled(Ref* target, const std::string& key) const;

    template <class T>
    void schedule(T* target, void (T::*fn)(float), float interval, unsigned repeat = kRepeatForever,
                  float delay = 0, bool paused = false) {
        schedule(
            target, selectorKey(fn), [target, fn](float dt) { (target->*fn)(dt); }, interval, repeat, delay,
            paused);
    }
    template <class T>
    void scheduleOnce(T* target, void (T::*fn)(float), float delay, bool paused = false) {
        schedule(target, fn, 0.0f, 0, delay, paused);
    }
    template <class T>
    void unschedule(T* target, void (T::*fn)(float)) {
        unschedule(target, selectorKey(fn));
    }
    template <class T>
    bool isScheduled(T* target, void (T::*fn)(float)) const {
        return isScheduled(target, selectorKey(fn));
    }

    // --- per-frame `update(dt)` of the target, lower priority first.
    void scheduleUpdate(Ref* target, int priority = 0, bool paused = false);
    void unscheduleUpdate(Ref* target);

    void unscheduleAllForTarget(Ref* target);
    void unscheduleAll();

    void pauseTarget(Ref* target);
    void resumeTarget(Ref* target);
    bool isTargetPaused(Ref* target) const;

    // Runs the updates, then the timers. Changes made meanwhile follow
    // DispatchList: what is unscheduled is not called after that, what is
    // scheduled waits for the next frame.
    void update(float dt);

    // --- worker hand-over: the only scheduler call a worker thread may make.
    void performInMainThread(std::function<void()> fn);
    // Runs what workers queued, in order (the director calls it first thing in a frame).
    void runMainThreadQueue();
    size_t pendingMainThreadCalls() const;

    size_t timerCount() const;

    // What is scheduled for each target, in scheduling order, for checks that
    // look for work left behind (tests, shutdown reports).
    struct TargetWork {
        Ref* target = nullptr;
        bool hasUpdate = false;
        std::vector<std::string> timerKeys;
    };
    std::vector<TargetWork> scheduledWork() const;

private:
    struct Timer {
        std::string key;
        std::function<void(float)> fn;
        double interval = 0;
        double delay = 0;
        double elapsed = 0;
        unsigned repeat = kRepeatForever;
        unsigned fired = 0;
        bool useDelay = false;
    };
    struct TargetEntry {
        RefPtr<Ref> target;  // the scheduler keeps what it will call
        bool paused = false;
        bool hasUpdate = false;
        int priority = 0;
        DispatchList<Timer> timers;
        bool empty() const { return !hasUpdate && timers.empty(); }
    };

    TargetEntry& entryFor(Ref* target, bool paused);
    TargetEntry* find(Ref* target) const;
    void dropIfEmpty(Ref* target);
    void sortUpdates();

    // Insertion order matters for timers firing in one frame.
    std::vector<Ref*> m_order;
    std::map<Ref*, std::unique_ptr<TargetEntry>> m_targets;
    DispatchList<Ref*> m_updates;
    bool m_updatesDirty = false;
    bool m_inUpdate = false;
    // A timer due in this update, with its target's entry as it was found.
    struct Due {
        Ref* target;
        TargetEntry* entry;
        DispatchList<Timer>::Held timer;
    };
    // The outermost update()'s lists of targets and of the timers due, kept from frame to frame.
    std::vector<Ref*> m_orderScratch;
    std::vector<Due> m_dueScratch;
    // Entries dropped so far: while it stays as it was, an entry found before is still the one.
    std::uint64_t m_drops = 0;
    // Targets dropped during update(), let go once it is over (a callback may still be running).
    std::vector<RefPtr<Ref>> m_deferredRelease;

    mutable std::mutex m_queueMutex;
    std::vector<std::function<void()>> m_queue;
};

// The main thread's scheduler, the one the director runs every frame. Lives until the process ends,
// so a layer below the scene (requests, downloads, the texture cache) reaches it without the director.
Scheduler* mainScheduler();

}  // namespace eng
