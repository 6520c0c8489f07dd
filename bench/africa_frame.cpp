// One frame of the Africa machine in its busiest states, beside the engine's reference frame (2,000
// sprites, 500 actions, 100 timers) in the same run: five reels rolling; a five-cell line with the
// animated wild and 9s while the win counts and ten level diamonds fly; the scatter suspense (the
// next reel highlighted, a scatter playing, the later reels rolling); Elven's free-spin line of five
// marked cells. The goal: each median at most 0.25 ms, 1.5 % of the 16.7 ms frame.
#include <benchmark/benchmark.h>

#include <vector>

#include "CoreHarness.h"
#include "ReferenceFrame.h"
#include "art/TextureCache.h"
#include "base/Clock.h"
#include "base/ReleasePool.h"
#include "base/Value.h"
#include "classic_slots/africa/AfricaSlotsScene.h"
#include "classic_slots/elven/ElvenSlotsScene.h"
#include "classic_slots/elven/ElvenTheme.h"
#include "scene/Director.h"
#include "services/FileUtils.h"
#include "util/DataCenter.h"
#include "util/Singleton.h"

namespace {

enum State { kRolling = 0, kLine = 1, kSuspense = 2 };

// The board the line and the suspense are shown on: a wild and four 9s on the top row, scatters on
// reels 0 and 2.
SpinData busyRecord() {
    SpinData record;
    record.win = 5000;
    record.totalWin = 5000;
    record.matrix = {{10, 2, 11}, {9, 5, 6}, {9, 8, 11}, {9, 2, 3}, {9, 5, 6}};
    record.scatterMatrix = {{0, 0, 1}, {0, 0, 0}, {0, 0, 1}, {0, 0, 0}, {0, 0, 0}};
    Combination line;
    line.winLine = {0, 0, 0, 0, 0};
    line.lineChoose = {1, 1, 1, 1, 1};
    line.win = 5000;
    record.combinations.push_back(line);
    return record;
}

// Puts the machine (back) into the state; the timed frames keep it there for a while.
void enter(AfricaSlotsScene* machine, int state) {
    switch (state) {
        case kRolling:
            for (SlotsColumn* reel : machine->getColumns())
                if (!reel->isRolling()) reel->start();
            break;
        case kLine:
            machine->animLine(0);
            machine->setWin(0, false, 0);
            machine->setWin(5000, true, 2.0f);
            machine->showLevelAnim();
            break;
        default:
            for (SlotsColumn* reel : machine->getColumns())
                if (!reel->isRolling()) reel->start();
            machine->onWheelStoped(eng::Integer::create(2));
            break;
    }
}

// Nodes in the tree and actions running on them, to show the state is really there.
void countTree(eng::Node* node, double& nodes, double& actions) {
    nodes += 1;
    actions += static_cast<double>(node->getNumberOfRunningActions());
    for (eng::Node* child : node->getChildren()) countTree(child, nodes, actions);
}

void prepareEngine() {
    eng::Director* director = eng::Director::getInstance();
    director->reset();
    eng::WallClock::useManual(0);
    eng::FileUtils::getInstance()->setSearchPaths({"/nonexistent/"});
}

void finish() {
    eng::Director::getInstance()->reset();
    eng::TextureCache::getInstance()->reset();
    eng::ReleasePool::current().drain();
}

void frame() {
    eng::Director::getInstance()->mainLoop(1.0f / 60);
    eng::WallClock::jump(1000.0 / 60);
}

// Elven in free spins with a line of five cells shown: each lifted cell carries the triple mark, the
// wild and the scatter play their own frames.
SpinData elvenFreeLine() {
    SpinData record;
    record.win = 3000;
    record.totalWin = 3000;
    record.freeCount = 3;
    record.matrix = {{10, 2, 3}, {11, 5, 6}, {4, 8, 9}, {4, 2, 3}, {4, 5, 6}};
    Combination line;
    line.winLine = {0, 0, 0, 0, 0};
    line.lineChoose = {1, 1, 1, 1, 1};
    line.win = 3000;
    record.combinations.push_back(line);
    return record;
}

void BM_ElvenFreeSpinLineFrame(benchmark::State& state) {
    testing_support::CoreHarness core;
    prepareEngine();
    GameInfo info;
    info.gameId = ElvenTheme::kGameId;
    info.name = "elven";
    info.gameUrl = "https://127.0.0.1:1/games/elven";
    SlotsSceneData data;
    data.spinDatas = {elvenFreeLine()};
    eng::Scene* scene = ElvenSlotsScene::scene(data, info);
    eng::Director* director = eng::Director::getInstance();
    director->runWithScene(scene);
    director->setDrawingEnabled(state.range(0) != 0);
    ElvenSlotsScene* machine = nullptr;
    for (eng::Node* child : scene->getChildren()) {
        if (auto* m = dynamic_cast<ElvenSlotsScene*>(child)) machine = m;
    }
    frame();
    // In free spins, without the spin that would follow.
    machine->stopAllActions();
    machine->animLine(0);
    frame();
    double nodes = 0, actions = 0;
    countTree(scene, nodes, actions);
    state.counters["nodes"] = nodes;
    state.counters["actions"] = actions;
    for (auto _ : state) frame();
    finish();
}

void BM_ReferenceFrame(benchmark::State& state) {
    prepareEngine();
    eng::Director* director = eng::Director::getInstance();
    director->runWithScene(bench::referenceScene());
    director->setDrawingEnabled(state.range(0) != 0);
    frame();
    for (auto _ : state) frame();
    finish();
}

void BM_AfricaFrame(benchmark::State& state) {
    testing_support::CoreHarness core;
    prepareEngine();
    DataCenter* dc = Singleton<DataCenter>::getInstance();
    dc->denominations = {25, 50, 100, 250, 500};
    dc->defaultBetIndex = 4;  // ten diamonds a spin
    dc->setCoin(100000000);
    GameInfo info;
    info.gameId = 7;
    info.name = "africa";
    info.gameUrl = "https://127.0.0.1:1/games/africa";
    SlotsSceneData data;
    data.spinDatas = {busyRecord()};
    eng::Scene* scene = AfricaSlotsScene::scene(data, info);
    eng::Director* director = eng::Director::getInstance();
    director->runWithScene(scene);
    director->setDrawingEnabled(state.range(1) != 0);
    AfricaSlotsScene* machine = nullptr;
    for (eng::Node* child : scene->getChildren()) {
        if (auto* m = dynamic_cast<AfricaSlotsScene*>(child)) machine = m;
    }
    const int which = static_cast<int>(state.range(0));
    frame();
    enter(machine, which);
    frame();
    double nodes = 0, actions = 0;
    countTree(scene, nodes, actions);
    state.counters["nodes"] = nodes;
    state.counters["actions"] = actions;
    int frames = 0;
    for (auto _ : state) {
        frame();
        // Back into the state before it would end (the count and the diamonds take about 2 s, the
        // suspense 2 s), untimed.
        if (++frames % 90 == 0) {
            state.PauseTiming();
            enter(machine, which);
            state.ResumeTiming();
        }
    }
    finish();
}

BENCHMARK(BM_ElvenFreeSpinLineFrame)
    ->ArgName("painted")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_ReferenceFrame)
    ->ArgName("painted")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_AfricaFrame)
    ->ArgNames({"state", "painted"})
    ->ArgsProduct({{kRolling, kLine, kSuspense}, {0, 1}})
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
