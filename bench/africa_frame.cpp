// One frame of each built machine in its busiest states, beside the engine's reference frame (2,000
// sprites, 500 actions, 100 timers) in the same run. Africa: five reels rolling; a five-cell line
// with the animated wild and 9s while the win counts and ten level diamonds fly; the scatter suspense
// (the next reel highlighted, a scatter playing, the later reels rolling). Egypt: five 4-row reels
// rolling; a pharaoh beside reel 1's highlight; a five-cell line with two stacks looping. The
// double-up screen with its card turning; Zeus with five wilds growing; Knight with five long wilds
// over rolling reels and a line through two of them; Elven's free-spin line of five marked cells;
// Brazil's seven wheels rolling under four pinned cells, and two long wilds growing over its reels.
// China's six reels rolling with the giant block on the middle four, and its sixteen tiles drawn as
// wilds with a six-reel line over them. Miner's seven wheels rolling. Ocean's six reels of four rows
// rolling, and its free-spin line of six cells, each with the triple mark, through the animated wild.
// Aladdin's respin frame (the genie hovering, both lightnings flashing, eight held symbols with their
// glows, reels 2 to 5 rolling) and its lamp pick (five lamps bobbing with their glows).
// Broadway's respin: the four lamps turning, two held reels looping, eight held symbols, and reels 1
// to 4 rolling dimmed.
// Africa with its tournament panel open on ten rows over rolling reels, the win strip sliding.
// Egypt with its quick-match panel open (five rows flipping, four cards turning, the pool counting)
// and the winner strip scrolling.
// Witch's five column flips playing their grown wilds' frames over the five reels, and a line through
// three expanding wilds, each highlight three cells high and swaying.
// Christmas's seven wheels rolling; its eighteen winning cells lifted with the wild and the scatter
// looping; Santa in with five gifts in flight; the tree wipe half closed.
// Cowboy's and Maya's cascade step: nine lifted symbols flying to a badge (Maya's shrinking under
// their glowing copies), and fifteen symbols falling into the five reels' clip nodes.
// Japan's five reels rolling under the falling petals; its 19 winning cells lifted at once, the
// house, geisha, ninja, wild and scatter animating; its four pool labels counting under the mini
// sign's flash.
// Kingkong's win with two Kingkong reels swaying their long animations, 20 lifted tiles and five
// lines drawn; Pirate's three wild moves (21 halos flying) beside a winning woman and man.
// Their goal: each median at most 0.25 ms, 1.5 % of the 16.7 ms frame. The collection event's intro
// dialog 1.5 s in (its 200 coins and 100 gems jumping out over Africa) and the frame of the flip
// into free spins at its half step (a 45-sprite snapshot built, the map copied to five reels; Miner's
// of 16 cells on seven wheels) have 0.5 ms, 3 % of the frame.
// Ocean's flip at its half step (24 cells, its backgrounds and frames fading) has the same 0.5 ms.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "CoreHarness.h"
#include "ReferenceFrame.h"
#include "art/TextureCache.h"
#include "base/Clock.h"
#include "base/ReleasePool.h"
#include "base/Value.h"
#include "classic_slots/africa/AfricaSlotsScene.h"
#include "classic_slots/aladdin/AladdinSlotsScene.h"
#include "classic_slots/brazil/BrazilSlotsScene.h"
#include "classic_slots/broadway/BroadwaySlotsScene.h"
#include "classic_slots/kingkong/KingkongSlotsScene.h"
#include "classic_slots/pirate/PirateSlotsScene.h"
#include "classic_slots/china/ChinaSlotsScene.h"
#include "classic_slots/christmas/ChristmasSlotsScene.h"
#include "classic_slots/dialogs/ClassicCollectionDialog.h"
#include "classic_slots/double_up/DoubleScene.h"
#include "classic_slots/egypt/EgyptSlotsScene.h"
#include "classic_slots/elven/ElvenSlotsScene.h"
#include "classic_slots/elven/ElvenTheme.h"
#include "classic_slots/japan/JapanSlotsScene.h"
#include "classic_slots/knight/KnightSlotsScene.h"
#include "classic_slots/machine_table/MachineTable.h"
#include "classic_slots/miner/MinerSlotsScene.h"
#include "classic_slots/ocean/OceanSlotsScene.h"
#include "classic_slots/template/WheelNotice.h"
#include "classic_slots/thanksgiving/ThanksGivingSlotsScene.h"
#include "classic_slots/witch/WitchSlotsScene.h"
#include "classic_slots/wolf/WolfSlotsScene.h"
#include "classic_slots/cowboy/CowboySlotsScene.h"
#include "classic_slots/maya/MayaSlotsScene.h"
#include "classic_slots/zeus/ZeusSlotsScene.h"
#include "match/MatchPanels.h"
#include "match/RankInfo.h"
#include "match/SunmPromptBox.h"
#include "match/TBXQuickMatchLayer.h"
#include "scene/Director.h"
#include "services/FileUtils.h"
#include "util/DataCenter.h"
#include "util/Singleton.h"
#include "widgets/NumberLabel.h"

