// One frame of a typical machine screen at 960x640 drawn through the renderer, against the same
// pictures painted at the same places by a bare cairo loop (the floor), in the same run: a
// full-screen background, five reel columns of four symbols each in rectangle clip nodes while
// they roll, 40 interface sprites and nine-slices, 12 labels and 100 particles.
#include <benchmark/benchmark.h>
#include <cairo.h>
#include <stdlib.h>

#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "art/NineSlice.h"
#include "art/Sprite.h"
#include "art/TextureCache.h"
#include "base/Clock.h"
#include "base/ReleasePool.h"
#include "render/Renderer.h"
#include "scene/Director.h"
#include "scene/Scene.h"
#include "services/FileUtils.h"
#include "text/TextLabel.h"
#include "ui/ClipNode.h"
#include "ui/Particles.h"

namespace {

constexpr int kW = 960, kH = 640;
// Five columns of 150 from x 105 end at 855, which leaves 105 on either side of the 960 wide
// screen. Four rows of 110 from y 90 end at 530, below the upper row of icons.
constexpr int kColumns = 5, kRows = 4;
constexpr float kCellW = 150, kCellH = 110, kReelX = 105, kReelY = 90;
constexpr float kRollPerFrame = 9;

// The picture directory of the benchmark now running. makeArt sets it before writeTile reads it,
// and each benchmark deletes it at its end, before the next makeArt puts another name here.
std::string g_dir;

// Paints one picture and returns its path. A gradient fills the whole surface opaquely; otherwise
// a disc is drawn and the pixels around it stay transparent, as a new ARGB32 surface starts out
// clear.
std::string writeTile(const std::string& name, int w, int h, double r, double g, double b, bool gradient) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* cr = cairo_create(s);
    if (gradient) {
        cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, h);
        cairo_pattern_add_color_stop_rgb(p, 0, r, g, b);
        cairo_pattern_add_color_stop_rgb(p, 1, b, r, g);
        cairo_set_source(cr, p);
        cairo_paint(cr);
        // The context holds its own reference to the pattern, so ours can go once the painting is
        // done.
        cairo_pattern_destroy(p);
    } else {
        // Alpha 0.9 makes even the inside of the disc blend with what lies beneath. A 140x100
        // symbol gets radius 100 / 2 - 2 = 48.
        cairo_set_source_rgba(cr, r, g, b, 0.9);
        cairo_arc(cr, w / 2.0, h / 2.0, std::min(w, h) / 2.0 - 2, 0, 2 * M_PI);
        cairo_fill(cr);
    }
    cairo_destroy(cr);
    std::string path = g_dir + "/" + name;
    cairo_surface_write_to_png(s, path.c_str());
    cairo_surface_destroy(s);
    return path;
}

struct Art {
    std::string background, panel, icon;
    std::vector<std::string> symbols;
};

Art makeArt() {
    // mkdtemp writes the final name over the X's, so this must be a writable array and not a
    // pointer to a literal.
    char pattern[] = "/tmp/qh-render-bench-XXXXXX";
    g_dir = ::mkdtemp(pattern);
    Art art;
    art.background = writeTile("background.png", kW, kH, 0.1, 0.2, 0.5, true);
    art.panel = writeTile("panel.png", 48, 48, 0.6, 0.4, 0.1, true);
    art.icon = writeTile("icon.png", 64, 64, 0.9, 0.8, 0.2, false);
    for (int i = 0; i < 6; ++i)
        art.symbols.push_back(
            writeTile("symbol" + std::to_string(i) + ".png", 140, 100, 0.15 * i, 1 - 0.12 * i, 0.5, false));
    return art;
}

