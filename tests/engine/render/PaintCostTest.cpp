// What keeps a frame cheap must not change what it shows: placeholders kept
// as pictures, still pictures put on whole pixels, nodes out of view not
// painted.
#include <cairo.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "RenderFixture.h"
#include "art/NineSlice.h"
#include "art/Sprite.h"
#include "art/TextureCache.h"
#include "render/Renderer.h"
#include "scene/Scene.h"
#include "scene/actions/Actions.h"
#include "text/TextLabel.h"
#include "ui/ClipNode.h"
#include "ui/PushButton.h"
#include "ui/ScrollView.h"

using namespace render_test;

namespace {

// Which row of `perRow` an index falls in.
int rowOf(int index, int perRow) {
    return index / perRow;
}

struct Probe {
    int x, y;
    eng::Color3B colour;
};

// A placeholder sprite that counts the frames it was painted in.
class CountedSprite : public eng::Sprite {
public:
    static CountedSprite* make(const std::string& name, float x, float y, eng::Node* parent) {
        auto* s = new CountedSprite();
        s->initWithFile(name);
        s->autorelease();
        s->setContentSize(eng::Size(40, 40));
        s->setPosition(x, y);
        parent->addChild(s);
        return s;
    }
    void paint(eng::Renderer& renderer) override {
        ++painted;
        eng::Sprite::paint(renderer);
    }
    void draw() override {
        ++drawn;
        if (growInDraw.width > 0) setContentSize(growInDraw);
    }
    int painted = 0, drawn = 0;
    eng::Size growInDraw;  // a size the sprite takes in its own draw()
};

class PaintCostTest : public render_test::RenderFixture {
public:
    void TearDown() override {
        eng::Renderer::setPlaceholderCacheLimit(eng::Renderer::kDefaultPlaceholderCacheBytes);
        eng::Renderer::setTextCacheLimit(eng::Renderer::kDefaultTextCacheBytes);
        eng::Renderer::setCulling(true);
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
        sprites.push_back(placeholder("fill/" + std::to_string(i) + ".png",
                                      10.0f + static_cast<float>(i % 20 * 45),
                                      10.0f + static_cast<float>(rowOf(i, 20) * 45), 40, 40));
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

TEST_F(PaintCostTest, AStillPictureAtAFractionOfAPixelLandsOnTheNearestWholePixelInEveryFrame) {
    eng::Sprite* s = sprite(flat("red.png", 10, 10, Rgba{255, 0, 0, 255}), 100.4f, 200.4f);
    s->setAnchorPoint(eng::Vec2(0, 0));
    for (int frame = 1; frame <= 4; ++frame) {
        h.frames(1);
        const std::string what = "frame " + std::to_string(frame);
        for (const Probe& p : {Probe{100, 200, kRed}, Probe{109, 209, kRed}, Probe{99, 205, kBlack},
                               Probe{110, 205, kBlack}, Probe{105, 199, kBlack}, Probe{105, 210, kBlack}})
            expectNear(p.x, p.y, p.colour, what);
    }
}

TEST_F(PaintCostTest, AMovingPictureKeepsItsExactPlaceInEveryFrame) {
    eng::Sprite* s = sprite(flat("red.png", 10, 10, Rgba{255, 0, 0, 255}), 300.25f, 200);
    s->setAnchorPoint(eng::Vec2(0, 0));
    h.frames(1);
    // Half a pixel a frame: the edge columns are covered by a quarter or three quarters.
    for (int step = 1; step <= 4; ++step) {
        const float x = 300.25f + 0.5f * static_cast<float>(step);
        s->setPositionX(x);
        h.frames(1);
        const int left = static_cast<int>(x);
        const double cover = 1 - (x - static_cast<float>(left));
        EXPECT_NEAR(at(left, 205).r, 255 * cover, 3) << "left edge at x " << x;
        EXPECT_NEAR(at(left + 10, 205).r, 255 * (1 - cover), 3) << "right edge at x " << x;
        EXPECT_EQ(at(left + 5, 205).r, 255) << "inside at x " << x;
    }
}

TEST_F(PaintCostTest, APartTurnedInItsAtlasIsShownUprightOnWholePixels) {
    // Stored 20 wide and 40 high, a quarter turn clockwise from its 40 x 20.
    const std::string atlas = picture("atlas.png", 20, 40, [](int x, int y) {
        if (y >= 20) return Rgba{0, 0, 255, 255};
        return x < 10 ? Rgba{255, 0, 0, 255} : Rgba{0, 255, 0, 255};
    });
    eng::Texture* texture = eng::TextureCache::getInstance()->addImage(atlas);
    ASSERT_NE(texture, nullptr);
    eng::Sprite* s = eng::Sprite::createWithTexture(texture, eng::Rect(0, 0, 40, 20), true);
    s->setAnchorPoint(eng::Vec2(0, 0));
    s->setPosition(400.3f, 300.2f);
    scene->addChild(s);
    h.frames(2);
    for (const Probe& p :
         {Probe{400, 300, kRed}, Probe{419, 309, kRed}, Probe{400, 310, kGreen}, Probe{419, 319, kGreen},
          Probe{420, 300, kBlue}, Probe{439, 319, kBlue}, Probe{399, 305, kBlack}, Probe{440, 305, kBlack},
          Probe{410, 320, kBlack}, Probe{410, 299, kBlack}})
        expectNear(p.x, p.y, p.colour, "turned part");
}

// Five pages of icons side by side in a scroll view one page wide; the
// second is in view.
struct Pages {
    eng::ScrollView* view = nullptr;
    std::vector<std::vector<CountedSprite*>> icons;
};

TEST_F(PaintCostTest, PagesScrolledOutOfViewPaintNothingAndTheFrameIsTheSame) {
    Pages pages;
    eng::Node* strip = eng::Node::create();
    pages.view = eng::ScrollView::create(eng::Size(400, 300), strip);
    pages.view->setPosition(100, 100);
    pages.view->setContentSize(eng::Size(2000, 300));
    scene->addChild(pages.view);
    for (int p = 0; p < 5; ++p) {
        eng::Node* page = eng::Node::create();
        page->setContentSize(eng::Size(400, 300));
        page->setPosition(400.0f * p, 0);
        strip->addChild(page);
        pages.icons.emplace_back();
        for (int i = 0; i < 6; ++i)
            pages.icons.back().push_back(
                CountedSprite::make("icons/" + std::to_string(p) + "_" + std::to_string(i) + ".png",
                                    60.0f + 130 * (i % 3), i < 3 ? 80.0f : 220.0f, page));
    }
    // A label of the page hanging out of the page's box, and one far away
    // out of the strip's: only the first is inside the view.
    CountedSprite* hanging = CountedSprite::make("hanging.png", -10, 150, pages.icons[1][0]->getParent());
    pages.view->setContentOffset(eng::Vec2(-400, 0));
    eng::Sprite* outside = pages.icons[3][0];
    outside->runAction(eng::MoveBy::create(0.5f, eng::Vec2(0, 30)));
    h.frames(2);
    for (int p = 0; p < 5; ++p) {
        for (CountedSprite* icon : pages.icons[static_cast<size_t>(p)]) {
            EXPECT_EQ(icon->drawn, 2) << "page " << p << ": visiting goes on";
            EXPECT_EQ(icon->painted, p == 1 ? 2 : 0) << "page " << p;
        }
    }
    EXPECT_EQ(hanging->painted, 2) << "outside its page's box, inside the view";
    const std::vector<std::uint32_t> culled = pixels();

    eng::Renderer::setCulling(false);
    h.frames(1);
    EXPECT_EQ(pages.icons[0][0]->painted, 1) << "everything is painted without culling";
    EXPECT_EQ(differences(pixels(), culled), 0u) << "the same frame without culling";
    eng::Renderer::setCulling(true);

    // The culled sprite's action ran all along.
    h.frames(27);
    EXPECT_FLOAT_EQ(outside->getPositionY(), 110);
    EXPECT_EQ(outside->getNumberOfRunningActions(), 0u);
}

TEST_F(PaintCostTest, ANodeOutOfViewThatChangesAfterAFrameIsPaintedWhereItNowIs) {
    // A sprite left of the frame under a holder, one frame drawn, then
    // changed; the next frame must show what a frame without culling shows,
    // down to where a moving sprite lands between pixels.
    struct ChangeCase {
        const char* name;
        std::function<void(CountedSprite*, eng::Node*)> change;
        int painted;  // in the frame after the change
        eng::Vec2 start = eng::Vec2(-100, 320);
    };
    const std::vector<ChangeCase> cases = {
        {"moved into the view", [](CountedSprite* s, eng::Node*) { s->setPosition(480.3f, 320.6f); }, 1},
        {"moved, still out of view", [](CountedSprite* s, eng::Node*) { s->setPosition(-300, 320); }, 0},
        {"grown into the view", [](CountedSprite* s, eng::Node*) { s->setContentSize(eng::Size(400, 40)); }, 1},
        {"scaled into the view", [](CountedSprite* s, eng::Node*) { s->setScale(8.5f); }, 1},
        {"anchored into the view", [](CountedSprite* s, eng::Node*) { s->setAnchorPoint(eng::Vec2(-4.2f, 0.5f)); },
         1},
        {"its holder moved it in", [](CountedSprite*, eng::Node* holder) { holder->setPosition(300.5f, 0); }, 1},
        {"grows into the view in its own draw()",
         [](CountedSprite* s, eng::Node*) { s->growInDraw = eng::Size(400, 40); }, 1},
        {"moved out of the view", [](CountedSprite* s, eng::Node*) { s->setPosition(480, 1000); }, 0,
         eng::Vec2(480, 320)},
    };
    for (const ChangeCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::uint32_t> shown[2];
        int painted[2] = {0, 0};
        for (int culling = 0; culling < 2; ++culling) {
            eng::Renderer::setCulling(culling == 1);
            scene->removeAllChildren();
            eng::Node* holder = eng::Node::create();
            scene->addChild(holder);
            CountedSprite* s = CountedSprite::make("changing.png", c.start.x, c.start.y, holder);
            h.frames(1);
            const int before = s->painted;
            c.change(s, holder);
            h.frames(1);
            painted[culling] = s->painted - before;
            EXPECT_EQ(s->drawn, 2) << "visited in both frames";
            shown[culling] = pixels();
        }
        EXPECT_EQ(painted[1], c.painted);
        EXPECT_EQ(painted[0], 1) << "without culling";
        EXPECT_EQ(differences(shown[1], shown[0]), 0u) << "the same frame without culling";
    }
}

TEST_F(PaintCostTest, ANodeOutOfViewForManyFramesIsPaintedOnceAnyChangeBringsItIn) {
    // Found outside the view frame after frame, then brought in by a change
    // that keeps its box and its holder's place: it shows in the next frame
    // as without culling, and stays out while nothing changes.
    struct ChangeCase {
        const char* name;
        std::function<void(CountedSprite*, eng::Node*)> change;
    };
    const std::vector<ChangeCase> cases = {
        {"turned into the view", [](CountedSprite* s, eng::Node*) { s->setRotation(90); }},
        {"skewed into the view", [](CountedSprite* s, eng::Node*) { s->setRotationX(60); }},
        {"its holder shrank it in", [](CountedSprite*, eng::Node* holder) { holder->setScaleX(0.5f); }},
        {"its holder turned it in", [](CountedSprite*, eng::Node* holder) { holder->setRotation(30); }},
        {"the view no longer culled", [](CountedSprite*, eng::Node*) { eng::Renderer::setCulling(false); }},
    };
    for (const ChangeCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::uint32_t> shown[2];
        for (int culling = 0; culling < 2; ++culling) {
            eng::Renderer::setCulling(culling == 1);
            scene->removeAllChildren();
            eng::Node* holder = eng::Node::create();
            holder->setPosition(480, 320);
            scene->addChild(holder);
            // Tall and thin, just past the left edge, its anchor in the middle.
            CountedSprite* s = CountedSprite::make("changing.png", -505, 0, holder);
            s->setContentSize(eng::Size(40, 460));
            h.frames(3);
            EXPECT_EQ(s->painted, culling == 1 ? 0 : 3);
            const int before = s->painted;
            c.change(s, holder);
            h.frames(2);
            EXPECT_EQ(s->painted - before, 2) << (culling ? "culled" : "not culled");
            EXPECT_EQ(s->drawn, 5) << "visited in every frame";
            shown[culling] = pixels();
        }
        EXPECT_EQ(differences(shown[1], shown[0]), 0u) << "the same frame without culling";
    }
}

TEST_F(PaintCostTest, AChildOutsideItsParentIsPaintedUnlessAClipHidesIt) {
    // The parent is off the frame; its child reaches back into it.
    eng::Node* away = eng::Node::create();
    away->setContentSize(eng::Size(100, 100));
    away->setPosition(-500, 100);
    scene->addChild(away);
    CountedSprite* back = CountedSprite::make("back.png", 600, 100, away);
    // A clip node in view whose child lies outside its rectangle, and a clip
    // node out of view whose child is in the frame.
    eng::ClipNode* clip = eng::ClipNode::createWithRect(eng::Rect(0, 0, 100, 100));
    clip->setPosition(400, 300);
    scene->addChild(clip);
    CountedSprite* clipped = CountedSprite::make("clipped.png", 200, 50, clip);
    CountedSprite* shown = CountedSprite::make("shown.png", 50, 50, clip);
    eng::ClipNode* offClip = eng::ClipNode::createWithRect(eng::Rect(0, 0, 100, 100));
    offClip->setPosition(2000, 300);
    scene->addChild(offClip);
    CountedSprite* underOff = CountedSprite::make("under.png", -1500, 0, offClip);
    // A sprite half out of the frame is painted.
    CountedSprite* edge = CountedSprite::make("edge.png", 955, 500, scene);
    h.frames(1);
    EXPECT_EQ(back->painted, 1);
    EXPECT_EQ(clipped->painted, 0);
    EXPECT_EQ(shown->painted, 1);
    EXPECT_EQ(underOff->painted, 0);
    EXPECT_EQ(edge->painted, 1);
    expectNear(100, 200, eng::Renderer::placeholderColor("back.png"), "the child reaching back");
    expectNear(945, 490, eng::Renderer::placeholderColor("edge.png"), "the part in the frame");
}

struct EventLog {
    std::vector<unsigned> events;
    void onEvent(eng::Ref*, unsigned event) { events.push_back(event); }
};

TEST_F(PaintCostTest, TouchesReachAButtonWhosePaintingIsCulled) {
    // The button lies outside its clip node's rectangle: hidden, never
    // painted, yet it holds the point and takes the tap as before.
    static EventLog log;  // outlives the harness
    eng::ClipNode* clip = eng::ClipNode::createWithRect(eng::Rect(0, 0, 10, 10));
    scene->addChild(clip);
    eng::PushButton* button = eng::PushButton::create(eng::TextLabel::create("Go", "Arial", 20),
                                                      eng::NineSlice::create("ui/go.png"));
    button->setPreferredSize(eng::Size(200, 100));
    button->setPosition(480, 320);
    button->addTargetWithActionForControlEvents(&log, &EventLog::onEvent, eng::ControlEvent::TouchUpInside);
    clip->addChild(button);
    CountedSprite* mark = CountedSprite::make("mark.png", 100, 50, button);
    h.frames(1);
    h.touchDown(eng::Vec2(480, 320));
    h.touchUp(eng::Vec2(480, 320));
    h.frames(1);
    EXPECT_EQ(mark->painted, 0);
    EXPECT_EQ(mark->drawn, 2);
    EXPECT_EQ(log.events, std::vector<unsigned>{eng::ControlEvent::TouchUpInside});
    expectNear(480, 320, kBlack, "nothing of the button shows");
}

TEST_F(PaintCostTest, TheFrameIsFilledOnceOrNotAtAllUnderAnOpaqueBackground) {
    struct ClearCase {
        const char* name;
        eng::Color4B background;  // alpha 0: no background
        eng::Size size;
        int fillsPerFrame;
        eng::Color3B under;  // at the sprite's old place, near the top
    };
    const std::vector<ClearCase> cases = {
        {"no background", eng::Color4B(0, 0, 0, 0), eng::Size(0, 0), 1, kBlack},
        {"an opaque background over the frame", eng::Color4B(0, 0, 255, 255), eng::Size(960, 640), 0, kBlue},
        {"a see-through background", eng::Color4B(0, 0, 255, 128), eng::Size(960, 640), 1,
         eng::Color3B(0, 0, 128)},
        {"an opaque background short of the frame", eng::Color4B(0, 0, 255, 255), eng::Size(960, 600), 1,
         kBlack},
    };
    for (const ClearCase& c : cases) {
        SCOPED_TRACE(c.name);
        scene->removeAllChildren();
        if (c.background.a > 0)
            scene->addChild(eng::ColorLayer::create(c.background, c.size.width, c.size.height));
        eng::Sprite* moving = sprite(flat("red.png", 10, 10, Rgba{255, 0, 0, 255}), 100, 620);
        h.frames(1);
        const std::uint64_t before = frame().framesCleared();
        moving->setPositionX(300);
        h.frames(3);
        EXPECT_EQ(frame().framesCleared() - before, static_cast<std::uint64_t>(3 * c.fillsPerFrame));
        // The sprite's old place shows what lies under it now, never the last frame.
        expectNear(100, 620, c.under, "where the sprite was");
        expectNear(300, 620, kRed, "where it is");
    }
    // A frame that paints nothing is still black.
    scene->removeAllChildren();
    h.frames(1);
    expectNear(300, 620, kBlack, "an empty frame");
}

TEST_F(PaintCostTest, TheTextCacheNeverHoldsMoreThanItsLimit) {
    // Each label's picture is 100 x 20 pixels, 8,000 bytes.
    const size_t limit = 50000;
    eng::Renderer::setTextCacheLimit(limit);
    std::vector<eng::TextLabel*> labels;
    for (int i = 0; i < 20; ++i) {
        eng::TextLabel* label = eng::TextLabel::create("W" + std::to_string(i), "Arial", 20);
        label->setDimensions(eng::Size(100, 20));
        label->setColor(kWhite);
        label->setPosition(static_cast<float>(60 + i % 5 * 120), static_cast<float>(100 + rowOf(i, 5) * 40));
        scene->addChild(label);
        labels.push_back(label);
    }
    for (int round = 0; round < 3; ++round) {
        h.frames(1);
        EXPECT_LE(frame().textCacheBytes(), limit);
        EXPECT_EQ(frame().textCacheCount(), limit / 8000);
    }
    const std::vector<std::uint32_t> limited = pixels();
    eng::Renderer::setTextCacheLimit(eng::Renderer::kDefaultTextCacheBytes);
    h.frames(2);
    EXPECT_EQ(frame().textCacheCount(), 20u);
    EXPECT_EQ(differences(pixels(), limited), 0u) << "every label drawn the same, kept or not";

    // Text too large for the cache is drawn all the same.
    eng::Renderer::setTextCacheLimit(0);
    h.frames(1);
    EXPECT_EQ(frame().textCacheCount(), 0u);
    EXPECT_EQ(differences(pixels(), limited), 0u);
}

TEST_F(PaintCostTest, ATurnedOrScaledPlaceholderStillShowsItsColourInItsBox) {
    eng::Sprite* turned = placeholder("symbols/coin.png", 0, 0, 100, 100);
    turned->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    turned->setPosition(300, 300);
    turned->setRotation(30);
    eng::Sprite* scaled = placeholder("symbols/gem.png", 0, 0, 100, 100);
    scaled->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    scaled->setPosition(700, 300);
    scaled->setScale(1.5f);
    h.frames(2);
    const eng::Color3B coin = eng::Renderer::placeholderColor("symbols/coin.png");
    const eng::Color3B gem = eng::Renderer::placeholderColor("symbols/gem.png");
    for (const Probe& p :
         {Probe{300, 255, coin}, Probe{262, 300, coin}, Probe{300, 369, kBlack}, Probe{230, 300, kBlack},
          Probe{630, 240, gem}, Probe{770, 360, gem}, Probe{620, 300, kBlack}, Probe{700, 380, kBlack}})
        expectNear(p.x, p.y, p.colour, "placeholder");
}

TEST_F(PaintCostTest, ALabelKeptBetweenFramesShowsItsNewTextAndBox) {
    eng::TextLabel* label = eng::TextLabel::create("i", "Arial", 20);
    label->setDimensions(eng::Size(200, 0));
    label->setPosition(480, 320);
    scene->addChild(label);
    auto lit = [this] {
        size_t n = 0;
        for (std::uint32_t p : pixels()) n += (p & 0xffffff) != 0;
        return n;
    };
    h.frames(2);
    const size_t one = lit();
    label->setString("WWWWWWWWWW");
    h.frames(1);
    const size_t ten = lit();
    EXPECT_GT(ten, 5 * one) << "the new text is drawn";
    // Narrower, the same text breaks into more lines (and is drawn so).
    label->setDimensions(eng::Size(40, 0));
    h.frames(1);
    EXPECT_GT(label->getContentSize().height, 20);
    EXPECT_NEAR(static_cast<double>(lit()), static_cast<double>(ten), static_cast<double>(ten) / 4);
    const std::vector<std::uint32_t> broken = pixels();
    h.frames(1);
    EXPECT_EQ(differences(pixels(), broken), 0u);
}

// Childless nodes out of view made through eng::create, whose classes bring
// their own visit(), draw() or paintBounds(), or take them from a class above
// that does: each is still called where a plain node's would be.
struct OwnKindCounts {
    int visited = 0, drawn = 0, painted = 0;
};
class CountingNode : public eng::Node {
public:
    void paint(eng::Renderer&) override { ++counts.painted; }
    OwnKindCounts counts;
};
class OwnVisit : public CountingNode {
public:
    void visit() override {
        ++counts.visited;
        CountingNode::visit();
    }
};
class OwnDraw : public CountingNode {
public:
    // Grows into the view in its own draw().
    void draw() override {
        ++counts.drawn;
        setContentSize(eng::Size(700, 40));
    }
};
class InheritedDraw : public OwnDraw {};
class OwnBounds : public CountingNode {
public:
    // Paints to the right of its origin, inside the view.
    bool paintBounds(eng::Rect& box) const override {
        box = eng::Rect(400, 0, 40, 40);
        return true;
    }
};

template <class T>
OwnKindCounts visitOutOfView(eng::Node* parent, eng::Node* before, eng::Node* after, testing_support::Harness& h) {
    T* node = eng::create<T>();
    node->setContentSize(eng::Size(40, 40));
    node->setPosition(-200, 300);
    parent->addChild(node);
    parent->addChild(after);
    h.frames(2);
    EXPECT_LT(before->getDrawOrder(), node->getDrawOrder());
    EXPECT_LT(node->getDrawOrder(), after->getDrawOrder());
    return node->counts;
}

TEST_F(PaintCostTest, ANodeOutOfViewOfAClassWithItsOwnVisitDrawOrBoundsIsAskedForThem) {
    struct KindCase {
        const char* name;
        std::function<OwnKindCounts(eng::Node*, eng::Node*, eng::Node*, testing_support::Harness&)> run;
        OwnKindCounts expected;  // over two frames, culled
    };
    const std::vector<KindCase> cases = {
        {"its own visit()", visitOutOfView<OwnVisit>, {2, 0, 0}},
        {"its own draw(), which brings it in", visitOutOfView<OwnDraw>, {0, 2, 2}},
        {"a draw() of the class above", visitOutOfView<InheritedDraw>, {0, 2, 2}},
        {"its own paint bounds, inside the view", visitOutOfView<OwnBounds>, {0, 0, 2}},
    };
    for (const KindCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::uint32_t> shown[2];
        for (int culling = 0; culling < 2; ++culling) {
            eng::Renderer::setCulling(culling == 1);
            scene->removeAllChildren();
            eng::Node* holder = eng::Node::create();
            holder->setPosition(0, 20);
            scene->addChild(holder);
            eng::Node* before = placeholder("before.png", 10, 10, 20, 20);
            scene->removeChild(before, false);
            holder->addChild(before);
            eng::Node* after = eng::Sprite::create("after.png");
            after->setPosition(-300, 300);
            const OwnKindCounts counts = c.run(holder, before, after, h);
            EXPECT_EQ(counts.visited, c.expected.visited);
            EXPECT_EQ(counts.drawn, c.expected.drawn);
            EXPECT_EQ(counts.painted, culling == 1 ? c.expected.painted : 2) << (culling ? "culled" : "not culled");
            shown[culling] = pixels();
        }
        EXPECT_EQ(differences(shown[1], shown[0]), 0u) << "the same frame without culling";
    }
}

}  // namespace
