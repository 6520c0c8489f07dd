// The game's random sequence: a harness seeds it, so a test run repeats draw for draw.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "Harness.h"
#include "base/Random.h"

using testing_support::Harness;

namespace {

std::vector<std::uint32_t> draws(int n) {
    std::vector<std::uint32_t> out;
    for (int i = 0; i < n; ++i) out.push_back(eng::randomNumber());
    return out;
}

TEST(Random, EachHarnessStartsTheSameSequence) {
    std::vector<std::uint32_t> first, second;
    {
        // Each harness has a block of its own, so the first is destroyed before the second starts
        // the sequence again.
        Harness h;
        first = draws(64);
    }
    {
        Harness h;
        second = draws(64);
    }
    EXPECT_EQ(first, second);

    eng::seedRandom(1);
    const auto one = draws(64);
    eng::seedRandom(2);
    EXPECT_NE(draws(64), one) << "another seed, another sequence";
    eng::seedRandom(1);
    EXPECT_EQ(draws(64), one);
    std::vector<std::uint32_t> sorted = one;
    std::sort(sorted.begin(), sorted.end());
    // std::unique drops only neighbouring repeats, hence the sort. The subtraction counts distinct
    // values: at least 61 of the 64 draws must differ, which leaves room for three chance repeats.
    EXPECT_GT(std::unique(sorted.begin(), sorted.end()) - sorted.begin(), 60) << "not a constant";
}

}  // namespace
