// One frame of the celebrations over a 2,000-sprite scene, with the coin atlas loaded (real frame
// look-ups): a grand-pool CollectionJackPotWinLayer at steady state (25 coins a frame, about 1,400
// coins falling) and a BigWinLayer (one coin a frame), each beside the same coins made by a bare
// loop of engine sprites and actions; and Broadway's jackpot overlay 1.5 s in (fifteen coins a tick,
// its batch at its fullest) beside the bare loop of fifteen coins a frame. The goal: at most 1.5x
// the bare loop, and under 5 % of the 16.7 ms frame.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "ArtFixtures.h"
#include "ReferenceFrame.h"
#include "art/Animate.h"
#include "art/Animation.h"
#include "art/FrameCache.h"
#include "art/Sprite.h"
#include "art/SpriteBatch.h"
#include "art/TextureCache.h"
#include "base/Clock.h"
#include "base/Create.h"
#include "base/Random.h"
#include "base/ReleasePool.h"
#include "classic_slots/broadway/BroadwayJackpotLayer.h"
#include "classic_slots/celebrations/BigWinLayer.h"
#include "classic_slots/celebrations/CollectionJackPotWinLayer.h"
#include "scene/Director.h"
#include "scene/Scene.h"
#include "scene/actions/Actions.h"
#include "services/FileUtils.h"
#include "util/Util.h"