namespace {

enum State { kRolling = 0, kLine = 1, kSuspense = 2, kIntro = 3 };

void frame();

// A record paying `win` on one line of its board: rows `rows` by reel, the cells `chosen` marks.
SpinData oneLineRecord(std::int64_t win, std::vector<std::vector<int> > matrix, std::vector<int> rows,
                       std::vector<int> chosen) {
    SpinData record;
    record.win = win;
    record.totalWin = win;
    record.matrix = std::move(matrix);
    Combination line;
    line.winLine = std::move(rows);
    line.lineChoose = std::move(chosen);
    line.win = static_cast<int>(win);
    record.combinations.push_back(line);
    return record;
}

// The board the line and the suspense are shown on: a wild and four 9s on the top row, scatters on
// reels 0 and 2.
SpinData busyRecord() {
    SpinData record = oneLineRecord(5000, {{10, 2, 11}, {9, 5, 6}, {9, 8, 11}, {9, 2, 3}, {9, 5, 6}},
                                    {0, 0, 0, 0, 0}, {1, 1, 1, 1, 1});
    record.scatterMatrix = {{0, 0, 1}, {0, 0, 0}, {0, 0, 1}, {0, 0, 0}, {0, 0, 0}};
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
        case kIntro: {
            // A fresh intro from the ticket button, 1.5 s on: about half its coins and gems in the air.
            eng::Node* scene = machine->getParent();
            std::vector<eng::Node*> old;
            for (eng::Node* child : scene->getChildren())
                if (dynamic_cast<ClassicCollectionDialog*>(child)) old.push_back(child);
            for (eng::Node* dialog : old) scene->removeChild(dialog);
            machine->ticketEvent()->collectionIntroAction();
            for (int i = 0; i < 90; ++i) frame();
            break;
        }
        default:
            for (SlotsColumn* reel : machine->getColumns())
                if (!reel->isRolling()) reel->start();
            machine->onWheelStoped(WheelNotice::create(2, 2));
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

// Times frames of `scene` in the state `enter` puts it in (again every `every` frames, untimed, before
// it would end), after counting its tree once; then leaves the engine empty.
template <class Enter>
void timeFrames(benchmark::State& state, eng::Scene* scene, Enter enter, int every) {
    frame();
    enter();
    frame();
    double nodes = 0, actions = 0;
    countTree(scene, nodes, actions);
    state.counters["nodes"] = nodes;
    state.counters["actions"] = actions;
    int frames = 0;
    for (auto _ : state) {
        frame();
        if (++frames % every == 0) {
            state.PauseTiming();
            enter();
            state.ResumeTiming();
        }
    }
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

// The machine scene `Machine` of `info` opened on `record` as the running scene, drawing or not;
// `answer`, when given, is handed over with the records as the history's.
template <class Machine>
Machine* openMachine(const GameInfo& info, const std::vector<SpinData>& records, bool painted,
                     ClassicSlotsBasicAPI* answer = nullptr) {
    prepareEngine();
    DataCenter* dc = Singleton<DataCenter>::getInstance();
    dc->denominations = {25, 50, 100, 250, 500};
    dc->defaultBetIndex = 4;  // ten diamonds a spin
    dc->setCoin(100000000);
    SlotsSceneData data;
    data.spinDatas = records;
    data.answer = answer;
    eng::Scene* scene = Machine::scene(data, info);
    eng::Director* director = eng::Director::getInstance();
    director->runWithScene(scene);
    director->setDrawingEnabled(painted);
    Machine* machine = nullptr;
    for (eng::Node* child : scene->getChildren()) {
        if (auto* m = dynamic_cast<Machine*>(child)) machine = m;
    }
    return machine;
}

// That machine put into `which` state by `enter` and kept there: back into it every `reenter`
// frames, untimed, before it ends.
template <class Machine>
void machineFrame(benchmark::State& state, const GameInfo& info, const SpinData& record,
                  void (*enter)(Machine*, int), int reenter) {
    testing_support::CoreHarness core;
    Machine* machine = openMachine<Machine>(info, {record}, state.range(1) != 0);
    auto* scene = dynamic_cast<eng::Scene*>(machine->getParent());
    const int which = static_cast<int>(state.range(0));
    timeFrames(
        state, scene, [machine, which, enter] { enter(machine, which); }, reenter);
}

// The tapped record of a built machine, from its row of the machine table.
GameInfo machineInfo(int gameId) {
    const MachineTable::Row& row = *MachineTable::find(gameId);
    GameInfo info;
    info.gameId = row.gameId;
    info.name = row.word;
    info.gameUrl = "https://127.0.0.1:1/games/" + info.name;
    return info;
}

// The double-up screen mid-flip: the card turning on its orbit camera over the pile, the win counting.
void BM_DoubleFrame(benchmark::State& state) {
    testing_support::CoreHarness core;
    prepareEngine();
    const GameInfo info = machineInfo(AfricaTheme::kGameId);
    SlotsSceneData data;
    data.spinDatas = {busyRecord()};
    eng::Scene* scene = DoubleScene::scene(data, info);
    eng::Director* director = eng::Director::getInstance();
    director->runWithScene(scene);
    director->setDrawingEnabled(state.range(0) != 0);
    DoubleScene* game = dynamic_cast<DoubleScene*>(scene->getChildren().front());
    auto flip = [game] {
        game->getWinLabel()->setNumber(0, false, 0);
        game->getWinLabel()->setNumber(10000, true, 2.0f);
        game->showPoker(2);
    };
    // Turned again before the 2.5 s turn ends.
    timeFrames(state, scene, flip, 90);
}

void BM_AfricaFrame(benchmark::State& state) {
    // The count and the diamonds take about 2 s, the suspense 2 s.
    machineFrame<AfricaSlotsScene>(state, machineInfo(AfricaTheme::kGameId), busyRecord(), enter,
                                   state.range(0) == kIntro ? 30 : 90);
}

// The frame in which a machine's flip into free spins stands edge-on: the half step builds the
// snapshot of the free board and starts its fades; then the frame is drawn. The fades of the last
// half step are stopped untimed (stopFades), so each frame carries one half step's work.
template <class Scene, class StopFades>
void flipHalfFrame(benchmark::State& state, const GameInfo& info, const SpinData& record,
                   StopFades stopFades) {
    testing_support::CoreHarness core;
    Scene* machine = openMachine<Scene>(info, {record}, state.range(0) != 0);
    frame();
    machine->flip2FreeSpin();
    // The turn itself is not run: the node stays at its half, and the end never comes.
    machine->getFlipLayer()->stopAllActions();
    frame();
    for (auto _ : state) {
        machine->flip2FreeSpinHalf();
        frame();
        state.PauseTiming();
        stopFades(machine);
        state.ResumeTiming();
    }
    double nodes = 0, actions = 0;
    countTree(machine->getFlipLayer(), nodes, actions);
    state.counters["flip_nodes"] = nodes;
    finish();
}

// Africa's half step builds the 45-sprite snapshot of a random board, copies the symbol map to the
// five reels and fades both backgrounds.
void BM_AfricaFlipHalfFrame(benchmark::State& state) {
    flipHalfFrame<AfricaSlotsScene>(state, machineInfo(AfricaTheme::kGameId), busyRecord(),
                                    [](AfricaSlotsScene* machine) {
                                        machine->getBg()->stopAllActions();
                                        machine->getBgFree()->stopAllActions();
                                    });
}

enum EgyptState { kEgyptRolling = 0, kEgyptPharaoh = 1, kEgyptLine = 2 };

// Egypt's busy board: a pharaoh on reel 0 and a cleopatra on reel 2, both whole, and a five-cell
// line of 9s along the bottom row.
SpinData egyptRecord() {
    SpinData record =
        oneLineRecord(5000, {{11, 12, 13, 9}, {1, 5, 6, 9}, {14, 15, 16, 9}, {2, 3, 4, 9}, {5, 6, 7, 9}},
                      {3, 3, 3, 3, 3}, {1, 1, 1, 1, 1});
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
            machine->onWheelStoped(WheelNotice::create(0, 0));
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
    machineFrame<EgyptSlotsScene>(state, machineInfo(EgyptTheme::kGameId), egyptRecord(), enterEgypt, 50);
}

// Zeus's answer of two records: a wild marked on every reel of the first, the last all wild.
std::vector<SpinData> zeusGrowth() {
    SpinData first;
    first.matrix = {{9, 2, 3}, {4, 9, 6}, {7, 8, 9}, {9, 2, 3}, {4, 9, 6}};
    first.wildMatrix = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 0}, {0, 1, 0}};
    SpinData last;
    last.matrix = std::vector<std::vector<int> >(5, {9, 9, 9});
    return {first, last};
}

// Zeus with five wilds growing over their reels: the reels have landed on the first record; the
// board turns to the last record a second later, so the state is entered again before then.
void BM_ZeusFrame(benchmark::State& state) {
    testing_support::CoreHarness core;
    ZeusSlotsScene* machine =
        openMachine<ZeusSlotsScene>(machineInfo(ZeusTheme::kGameId), zeusGrowth(), state.range(0) != 0);
    auto* scene = dynamic_cast<eng::Scene*>(machine->getParent());
    auto grow = [machine] {
        machine->stopAllActions();
        machine->onSlotsMachineStoped();
    };
    timeFrames(state, scene, grow, 50);
}

enum KnightState { kKnightRolling = 0, kKnightLine = 1 };

// A free spin on five held reels: all wild, with a line lifting the long wilds of reels 1 and 2.
SpinData knightRecord() {
    SpinData record = oneLineRecord(3000, {{9, 9, 9}, {9, 9, 9}, {9, 9, 9}, {9, 9, 9}, {9, 9, 9}},
                                    {0, 1, 1, 1, 1}, {1, 1, 0, 0, 0});
    record.freeCount = 3;
    return record;
}

// Knight in free spins with five long wilds: its reels rolling under them, or a line through two.
void BM_KnightFrame(benchmark::State& state) {
    testing_support::CoreHarness core;
    const GameInfo info = machineInfo(KnightTheme::kGameId);
    const eng::RefPtr<KnightAPI> held(KnightAPI::createGetHistoryAPI(nullptr, info));
    held->decodeText(R"({"status":"ok","result":{"data":[{"hold_columns":[1,2,3,4,5]}]}})");
    KnightSlotsScene* machine =
        openMachine<KnightSlotsScene>(info, {knightRecord()}, state.range(1) != 0, held.get());
    auto* scene = dynamic_cast<eng::Scene*>(machine->getParent());
    // The free spin it would start a second after entering is not asked for.
    machine->stopAllActions();
    const int which = static_cast<int>(state.range(0));
    auto reenter = [machine, which] {
        if (which == kKnightLine) {
            machine->animLine(0);
        } else {
            for (SlotsColumn* reel : machine->getColumns())
                if (!reel->isRolling()) reel->start();
        }
    };
    timeFrames(state, scene, reenter, 90);
}

// Elven in free spins with a line of five cells shown: each lifted cell carries the triple mark, the
// wild and the scatter play their own frames.
SpinData elvenRecord() {
    SpinData record = oneLineRecord(3000, {{10, 2, 3}, {11, 5, 6}, {4, 8, 9}, {4, 2, 3}, {4, 5, 6}},
                                    {0, 0, 0, 0, 0}, {1, 1, 1, 1, 1});
    record.freeCount = 3;
    return record;
}

void enterElven(ElvenSlotsScene* machine, int) {
    // In free spins, without the spin that would follow.
    machine->stopAllActions();
    machine->animLine(0);
}

void BM_ElvenFrame(benchmark::State& state) {
    // The line loops for ever; drawn afresh now and then, as the chain would.
    machineFrame<ElvenSlotsScene>(state, machineInfo(ElvenTheme::kGameId), elvenRecord(), enterElven, 60);
}

enum BrazilState { kBrazilRolling = 0, kBrazilWilds = 1 };

// Brazil in free spins on the answer of a free spin that holds four cells and turns reels 3 and 5
// wild, taken as a spin answer: a spin is started, its request called off before it goes out and
// answered in place.
BrazilSlotsScene* brazilOnAnswer(bool painted) {
    SpinData pending;
    pending.matrix = {{1, 2, 3, 4}, {5, 6, 7, 8}, {9, 1, 2, 3, 4, 5}, {6, 7, 8, 9, 1, 2}, {3, 4, 5, 6, 7, 8}};
    pending.freeCount = 5;
    BrazilSlotsScene* machine =
        openMachine<BrazilSlotsScene>(machineInfo(BrazilTheme::kGameId), {pending}, painted);
    frame();
    // The free spin it would start a second after entering is started here.
    machine->stopAllActions();
    machine->spin();
    ClassicSlotsBasicAPI* request = machine->getSpinAPI();
    request->cancel();
    request->decodeText(
        R"({"status":"ok","result":{"account":{"credits":100000000},"data":[{"win":0,"total_win":0,)"
        R"("matrix":[[1,2,3,4],[5,6,7,8],[9,10,2,3,4,10],[6,7,8,9,1,2],[3,4,5,6,7,12]],"free_count":4,)"
        R"("all_wild_columns":[3,5],"holds":[[7,7,7,0],[0,0,0,7]]}]}})");
    machine->requestFinished(request);
    return machine;
}

// Brazil's wheels rolling under its four pinned cells, or two long wilds growing on the landed board.
void BM_BrazilFrame(benchmark::State& state) {
    testing_support::CoreHarness core;
    BrazilSlotsScene* machine = brazilOnAnswer(state.range(1) != 0);
    auto* scene = dynamic_cast<eng::Scene*>(machine->getParent());
    const int which = static_cast<int>(state.range(0));
    if (which == kBrazilRolling) {
        // The next free spin pins the held cells and rolls; its request is called off, so the wheels
        // roll on under them.
        machine->stopAllActions();
        machine->spin();
        machine->getSpinAPI()->cancel();
    }
    auto reenter = [machine, which] {
        if (which == kBrazilWilds) {
            machine->stopAllActions();
            machine->onSlotsMachineStoped();
        }
    };
    timeFrames(state, scene, reenter, 50);
}

enum ChinaState { kChinaRolling = 0, kChinaLine = 1 };

// The whole block on reels 1 to 4 and a line over all six reels through its top row.
SpinData chinaRecord() {
    SpinData record = oneLineRecord(
        3000, {{1, 2, 3}, {30, 34, 38, 42}, {31, 35, 39, 43}, {32, 36, 40, 44}, {33, 37, 41, 45}, {1, 5, 6}},
        {0, 0, 0, 0, 0, 0}, {1, 1, 1, 1, 1, 1});
    return record;
}

void enterChina(ChinaSlotsScene* machine, int which) {
    machine->stopAllActions();
    if (which == kChinaLine) {
        // The line presentation: the tiles drawn as wilds, the line's six cells lifted.
        machine->startAnimLine();
        return;
    }
    // The block rolls past on the middle four as the strips carry it.
    for (SlotsColumn* reel : machine->getColumns())
        if (!reel->isRolling()) reel->start();
}

// China: its six reels rolling, the block among them; or the block's tiles as wilds on a six-reel line.
void BM_ChinaFrame(benchmark::State& state) {
    machineFrame<ChinaSlotsScene>(state, machineInfo(ChinaTheme::kGameId), chinaRecord(), enterChina, 50);
}

// Miner's board: the one-cell wheels' rows 1 and 2 of the left columns, and four rows on the others.
SpinData minerRecord() {
    SpinData record;
    record.matrix = {{1, 2, 3}, {4, 5, 6}, {7, 8, 9, 10}, {11, 12, 13, 14}, {1, 3, 5, 7}};
    return record;
}

void enterMiner(MinerSlotsScene* machine, int) {
    machine->stopAllActions();
    for (SlotsColumn* wheel : machine->getColumns())
        if (!wheel->isRolling()) wheel->start();
}

// Miner's seven wheels rolling.
void BM_MinerFrame(benchmark::State& state) {
    machineFrame<MinerSlotsScene>(state, machineInfo(MinerTheme::kGameId), minerRecord(), enterMiner, 50);
}

// Miner's half step builds the snapshot of its 16 cells; it has no free-spin background to fade.
void BM_MinerFlipHalfFrame(benchmark::State& state) {
    flipHalfFrame<MinerSlotsScene>(state, machineInfo(MinerTheme::kGameId), minerRecord(),
                                   [](MinerSlotsScene*) {});
}

enum OceanState { kOceanRolling = 0, kOceanLine = 1 };

// Ocean in free spins with a line over all six reels through the wild on reel 2.
SpinData oceanRecord() {
    SpinData record = oneLineRecord(
        3000, {{1, 2, 3, 4}, {1, 5, 6, 7}, {11, 8, 9, 10}, {1, 2, 3, 4}, {1, 5, 6, 7}, {1, 8, 9, 10}},
        {0, 0, 0, 0, 0, 0}, {1, 1, 1, 1, 1, 1});
    record.freeCount = 3;
    return record;
}

void enterOcean(OceanSlotsScene* machine, int which) {
    machine->stopAllActions();
    if (which == kOceanLine) {
        machine->animLine(0);
        return;
    }
    for (SlotsColumn* reel : machine->getColumns())
        if (!reel->isRolling()) reel->start();
}

// Africa with its tournament: the leaderboard panel open on ten rows, its countdown ticking and its
// rank spinner turning, over the five reels rolling, while the win strip slides down (again each
// time the reels start again, from wherever it is).
void BM_AfricaTournamentFrame(benchmark::State& state) {
    testing_support::CoreHarness core;
    GameInfo info = machineInfo(AfricaTheme::kGameId);
    info.hasTournament = true;
    info.tournament.tournamentId = 12;
    info.tournament.jackPot = 50000000;
    info.tournament.endTime = 3600;  // running: the watcher only waits
    AfricaSlotsScene* machine = openMachine<AfricaSlotsScene>(info, {busyRecord()}, state.range(0) != 0);
    Singleton<DataCenter>::getInstance()->playerId = "100001";
    MatchLayer* panel = machine->getMatchPanels()->getMatchLayer();
    PromptBox* strip = machine->getMatchPanels()->getPromptBox();
    panel->showLayer();
    // The board's answer as the panel would take it; the ranks stay out, so their spinner turns.
    std::string board = R"({"status":"ok","tournament":{"gameId":7,"tournamentId":12,"jackpot":50000000,)"
                        R"("endTime":3600,"serverTime":0,"ranking":[)";
    for (int i = 0; i < 10; ++i) {
        board += std::string(i ? "," : "") + R"({"playerId":")" + std::to_string(200 + i) +
                 R"(","playerName":"Player )" + std::to_string(i) + R"(","totalWinnings":)" +
                 std::to_string(900000 - i * 50000) + R"(,"prize":0.1})";
    }
    board += "]}}";
    MatchAPI* global = panel->getGlobalRequest();
    global->cancel();
    panel->getRankRequest()->cancel();
    global->decodeText(board);
    panel->requestFinished(global);
    WinInfoNotification win;
    win.playerName = "Bob";
    win.winning = 1234567;
    auto enter = [machine, strip, win] {
        for (SlotsColumn* reel : machine->getColumns())
            if (!reel->isRolling()) reel->start();
        strip->showMessage(win);
    };
    timeFrames(state, dynamic_cast<eng::Scene*>(machine->getParent()), enter, 90);
}

