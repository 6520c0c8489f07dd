// The lobby's package check of Aladdin (40 files present in a real folder, each path logged) against
// 40 stat() calls of the same paths, the two taking turns. Goal: the check costs at most 2x the stat
// calls (the counter x_stat, the ratio of the medians) and under 1 ms.
#include <benchmark/benchmark.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Turns.h"
#include "classic_slots/machine_table/MachineTable.h"
#include "lobby/MachinePackage.h"

namespace {

constexpr int kRounds = 2000;

// A download folder holding Aladdin's whole package; removed at exit.
struct Package {
    Package() {
        char pattern[] = "/tmp/qh-bench-check-res-XXXXXX";
        const char* made = ::mkdtemp(pattern);
        if (!made) return;
        root = std::string(made) + "/";
        info.gameId = 1;
        info.name = "aladdin";
        const MachineTable::Row* list = MachineTable::find(1);
        std::filesystem::create_directories(root + info.name);
        for (std::size_t i = 0; list && i < list->fileCount; ++i) {
            paths.push_back(root + info.name + "/" + list->files[i]);
            std::ofstream(paths.back()) << "x";
        }
    }
    ~Package() {
        std::error_code ec;
        if (!root.empty()) std::filesystem::remove_all(root, ec);
    }
    std::string root;
    GameInfo info;
    std::vector<std::string> paths;
};

void BM_CheckResAgainstStat(benchmark::State& state) {
    bench::quietMainThread("/tmp/qh-bench-check-res-settings.json");
    Package package;
    if (package.paths.size() != 40) {
        state.SkipWithError("the package could not be written");
        return;
    }
    bool complete = true;
    auto check = [&] { complete = MachinePackage::checkFiles(package.info, package.root) && complete; };
    auto statAll = [&] {
        int found = 0;
        struct stat st {};
        for (const std::string& path : package.paths)
            found += ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
        benchmark::DoNotOptimize(found);
    };
    for (auto _ : state) {
        const bench::TurnMedians m = bench::takeTurns(
            kRounds, [&](int) { check(); }, [&](int) { statAll(); });
        state.counters["stat_median_us"] = m.second;
        state.counters["check_median_us"] = m.first;
        state.counters["x_stat"] = m.ratio();
        std::printf(
            "check of 40 files median %.1f us, 40 stat calls %.1f us taking turns: %.2fx (goal <= 2x, < 1000 "
            "us)\n",
            m.first, m.second, m.ratio());
    }
    if (!complete) state.SkipWithError("the check did not find the package complete");
}

}  // namespace

BENCHMARK(BM_CheckResAgainstStat)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
