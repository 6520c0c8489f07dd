#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "Harness.h"
#include "base/InFlight.h"
#include "base/MainThread.h"

using testing_support::Harness;

namespace {

// Workers hand results to the main thread through the scheduler's queue; the
// main thread sees them, in order, at the start of the next frame.
TEST(MainThreadQueue, WorkerResultsArriveOnTheMainThreadInOrder) {
    Harness h;
    std::vector<int> seen;
    std::atomic<bool> offMain{false};
    std::vector<std::thread> workers;
    for (int w = 0; w < 4; ++w) {
        eng::InFlightToken started;
        workers.emplace_back([&, w, token = std::move(started)] {
            for (int i = 0; i < 50; ++i) {
                h.director().getScheduler()->performInMainThread([&seen, &offMain, w, i] {
                    if (!eng::isMainThread()) offMain = true;
                    seen.push_back(w * 1000 + i);
                });
            }
        });
    }
    ASSERT_TRUE(h.settle(5.0));
    for (auto& t : workers) t.join();
    EXPECT_FALSE(offMain);
    ASSERT_EQ(seen.size(), 200u);
    // Each worker's own results keep their order.
    std::vector<int> last(4, -1);
    for (int v : seen) {
        EXPECT_GT(v % 1000, last[v / 1000]);
        last[v / 1000] = v % 1000;
    }
}

}  // namespace