// Egypt with the quick match: its panel open over the five rolling reels, the five rows around the
// player flipping, the countdown's four cards turning from 10:00 to 09:59 and the prize pool
// counting, while the winner strip scrolls a win (again each time it has risen).
void BM_EgyptQuickMatchFrame(benchmark::State& state) {
    testing_support::CoreHarness core;
    DataCenter* dc = Singleton<DataCenter>::getInstance();
    dc->tbxQuickMatchOn = true;
    dc->tbxQuickNotificationOn = true;
    dc->playerId = "100001";
    dc->classic_slots_api = "https://127.0.0.1:1/api";
    EgyptSlotsScene* machine =
        openMachine<EgyptSlotsScene>(machineInfo(EgyptTheme::kGameId), {egyptRecord()}, state.range(0) != 0);
    TBXQuickMatchLayer* panel = machine->getMatchPanels()->getQuickMatchLayer();
    Sunmarsh::SunmPromptBox* strip = machine->getMatchPanels()->getWinnerStrip();
    // The ranking as the panel would take it: a running contest, five rows around the player.
    std::string ranking = R"({"status":"ok","match_status":"MATCHING","current_tour_id":3,"end_time":900,)"
                          R"("current_time":300,"jackpot":80000,"total_players":40,"player_range":[)";
    for (int i = 0; i < 5; ++i) {
        ranking += std::string(i ? "," : "") + R"({"uid":")" + std::to_string(i == 2 ? 100001 : 200 + i) +
                   R"(","win":)" + std::to_string(90000 - i * 1000) + R"(,"rank":)" + std::to_string(i + 4) +
                   R"(,"player_info":{"playerId":")" + std::to_string(200 + i) + R"(","name":"P"}})";
    }
    ranking += "]}";
    for (int i = 0; i < 12; ++i) frame();
    if (GetMatchAPI* asked = panel->getRequest()) {
        asked->cancel();
        asked->decodeText(ranking);
        panel->requestFinished(asked);
    }
    panel->showOut();
    NotificationInfo win;
    win.playerInfo.isExist = true;
    win.playerInfo.name = "Bob";
    win.lastWin.win = 1234567;
    int entered = 0;
    auto enter = [machine, panel, strip, win, &entered]() mutable {
        for (SlotsColumn* reel : machine->getColumns())
            if (!reel->isRolling()) reel->start();
        // Nothing goes out to the server while the frames are timed.
        if (GetMatchAPI* asked = panel->getRequest()) asked->cancel();
        if (SunmarshGetNotificationAPI* asked = strip->getRequest()) asked->cancel();
        panel->getTimer()->resetTimer(600);
        for (const auto& row : panel->getRankLayer()->getRows()) row->changeInfo(-RankInfo::kFlipWait);
        NumberLabel* pool = panel->getStateLayer()->getPoolLabel();
        pool->setNumber(10000, false, 0);
        pool->setNumber(80000, true, MatchStateLayer::kPoolCount);
        win.lastWinId = ++entered;
        strip->showMessage(win);
    };
    timeFrames(state, dynamic_cast<eng::Scene*>(machine->getParent()), enter, 36);
}

