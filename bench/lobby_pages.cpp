// The lobby's pages of 100 machines (every billboard kind, 25 tournament countdowns, a quarter of
// the machines locked), on the manual clock, in one run:
// (a) building the pages (create, into the running scene, initPages), and the whole lobby scene
//     around them (its bars and its entrance, which builds the pages), each beside a bare loop that
//     creates and adds as many plain sprites and labels; goal: at most 2x and under 8 ms, half a
//     frame, since the build falls in one frame;
// (b) one frame while a finger drags the strip beside a frame of a plain scene of the same node
//     count; goal: at most 1.5x and under 0.5 ms (3 % of the frame);
// (c) a painted frame of a lobby of 50 pages beside one of 5 pages, the second page in view: the
//     pages out of view cost nothing to paint; goal: at most 1.2x.
// The two sides take turns, each run prepared untimed (the previous one torn down, the scene set up),
// and the figures are medians.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "Turns.h"
#include "art/Sprite.h"
#include "art/TextureCache.h"
#include "base/Clock.h"
#include "base/ReleasePool.h"
#include "lobby/LobbyPage.h"
#include "lobby/LobbyScene.h"
#include "scene/Director.h"
#include "scene/Scene.h"
#include "scene/TouchDispatcher.h"
#include "services/FileUtils.h"
#include "text/TextLabel.h"
#include "util/DataCenter.h"
#include "util/GameInfo.h"
#include "util/Singleton.h"

