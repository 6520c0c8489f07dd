// One frame of the Africa machine in its busiest states, beside the engine's reference frame (2,000
// sprites, 500 actions, 100 timers) in the same run: five reels rolling; a five-cell line with the
// animated wild and 9s while the win counts and ten level diamonds fly; the scatter suspense (the
// next reel highlighted, a scatter playing, the later reels rolling); Egypt's busiest frames; Elven's
// free-spin line of five marked cells. The goal: each median at most 0.25 ms, 1.5 % of the 16.7 ms frame.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "CoreHarness.h"
#include "ReferenceFrame.h"
#include "art/TextureCache.h"
#include "base/Clock.h"
#include "base/ReleasePool.h"
#include "base/Value.h"
#include "classic_slots/africa/AfricaSlotsScene.h"
#include "classic_slots/egypt/EgyptSlotsScene.h"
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

void BM_ReferenceFrame(benchmark::State& state) {
    prepareEngine();
    eng::Director* director = eng::Director::getInstance();
    director->runWithScene(bench::referenceScene());
    director->setDrawingEnabled(state.range(0) != 0);
    frame();
    for (auto _ : state) frame();
    finish();
}

// The machine scene `Machine` of `info` opened on `record` as the running scene, put into `which`
// state by `enter` and kept there: back into it every `reenter` frames, untimed, before it ends.
template <class Machine>
void machineFrame(benchmark::State& state, const GameInfo& info, const SpinData& record,
                  void (*enter)(Machine*, int), int reenter) {
    testing_support::CoreHarness core;
    prepareEngine();
    DataCenter* dc = Singleton<DataCenter>::getInstance();
    dc->denominations = {25, 50, 100, 250, 500};
    dc->defaultBetIndex = 4;  // ten diamonds a spin
    dc->setCoin(100000000);
    SlotsSceneData data;
    data.spinDatas = {record};
    eng::Scene* scene = Machine::scene(data, info);
    eng::Director* director = eng::Director::getInstance();
    director->runWithScene(scene);
    director->setDrawingEnabled(state.range(1) != 0);
    Machine* machine = nullptr;
    for (eng::Node* child : scene->getChildren()) {
        if (auto* m = dynamic_cast<Machine*>(child)) machine = m;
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
        if (++frames % reenter == 0) {
            state.PauseTiming();
            enter(machine, which);
            state.ResumeTiming();
        }
    }
    finish();
}

GameInfo machineInfo(int gameId, const std::string& word) {
    GameInfo info;
    info.gameId = gameId;
    info.name = word;
    info.gameUrl = "https://127.0.0.1:1/games/" + word;
    return info;
}

void BM_AfricaFrame(benchmark::State& state) {
    // The count and the diamonds take about 2 s, the suspense 2 s.
    machineFrame<AfricaSlotsScene>(state, machineInfo(7, "africa"), busyRecord(), enter, 90);
}

enum EgyptState { kEgyptRolling = 0, kEgyptPharaoh = 1, kEgyptLine = 2 };

// Egypt's busy board: a pharaoh on reel 0 and a cleopatra on reel 2, both whole, and a five-cell
// line of 9s along the bottom row.
SpinData egyptRecord() {
    SpinData record;
    record.win = 5000;
    record.totalWin = 5000;
    record.matrix = {{11, 12, 13, 9}, {1, 5, 6, 9}, {14, 15, 16, 9}, {2, 3, 4, 9}, {5, 6, 7, 9}};
    Combination line;
    line.winLine = {3, 3, 3, 3, 3};
    line.lineChoose = {1, 1, 1, 1, 1};
    line.win = 5000;
    record.combinations.push_back(line);
    return record;
}

void enterEgypt(EgyptSlotsScene* machine, int state) {
    switch (state) {
        case kEgyptRolling:
            for (SlotsColumn* reel : machine->getColumns())
                if (!reel->isRolling()) reel->start();
            break;
        case kEgyptPharaoh:
            // Reel 0 lands on its pharaoh: the stack plays while reel 1 is highlighted, rolling on.
            for (SlotsColumn* reel : machine->getColumns())
                if (!reel->isRolling()) reel->start();
            machine->getStopAnimLayer()->removeAllChildren();
            machine->onWheelStoped(eng::Integer::create(0));
            break;
        default:
            machine->animLine(0);
            machine->loopStacks(egyptRecord().matrix);
            machine->setWin(0, false, 0);
            machine->setWin(5000, true, 2.0f);
            break;
    }
}

// Egypt's busiest frames, in the same run as the reference frame: five 4-row reels rolling; a
// pharaoh playing beside reel 1's highlight; a five-cell line with two stacks looping.
void BM_EgyptFrame(benchmark::State& state) {
    // The stack plays 1 s, the highlight 2 s.
    machineFrame<EgyptSlotsScene>(state, machineInfo(5, "egypt"), egyptRecord(), enterEgypt, 50);
}

// Elven in free spins with a line of five cells shown: each lifted cell carries the triple mark, the
// wild and the scatter play their own frames.
SpinData elvenRecord() {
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

void enterElven(ElvenSlotsScene* machine, int) {
    // In free spins, without the spin that would follow.
    machine->stopAllActions();
    machine->animLine(0);
}

void BM_ElvenFrame(benchmark::State& state) {
    // The line loops for ever; drawn afresh now and then, as the chain would.
    machineFrame<ElvenSlotsScene>(state, machineInfo(ElvenTheme::kGameId, "elven"), elvenRecord(), enterElven,
                                  60);
}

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
BENCHMARK(BM_EgyptFrame)
    ->ArgNames({"state", "painted"})
    ->ArgsProduct({{kEgyptRolling, kEgyptPharaoh, kEgyptLine}, {0, 1}})
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

BENCHMARK(BM_ElvenFrame)
    ->ArgNames({"state", "painted"})
    ->ArgsProduct({{0}, {0, 1}})
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