// Ocean: its six reels rolling; or a six-cell free-spin line with its triple marks and the wild.
void BM_OceanFrame(benchmark::State& state) {
    machineFrame<OceanSlotsScene>(state, machineInfo(OceanTheme::kGameId), oceanRecord(), enterOcean, 60);
}

enum WitchState { kWitchColumnFlips = 0, kWitchLine = 1 };

// Witch: an expanding wild of each kind growing over every reel, three of them on a line over all five.
SpinData witchRecord() {
    SpinData record = oneLineRecord(3000, {{13, 1, 2}, {1, 15, 3}, {16, 4, 5}, {1, 13, 6}, {15, 7, 8}},
                                    {0, 0, 0, 0, 0}, {1, 1, 1, 1, 1});
    record.wildMatrix = {{13, 0, 0}, {0, 0, 0}, {16, 0, 0}, {0, 0, 0}, {15, 0, 0}};
    return record;
}

void enterWitch(WitchSlotsScene* machine, int which) {
    machine->stopAllActions();
    machine->getWildLayer()->removeAllChildren();
    machine->getAnimLayer()->removeAllChildren();
    if (which == kWitchLine) {
        machine->startAnimLine();
        return;
    }
    // The landing's flip pass on the board: past the flips' first 2.7 s, every reel's grown wild
    // plays its 25 frames.
    machine->onSlotsMachineStoped();
    for (int i = 0; i < 163; ++i) frame();
}

