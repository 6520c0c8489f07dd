#pragma once
// Two ways of doing one job timed in turns, one run each with the first of the pair alternating, so
// the load of a shared machine falls on both alike; the figure is the ratio of their medians.
#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "base/Log.h"
#include "base/MainThread.h"
#include "services/SettingsStore.h"

namespace bench {

inline double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

struct TurnMedians {
    double first = 0;   // microseconds
    double second = 0;  // microseconds
    double ratio() const { return second > 0 ? first / second : 0; }
};

// `first(i)` and `second(i)` run `rounds` times each, taking turns.
template <class First, class Second>
TurnMedians takeTurns(int rounds, First first, Second second) {
    using Clock = std::chrono::steady_clock;
    std::vector<double> a, b;
    for (int i = 0; i < rounds; ++i) {
        for (int side = 0; side < 2; ++side) {
            const bool firstTurn = (side == 0) == (i % 2 == 0);
            const auto t0 = Clock::now();
            if (firstTurn) {
                first(i);
            } else {
                second(i);
            }
            const double us = std::chrono::duration<double, std::micro>(Clock::now() - t0).count();
            (firstTurn ? a : b).push_back(us);
        }
    }
    return TurnMedians{median(a), median(b)};
}

// A quiet log on the main thread, with the settings store on its own file.
inline void quietMainThread(const std::string& settingsFile) {
    static bool done = [&] {
        eng::setLogSink([](const std::string&) {});
        eng::markMainThread();
        eng::SettingsStore::getInstance()->open(settingsFile);
        return true;
    }();
    (void)done;
}

}  // namespace bench
