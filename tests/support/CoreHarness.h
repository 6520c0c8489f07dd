#pragma once
// The core's shared objects, made and reset in one place, for the core's test programs (they link
// gamecore; the engine's do not include this). Declare it before the Harness: these objects live for
// the whole process and count as live engine objects, so they must exist before the harness starts
// counting, and each test starts from the state a fresh launch has.
#include "base/MainThread.h"

namespace testing_support {

class CoreHarness {
public:
    CoreHarness() {
        eng::markMainThread();
        reset();
    }

    // Back to a fresh launch: the shared state rebuilt (it reads the settings store open now), the
    // platform gateway's remembered answers forgotten, no download queued or running and no storage
    // folder set, nothing left in the double-up game's holder, no haptic effect recorded, both
    // quick-match kinds' shared state as no answer has left it. The profile services hold nothing to
    // forget; they are only made here. The routes start-up registers for the lower layers are in
    // place, as in a launch.
    static void reset();
};

// Declared after the Harness, in a test whose screens send requests by themselves (the login scene
// logs in as soon as it appears): at the end it cancels what is still running and takes the workers'
// hand-overs, as the app's exit does, so no request is still held by a worker when the harness
// counts live objects.
class EndRequests {
public:
    EndRequests() = default;
    EndRequests(const EndRequests&) = delete;
    EndRequests& operator=(const EndRequests&) = delete;
    // The scenes leave first, so a screen that would start a request on its way out (a transition
    // cut short tells its incoming scene that it has appeared) does so before the wait.
    ~EndRequests();

private:
    static constexpr long kWaitMs = 3000;
};

}  // namespace testing_support
