#pragma once
// Frame clocks and the wall clock.
#include <cstdint>

namespace eng {

// Monotonic seconds used to pace frames.
class Clock {
public:
    virtual ~Clock() = default;
    virtual double now() const = 0;
};

class RealClock : public Clock {
public:
    double now() const override;
};

// Advances only when told to; tests step it one frame at a time.
class ManualClock : public Clock {
public:
    double now() const override { return m_now; }
    void advance(double seconds) { m_now += seconds; }

private:
    double m_now = 0;
};

// Milliseconds since the epoch. Real time by default; tests switch it to a
// manual mode that moves only with frames and explicit jumps.
class WallClock {
public:
    static std::int64_t nowMs();
    static void useManual(std::int64_t startMs);
    static void useReal();
    static bool isManual();
    // Manual mode only: move time forward without running frames.
    static void jump(double ms);
};

}  // namespace eng
