/*
 * Keeps the recorded samples in their order and sorts only a copy for the percentile; with no
 * samples every figure is reported as zero.
 */
#include "FrameStats.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numeric>

std::string FrameStats::report(bool drawing) const {
    double mean = 0;
    double p99 = 0;
    long over = 0;
    if (!m_ms.empty()) {
        mean = std::accumulate(m_ms.begin(), m_ms.end(), 0.0) / static_cast<double>(m_ms.size());
        // Nearest rank: the smallest frame time that 99 % of the frames do not exceed.
        std::vector<double> sorted = m_ms;
        std::sort(sorted.begin(), sorted.end());
        const auto rank = static_cast<size_t>(std::ceil(0.99 * static_cast<double>(sorted.size())));
        // The rank counts from 1, hence the minus one: 150 frames give ceil(148.5) = 149, index
        // 148, the second slowest. With 5 frames it is the slowest itself.
        p99 = sorted[std::max<size_t>(rank, 1) - 1];
        over = static_cast<long>(
            std::count_if(m_ms.begin(), m_ms.end(), [](double ms) { return ms > kBudgetMs; }));
    }
    char line[160];
    std::snprintf(line, sizeof line,
                  "host: frame stats: frames %zu mean_ms %.3f p99_ms %.3f over_%.1fms %ld drawing %s",
                  m_ms.size(), mean, p99, kBudgetMs, over, drawing ? "on" : "off");
    return line;
}
