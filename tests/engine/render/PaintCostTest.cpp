// What keeps a frame cheap must not change what it shows: placeholders kept
// as pictures, still pictures put on whole pixels, nodes out of view not
// painted.
#include <cairo.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "RenderFixture.h"
#include "art/Sprite.h"
#include "render/Renderer.h"
#include "scene/Scene.h"

using namespace render_test;

namespace {

class PaintCostTest : public render_test::RenderFixture {
public:
    void TearDown() override {
        eng::Renderer::setPlaceholderCacheLimit(eng::Renderer::kDefaultPlaceholderCacheBytes);
    }

    eng::Renderer& frame() { return *h.director().getLastFrame(); }
    // Every pixel of the last frame, as premultiplied words.
    std::vector<std::uint32_t> pixels() {
        cairo_surface_t* s = frame().surface();
        cairo_surface_flush(s);
        const int w = cairo_image_surface_get_width(s), hgt = cairo_image_surface_get_height(s);
        const int stride = cairo_image_surface_get_stride(s);
        const unsigned char* data = cairo_image_surface_get_data(s);
        std::vector<std::uint32_t> out;
        out.reserve(static_cast<size_t>(w) * hgt);
        for (int y = 0; y < hgt; ++y) {
            const auto* row = reinterpret_cast<const std::uint32_t*>(data + static_cast<size_t>(y) * stride);
            out.insert(out.end(), row, row + w);
        }
        return out;
    }
    static size_t differences(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b) {
        if (a.size() != b.size()) return a.size() + b.size();
        size_t n = 0;
        for (size_t i = 0; i < a.size(); ++i) n += a[i] != b[i];
        return n;
    }
    eng::Sprite* placeholder(const std::string& name, float x, float y, float w, float hgt) {
        eng::Sprite* s = eng::Sprite::create(name);
        EXPECT_TRUE(s->isPlaceholder()) << name;
        s->setContentSize(eng::Size(w, hgt));
        s->setAnchorPoint(eng::Vec2(0, 0));
        s->setPosition(x, y);
        scene->addChild(s);
        return s;
    }
};

TEST_F(PaintCostTest, PlaceholdersFromTheCacheShowTheSamePixelsAsPaintedAfresh) {
    placeholder("ui/btn_ok.png", 100, 100, 120, 60);
    placeholder("ui/btn_cancel.png", 180, 130, 90, 90)->setOpacity(128);  // over the first
    placeholder("symbols/wild.png", 400, 300, 33, 47);
    placeholder("symbols/wild.png", 500, 300, 33, 47);  // the same picture again
    placeholder("tiny.png", 700, 50, 5, 4);             // too small for its name
    h.frames(1);
    ASSERT_EQ(frame().placeholderCacheCount(), 4u);
    const std::vector<std::uint32_t> cached = pixels();
    h.frames(1);  // every picture now comes from the cache
    EXPECT_EQ(differences(pixels(), cached), 0u);

    eng::Renderer::setPlaceholderCacheLimit(0);
    h.frames(1);
    EXPECT_EQ(frame().placeholderCacheCount(), 0u);
    EXPECT_EQ(differences(pixels(), cached), 0u) << "painted afresh";
}

TEST_F(PaintCostTest, ThePlaceholderCacheNeverHoldsMoreThanItsLimit) {
    // A 40x40 picture is 6,400 bytes; 60 of them pass a 100,000 byte limit.
    const size_t limit = 100000;
    eng::Renderer::setPlaceholderCacheLimit(limit);
    std::vector<eng::Sprite*> sprites;
    for (int i = 0; i < 60; ++i)
        sprites.push_back(placeholder("fill/" + std::to_string(i) + ".png", 10.0f + (i % 20) * 45,
                                      10.0f + (i / 20) * 45, 40, 40));
    h.frames(1);
    EXPECT_LE(frame().placeholderCacheBytes(), limit);
    EXPECT_EQ(frame().placeholderCacheCount(), limit / 6400);
    // Every one is still drawn, in its own colour.
    for (int i : {0, 31, 59})
        expectNear(12 + (i % 20) * 45, 12 + (i / 20) * 45 + 20,
                   eng::Renderer::placeholderColor("fill/" + std::to_string(i) + ".png"), "placeholder");
    for (int round = 0; round < 3; ++round) {
        h.frames(1);
        EXPECT_LE(frame().placeholderCacheBytes(), limit);
    }

    // A picture larger than the whole limit is drawn but never kept.
    for (eng::Sprite* s : sprites) s->removeFromParent();
    placeholder("big.png", 300, 200, 200, 200);
    h.frames(1);
    EXPECT_LE(frame().placeholderCacheBytes(), limit);
    expectNear(310, 300, eng::Renderer::placeholderColor("big.png"), "large placeholder");

    // A lower limit drops pictures at once.
    eng::Renderer::setPlaceholderCacheLimit(20000);
    h.frames(1);
    EXPECT_LE(frame().placeholderCacheBytes(), 20000u);
}

TEST_F(PaintCostTest, ANameDrawnAtTwoSizesGivesTwoPictures) {
    placeholder("ui/panel.png", 100, 100, 40, 40);
    placeholder("ui/panel.png", 300, 100, 80, 30);
    h.frames(2);
    EXPECT_EQ(frame().placeholderCacheCount(), 2u);
    const eng::Color3B colour = eng::Renderer::placeholderColor("ui/panel.png");
    expectNear(102, 135, colour, "tall one inside");
    expectNear(375, 120, colour, "wide one inside");
    expectNear(102, 145, kBlack, "above the tall one");
    expectNear(375, 135, kBlack, "above the wide one");
    expectNear(385, 110, kBlack, "right of the wide one");
}

}  // namespace