// Witch: its five column flips playing over the reels; or a line through three expanded wilds.
void BM_WitchFrame(benchmark::State& state) {
    machineFrame<WitchSlotsScene>(state, machineInfo(WitchTheme::kGameId), witchRecord(), enterWitch,
                                  state.range(0) == kWitchColumnFlips ? 140 : 50);
}

enum JapanState { kJapanRolling = 0, kJapanLift = 1, kJapanPools = 2 };

// Japan: every one of its 19 cells winning, the five animated symbols among them.
SpinData japanRecord() {
    SpinData record = oneLineRecord(5000, {{9, 10, 11}, {12, 13, 1, 9}, {10, 11, 12, 2, 9}, {13, 3, 10, 11}, {4, 12, 9}},
                                    {0, 0, 0, 0, 0}, {1, 1, 1, 0, 0});
    record.choose = {{1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1}};
    return record;
}

void enterJapan(JapanSlotsScene* machine, int which) {
    machine->stopAllActions();
    if (which == kJapanLift) {
        machine->startAnimLine();
        return;
    }
    if (which == kJapanPools) {
        // From 0 to the pools over 30 s, the mini sign flashing over its label.
        for (const auto& label : machine->getPoolLabels()) label->setValue(0);
        machine->updateJPPoolTarget(JapanSlotsScene::kPoolCountSeconds, "ALL");
        machine->flashSign(0, JapanSlotsScene::kFlashScale);
        return;
    }
    for (SlotsColumn* reel : machine->getColumns())
        if (!reel->isRolling()) reel->start();
}

// Japan: its reels rolling under the petals; its winning cells lifted; or its pools counting.
void BM_JapanFrame(benchmark::State& state) {
    testing_support::CoreHarness core;
    const GameInfo info = machineInfo(JapanTheme::kGameId);
    const eng::RefPtr<JapanAPI> history(JapanAPI::createGetHistoryAPI(nullptr, info));
    history->decodeText(
        R"({"status":"ok","result":{"data":[],"jackpot":{"mini_pool":1500,"minor_pool":8000,"max_pool":50000,"grand_pool":250000}}})");
    JapanSlotsScene* machine = openMachine<JapanSlotsScene>(info, {japanRecord()}, state.range(1) != 0, history.get());
    const int which = static_cast<int>(state.range(0));
    // The flash lasts 0.4 s, a lift 2 s.
    timeFrames(
        state, dynamic_cast<eng::Scene*>(machine->getParent()), [machine, which] { enterJapan(machine, which); },
        which == kJapanPools ? 20 : 100);
}

// Broadway's respin series on its two records: reel 0 and reel 1 of three 9s (their column loops),
// eight 9s and 10s held on reels 2 to 4.
std::vector<SpinData> broadwayRespin() {
    SpinData first;
    first.matrix = {{9, 9, 9}, {9, 9, 9}, {9, 10, 9}, {10, 9, 10}, {9, 1, 10}};
    SpinData second = first;
    second.matrix[4][1] = 2;
    return {first, second};
}