// Where things go; both the scene and the floor use it.
float symbolY(int row, long frame) {
    const float travel = kRows * kCellH;
    // Rows move down 9 a frame and wrap within 440. Row 0 at frame 1 gives -9, then 431, and the
    // returned centre is 486; at frame 0 it is 55.
    float y = std::fmod(row * kCellH - static_cast<float>(frame) * kRollPerFrame, travel);
    // fmod keeps the sign of its first argument, so a row that has passed the bottom comes out
    // negative and is lifted by one full travel.
    if (y < 0) y += travel;
    return y + kCellH / 2;
}
eng::Vec2 iconAt(int i) {
    return eng::Vec2(40.0f + (i % 10) * 90.0f, i < 10 ? 40.0f : 600.0f);
}
// Panels i and i + 5 of one row share an origin and differ in height, 40 for even i and 48 for
// odd, so they overlap: 0 and 5 both start at (20, 540).
eng::Rect panelAt(int i) {
    return eng::Rect(20.0f + (i % 5) * 185.0f, i < 10 ? 540.0f : 70.0f, 160, 40 + (i % 2) * 8);
}
eng::Vec2 labelAt(int i) {
    return eng::Vec2(100.0f + (i % 6) * 150.0f, i < 6 ? 575.0f : 55.0f);
}
// Valid for i from 0 to 11 only; the index is not checked.
const char* labelText(int i) {
    static const char* texts[] = {"BALANCE",  "1,234,567", "BET",  "5,000",   "WIN",      "0",
                                  "LINES 25", "AUTO",      "SPIN", "MAX BET", "LEVEL 12", "BONUS"};
    return texts[i];
}

// reels[c][r] is the sprite of row r in column c, kept so the frame loop can move it. The pointers
// are not owned here and are used only while the scene runs, before the director is reset. Inside
// this namespace plain Scene means this struct, not eng::Scene.
struct Scene {
    std::vector<std::vector<eng::Sprite*>> reels;
};

// Children are added in the order the floor paints: background, reels, icons alternating with
// panels, labels, particles. Change one side and the other must follow, or the two no longer draw
// the same picture.
Scene buildScene(const Art& art) {
    eng::Director* director = eng::Director::getInstance();
    eng::Scene* scene = eng::Scene::create();
    eng::Sprite* bg = eng::Sprite::create(art.background);
    bg->setAnchorPoint(eng::Vec2(0, 0));
    scene->addChild(bg);
    Scene out;
    for (int c = 0; c < kColumns; ++c) {
        // The rectangle is in the clip node's own coordinates, so symbols are placed relative to
        // their column and symbolY needs no reel offset.
        eng::ClipNode* clip = eng::ClipNode::createWithRect(eng::Rect(0, 0, kCellW, kRows * kCellH));
        clip->setPosition(kReelX + c * kCellW, kReelY);
        scene->addChild(clip);
        std::vector<eng::Sprite*> column;
        for (int r = 0; r < kRows; ++r) {
            eng::Sprite* s = eng::Sprite::create(art.symbols[static_cast<size_t>((c + r) % 6)]);
            s->setPosition(kCellW / 2, symbolY(r, 0));
            clip->addChild(s);
            column.push_back(s);
        }
        out.reels.push_back(column);
    }
    for (int i = 0; i < 20; ++i) {
        eng::Sprite* icon = eng::Sprite::create(art.icon);
        icon->setPosition(iconAt(i));
        scene->addChild(icon);
        const eng::Rect p = panelAt(i);
        // Insets of 12, 12, 24, 24 in the 48x48 panel leave corners of 12, the same cuts the floor
        // makes by hand.
        eng::NineSlice* panel = eng::NineSlice::create(art.panel, eng::Rect(), eng::Rect(12, 12, 24, 24));
        panel->setPreferredSize(p.size);
        panel->setAnchorPoint(eng::Vec2(0, 0));
        panel->setPosition(p.origin);
        scene->addChild(panel);
    }
    for (int i = 0; i < 12; ++i) {
        eng::TextLabel* label = eng::TextLabel::create(labelText(i), "Arial", 20);
        label->setPosition(labelAt(i));
        scene->addChild(label);
    }
    for (int i = 0; i < 5; ++i) {
        eng::Particles* p = eng::Particles::create("particles/coins.plist");  // 20 particles each
        p->setPosition(200.0f + i * 140.0f, 320);
        scene->addChild(p);
    }
    director->runWithScene(scene);
    return out;
}

