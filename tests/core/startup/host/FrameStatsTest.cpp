// The host's frame report: its figures from known frame times.
#include "FrameStats.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Frames {
    double ms;
    int count;
};

std::string reportOf(const std::vector<Frames>& runs, bool drawing = true) {
    FrameStats stats;
    for (const Frames& run : runs)
        for (int i = 0; i < run.count; ++i) stats.add(run.ms);
    return stats.report(drawing);
}

TEST(FrameStats, ReportsTheCountMeanNearestRankP99AndTheFramesOverBudget) {
    struct Case {
        const char* what;
        std::vector<Frames> runs;
        const char* line;
    };
    const Case cases[] = {
        {"no frames", {}, "frames 0 mean_ms 0.000 p99_ms 0.000 over_16.7ms 0"},
        {"one frame", {{20.0, 1}}, "frames 1 mean_ms 20.000 p99_ms 20.000 over_16.7ms 1"},
        // The slowest 1 % of the frames lie above the 99th percentile; one frame more reaches it.
        {"one slow in 100", {{1.0, 99}, {30.0, 1}}, "frames 100 mean_ms 1.290 p99_ms 1.000 over_16.7ms 1"},
        {"two slow in 100", {{1.0, 98}, {20.0, 2}}, "frames 100 mean_ms 1.380 p99_ms 20.000 over_16.7ms 2"},
        // The budget itself is met; only frames past it count.
        {"on the budget", {{16.7, 3}, {16.8, 1}}, "frames 4 mean_ms 16.725 p99_ms 16.800 over_16.7ms 1"},
        {"six slow in 600", {{2.0, 594}, {40.0, 6}}, "frames 600 mean_ms 2.380 p99_ms 2.000 over_16.7ms 6"},
        {"seven slow in 600",
         {{2.0, 593}, {40.0, 7}},
         "frames 600 mean_ms 2.443 p99_ms 40.000 over_16.7ms 7"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(reportOf(c.runs), std::string("host: frame stats: ") + c.line + " drawing on");
    }
    EXPECT_EQ(reportOf({{1.0, 2}}, false),
              "host: frame stats: frames 2 mean_ms 1.000 p99_ms 1.000 over_16.7ms 0 drawing off");
}

}  // namespace
