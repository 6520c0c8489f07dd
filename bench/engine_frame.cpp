// One frame of a busy scene on the manual clock: 2,000 sprites in 50 layers,
// 500 running actions (moves, fades, sequences) and 100 timers. Painted, it is
// timed in turns with its floor: bare cairo drawing the same 2,000 pictures at
// the same places with the same opacities. Goal: the painted frame at most
// 1.25x the floor and under 8,300 us (half a 60 Hz frame).
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <cstdio>
#include <vector>

#include "ReferenceFrame.h"
#include "Turns.h"
#include "art/TextureCache.h"
#include "base/Clock.h"
#include "base/ReleasePool.h"
#include "render/Renderer.h"
#include "scene/Director.h"
#include "services/FileUtils.h"

namespace {

void startEngine() {
    eng::Director* director = eng::Director::getInstance();
    director->reset();
    eng::WallClock::useManual(0);
    eng::FileUtils::getInstance()->setSearchPaths({"/nonexistent/"});
}

void stopEngine() {
    eng::Director::getInstance()->reset();
    eng::TextureCache::getInstance()->reset();
    eng::ReleasePool::current().drain();
}

void frame() {
    eng::Director::getInstance()->mainLoop(1.0f / 60);
    eng::WallClock::jump(1000.0 / 60);
}

void BM_EngineFrame(benchmark::State& state) {
    startEngine();
    eng::Director* director = eng::Director::getInstance();
    director->runWithScene(bench::referenceScene());
    // Argument 1: every frame is also painted (the sprites are named placeholders).
    director->setDrawingEnabled(state.range(0) != 0);
    frame();  // settle the first frame's sorting
    for (auto _ : state) frame();
    stopEngine();
}
BENCHMARK(BM_EngineFrame)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// Where a sprite of the scene was shown: its frame-space matrix (rows down),
// its size and opacity.
struct Shown {
    cairo_matrix_t matrix;
    double width, height, alpha;
};

std::vector<Shown> snapshot(const std::vector<eng::Sprite*>& sprites, double frameHeight) {
    std::vector<Shown> out;
    out.reserve(sprites.size());
    for (eng::Sprite* s : sprites) {
        const eng::Affine w = s->nodeToWorldTransform();
        Shown shown{};
        cairo_matrix_init(&shown.matrix, w.a, -w.b, w.c, -w.d, w.tx, frameHeight - w.ty);
        shown.width = s->getContentSize().width;
        shown.height = s->getContentSize().height;
        shown.alpha = s->getOpacity() / 255.0;
        out.push_back(shown);
    }
    return out;
}

// The floor: one fill of the frame, then each picture straight through cairo,
// copied by the nearest pixel (cairo's cheapest way), faded ones through a clip.
void paintFloor(cairo_surface_t* target, cairo_surface_t* picture, const std::vector<Shown>& shown) {
    cairo_t* cr = cairo_create(target);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_paint(cr);
    for (const Shown& s : shown) {
        cairo_set_matrix(cr, &s.matrix);
        cairo_translate(cr, 0, s.height);
        cairo_scale(cr, s.width / cairo_image_surface_get_width(picture),
                    -s.height / cairo_image_surface_get_height(picture));
        cairo_set_source_surface(cr, picture, 0, 0);
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
        cairo_rectangle(cr, 0, 0, cairo_image_surface_get_width(picture),
                        cairo_image_surface_get_height(picture));
        if (s.alpha >= 1) {
            cairo_fill(cr);
        } else {
            cairo_save(cr);
            cairo_clip(cr);
            cairo_paint_with_alpha(cr, s.alpha);
            cairo_restore(cr);
        }
    }
    cairo_destroy(cr);
    cairo_surface_flush(target);
}

void BM_PaintedFrameAgainstFloor(benchmark::State& state) {
    startEngine();
    eng::Director* director = eng::Director::getInstance();
    std::vector<eng::Sprite*> sprites;
    eng::Scene* scene = bench::referenceScene(&sprites);
    director->runWithScene(scene);
    director->setDrawingEnabled(true);
    for (int i = 0; i < 20; ++i) frame();  // the actions part way through their cycles
    const eng::Renderer* shownFrame = director->getLastFrame();
    const int width = shownFrame->width(), height = shownFrame->height();
    const std::vector<Shown> shown = snapshot(sprites, height);

    // The same picture as the placeholders': opaque, 100 x 100, named.
    cairo_surface_t* picture = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 100, 100);
    {
        const eng::Color3B c = eng::Renderer::placeholderColor("ui/lobby/icon.png");
        cairo_t* cr = cairo_create(picture);
        cairo_set_source_rgb(cr, c.r / 255.0, c.g / 255.0, c.b / 255.0);
        cairo_paint(cr);
        cairo_set_source_rgb(cr, 0, 0, 0);
        cairo_move_to(cr, 20, 55);
        cairo_show_text(cr, "icon.png");
        cairo_destroy(cr);
    }
    cairo_surface_t* target = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    constexpr int kRounds = 40;
    for (auto _ : state) {
        const bench::TurnMedians m = bench::takeTurns(
            kRounds, [](int) { frame(); }, [&](int) { paintFloor(target, picture, shown); });
        state.counters["painted_us"] = m.first;
        state.counters["floor_us"] = m.second;
        state.counters["x_floor"] = m.ratio();
        std::printf(
            "painted frame of 2,000 sprites: %.0f us; bare cairo floor: %.0f us: %.2fx "
            "(goal <= 1.25x and < 8300 us)\n",
            m.first, m.second, m.ratio());
    }
    cairo_surface_destroy(target);
    cairo_surface_destroy(picture);
    stopEngine();
}
BENCHMARK(BM_PaintedFrameAgainstFloor)->Iterations(1)->Repetitions(3)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