namespace {

constexpr int kMachines = 100;
constexpr int kBuildRounds = 41;
constexpr int kFrameRounds = 41;
constexpr int kFramesPerRound = 30;
constexpr float kFrame = 1.0f / 60;

std::vector<GameInfo> lobbyMachines(int machines = kMachines) {
    std::vector<GameInfo> games;
    for (int k = 0; k < machines; ++k) {
        GameInfo g;
        g.gameId = k + 1;
        g.name = "machine" + std::to_string(k + 1);
        g.zipVersion = 1;
        g.level_restriction = k % 4 == 1 ? 50 : 1;
        if (k % 4 == 0) {
            g.hasTournament = true;
            g.tournament.gameId = g.gameId;
            g.tournament.endTime = 86400 + k;
            g.tournament.jackPot = 1000000LL * k;
        } else {
            switch (k % 6) {
                case 0:
                    g.hasChampion = true;
                    g.champion.playerId = "p" + std::to_string(k);
                    g.champion.playerName = "Champion " + std::to_string(k);
                    break;
                case 1:
                    g.isNew = true;
                    break;
                case 2:
                    g.isHighRoller = true;
                    break;
                case 3:
                    g.isFeature = true;
                    break;
                case 4:
                    g.jackpot = 2500000LL + k;
                    break;
                default:
                    break;  // no billboard
            }
        }
        games.push_back(g);
    }
    return games;
}

void setUpEngine() {
    bench::quietMainThread("/tmp/qh-bench-lobby-pages-settings.json");
    eng::Director::getInstance()->reset();
    eng::WallClock::useManual(0);
    eng::FileUtils::getInstance()->setSearchPaths({"/nonexistent/"});
    Singleton<DataCenter>::getInstance()->level = 10;
}

void tearDownEngine() {
    eng::TouchDispatcher::getInstance()->reset();
    eng::Director::getInstance()->reset();
    eng::TextureCache::getInstance()->reset();
    eng::ReleasePool::current().drain();
}

void frame() {
    eng::Director::getInstance()->mainLoop(kFrame);
    eng::WallClock::jump(1000.0 / 60);
}

// A fresh running scene; the previous one ends, untimed.
eng::Scene* freshScene() {
    eng::Director* director = eng::Director::getInstance();
    director->reset();
    eng::ReleasePool::current().drain();
    eng::Scene* scene = eng::Scene::create();
    director->runWithScene(scene);
    frame();
    return scene;
}

LobbyPage* buildPage(eng::Scene* scene, const std::vector<GameInfo>& games, int pageIndex = 0) {
    LobbyPage* page = LobbyPage::create();
    page->setPosition(480, 320);
    scene->addChild(page);
    page->setPageIndex(pageIndex);
    page->initPages(games);
    return page;
}

struct NodeCounts {
    int labels = 0;
    int others = 0;
    int total() const { return labels + others; }
};

void count(eng::Node* node, NodeCounts& counts) {
    for (eng::Node* child : node->getChildren()) {
        if (dynamic_cast<eng::TextLabel*>(child)) {
            ++counts.labels;
        } else {
            ++counts.others;
        }
        count(child, counts);
    }
}

// The same number of plain sprites and labels, made by name and added to one layer.
void buildPlain(eng::Scene* scene, const NodeCounts& counts) {
    eng::Layer* layer = eng::Layer::create();
    scene->addChild(layer);
    // Rows of 40, 24 px apart, 12 px a row.
    auto at = [](int i) {
        const int row = i / 40;
        return eng::Vec2(static_cast<float>(i % 40) * 24, static_cast<float>(row) * 12);
    };
    for (int i = 0; i < counts.others; ++i) {
        eng::Sprite* sprite = eng::Sprite::create("ui/lobby/icon.png");
        sprite->setPosition(at(i));
        layer->addChild(sprite, i % 3);
    }
    for (int i = 0; i < counts.labels; ++i) {
        eng::TextLabel* label = eng::TextLabel::create("$ 1,000,000", "fonts/Bebas Neue.ttf", 30);
        label->setPosition(at(i));
        layer->addChild(label, 1);
    }
}

using Step = std::function<void()>;

// Each round runs both sides once, the first of the pair alternating; `prepare` runs untimed before
// its side. Microseconds per run.
bench::TurnMedians alternate(int rounds, const Step& prepareFirst, const Step& first,
                             const Step& prepareSecond, const Step& second) {
    using Clock = std::chrono::steady_clock;
    std::vector<double> a, b;
    for (int i = 0; i < rounds; ++i) {
        for (int side = 0; side < 2; ++side) {
            const bool firstTurn = (side == 0) == (i % 2 == 0);
            (firstTurn ? prepareFirst : prepareSecond)();
            const auto t0 = Clock::now();
            (firstTurn ? first : second)();
            const double us = std::chrono::duration<double, std::micro>(Clock::now() - t0).count();
            (firstTurn ? a : b).push_back(us);
        }
    }
    return bench::TurnMedians{bench::median(a), bench::median(b)};
}

NodeCounts pageNodeCounts(const std::vector<GameInfo>& games) {
    NodeCounts counts;
    count(buildPage(freshScene(), games), counts);
    return counts;
}

// The lobby as its scene makes it, off the stage so that no request starts: the layer with its bars,
// then its entrance, which builds the pages from the machine list.
LobbyScene* buildLobby() {
    LobbyScene* lobby = LobbyScene::create();
    lobby->showLobby();
    return lobby;
}

// `build` (into a fresh running scene) beside as many plain sprites and labels as it made.
void buildAgainstPlain(benchmark::State& state, const char* what,
                       const std::function<eng::Node*(eng::Scene*)>& build) {
    NodeCounts counts;
    count(build(freshScene()), counts);
    eng::Scene* scene = nullptr;
    const Step prepare = [&] { scene = freshScene(); };
    for (auto _ : state) {
        const bench::TurnMedians m = alternate(
            kBuildRounds, prepare, [&] { benchmark::DoNotOptimize(build(scene)); }, prepare,
            [&] { buildPlain(scene, counts); });
        state.counters["build_median_us"] = m.first;
        state.counters["plain_median_us"] = m.second;
        state.counters["x_plain"] = m.ratio();
        state.counters["nodes"] = counts.total();
        std::printf(
            "(a) %s of %d machines: %.0f us; %d plain sprites and %d labels: %.0f us: %.2fx "
            "(goal <= 2x and < 8000 us)\n",
            what, kMachines, m.first, counts.others, counts.labels, m.second, m.ratio());
    }
}

void BM_BuildPagesAgainstPlainNodes(benchmark::State& state) {
    setUpEngine();
    const std::vector<GameInfo> games = lobbyMachines();
    buildAgainstPlain(state, "initPages", [&](eng::Scene* scene) { return buildPage(scene, games); });
    tearDownEngine();
}

void BM_BuildLobbyAgainstPlainNodes(benchmark::State& state) {
    setUpEngine();
    Singleton<DataCenter>::getInstance()->gameMaps = lobbyMachines();
    buildAgainstPlain(state, "the lobby scene with its entrance", [](eng::Scene*) { return buildLobby(); });
    Singleton<DataCenter>::getInstance()->gameMaps.clear();
    tearDownEngine();
}

void BM_DragFrameAgainstPlainFrame(benchmark::State& state) {
    setUpEngine();
    const std::vector<GameInfo> games = lobbyMachines();
    const NodeCounts counts = pageNodeCounts(games);
    eng::TouchDispatcher* touches = eng::TouchDispatcher::getInstance();
    float finger = 0;
    float step = 3;
    // A page on its second page with a finger down between two icons, two frames in.
    const Step preparePage = [&] {
        buildPage(freshScene(), games, 1);
        frame();
        finger = 160;
        touches->touchBegan(0, eng::Vec2(finger, 300));
        frame();
    };
    const Step dragFrames = [&] {
        for (int i = 0; i < kFramesPerRound; ++i) {
            finger += step;
            touches->touchMoved(0, eng::Vec2(finger, 300));
            frame();
        }
        step = -step;
        touches->touchCancelled(0, eng::Vec2(finger, 300));
    };
    const Step preparePlain = [&] {
        buildPlain(freshScene(), counts);
        frame();
    };
    const Step plainFrames = [&] {
        for (int i = 0; i < kFramesPerRound; ++i) frame();
    };
    for (auto _ : state) {
        const bench::TurnMedians m =
            alternate(kFrameRounds, preparePage, dragFrames, preparePlain, plainFrames);
        const double page = m.first / kFramesPerRound, plain = m.second / kFramesPerRound;
        state.counters["drag_frame_median_us"] = page;
        state.counters["plain_frame_median_us"] = plain;
        state.counters["x_plain"] = m.ratio();
        state.counters["nodes"] = counts.total();
        std::printf(
            "(b) a frame while the strip is dragged: %.1f us; a plain scene of %d nodes: %.1f us: %.2fx "
            "(goal <= 1.5x and < 500 us)\n",
            page, counts.total(), plain, m.ratio());
    }
    tearDownEngine();
}

void BM_PaintedFrameOf50PagesAgainst5(benchmark::State& state) {
    setUpEngine();
    const int perPage = LobbyPage::kColumns;
    const std::vector<GameInfo> few = lobbyMachines(5 * perPage), many = lobbyMachines(50 * perPage);
    auto prepare = [](const std::vector<GameInfo>& games) {
        return [&games] {
            eng::Scene* scene = freshScene();
            eng::Director::getInstance()->setDrawingEnabled(true);
            buildPage(scene, games, 1);
            frame();
            frame();
        };
    };
    const Step frames = [] {
        for (int i = 0; i < kFramesPerRound; ++i) frame();
    };
    for (auto _ : state) {
        const bench::TurnMedians m = alternate(kFrameRounds, prepare(many), frames, prepare(few), frames);
        const double fifty = m.first / kFramesPerRound, five = m.second / kFramesPerRound;
        state.counters["pages50_frame_us"] = fifty;
        state.counters["pages5_frame_us"] = five;
        state.counters["x_pages5"] = m.ratio();
        std::printf("(c) a painted frame of 50 pages: %.1f us; of 5 pages: %.1f us: %.2fx (goal <= 1.2x)\n",
                    fifty, five, m.ratio());
    }
    eng::Director::getInstance()->setDrawingEnabled(false);
    tearDownEngine();
}

}  // namespace

BENCHMARK(BM_BuildPagesAgainstPlainNodes)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuildLobbyAgainstPlainNodes)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DragFrameAgainstPlainFrame)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaintedFrameOf50PagesAgainst5)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
