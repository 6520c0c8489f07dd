// One frame of a busy scene on the manual clock: 2,000 sprites in 50 layers,
// 500 running actions (moves, fades, sequences) and 100 timers.
#include <benchmark/benchmark.h>

#include "ReferenceFrame.h"
#include "art/TextureCache.h"
#include "base/Clock.h"
#include "base/ReleasePool.h"
#include "scene/Director.h"
#include "services/FileUtils.h"

namespace {

void BM_EngineFrame(benchmark::State& state) {
    eng::Director* director = eng::Director::getInstance();
    director->reset();
    eng::WallClock::useManual(0);
    eng::FileUtils::getInstance()->setSearchPaths({"/nonexistent/"});

    eng::Scene* scene = bench::referenceScene();
    director->runWithScene(scene);
    // Argument 1: every frame is also painted (the sprites are named placeholders).
    director->setDrawingEnabled(state.range(0) != 0);
    director->mainLoop(1.0f / 60);  // settle the first frame's sorting

    for (auto _ : state) {
        director->mainLoop(1.0f / 60);
        eng::WallClock::jump(1000.0 / 60);
    }
    director->reset();
    eng::TextureCache::getInstance()->reset();
    eng::ReleasePool::current().drain();
}
BENCHMARK(BM_EngineFrame)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
