#pragma once
// The frames in which something counted went up: over `frames` frames from now (1-based), each
// frame let in the answers in flight first, so a timer's requests come out on the frames they were
// set for.
#include <cstddef>
#include <functional>
#include <vector>

#include "Harness.h"
#include "network/ZQHTTPRequest.h"

namespace match_test {

inline std::vector<int> framesWhenCountGrows(testing_support::Harness& h,
                                             const std::function<size_t()>& count, int frames) {
    std::vector<int> out;
    size_t seen = count();
    for (int f = 1; f <= frames; ++f) {
        if (ZQHTTPRequest::transfersInFlight() > 0) {
            if (!h.settle(10.0)) return out;
        } else {
            h.frames(1);
        }
        if (count() > seen) out.push_back(f);
        seen = count();
    }
    return out;
}

}  // namespace match_test
