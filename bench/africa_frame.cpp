// One frame of the Africa machine in its busiest states, beside the engine's reference frame (2,000
// sprites, 500 actions, 100 timers) in the same run: five reels rolling; a five-cell line with the
// animated wild and 9s while the win counts and ten level diamonds fly; the scatter suspense (the
// next reel highlighted, a scatter playing, the later reels rolling). The goal: each median at most
// 0.25 ms, 1.5 % of the 16.7 ms frame.
// Then the frame of the flip into free spins at its half step (a 45-sprite snapshot built, the map
// copied to five reels); its goal: a median of at most 0.5 ms, 3 % of the frame. Knight in free
// spins with five long wilds over its rolling reels, and with a line through two of them; goal as
// Africa's.
#include <benchmark/benchmark.h>

#include <functional>
#include <string>
#include <vector>

#include "CoreHarness.h"
#include "ReferenceFrame.h"
#include "art/TextureCache.h"
#include "base/Clock.h"
#include "base/ReleasePool.h"
#include "base/Value.h"
#include "classic_slots/africa/AfricaSlotsScene.h"
#include "classic_slots/knight/KnightSlotsScene.h"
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

// The player every machine state starts from, and the record of the machine of `word`.
GameInfo benchMachine(int gameId, const char* word) {
    prepareEngine();
    DataCenter* dc = Singleton<DataCenter>::getInstance();
    dc->denominations = {25, 50, 100, 250, 500};
    dc->defaultBetIndex = 4;  // ten diamonds a spin
    dc->setCoin(100000000);
    GameInfo info;
    info.gameId = gameId;
    info.name = word;
    info.gameUrl = std::string("https://127.0.0.1:1/games/") + word;
    return info;
}

// Times frames of `scene`'s machine while `reenter` keeps it in its state: once after the first
// frame, then every 90 frames before the state would end, untimed.
void timeMachine(benchmark::State& state, eng::Node* scene, const std::function<void()>& reenter) {
    frame();
    reenter();
    frame();
    double nodes = 0, actions = 0;
    countTree(scene, nodes, actions);
    state.counters["nodes"] = nodes;
    state.counters["actions"] = actions;
    int frames = 0;
    for (auto _ : state) {
        frame();
        if (++frames % 90 == 0) {
            state.PauseTiming();
            reenter();
            state.ResumeTiming();
        }
    }
    finish();
}

// Africa on the busy record as the running scene, drawing or not.
AfricaSlotsScene* openAfrica(bool painted) {
    const GameInfo info = benchMachine(7, "africa");
    SlotsSceneData data;
    data.spinDatas = {busyRecord()};
    eng::Scene* scene = AfricaSlotsScene::scene(data, info);
    eng::Director* director = eng::Director::getInstance();
    director->runWithScene(scene);
    director->setDrawingEnabled(painted);
    AfricaSlotsScene* machine = nullptr;
    for (eng::Node* child : scene->getChildren()) {
        if (auto* m = dynamic_cast<AfricaSlotsScene*>(child)) machine = m;
    }
    return machine;
}

void BM_AfricaFrame(benchmark::State& state) {
    testing_support::CoreHarness core;
    AfricaSlotsScene* machine = openAfrica(state.range(1) != 0);
    eng::Node* scene = machine->getParent();
    const int which = static_cast<int>(state.range(0));
    // The count and the diamonds take about 2 s, the suspense 2 s.
    timeMachine(state, scene, [machine, which] { enter(machine, which); });
}

enum KnightState { kKnightRolling = 0, kKnightLine = 1 };

// A free spin on five held reels: all wild, with a line lifting the long wilds of reels 1 and 2.
SpinData knightRecord() {
    SpinData record;
    record.win = 3000;
    record.totalWin = 3000;
    record.freeCount = 3;
    record.matrix = {{9, 9, 9}, {9, 9, 9}, {9, 9, 9}, {9, 9, 9}, {9, 9, 9}};
    Combination line;
    line.winLine = {0, 1, 1, 1, 1};
    line.lineChoose = {1, 1, 0, 0, 0};
    line.win = 3000;
    record.combinations.push_back(line);
    return record;
}

// Knight in free spins with five long wilds: its reels rolling under them, or a line through two.
void BM_KnightFrame(benchmark::State& state) {
    testing_support::CoreHarness core;
    const GameInfo info = benchMachine(6, "knight");
    SlotsSceneData data;
    data.spinDatas = {knightRecord()};
    eng::Scene* scene = KnightSlotsScene::scene(data, info, {1, 2, 3, 4, 5});
    eng::Director* director = eng::Director::getInstance();
    director->runWithScene(scene);
    director->setDrawingEnabled(state.range(1) != 0);
    KnightSlotsScene* machine = nullptr;
    for (eng::Node* child : scene->getChildren()) {
        if (auto* m = dynamic_cast<KnightSlotsScene*>(child)) machine = m;
    }
    // The free spin it would start a second after entering is not asked for.
    machine->stopAllActions();
    const int which = static_cast<int>(state.range(0));
    timeMachine(state, scene, [machine, which] {
        if (which == kKnightLine) {
            machine->animLine(0);
        } else {
            for (SlotsColumn* reel : machine->getColumns())
                if (!reel->isRolling()) reel->start();
        }
    });
}

// The frame in which the flip into free spins stands edge-on: the half step builds the 45-sprite
// snapshot of a random board, copies the symbol map to the five reels and starts the background
// fades; then the frame is drawn. The fades of the last half step are stopped untimed, so each frame
// carries one half step's work.
void BM_AfricaFlipHalfFrame(benchmark::State& state) {
    testing_support::CoreHarness core;
    AfricaSlotsScene* machine = openAfrica(state.range(0) != 0);
    frame();
    machine->flip2FreeSpin();
    // The turn itself is not run: the node stays at its half, and the end never comes.
    machine->getFlipLayer()->stopAllActions();
    frame();
    for (auto _ : state) {
        machine->flip2FreeSpinHalf();
        frame();
        state.PauseTiming();
        machine->getBg()->stopAllActions();
        machine->getBgFree()->stopAllActions();
        state.ResumeTiming();
    }
    double nodes = 0, actions = 0;
    countTree(machine->getFlipLayer(), nodes, actions);
    state.counters["flip_nodes"] = nodes;
    finish();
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
BENCHMARK(BM_KnightFrame)
    ->ArgNames({"state", "painted"})
    ->ArgsProduct({{kKnightRolling, kKnightLine}, {0, 1}})
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_AfricaFlipHalfFrame)
    ->ArgName("painted")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