namespace {

using testing_support::art::ArtTempFolder;
using testing_support::art::AtlasFrame;

constexpr int kWarmUpFrames = 150;

// The coin atlas: 20 frames of 40x40 in one real picture.
const ArtTempFolder& art() {
    static const ArtTempFolder* folder = [] {
        auto* f = new ArtTempFolder();
        std::vector<AtlasFrame> frames;
        for (int i = 0; i < 20; ++i) {
            AtlasFrame frame;
            frame.name = "coin_anim_" + std::to_string(i) + ".png";
            frame.x = 40 * i;
            frame.width = frame.height = 40;
            frames.push_back(frame);
        }
        testing_support::art::writePng(f->file("ui/coin_anim.png"), 800, 40);
        testing_support::art::writePlistAtlas(f->file("ui/coin_anim.plist"), frames, "coin_anim.png");
        return f;
    }();
    return *folder;
}

// The busy scene under the celebration: 2,000 sprites in 50 layers.
eng::Scene* busyScene() {
    eng::Director* director = eng::Director::getInstance();
    director->reset();
    eng::WallClock::useManual(0);
    eng::seedRandom(7);
    eng::FileUtils::getInstance()->setSearchPaths({art().path() + "/"});
    eng::FrameCache::getInstance()->addSpriteFramesWithFile("ui/coin_anim.plist", "ui/coin_anim.png");
    eng::Scene* scene = bench::spriteScene();
    director->runWithScene(scene);
    director->mainLoop(1.0f / 60);
    return scene;
}

void frame() {
    eng::Director::getInstance()->mainLoop(1.0f / 60);
    eng::WallClock::jump(1000.0 / 60);
}

void tearDown(benchmark::State& state, eng::Node* batch) {
    if (batch) state.counters["live_coins"] = static_cast<double>(batch->getChildrenCount());
    eng::Director::getInstance()->reset();
    eng::TextureCache::getInstance()->reset();
    eng::FrameCache::getInstance()->reset();
    eng::ReleasePool::current().drain();
}

eng::SpriteBatch* batchOf(eng::Node* layer) {
    for (eng::Node* child : layer->getChildren())
        if (auto* batch = dynamic_cast<eng::SpriteBatch*>(child)) return batch;
    return nullptr;
}

void BM_JackPotLayer(benchmark::State& state) {
    busyScene();
    CollectionJackPotWinLayer* pool = CollectionJackPotWinLayer::create();
    // An amount the count never reaches in the run: the rain stays at 25 coins a frame.
    pool->showJackPot(3, 4000000000000000000LL, 1.0e6f, nullptr);
    for (int i = 0; i < kWarmUpFrames; ++i) frame();
    for (auto _ : state) frame();
    tearDown(state, batchOf(pool));
}

// A bare loop of engine sprites and actions: each coin builds its own spin from the frame cache.
class BareRain : public eng::Node {
public:
    static BareRain* create(int coinsPerFrame, bool jump) {
        auto* rain = eng::create<BareRain>();
        rain->m_coins = coinsPerFrame;
        rain->m_jump = jump;
        rain->m_batch = eng::SpriteBatch::create("ui/coin_anim.png", 29);
        rain->addChild(rain->m_batch);
        rain->scheduleUpdate();
        return rain;
    }
    void update(float) override {
        for (int i = 0; i < m_coins; ++i) {
            eng::Sprite* coin = eng::Sprite::createWithSpriteFrameName("coin_anim_0.png");
            coin->setPosition(eng::Vec2(static_cast<float>(Util::randNum() % 960), 690));
            m_batch->addChild(coin, 5);
            coin->runAction(
                eng::RepeatForever::create(eng::Animate::create(eng::Animation::createWithFrameNamePattern(
                    "coin_anim_%d.png", 0, 19, static_cast<float>(Util::randNum() % 10 + 1) * 0.01f))));
            coin->setScale(0.5f);
            coin->setRotation(static_cast<float>(Util::randNum()));
            const float wait = static_cast<float>(Util::randNum() % 10) / 10;
            eng::FiniteTimeAction* move =
                m_jump
                    ? static_cast<eng::FiniteTimeAction*>(
                          eng::JumpBy::create(1.0f, eng::Vec2(700, -100), 350, 1))
                    : eng::MoveBy::create(static_cast<float>(Util::randNum() % 10) / 10, eng::Vec2(0, -690));
            coin->runAction(
                eng::Sequence::create(eng::DelayTime::create(wait), move, eng::RemoveSelf::create()));
        }
    }
    eng::SpriteBatch* m_batch = nullptr;

private:
    int m_coins = 0;
    bool m_jump = false;
};

void BM_JackPotBareLoop(benchmark::State& state) {
    eng::Scene* scene = busyScene();
    BareRain* rain = BareRain::create(25, false);
    scene->addChild(rain);
    for (int i = 0; i < kWarmUpFrames; ++i) frame();
    for (auto _ : state) frame();
    tearDown(state, rain->m_batch);
}

void BM_BroadwayJackpotLayer(benchmark::State& state) {
    busyScene();
    // A length the count never ends in the run: the rain stays at fifteen coins a tick.
    BroadwayJackpotLayer* overlay = BroadwayJackpotLayer::create(4000000000000000000LL, 1.0e6f, nullptr);
    overlay->show();
    for (int i = 0; i < 90; ++i) frame();
    for (auto _ : state) frame();
    tearDown(state, overlay->getCoinBatch());
}

void BM_BroadwayJackpotBareLoop(benchmark::State& state) {
    eng::Scene* scene = busyScene();
    BareRain* rain = BareRain::create(15, false);
    scene->addChild(rain);
    for (int i = 0; i < 90; ++i) frame();
    for (auto _ : state) frame();
    tearDown(state, rain->m_batch);
}

void BM_BigWinLayer(benchmark::State& state) {
    busyScene();
    BigWinLayer* big = BigWinLayer::create();
    big->showBigWin({2000000000}, 1.0e6f, nullptr);
    for (int i = 0; i < kWarmUpFrames; ++i) frame();
    for (auto _ : state) frame();
    tearDown(state, batchOf(big));
}

void BM_BigWinBareLoop(benchmark::State& state) {
    eng::Scene* scene = busyScene();
    BareRain* rain = BareRain::create(1, true);
    scene->addChild(rain);
    for (int i = 0; i < kWarmUpFrames; ++i) frame();
    for (auto _ : state) frame();
    tearDown(state, rain->m_batch);
}

// The scene alone, for what the celebrations add to it.
void BM_SceneAlone(benchmark::State& state) {
    busyScene();
    for (auto _ : state) frame();
    tearDown(state, nullptr);
}

BENCHMARK(BM_SceneAlone)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_JackPotLayer)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_JackPotBareLoop)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_BroadwayJackpotLayer)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_BroadwayJackpotBareLoop)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_BigWinLayer)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_BigWinBareLoop)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
