/*
 * Reads the steady clock for frame pacing and the system clock for wall time. The wall clock can
 * be switched to a manual value, kept with its mode behind one mutex.
 */
#include "base/Clock.h"

#include <atomic>
#include <chrono>
#include <cmath>
#include <mutex>

namespace eng {
namespace {
std::mutex g_wallMutex;
bool g_manual = false;
double g_manualMs = 0;
}  // namespace

double RealClock::now() const {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

std::int64_t WallClock::nowMs() {
    {
        std::lock_guard<std::mutex> lock(g_wallMutex);
        if (g_manual) return static_cast<std::int64_t>(std::llround(g_manualMs));
    }
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

void WallClock::useManual(std::int64_t startMs) {
    std::lock_guard<std::mutex> lock(g_wallMutex);
    g_manual = true;
    g_manualMs = static_cast<double>(startMs);
}

void WallClock::useReal() {
    std::lock_guard<std::mutex> lock(g_wallMutex);
    g_manual = false;
}

bool WallClock::isManual() {
    std::lock_guard<std::mutex> lock(g_wallMutex);
    return g_manual;
}

// Ignored in real mode. Fractions add up unrounded: from 1000, three jumps of 16.6 reach 1049.8,
// which nowMs() reports as 1050.
void WallClock::jump(double ms) {
    std::lock_guard<std::mutex> lock(g_wallMutex);
    if (g_manual) g_manualMs += ms;
}

}  // namespace eng