// Broadway in its respin: the lamps swinging over the held reels and symbols, reels 1 to 4 rolling
// dimmed (they have no stop to come).
void BM_BroadwayRespinFrame(benchmark::State& state) {
    testing_support::CoreHarness core;
    BroadwaySlotsScene* machine = openMachine<BroadwaySlotsScene>(machineInfo(BroadwayTheme::kGameId),
                                                                  broadwayRespin(), state.range(0) != 0);
    auto* scene = dynamic_cast<eng::Scene*>(machine->getParent());
    frame();
    machine->stopAllActions();
    machine->enterRespin();
    machine->startRespinAnim();
    // The first respin's sounds and its start are left out: the reels roll on as they are.
    machine->getHeldLayer()->stopAllActions();
    for (eng::Node* marker : machine->getHeldLayer()->getChildren()) marker->stopAllActions();
    machine->darkSlots();
    auto reenter = [machine] {
        const std::vector<SlotsColumn*>& reels = machine->getColumns();
        for (size_t i = 1; i < reels.size(); ++i)
            if (!reels[i]->isRolling()) reels[i]->start();
    };
    timeFrames(state, scene, reenter, 30);
}

// Ocean's half step builds the snapshot of the free board (24 cells over 24 cell backgrounds) and
// fades both backgrounds and both frames.
void BM_OceanFlipHalfFrame(benchmark::State& state) {
    SpinData normal = oceanRecord();
    normal.freeCount = 0;
    flipHalfFrame<OceanSlotsScene>(
        state, machineInfo(OceanTheme::kGameId), normal, [](OceanSlotsScene* machine) {
            for (eng::Sprite* faded :
                 {machine->getBg(), machine->getBgFree(), machine->getFrame(), machine->getFrameFree()})
                faded->stopAllActions();
        });
}

enum AladdinState { kAladdinRespin = 0, kAladdinPick = 1 };

// Eight lords and wilds on reels 1 to 4, and a lamp on each reel marked for the pick.
SpinData aladdinRecord() {
    SpinData record;
    record.matrix = {{11, 11, 11, 11}, {11, 12, 1, 2}, {3, 11, 12, 4}, {12, 5, 6, 11}, {7, 12, 11, 8}};
    record.scatterChoose = {{1, 0, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}, {1, 0, 0, 0}, {0, 0, 0, 1}};
    return record;
}

// Held back into its state before its glows have gone (0.6 s).
void enterAladdin(AladdinSlotsScene* machine, int which) {
    machine->stopAllActions();
    if (which == kAladdinPick) {
        machine->showChooseScatter();
        return;
    }
    machine->getHeldLayer()->removeAllChildren();
    machine->lordHoverAnim();
    for (eng::Sprite* lightning : {machine->getLightningLeft(), machine->getLightningRight()}) {
        lightning->stopAllActions();
        lightning->setVisible(true);
        lightning->setOpacity(0);
        lightning->runAction(eng::Sequence::create(eng::FadeIn::create(0.5f), eng::FadeOut::create(0.5f)));
    }
    const std::vector<SlotsColumn*>& reels = machine->getColumns();
    for (size_t i = 1; i < reels.size(); ++i)
        if (!reels[i]->isRolling()) reels[i]->start();
}

// Aladdin: the genie's respin over reels 2 to 5 rolling; or the pick of five lamps.
void BM_AladdinFrame(benchmark::State& state) {
    machineFrame<AladdinSlotsScene>(state, machineInfo(AladdinTheme::kGameId), aladdinRecord(), enterAladdin,
                                    30);
}

enum ChristmasState { kChristmasRolling = 0, kChristmasCells = 1, kChristmasSanta = 2, kChristmasWipe = 3 };

// Christmas's two records: the first as the wheels land, the last with five cells turned wild, a
// wild and a scatter among its winning cells and all eighteen chosen.
std::vector<SpinData> christmasRecords() {
    SpinData first;
    first.matrix = {{1, 2, 3, 4}, {5, 6, 7, 8}, {9, 10}, {1, 2, 3, 4}, {5, 6, 7, 8}};
    first.wildMatrix = {{0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}};
    SpinData last = oneLineRecord(5000, {{11, 2, 3, 4}, {5, 11, 7, 8}, {12, 10}, {1, 2, 11, 4}, {5, 11, 7, 11}},
                                  {0, 1, 0, 2, 1}, {1, 1, 1, 1, 1});
    last.wildMatrix = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0}, {0, 0, 1, 0}, {0, 1, 0, 1}};
    last.choose = {{1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}};
    return {first, last};
}

void enterChristmas(ChristmasSlotsScene* machine, int which) {
    machine->stopAllActions();
    machine->getAnimLayer()->removeAllChildren();
    switch (which) {
        case kChristmasCells:
            machine->startAnimLine();
            break;
        case kChristmasSanta: {
            // A fresh visit 1.2 s on: Santa in, his frames playing, five gifts on their way out.
            std::vector<eng::Node*> gifts;
            for (eng::Node* child : machine->getSantaLayer()->getChildren())
                if (child != machine->getSanta()) gifts.push_back(child);
            for (eng::Node* gift : gifts) gift->removeFromParent();
            machine->getSanta()->stopAllActions();
            machine->checkGift([] {});
            for (int i = 0; i < 72; ++i) frame();
            break;
        }
        case kChristmasWipe:
            // The tree closing on the board 0.8 s in, halfway to black.
            machine->flip2FreeSpin();
            for (int i = 0; i < 48; ++i) frame();
            break;
        default:
            for (SlotsColumn* wheel : machine->getColumns())
                if (!wheel->isRolling()) wheel->start();
            break;
    }
}

// Christmas: its seven wheels rolling; the eighteen winning cells lifted, the wild and the scatter
// looping; Santa with five gifts in flight; or the tree wipe half closed.
void BM_ChristmasFrame(benchmark::State& state) {
    testing_support::CoreHarness core;
    ChristmasSlotsScene* machine = openMachine<ChristmasSlotsScene>(machineInfo(ChristmasTheme::kGameId),
                                                                    christmasRecords(), state.range(1) != 0);
    const int which = static_cast<int>(state.range(0));
    const int every[] = {50, 100, 150, 40};
    timeFrames(
        state, dynamic_cast<eng::Scene*>(machine->getParent()), [machine, which] { enterChristmas(machine, which); },
        every[which]);
}

