/*
 * Tests the renderer by building small node trees, running frames through the harness and
 * comparing pixels with worked-out colours, or by counting the renderer's log lines. Scene
 * coordinates grow upward while the rows of a written picture run from top to bottom, so vertical
 * probes look reversed beside the picture code. The fixture tests change the scene first, then run
 * frames, then read. Where a fault or a vanishing node is tested, a good node stands beside it to
 * show that the rest is still drawn. The last test drives a Renderer directly, without scene or
 * harness.
 */
#include <cairo.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "ArtFixtures.h"
#include "RenderFixture.h"
#include "art/ArtManifest.h"
#include "art/NineSlice.h"
#include "art/Sprite.h"
#include "render/Renderer.h"
#include "scene/Scene.h"
#include "scene/Transition.h"
#include "text/TextLabel.h"
#include "ui/ClipNode.h"
#include "ui/LineNode.h"
#include "ui/ProgressBar.h"

using namespace render_test;

namespace {

// A probe names a pixel by its lower left corner. A 10 pixel sprite centred on 100 covers 95 up to
// but not including 105, so 95 and 104 are inside and 106 is clear of its edge.
struct Probe {
    int x, y;
    eng::Color3B expected;
};

class RendererTest : public render_test::RenderFixture {
public:
    // Searching backwards from position 0 can match only at the start of the line, so lines that
    // merely mention the prefix are not counted. Callers that compare cases take the difference of
    // two calls, because the log keeps growing within a test.
    int rendererLogLines() {
        int n = 0;
        for (const std::string& line : h.log().lines()) n += line.rfind("Renderer:", 0) == 0;
        return n;
    }
};

struct PixelCase {
    const char* name;
    // Takes the fixture as a parameter, and finds its scene already emptied; the loop runs the
    // frame afterwards, so this must only set nodes up.
    std::function<void(RendererTest&)> build;
    std::vector<Probe> probes;
};

TEST_F(RendererTest, SmallScenesPaintTheirKnownPixels) {
    const Rgba red{255, 0, 0, 255};
    const std::vector<PixelCase> cases = {
        {"red sprite centred on its anchor",
         [&](RendererTest& t) { t.sprite(t.flat("red.png", 10, 10, red), 100, 100); },
         {{100, 100, kRed}, {95, 95, kRed}, {104, 104, kRed}, {106, 100, kBlack}, {100, 106, kBlack}}},
        {"rotated 90 degrees and scaled 2 in x",
         [&](RendererTest& t) {
             // The scale applies before the turn: 10x10 becomes 20 wide, then 20 high, covering y
             // 90 to 110 and x 95 to 105. In the other order the picture would be 20 wide, and the
             // probe at (109, 100) would be red.
             eng::Sprite* s = t.sprite(t.flat("red.png", 10, 10, red), 100, 100);
             s->setScaleX(2);
             s->setRotation(90);
         },
         {{100, 109, kRed}, {100, 91, kRed}, {109, 100, kBlack}, {100, 111, kBlack}}},
        {"opacity 128 over black",
         [&](RendererTest& t) { t.sprite(t.flat("red.png", 10, 10, red), 100, 100)->setOpacity(128); },
         {{100, 100, eng::Color3B(128, 0, 0)}}},
        {"green tint on a white picture",
         [&](RendererTest& t) {
             // Tinting multiplies each channel, so white times green gives pure green; a tint that
             // replaced nothing or added would leave white.
             t.sprite(t.flat("white.png", 10, 10, Rgba{255, 255, 255, 255}), 100, 100)
                 ->setColor(eng::Color3B(0, 255, 0));
         },
         {{100, 100, kGreen}, {106, 100, kBlack}}},
        {"left red, right blue, as drawn",
         [&](RendererTest& t) {
             t.sprite(t.picture("halves.png", 10, 10,
                                [](int x, int) {
                                    return x < 5 ? Rgba{255, 0, 0, 255} : Rgba{0, 0, 255, 255};
                                }),
                      100, 100);
         },
         {{96, 100, kRed}, {103, 100, kBlue}}},
        {"flipped in x, the columns swap",
         [&](RendererTest& t) {
             t.sprite(t.picture("halves.png", 10, 10,
                                [](int x, int) {
                                    return x < 5 ? Rgba{255, 0, 0, 255} : Rgba{0, 0, 255, 255};
                                }),
                      100, 100)
                 ->setFlipX(true);
         },
         {{96, 100, kBlue}, {103, 100, kRed}}},
        {"flipped in y, the rows swap",
         [&](RendererTest& t) {
             // Rows 0 to 4 are the upper half of the picture, which unflipped would land at y 100
             // to 104. After the flip red lies below, so y 96 is red and y 103 blue.
             t.sprite(t.picture("rows.png", 10, 10,
                                [](int, int y) {
                                    return y < 5 ? Rgba{255, 0, 0, 255} : Rgba{0, 0, 255, 255};
                                }),
                      100, 100)
                 ->setFlipY(true);
         },
         {{100, 103, kBlue}, {100, 96, kRed}}},
        {"nine-slice stretched to 300x100 keeps its corners",
         [&](RendererTest& t) {
             // Each corner has its own colour, so a swapped, mirrored or stretched corner shows up
             // in the probes. Row 0 is the top: red belongs at the upper left, near y 198.
             const std::string path = t.picture("frame.png", 30, 30, [](int x, int y) {
                 if (x < 10 && y < 10) return Rgba{255, 0, 0, 255};
                 if (x >= 20 && y < 10) return Rgba{0, 255, 0, 255};
                 if (x < 10 && y >= 20) return Rgba{0, 0, 255, 255};
                 if (x >= 20 && y >= 20) return Rgba{255, 255, 255, 255};
                 return Rgba{128, 128, 128, 255};
             });
             // The middle part starts at 10 and is 10 wide and high, leaving borders of 10 pixels.
             // Plain stretching to 300 would make the left corner 100 wide; the grey probe at x
             // 113 shows that it stayed 10.
             eng::NineSlice* n = eng::NineSlice::create(path, eng::Rect(), eng::Rect(10, 10, 10, 10));
             n->setPreferredSize(eng::Size(300, 100));
             n->setAnchorPoint(eng::Vec2(0, 0));
             n->setPosition(100, 100);
             t.scene->addChild(n);
         },
         {{101, 198, kRed},
          {108, 191, kRed},
          {398, 198, kGreen},
          {391, 191, kGreen},
          {101, 101, kBlue},
          {398, 101, kWhite},
          {113, 198, eng::Color3B(128, 128, 128)},
          {250, 150, eng::Color3B(128, 128, 128)},
          {99, 150, kBlack},
          {401, 150, kBlack}}},
        {"squeezed to 2 pixels high, a picture is still drawn",
         [&](RendererTest& t) { t.sprite(t.flat("strip.png", 40, 10, red), 100, 100)->setScaleY(0.2f); },
         {{100, 100, kRed}, {110, 100, kRed}, {100, 102, kBlack}, {100, 98, kBlack}}},
        {"colour layer fills its size",
         [](RendererTest& t) {
             // The layer is placed by its lower left corner, unlike the sprites: from (10, 10) it
             // covers x 10 to 59 and y 10 to 49.
             eng::ColorLayer* layer = eng::ColorLayer::create(eng::Color4B(0, 0, 255, 255), 50, 40);
             layer->setPosition(10, 10);
             t.scene->addChild(layer);
         },
         {{10, 10, kBlue}, {59, 49, kBlue}, {60, 20, kBlack}, {20, 50, kBlack}}},
        {"the later of two overlapping sprites wins",
         [&](RendererTest& t) {
             // Red covers x 95 to 104 and green 100 to 109, so x 101 lies in both and shows the
             // one added last.
             t.sprite(t.flat("red.png", 10, 10, red), 100, 100);
             t.sprite(t.flat("green.png", 10, 10, Rgba{0, 255, 0, 255}), 105, 100);
         },
         {{99, 100, kRed}, {101, 100, kGreen}}},
        {"z-order puts the earlier one on top",
         [&](RendererTest& t) {
             // Red is added first but has the higher z. They share x 98 to 104, where 101 must be
             // red; 106 belongs to green alone and proves that green was drawn at all.
             t.sprite(t.flat("red.png", 10, 10, red), 100, 100)->setZOrder(1);
             t.sprite(t.flat("green.png", 10, 10, Rgba{0, 255, 0, 255}), 103, 100);
         },
         {{101, 100, kRed}, {106, 100, kGreen}}},
        {"a hidden parent hides its children",
         [&](RendererTest& t) {
             // The child itself stays visible, so only the parent's flag can hide it. The green
             // sprite after it shows that skipping the subtree does not end the frame.
             eng::Node* parent = eng::Node::create();
             parent->setVisible(false);
             t.scene->addChild(parent);
             eng::Sprite* s = eng::Sprite::create(t.flat("red.png", 10, 10, red));
             s->setPosition(100, 100);
             parent->addChild(s);
             t.sprite(t.flat("green.png", 10, 10, Rgba{0, 255, 0, 255}), 200, 100);
         },
         {{100, 100, kBlack}, {200, 100, kGreen}}},
        {"children follow their parent's transform",
         [&](RendererTest& t) {
             // The parent's scale applies to the child's offset as well as to its size: the centre
             // is 200 + 2 * 10 = 220 and the side 20, giving x 210 to 229 and y 190 to 209.
             eng::Node* parent = eng::Node::create();
             parent->setPosition(200, 200);
             parent->setScale(2);
             t.scene->addChild(parent);
             eng::Sprite* s = eng::Sprite::create(t.flat("red.png", 10, 10, red));
             s->setPosition(10, 0);
             parent->addChild(s);
         },
         {{220, 200, kRed}, {211, 191, kRed}, {229, 209, kRed}, {231, 200, kBlack}, {208, 200, kBlack}}},
        {"a bar at 50 % from the left shows its left half",
         [&](RendererTest& t) {
             eng::ProgressBar* bar =
                 eng::ProgressBar::create(eng::Sprite::create(t.flat("bar.png", 100, 20, red)));
             bar->setType(eng::ProgressBar::Type::Bar);
             // The midpoint is the place the bar grows from, here its left edge, and the change
             // rate lets only x shrink. The 100 wide bar spans x 150 to 249, so half of it ends at
             // 200.
             bar->setMidpoint(eng::Vec2(0, 0.5f));
             bar->setBarChangeRate(eng::Vec2(1, 0));
             bar->setPercentage(50);
             bar->setPosition(200, 100);
             t.scene->addChild(bar);
         },
         {{155, 100, kRed}, {198, 100, kRed}, {202, 100, kBlack}, {245, 100, kBlack}}},
        {"a radial bar at 25 % shows the quarter from twelve o'clock",
         [&](RendererTest& t) {
             // No type is set, so this also checks that a bar is radial by default. A quarter
             // filled clockwise from the top is the upper right square, the only one of the four
             // probes that is red.
             eng::ProgressBar* bar =
                 eng::ProgressBar::create(eng::Sprite::create(t.flat("dial.png", 40, 40, red)));
             bar->setPercentage(25);
             bar->setPosition(200, 200);
             t.scene->addChild(bar);
         },
         {{210, 210, kRed}, {190, 210, kBlack}, {210, 190, kBlack}, {190, 190, kBlack}}},
        {"lines, dots and polygons",
         [](RendererTest& t) {
             eng::LineNode* lines = eng::LineNode::create();
             // The 2 is a radius, not a full width: the line reaches from y 98 to 102, and the
             // probe at 104 is past it.
             lines->drawSegment(eng::Vec2(100, 100), eng::Vec2(200, 100), 2, eng::Color4F(0, 1, 0, 1));
             lines->drawDot(eng::Vec2(300, 300), 5, eng::Color4F(0, 0, 1, 1));
             // A right triangle with its square corner at the lower right. (435, 405) is below the
             // slanted side and (405, 435) above it, which tells a filled triangle from a filled
             // bounding box.
             lines->drawPolygon({eng::Vec2(400, 400), eng::Vec2(440, 400), eng::Vec2(440, 440)},
                                eng::Color4F(1, 0, 0, 1), 0, eng::Color4F());
             t.scene->addChild(lines);
         },
         {{150, 100, kGreen},
          {150, 104, kBlack},
          {300, 300, kBlue},
          {307, 300, kBlack},
          {435, 405, kRed},
          {405, 435, kBlack}}},
    };
    for (const PixelCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the nodes of the case before; they would otherwise still be painted and could
        // satisfy or spoil the probes of this one.
        scene->removeAllChildren();
        c.build(*this);
        h.frames(1);
        for (const Probe& p : c.probes) expectNear(p.x, p.y, p.expected, c.name);
    }
}

TEST_F(RendererTest, CrossFadeDrawsBothScenesWithTheirOpacities) {
    // Drawn for one frame before the change, so the fade has a running scene to leave.
    eng::ColorLayer* red = eng::ColorLayer::create(eng::Color4B(255, 0, 0, 255));
    scene->addChild(red);
    h.frames(1);
    eng::Scene* next = eng::Scene::create();
    next->addChild(eng::ColorLayer::create(eng::Color4B(0, 255, 0, 255)));
    eng::Transition* fade = eng::Transition::crossFade(0.6f, next);
    h.director().replaceScene(fade);
    // The change starts in the next frame's scene step; 18 of its 36 frames later it is half way.
    h.frames(1 + 18);
    // Checked first because the colour below holds only at exactly half way; a different frame
    // count would otherwise look like a blending fault.
    ASSERT_FLOAT_EQ(fade->getProgress(), 0.5f);
    // The scenes are blended one after the other, not averaged. Red at half opacity over black
    // gives 128, then green at half opacity over that halves red to 64 and adds 128 of green.
    expectNear(480, 320, eng::Color3B(64, 128, 0), "half way");
    h.frames(18);
    expectNear(480, 320, kGreen, "after the change");
}

TEST_F(RendererTest, MissingPictureIsDrawnAsItsNamedPlaceholder) {
    eng::Sprite* s = eng::Sprite::create("ui/btn_ok.png");
    ASSERT_TRUE(s->isPlaceholder());
    s->setPosition(200, 200);
    scene->addChild(s);
    h.frames(1);
    const eng::Color3B colour = eng::Renderer::placeholderColor("ui/btn_ok.png");
    // The colour depends on the name, so two missing pictures can be told apart on the screen.
    EXPECT_NE(colour, eng::Renderer::placeholderColor("ui/btn_cancel.png"));
    // The box is 100x100 around (200, 200), covering 150 to 249. These two probes sit 5 pixels in
    // from opposite corners, away from both the outline and the text in the middle.
    expectNear(155, 245, colour, "fill");
    expectNear(245, 155, colour, "fill");
    expectNear(149, 200, kBlack, "outside");
    expectNear(250, 200, kBlack, "outside");
    // The outline is darker than the fill.
    EXPECT_LT(at(150, 200).r + at(150, 200).g + at(150, 200).b, colour.r + colour.g + colour.b - 60);
    // The name's text: dark pixels inside the box, away from the outline.
    int textPixels = 0;
    for (int y = 152; y < 248; ++y) {
        for (int x = 152; x < 248; ++x) {
            const eng::Color4B p = at(x, y);
            // The comparison adds 0 or 1. A pixel counts when its three channel differences sum to
            // more than 90, which leaves out faint, half-covered edges of the letters.
            textPixels += std::abs(p.r - colour.r) + std::abs(p.g - colour.g) + std::abs(p.b - colour.b) > 90;
        }
    }
    EXPECT_GT(textPixels, 30);
}

TEST_F(RendererTest, LabelTextStaysInsideTheBoxOfItsMetrics) {
    struct LabelCase {
        const char* text;
        float fontSize;
        eng::Size box;
        eng::TextHAlignment align;
    };
    const std::vector<LabelCase> cases = {
        {"Hello World", 20, eng::Size(), eng::TextHAlignment::Center},
        {"WWWWWW MMMMMM", 16, eng::Size(60, 40), eng::TextHAlignment::Left},
        {"\xc3\x84\xc3\x96\xc3\x9c \xe2\x82\xac", 30, eng::Size(), eng::TextHAlignment::Right},
        {"two\nlines", 24, eng::Size(200, 90), eng::TextHAlignment::Right},
    };
    for (const LabelCase& c : cases) {
        SCOPED_TRACE(c.text);
        scene->removeAllChildren();
        eng::TextLabel* label = eng::TextLabel::create(c.text, "Arial", c.fontSize, c.box, c.align);
        // Outline and shadow stay inside the box too.
        label->enableOutline(eng::Color3B(255, 0, 0), 2);
        // Moves the shadow 3 right and, as y grows upward, 3 down, which gives it a chance to
        // leave the box at the lower right.
        label->enableShadow(eng::Size(3, -3), 0.8f, 0);
        label->setPosition(480, 320);
        scene->addChild(label);
        h.frames(1);
        // Read after the frame and used as the limit for every painted pixel, so the test compares
        // the label's own metrics with what was really drawn.
        const eng::Rect box = label->getBoundingBox();
        int inside = 0, outside = 0, outline = 0;
        // A window of 400x240 around the label, larger than any box given here, so that paint
        // spilling over an edge is seen.
        for (int y = 320 - 120; y < 320 + 120; ++y) {
            for (int x = 480 - 200; x < 480 + 200; ++x) {
                const eng::Color4B p = at(x, y);
                // The scene is empty apart from the label, so a pixel that is not pure black was
                // painted by it.
                if (p.r + p.g + p.b == 0) continue;
                // The edges are rounded outward, because a box edge inside a pixel may colour that
                // pixel partly. A box from 430.4 to 529.6 thus allows x 430 to 529.
                const bool in = x >= std::floor(box.minX()) && x < std::ceil(box.maxX()) &&
                                y >= std::floor(box.minY()) && y < std::ceil(box.maxY());
                (in ? inside : outside)++;
                // Counts clearly red pixels, which come from the outline colour; without this the
                // test could pass with no outline drawn.
                outline += p.r > 150 && p.g < 100 && p.b < 100;
            }
        }
        EXPECT_GT(inside, 40);
        EXPECT_GT(outline, 10);
        EXPECT_EQ(outside, 0);
    }
}

TEST_F(RendererTest, BadInputDrawsNothingForItsNodeAndTheFrameGoesOn) {
    struct BadCase {
        const char* name;
        std::function<eng::Node*(RendererTest&)> make;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const std::vector<BadCase> cases = {
        {"a PNG that does not decode",
         [](RendererTest& t) {
             // The content opens with the PNG signature but has no valid chunks after it, so it is
             // the decoding that fails and not the search for the file.
             const std::string path = t.art.file("broken.png");
             testing_support::art::writeTextFile(path, "\x89PNG\r\n\x1a\nnot really");
             return eng::Sprite::create(path);
         }},
        {"a picture over 8192 on a side",
         [](RendererTest& t) {
             // One pixel more than the limit on one side and only 1 on the other: the limit must
             // hold per side, not by area.
             return eng::Sprite::create(t.flat("wide.png", 8193, 1, Rgba{255, 255, 255, 255}));
         }},
        {"a zero-sized placeholder",
         [](RendererTest&) {
             eng::ArtManifest::getInstance().set("ui/zero.png", eng::Size(0, 0));
             return eng::Sprite::create("ui/zero.png");
         }},
        {"an enormous placeholder",
         [](RendererTest&) {
             eng::ArtManifest::getInstance().set("ui/huge.png", eng::Size(9000, 20));
             return eng::Sprite::create("ui/huge.png");
         }},
        {"a NaN scale",
         [nan](RendererTest& t) {
             eng::Sprite* s = eng::Sprite::create(t.flat("white.png", 10, 10, Rgba{255, 255, 255, 255}));
             // NaN spreads through every product with the matrix and is unequal to everything,
             // itself included, so ordinary range comparisons cannot be counted on to catch it.
             s->setScale(nan);
             return s;
         }},
        {"an infinite position under a parent",
         [inf](RendererTest& t) {
             eng::Node* parent = eng::Node::create();
             // The fault is in the parent and the sprite is sound, so the subtree must be dropped
             // as a whole and still give one log line, not one per node.
             parent->setPositionX(inf);
             eng::Sprite* s = eng::Sprite::create(t.flat("white.png", 10, 10, Rgba{255, 255, 255, 255}));
             parent->addChild(s);
             return parent;
         }},
        {"a label that is not UTF-8",
         [](RendererTest&) { return eng::TextLabel::create("bad \xff\xfe text", "Arial", 40); }},
    };
    for (const BadCase& c : cases) {
        SCOPED_TRACE(c.name);
        scene->removeAllChildren();
        h.frames(1);
        // Taken after a frame of the empty scene and before the node is made, so that a line
        // logged while creating it counts as well.
        const int before = rendererLogLines();
        eng::Node* bad = c.make(*this);
        // Moves nodes left at x 0 well inside the frame, so that wrongly drawn pixels would be
        // visible. The infinite position is not 0 and must stay as it is.
        if (bad->getPositionX() == 0) bad->setPosition(100, 100);
        scene->addChild(bad);
        sprite(flat("red.png", 10, 10, Rgba{255, 0, 0, 255}), 300, 300);
        // Three frames, though one log line is expected below: a fault that is met again in each
        // frame must not be logged again.
        h.frames(3);
        // Looks at every fourth pixel in both directions, skipping a square around the good
        // sprite, which covers 295 to 304.
        for (int y = 0; y < 640; y += 4) {
            for (int x = 0; x < 960; x += 4) {
                if (x >= 290 && x <= 310 && y >= 290 && y <= 310) continue;
                const eng::Color4B p = at(x, y);
                ASSERT_EQ(p.r + p.g + p.b, 0) << "painted at " << x << "," << y;
            }
        }
        expectNear(300, 300, kRed, "the next node");
        EXPECT_EQ(rendererLogLines() - before, 1);
    }
}

}  // namespace

namespace {

// Every kind of drawing a shrinking node does: pictures whole and in nine
// parts, tinted and faded, text, a placeholder, fills, lines and clips.
eng::Node* shrinkingNode(RendererTest& t) {
    // The node is returned without a parent; the caller adds it between two plain sprites to fix
    // its place in the drawing order.
    eng::Node* node = eng::Node::create();
    node->setPosition(480, 320);
    const std::string frame = t.flat("frame.png", 30, 30, Rgba{255, 255, 255, 255});
    eng::NineSlice* dialog = eng::NineSlice::create(frame, eng::Rect(), eng::Rect(10, 10, 10, 10));
    // Centred on (480, 320), the dialog spans x 180 to 779 and y 120 to 519. The caller relies on
    // this: (190, 320) is inside it but left of the tinted slice, and (800, 500) is clear of it.
    dialog->setPreferredSize(eng::Size(600, 400));
    node->addChild(dialog);
    eng::NineSlice* tinted = eng::NineSlice::create(frame, eng::Rect(), eng::Rect(10, 10, 10, 10));
    tinted->setPreferredSize(eng::Size(300, 200));
    tinted->setColor(eng::Color3B(0, 0, 255));
    tinted->setOpacity(200);
    node->addChild(tinted);
    t.sprite(frame, 0, 0, node)->setOpacity(100);
    node->addChild(eng::TextLabel::create("Shrinking away", "Arial", 40, eng::Size(400, 100)));
    node->addChild(eng::Sprite::create("ui/dialog/missing_bg.png"));
    node->addChild(eng::ColorLayer::create(eng::Color4B(255, 255, 0, 255), 50, 50));
    eng::LineNode* lines = eng::LineNode::create();
    lines->drawSegment(eng::Vec2(-100, -100), eng::Vec2(100, -100), 2, eng::Color4F(0, 1, 0, 1));
    lines->drawDot(eng::Vec2(0, 100), 5, eng::Color4F(0, 0, 1, 1));
    lines->drawPolygon({eng::Vec2(0, 0), eng::Vec2(40, 0), eng::Vec2(40, 40)}, eng::Color4F(1, 0, 0, 1), 1,
                       eng::Color4F(1, 1, 1, 1));
    node->addChild(lines);
    eng::ClipNode* rect = eng::ClipNode::createWithRect(eng::Rect(-20, -20, 40, 40));
    t.sprite(frame, 0, 0, rect);
    node->addChild(rect);
    // This clip takes its shape from a sprite instead of a rectangle, so both ways of clipping go
    // through the tiny scales.
    eng::ClipNode* stencil = eng::ClipNode::create(eng::Sprite::create(frame));
    t.sprite(frame, 10, 10, stencil);
    node->addChild(stencil);
    return node;
}

}  // namespace

TEST_F(RendererTest, NodesShrunkToNothingOrScaledToZeroLeaveTheRestOfEveryFrameDrawn) {
    const Rgba red{255, 0, 0, 255}, green{0, 255, 0, 255};
    sprite(flat("red.png", 10, 10, red), 100, 100);
    eng::Node* shrinking = shrinkingNode(*this);
    scene->addChild(shrinking);
    eng::Sprite* after = sprite(flat("green.png", 10, 10, green), 800, 500);
    // Scales from 1e-7 to 1e-3, ten to a decade, as a dialog shrinking away
    // passes them, in both axes and in one.
    for (int step = 0; step <= 81; ++step) {
        // Steps 0 to 40 run the exponent from -7 to -3 in tenths, and steps 41 to 81 run it again
        // for y alone. Step 51, for example, gives 51 % 41 = 10 and so 1e-6.
        const float scale = static_cast<float>(std::pow(10.0, -7 + (step % 41) / 10.0));
        const bool yOnly = step > 40;
        SCOPED_TRACE(testing::Message() << "scale " << scale << (yOnly ? " in y" : ""));
        // With x at 1 only one side collapses. Such a matrix is as hard to invert as one small on
        // both sides, and cairo refuses a matrix it cannot invert, after which the context ignores
        // further drawing.
        shrinking->setScaleX(yOnly ? 1 : scale);
        shrinking->setScaleY(scale);
        h.frames(1);
        expectNear(100, 100, kRed, "the node before");
        // This sprite is drawn after the shrinking node, so it would be missing if that node left
        // the context in an error or a clip in place.
        expectNear(800, 500, kGreen, "the node after");
    }
    EXPECT_TRUE(h.director().renderToPng(art.file("shot.png"))) << "the frame is still a picture";
    // Exactly 0, in one axis and in both: that node and its children are not
    // drawn, the next ones are.
    for (const eng::Vec2& scale : {eng::Vec2(0, 1), eng::Vec2(1, 0), eng::Vec2(0, 0)}) {
        SCOPED_TRACE(testing::Message() << "scale " << scale.x << " x " << scale.y);
        shrinking->setScaleX(scale.x);
        shrinking->setScaleY(scale.y);
        h.frames(1);
        expectNear(100, 100, kRed, "the node before");
        expectNear(800, 500, kGreen, "the node after");
        // At full size the dialog covers this point and the next one, so black here means that its
        // whole subtree was skipped.
        expectNear(480, 320, kBlack, "the node at scale 0");
        expectNear(190, 320, kBlack, "the node at scale 0");
    }
    // Later frames show what changes.
    shrinking->setScale(1);
    // Moved so that the check below can tell a newly drawn frame from an old picture that is
    // merely shown again.
    after->setPosition(850, 550);
    h.frames(1);
    // White comes from the dialog alone, as x 190 lies outside the tinted slice, which begins at
    // 330.
    expectNear(190, 320, kWhite, "the node back at scale 1");
    expectNear(850, 550, kGreen, "the moved node");
    expectNear(800, 500, kBlack, "where it was");
    // Counts over the whole test, all scales included, and so also shows that the missing
    // picture's placeholder adds no line.
    EXPECT_EQ(rendererLogLines(), 0) << "shrinking is no fault";
}

namespace {

// A node whose drawing leaves cairo's context in an error: it restores a
// state it never saved.
class UnbalancedNode : public eng::Node {
public:
    static UnbalancedNode* create() {
        auto* node = new UnbalancedNode();
        node->autorelease();
        return node;
    }
    // No clip was pushed by this node, so the pop has no partner. A cairo context in an error
    // stays in it and ignores later drawing calls, which carries the fault on to the nodes painted
    // next.
    void paint(eng::Renderer& renderer) override { renderer.popClip(); }
};

}  // namespace

TEST_F(RendererTest, ABrokenPictureOrContextIsLoggedOnceAndTheNextFrameDrawsAgain) {
    struct BreakCase {
        const char* name;
        std::function<void(RendererTest&)> breakIt;
    };
    // The first case uses z -1 so that the context breaks before the red sprite is drawn, and tag
    // 7 so that the loop can take the node out again. The second finishes the surface, after which
    // cairo refuses to draw on it.
    const std::vector<BreakCase> cases = {
        {"a node that breaks the context mid-frame",
         [](RendererTest& t) { t.scene->addChild(UnbalancedNode::create(), -1, 7); }},
        {"a picture that can no longer be drawn on",
         [](RendererTest& t) { cairo_surface_finish(t.h.director().getLastFrame()->surface()); }},
    };
    eng::Sprite* red = sprite(flat("red.png", 10, 10, Rgba{255, 0, 0, 255}), 100, 100);
    for (const BreakCase& c : cases) {
        SCOPED_TRACE(c.name);
        const int before = rendererLogLines();
        // Twice: each time the frame after draws; the fault is logged once.
        for (int round = 0; round < 2; ++round) {
            // Red stands at 100 in the first round and at 150 in the second, so a leftover picture
            // from the earlier round cannot pass the check.
            red->setPositionX(100.0f + 50 * round);
            c.breakIt(*this);
            h.frames(1);
            // Takes the breaking node away before the next frame. The case that finishes the
            // surface has added no node with this tag.
            scene->removeChildByTag(7);
            h.frames(1);
            expectNear(100 + 50 * round, 100, kRed, "the frame after");
            EXPECT_TRUE(h.director().renderToPng(art.file("shot.png")));
        }
        // Counted per case over both rounds: the second break of the same kind stays silent, while
        // a new kind still gets its own line.
        EXPECT_EQ(rendererLogLines() - before, 1);
    }
}

namespace {

// Copying the bytes avoids reading a double through a pointer of another type, which is undefined.
// Comparing bits is stricter than ==: it tells 0 from -0, and it accepts identical NaN values.
std::uint64_t bitsOf(double v) {
    std::uint64_t bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    return bits;
}

eng::Affine nodeTransform(const std::function<void(eng::Node&)>& shape) {
    eng::Node* node = eng::Node::create();
    // The anchor is a fraction of the size, so without a size it would not move the transform. An
    // anchor of (0.5, 0.5) shifts this node by (-20, -15).
    node->setContentSize(eng::Size(40, 30));
    shape(*node);
    return node->nodeToParentTransform();
}

}  // namespace

// A child is judged from its parent's space as it would be once entered: childInView and
// childOrigin give what inView and origin give after pushTransform, for children that only move
// and scale as for turned and skewed ones, under parents of every kind, with and without clips,
// for boxes swept across every edge of the view half a pixel at a time.
TEST(RendererChildTest, AChildJudgedBeforeItIsEnteredIsJudgedAsOnceEntered) {
    const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
    struct Parent {
        const char* name;
        // Given as the two columns of the matrix and then the offset: x becomes a * x + c * y +
        // tx. The quarter turn therefore maps (10, 0) to (700, -90).
        eng::Affine t;
    };
    const std::vector<Parent> parents = {
        {"still", {}},
        {"moved by a fraction", {1, 0, 0, 1, 12.5f, -3.25f}},
        {"scaled", {2, 0, 0, 0.5f, 30, 20}},
        {"mirrored", {-1, 0, 0, 1, 960, 0}},
        {"upside down", {1, 0, 0, -1.5f, 0, 640}},
        {"a quarter turn", {0, 1, -1, 0, 700, -100}},
        {"turned", {0.866f, 0.5f, -0.5f, 0.866f, 200, -150}},
        {"skewed", {1, 0, 0.4f, 1, -60, 0}},
    };
    struct Child {
        const char* name;
        eng::Affine t;
        bool swept = true;  // else looked at in fewer places
    };
    const std::vector<Child> children = {
        {"at its anchor", nodeTransform([](eng::Node& n) { n.setAnchorPoint(eng::Vec2(0.5f, 0.5f)); })},
        {"scaled", nodeTransform([](eng::Node& n) {
             n.setAnchorPoint(eng::Vec2(0.25f, 1));
             n.setScaleX(1.75f);
             n.setScaleY(0.3f);
         })},
        {"mirrored", nodeTransform([](eng::Node& n) {
             n.setAnchorPoint(eng::Vec2(0.5f, 0.5f));
             n.setScaleX(-1);
         })},
        {"flipped and scaled", nodeTransform([](eng::Node& n) { n.setScaleY(-2.5f); })},
        {"turned", nodeTransform([](eng::Node& n) {
             n.setAnchorPoint(eng::Vec2(0.5f, 0.5f));
             n.setRotation(30);
         })},
        {"skewed", nodeTransform([](eng::Node& n) {
             n.setRotationX(15);
             n.setRotationY(-40);
         })},
        {"scaled to nothing on one side", {0, 0, 0, 1, 0, 0}, false},
        {"scaled to nothing", {0, 0, 0, 0, 0, 0}, false},
        {"a scale near the least float", {1e-38f, 0, 0, 1e-38f, 0, 0}, false},
        {"an infinite scale", {inf, 0, 0, 1, 0, 0}, false},
        {"a place not a number", {1, 0, 0, 1, nan, 0}, false},
        {"a turn not a number", {1, nan, 0, 1, 0, 0}, false},
    };
    // The first box is as large as the content of the child nodes. The second is half a pixel high
    // and starts at a negative x, and the third has no finite width.
    const std::vector<eng::Rect> boxes = {eng::Rect(0, 0, 40, 30), eng::Rect(-12.5f, 4, 7, 0.5f),
                                          eng::Rect(0, 0, inf, 30)};
    struct Clip {
        const char* name;
        bool on;
        eng::Rect rect;
    };
    // The rectangles are in the parent's space, as they are pushed after its transform. The
    // fractional edges keep the clip from always falling on whole pixels.
    const std::vector<Clip> clips = {{"the frame", false, {}},
                                     {"a clip", true, eng::Rect(100.25f, 80, 300, 200.5f)},
                                     {"a clip that leaves nothing", true, eng::Rect(5000, 5000, 10, 10)}};
    eng::Renderer renderer(960, 640);
    renderer.beginFrame();
    for (const Parent& parent : parents) {
        renderer.pushTransform(parent.t);
        for (const Clip& clip : clips) {
            if (clip.on) renderer.pushClipRect(clip.rect);
            for (const Child& child : children) {
                for (const eng::Rect& box : boxes) {
                    // Lines across the view and past each of its edges, in the parent's space:
                    // every place a box's edge can meet the view's edge or its margin.
                    int mismatches = 0;
                    std::string first;
                    // Asks the two questions from the parent's space first, then enters the child
                    // and asks again. The order matters: after the push, childInView and
                    // childOrigin would judge from the child's own space.
                    auto judge = [&](float dx, float dy) {
                        // Works on a copy, so the shifts do not add up from one call to the next.
                        eng::Affine t = child.t;
                        t.tx += dx;
                        t.ty += dy;
                        const bool judged = renderer.childInView(t, box);
                        double cx = 0, cy = 0;
                        renderer.childOrigin(t, cx, cy);
                        const bool finite = renderer.pushTransform(t);
                        double x = 0, y = 0;
                        renderer.origin(x, y);
                        // When the push reports a transform that is not finite, the child counts
                        // as seen: childInView must answer true and may not drop it early.
                        // Otherwise it must agree with canPaint and inView together, which covers
                        // the empty clip.
                        const bool seen = !finite || (renderer.canPaint() && renderer.inView(box));
                        // Needed even when the push reported a bad transform, or the next
                        // judgement would start from this child instead of the parent.
                        renderer.popTransform();
                        // The origins must match bit for bit, not just nearly; only for transforms
                        // that are not finite is the place left uncompared.
                        const bool samePlace =
                            !finite || (bitsOf(x) == bitsOf(cx) && bitsOf(y) == bitsOf(cy));
                        if (judged != seen || !samePlace) {
                            // Keeps the text of the first mismatch and only counts the rest, so
                            // one broken edge gives a single readable failure instead of
                            // thousands.
                            if (mismatches++ == 0)
                                first = "at (" + std::to_string(dx) + ", " + std::to_string(dy) +
                                        "): judged " + std::to_string(judged) + ", entered " +
                                        std::to_string(seen);
                        }
                    };
                    // Half-pixel steps give 4001 places per line; the coarse step gives int(2000 /
                    // 37.25) + 1 = 54. Both steps are exact in binary, so the positions carry no
                    // rounding of their own.
                    const float step = child.swept && std::isfinite(box.size.width) ? 0.5f : 37.25f;
                    const int steps = static_cast<int>(2000 / step);
                    for (int i = 0; i <= steps; ++i) {
                        const float a = -1000 + static_cast<float>(i) * step;
                        // Each value fixes one axis while the other is swept, then the roles
                        // change. They lie outside the view, at its lower edge, in its middle and
                        // just short of 640.
                        for (float b : {-31.0f, 0.5f, 320.0f, 639.75f}) {
                            judge(a, b);
                            judge(b, a);
                        }
                    }
                    EXPECT_EQ(mismatches, 0)
                        << parent.name << ", " << clip.name << ", " << child.name << ", box (" << box.origin.x
                        << ", " << box.origin.y << ", " << box.size.width << ", " << box.size.height
                        << "), first " << first;
                }
            }
            // Pops in the reverse order of the pushes: the clip was set inside the parent's
            // transform, so it goes first, and only if this round pushed one.
            if (clip.on) renderer.popClip();
        }
        renderer.popTransform();
    }
    renderer.endFrame();
}
