#pragma once
// What each frame of the host's loop cost in real time (the director's mainLoop), summed up at exit
// so a person can see what a player would feel: the count, the mean, the 99th percentile and the
// frames over a 60 Hz budget.
#include <string>
#include <vector>

class FrameStats {
public:
    static constexpr double kBudgetMs = 16.7;

    void add(double ms) { m_ms.push_back(ms); }
    // One line: "host: frame stats: frames N mean_ms M p99_ms P over_16.7ms K drawing on|off".
    std::string report(bool drawing) const;

private:
    std::vector<double> m_ms;
};