// A cascade step's records: the bottom row of every reel and the two rows above it on reels 0 and 1
// win and go (nine cells), so that every reel takes three falling symbols (fifteen) from the next.
std::vector<SpinData> cascadeRecords() {
    SpinData step = oneLineRecord(3000, {{8, 9, 1}, {9, 8, 1}, {2, 3, 1}, {4, 5, 1}, {6, 7, 1}}, {2, 2, 2, 2, 2},
                                  {1, 1, 1, 0, 0});
    step.choose = {{1, 1, 1}, {1, 1, 1}, {0, 0, 1}, {0, 0, 1}, {0, 0, 1}};
    SpinData next;
    next.win = next.totalWin = 3000;
    next.matrix = {{2, 3, 4}, {5, 6, 7}, {3, 2, 3}, {4, 4, 5}, {6, 6, 7}};
    return {step, next};
}

enum CascadeState { kCascadeFlight = 0, kCascadeDrop = 1 };

// The cascade machine `Machine` on its step, put back every 55 frames to 2.1 s into it: the lifted
// symbols on their way to the badge (Maya's shrinking under their glows); or to 3.1 s: the fifteen
// falling into the clip nodes.
template <class Machine>
void cascadeStepFrame(benchmark::State& state, int gameId) {
    testing_support::CoreHarness core;
    Machine* machine = openMachine<Machine>(machineInfo(gameId), cascadeRecords(), state.range(1) != 0);
    auto* scene = dynamic_cast<eng::Scene*>(machine->getParent());
    const int into = state.range(0) == kCascadeFlight ? 125 : 185;
    const auto enterStep = [machine, into] {
        machine->stopAllActions();
        machine->getAnimLayer()->removeAllChildren();
        machine->onSlotsMachineStoped();
        for (int i = 0; i < into; ++i) frame();
    };
    timeFrames(state, scene, enterStep, 55);
}

void BM_CowboyCascadeFrame(benchmark::State& state) {
    cascadeStepFrame<CowboySlotsScene>(state, CowboyTheme::kGameId);
}

void BM_MayaCascadeFrame(benchmark::State& state) {
    cascadeStepFrame<MayaSlotsScene>(state, MayaTheme::kGameId);
}

// Kingkong's normal board: reels 0 and 2 all wild, the other four reels' 20 cells chosen on five
// lines.
SpinData kingkongRecord() {
    SpinData record;
    record.win = 5000;
    record.totalWin = 5000;
    record.matrix = {{11, 11}, {1, 3, 4}, {11, 11, 11, 11}, {1, 2, 3, 4, 5}, {1, 5, 6, 7, 8, 9}, {1, 2, 3, 4, 5, 6}};
    record.wildMatrix = {{1, 1}, {0, 0, 0}, {1, 1, 1, 1}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}};
    record.choose = {{1, 1}, {1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1, 1}, {1, 1, 1, 1, 1, 1}, {1, 1, 1, 1, 1, 1}};
    for (int i = 0; i < 5; ++i) {
        Combination line;
        line.winLine = {i % 2, i % 3, i % 4, i % 5, i, i};
        line.lineChoose = {1, 1, 1, 1, 1, 1};
        line.win = 1000;
        record.combinations.push_back(line);
    }
    return record;
}

// The tiles lifted over the Kingkong reels' sway, and the five lines drawn again over them.
void enterKingkong(KingkongSlotsScene* machine, int) {
    machine->stopAllActions();
    machine->removeAllAnimation();
    for (int reel : {0, 2}) machine->checkKingkong(reel, 0, 0);
    machine->removeAllAnimation();
    static_cast<ClassicMachineScene*>(machine)->showChoose();
    const SpinData& record = machine->spinState().records.back();
    for (const Combination& line : record.combinations) {
        std::vector<eng::Vec2> points;
        for (size_t reel = 0; reel < line.winLine.size(); ++reel)
            points.push_back(machine->cellPosition(reel, line.winLine[reel]));
        machine->drawLine(points, eng::Color3B(0, 255, 0), 0);
    }
}

void BM_KingkongFrame(benchmark::State& state) {
    machineFrame<KingkongSlotsScene>(state, machineInfo(KingkongTheme::kGameId), kingkongRecord(), enterKingkong,
                                     60);
}

// Pirate's short reels all wild, a woman on rows 1 to 3 of reel 3 and a man on rows 2 to 4 of reel 5,
// all of them chosen.
SpinData pirateRecord() {
    SpinData record;
    record.win = 5000;
    record.totalWin = 5000;
    record.matrix = {{19, 19, 19, 19}, {19, 19, 19, 19}, {19, 19, 19, 19},
                     {1, 13, 14, 15, 2, 3, 4}, {5, 6, 7, 8, 9, 10, 1}, {2, 3, 16, 17, 18, 4, 5}};
    record.wildMatrix = {{1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1},
                         {0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0}};
    record.choose = {{0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0},
                     {0, 1, 1, 1, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0}, {0, 0, 1, 1, 1, 0, 0}};
    Combination line;
    line.winLine = {0, 0, 0, 2, 0, 3};
    line.lineChoose = {1, 1, 1, 1, 0, 1};
    line.win = 5000;
    record.combinations.push_back(line);
    return record;
}

// Three moves started afresh (their halos flying and burning) beside the two figures.
void enterPirate(PirateSlotsScene* machine, int) {
    machine->stopAllActions();
    machine->getWildMoveLayer()->removeAllChildren();
    for (int reel = 0; reel < 3; ++reel) machine->checkTransformer(reel);
    static_cast<ClassicMachineScene*>(machine)->showChoose();
}

void BM_PirateFrame(benchmark::State& state) {
    machineFrame<PirateSlotsScene>(state, machineInfo(PirateTheme::kGameId), pirateRecord(), enterPirate, 120);
}

// Five repetitions of each, reported as their median and spread, in microseconds.
// ThanksGiving: every one of its 24 cells chosen, wilds, 9s, 10s and scatters among them, so that
// each rises over its shadow and most play their loops over a still copy.
SpinData thanksGivingRecord() {
    SpinData record = oneLineRecord(5000, {{12, 9, 10, 13}, {9, 10, 12, 1}, {10, 12, 9, 2}, {12, 9, 10, 3},
                                           {9, 12, 10, 4}, {10, 9, 12, 13}},
                                    {0, 0, 0, 0, 0, 0}, {1, 1, 1, 1, 1, 1});
    record.choose.assign(6, std::vector<int>(4, 1));
    return record;
}

void enterThanksGiving(ThanksGivingSlotsScene* machine, int) {
    machine->stopAllActions();
    machine->getAnimLayer()->removeAllChildren();
    machine->showChoose();
}