void BM_RenderFrame(benchmark::State& state) {
    eng::Director* director = eng::Director::getInstance();
    director->reset();
    eng::WallClock::useManual(0);
    eng::FileUtils::getInstance()->setSearchPaths({"/nonexistent/"});
    const Art art = makeArt();
    Scene scene = buildScene(art);
    director->setDrawingEnabled(true);
    // One frame runs before timing starts, so work done only on the first draw stays out of the
    // figures.
    director->mainLoop(1.0f / 60);
    long frame = 0;
    for (auto _ : state) {
        ++frame;
        // Moving the twenty symbols is part of the timed work. Counting starts at 1 because
        // buildScene already placed them for frame 0.
        for (auto& column : scene.reels) {
            for (size_t r = 0; r < column.size(); ++r)
                column[r]->setPositionY(symbolY(static_cast<int>(r), frame));
        }
        director->mainLoop(1.0f / 60);
    }
    // QH_BENCH_PICTURE=file.png keeps the last frame, to look at what was measured.
    if (const char* picture = std::getenv("QH_BENCH_PICTURE")) director->renderToPng(picture);
    // The scene goes first, then the texture cache, then whatever the release pool still holds, so
    // the next run of this function in the same process starts afresh.
    director->reset();
    eng::TextureCache::getInstance()->reset();
    eng::ReleasePool::current().drain();
    std::filesystem::remove_all(g_dir);
}

