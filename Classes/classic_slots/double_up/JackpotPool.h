#pragma once
// The four progressive pools of the pool machine as its server reports them: none, or exactly four
// values, mini, minor, max and grand in that order. Doubles, so that a pool of 16,777,217 is not
// rounded on its way through the loading scene, the machine and the double-up game (the labels show
// them truncated). A value record.
#include <cstddef>
#include <utility>
#include <vector>

struct JackpotPool {
    static constexpr std::size_t kMini = 0;
    static constexpr std::size_t kMinor = 1;
    static constexpr std::size_t kMax = 2;
    static constexpr std::size_t kGrand = 3;
    static constexpr std::size_t kCount = 4;

    std::vector<double> pools;

    JackpotPool() = default;
    // Four values are pools; any other count is none (a server's short list must not be read past
    // its end).
    explicit JackpotPool(std::vector<double> values) {
        if (values.size() == kCount) pools = std::move(values);
    }

    bool hasJackPool() const { return !pools.empty(); }
};