// ThanksGiving showing its winning cells: 24 cells lifted at once.
void BM_ThanksGivingFrame(benchmark::State& state) {
    machineFrame<ThanksGivingSlotsScene>(state, machineInfo(ThanksGivingTheme::kGameId), thanksGivingRecord(),
                                         enterThanksGiving, 50);
}

// Wolf: a collection symbol on every cell, so that 45 coins fly to the three pools.
SpinData wolfRecord() {
    SpinData record;
    record.matrix.assign(5, std::vector<int>(3, WolfTheme::kCollection));
    record.collectionMatrix.assign(5, std::vector<int>(3, 1));
    record.collectionCount = 15;
    return record;
}

void enterWolf(WolfSlotsScene* machine, int) {
    machine->stopAllActions();
    machine->getAnimLayer()->removeAllChildren();
    machine->getTwinBgLayer()->removeAllChildren();
    machine->getTwinFrameLayer()->removeAllChildren();
    for (int reel = 0; reel < WolfTheme::kReels; ++reel) {
        machine->showTwinBG(reel, 5, 5);
        if (!machine->getColumns()[static_cast<size_t>(reel)]->isRolling())
            machine->getColumns()[static_cast<size_t>(reel)]->start();
    }
    machine->showTwinLine(0, true, 5, 5);
    machine->showTwinLine(WolfTheme::kReels - 1, false, 5, 5);
    machine->getPools()->showCollectionAnim();
}

// Wolf revealing a twin run of five over its rolling reels (five backgrounds, two frame lines) while
// 45 coins fly to the pools.
void BM_WolfFrame(benchmark::State& state) {
    machineFrame<WolfSlotsScene>(state, machineInfo(WolfTheme::kGameId), wolfRecord(), enterWolf, 50);
}

void timed(benchmark::internal::Benchmark* b) {
    b->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
}

// Unpainted and painted, each timed.
void paintedOrNot(benchmark::internal::Benchmark* b) {
    timed(b->ArgName("painted")->Arg(0)->Arg(1));
}

BENCHMARK(BM_ReferenceFrame)->Apply(paintedOrNot);
BENCHMARK(BM_AfricaFrame)
    ->ArgNames({"state", "painted"})
    ->ArgsProduct({{kRolling, kLine, kSuspense, kIntro}, {0, 1}})
    ->Apply(timed);
BENCHMARK(BM_AfricaFlipHalfFrame)->Apply(paintedOrNot);
BENCHMARK(BM_AfricaTournamentFrame)->Apply(paintedOrNot);
BENCHMARK(BM_EgyptQuickMatchFrame)->Apply(paintedOrNot);
BENCHMARK(BM_EgyptFrame)
    ->ArgNames({"state", "painted"})
    ->ArgsProduct({{kEgyptRolling, kEgyptPharaoh, kEgyptLine}, {0, 1}})
    ->Apply(timed);
BENCHMARK(BM_DoubleFrame)->Apply(paintedOrNot);
BENCHMARK(BM_ZeusFrame)->Apply(paintedOrNot);
BENCHMARK(BM_KnightFrame)
    ->ArgNames({"state", "painted"})
    ->ArgsProduct({{kKnightRolling, kKnightLine}, {0, 1}})
    ->Apply(timed);
BENCHMARK(BM_BrazilFrame)
    ->ArgNames({"state", "painted"})
    ->ArgsProduct({{kBrazilRolling, kBrazilWilds}, {0, 1}})
    ->Apply(timed);
BENCHMARK(BM_ChinaFrame)
    ->ArgNames({"state", "painted"})
    ->ArgsProduct({{kChinaRolling, kChinaLine}, {0, 1}})
    ->Apply(timed);
BENCHMARK(BM_MinerFrame)->ArgNames({"state", "painted"})->ArgsProduct({{0}, {0, 1}})->Apply(timed);
BENCHMARK(BM_MinerFlipHalfFrame)->Apply(paintedOrNot);
BENCHMARK(BM_OceanFrame)
    ->ArgNames({"state", "painted"})
    ->ArgsProduct({{kOceanRolling, kOceanLine}, {0, 1}})
    ->Apply(timed);
BENCHMARK(BM_OceanFlipHalfFrame)->Apply(paintedOrNot);
BENCHMARK(BM_AladdinFrame)
    ->ArgNames({"state", "painted"})
    ->ArgsProduct({{kAladdinRespin, kAladdinPick}, {0, 1}})
    ->Apply(timed);
BENCHMARK(BM_BroadwayRespinFrame)->Apply(paintedOrNot);
BENCHMARK(BM_WitchFrame)
    ->ArgNames({"state", "painted"})
    ->ArgsProduct({{kWitchColumnFlips, kWitchLine}, {0, 1}})
    ->Apply(timed);
BENCHMARK(BM_CowboyCascadeFrame)
    ->ArgNames({"state", "painted"})
    ->ArgsProduct({{kCascadeFlight, kCascadeDrop}, {0, 1}})
    ->Apply(timed);
BENCHMARK(BM_MayaCascadeFrame)
    ->ArgNames({"state", "painted"})
    ->ArgsProduct({{kCascadeFlight, kCascadeDrop}, {0, 1}})
    ->Apply(timed);
BENCHMARK(BM_JapanFrame)
    ->ArgNames({"state", "painted"})
    ->ArgsProduct({{kJapanRolling, kJapanLift, kJapanPools}, {0, 1}})
    ->Apply(timed);
BENCHMARK(BM_KingkongFrame)->ArgNames({"state", "painted"})->ArgsProduct({{0}, {0, 1}})->Apply(timed);
BENCHMARK(BM_PirateFrame)->ArgNames({"state", "painted"})->ArgsProduct({{0}, {0, 1}})->Apply(timed);
BENCHMARK(BM_ElvenFrame)->ArgNames({"state", "painted"})->ArgsProduct({{0}, {0, 1}})->Apply(timed);
BENCHMARK(BM_ChristmasFrame)
    ->ArgNames({"state", "painted"})
    ->ArgsProduct({{kChristmasRolling, kChristmasCells, kChristmasSanta, kChristmasWipe}, {0, 1}})
    ->Apply(timed);
BENCHMARK(BM_ThanksGivingFrame)->ArgNames({"state", "painted"})->ArgsProduct({{0}, {0, 1}})->Apply(timed);
BENCHMARK(BM_WolfFrame)->ArgNames({"state", "painted"})->ArgsProduct({{0}, {0, 1}})->Apply(timed);

}  // namespace

BENCHMARK_MAIN();