// The floor: the same pictures at the same places, straight to cairo.
void BM_BareCairoFloor(benchmark::State& state) {
    const Art art = makeArt();
    auto load = [](const std::string& p) { return cairo_image_surface_create_from_png(p.c_str()); };
    cairo_surface_t* bg = load(art.background);
    cairo_surface_t* panel = load(art.panel);
    cairo_surface_t* icon = load(art.icon);
    std::vector<cairo_surface_t*> symbols;
    for (const auto& s : art.symbols) symbols.push_back(load(s));
    cairo_surface_t* target = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kW, kH);
    // Text is rasterised once, as the renderer keeps it between frames.
    eng::Renderer textMaker(kW, kH);
    std::vector<cairo_surface_t*> texts;
    for (int i = 0; i < 12; ++i) {
        cairo_surface_t* t = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 200, 20);
        cairo_t* cr = cairo_create(t);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
        cairo_set_font_size(cr, 16);
        cairo_move_to(cr, 0, 16);
        cairo_show_text(cr, labelText(i));
        cairo_destroy(cr);
        texts.push_back(t);
    }
    // Here x and y are the top left corner, with y growing downwards. The filter belongs to the
    // current source pattern, so it has to be set after each new source.
    auto blit = [](cairo_t* cr, cairo_surface_t* s, double x, double y) {
        cairo_set_source_surface(cr, s, x, y);
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BILINEAR);
        cairo_rectangle(cr, x, y, cairo_image_surface_get_width(s), cairo_image_surface_get_height(s));
        cairo_fill(cr);
    };
    long frame = 0;
    for (auto _ : state) {
        ++frame;
        cairo_t* cr = cairo_create(target);
        // The target is reused between frames, so it is cleared to black first.
        cairo_set_source_rgb(cr, 0, 0, 0);
        cairo_paint(cr);
        blit(cr, bg, 0, 0);
        for (int c = 0; c < kColumns; ++c) {
            // A cairo clip can only shrink. Without save and restore the second column would be
            // cut against the first and nothing of it would show.
            cairo_save(cr);
            // Scene positions count y from the bottom and cairo from the top: 640 - 90 - 440 puts
            // the top of the reels at 110.
            const double left = kReelX + c * kCellW, top = kH - kReelY - kRows * kCellH;
            cairo_rectangle(cr, left, top, kCellW, kRows * kCellH);
            cairo_clip(cr);
            for (int r = 0; r < kRows; ++r) {
                // Turns the symbol's centre into its top edge, 50 being half its height: row 0
                // with centre 55 gives 640 - 145 - 50 = 445. The 5 added to left centres a 140
                // wide symbol in a 150 cell.
                const double y = kH - (kReelY + symbolY(r, frame)) - 50;
                blit(cr, symbols[static_cast<size_t>((c + r) % 6)], left + 5, y);
            }
            cairo_restore(cr);
        }
        for (int i = 0; i < 20; ++i) {
            const eng::Vec2 at = iconAt(i);
            blit(cr, icon, at.x - 32, kH - at.y - 32);
            const eng::Rect p = panelAt(i);
            // Nine parts, corners 12 and the rest stretched.
            const double sx[4] = {0, 12, 36, 48}, dx[4] = {0, 12, p.size.width - 12.0, p.size.width};
            const double dy[4] = {0, 12, p.size.height - 12.0, p.size.height};
            for (int row = 0; row < 3; ++row) {
                for (int col = 0; col < 3; ++col) {
                    cairo_save(cr);
                    cairo_translate(cr, p.origin.x + dx[col], kH - p.origin.y - p.size.height + dy[row]);
                    // The rectangle is added before the scaling, so it keeps its size in target
                    // pixels while only the source is stretched.
                    cairo_rectangle(cr, 0, 0, dx[col + 1] - dx[col], dy[row + 1] - dy[row]);
                    // Corners keep scale 1. For a 160x40 panel the middle part is 136 / 24 wide,
                    // about 5.67, and 16 / 24 high, about 0.67, so it shrinks vertically.
                    cairo_scale(cr, (dx[col + 1] - dx[col]) / (sx[col + 1] - sx[col]),
                                (dy[row + 1] - dy[row]) / (sx[row + 1] - sx[row]));
                    // The offset is in source pixels, since the scale already applies, and brings
                    // this part's corner to the origin. The panel is square, so sx serves both
                    // axes.
                    cairo_set_source_surface(cr, panel, -sx[col], -sx[row]);
                    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BILINEAR);
                    cairo_fill(cr);
                    cairo_restore(cr);
                }
            }
        }
        for (int i = 0; i < 12; ++i) {
            const eng::Vec2 at = labelAt(i);
            blit(cr, texts[static_cast<size_t>(i)], at.x - 40, kH - at.y - 10);
        }
        for (int i = 0; i < 100; ++i) {
            // Twenty particles circle each of five centres, at a distance from 8 up to just under
            // 48 that grows by 0.8 a frame and then starts over. Height 320 is the middle of the
            // screen, so it needs no flip.
            const double a = i * 0.7, d = 8 + std::fmod(frame * 0.8 + i * 0.37, 40.0);
            cairo_set_source_rgba(cr, 1, 0.9, 0.5, 0.6);
            cairo_arc(cr, 200 + (i % 5) * 140 + std::cos(a) * d, 320 + std::sin(a) * d, 2.5, 0, 2 * M_PI);
            cairo_fill(cr);
        }
        cairo_destroy(cr);
        // Cairo requires a flush before the pixels are read directly. Passing the data pointer on
        // then keeps the compiler from treating the drawing as unused.
        cairo_surface_flush(target);
        benchmark::DoNotOptimize(cairo_image_surface_get_data(target));
    }
    if (const char* picture = std::getenv("QH_BENCH_FLOOR_PICTURE")) cairo_surface_write_to_png(target, picture);
    for (auto* s : texts) cairo_surface_destroy(s);
    for (auto* s : symbols) cairo_surface_destroy(s);
    cairo_surface_destroy(bg);
    cairo_surface_destroy(panel);
    cairo_surface_destroy(icon);
    cairo_surface_destroy(target);
    std::filesystem::remove_all(g_dir);
}

// Taken in turns, so both see the same machine load.
BENCHMARK(BM_BareCairoFloor)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_RenderFrame)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
