/*
 * Builds small scenes around clipping nodes, draws one frame and reads single pixels back to see
 * what was let through. Each scene puts content larger than the clip under it, so a black pixel
 * beside the clip shows that something was cut off. The stencil cases run from a table in one
 * shared scene, which is emptied before each case.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "RenderFixture.h"
#include "ui/ClipNode.h"
#include "ui/ScrollView.h"

using namespace render_test;

namespace {

class ClipNodeTest : public RenderFixture {};

struct Probe {
    int x, y;
    eng::Color3B expected;
};

TEST_F(ClipNodeTest, ARectangleShowsOnlyWhatIsInside) {
    eng::ClipNode* clip = eng::ClipNode::createWithRect(eng::Rect(0, 0, 50, 50));
    clip->setPosition(100, 100);
    scene->addChild(clip);
    // Centred on (25,25) in the clip, the picture spans 75..175 on screen both ways, so all three
    // black points below would be red without clipping.
    sprite(flat("red.png", 100, 100, Rgba{255, 0, 0, 255}), 25, 25, clip);
    h.frames(1);
    expectNear(120, 120, kRed, "inside");
    expectNear(149, 101, kRed, "inside");
    expectNear(160, 120, kBlack, "right of the rectangle");
    expectNear(120, 90, kBlack, "below the rectangle");
    expectNear(90, 140, kBlack, "left of the rectangle");
}

TEST_F(ClipNodeTest, AScrollViewShowsItsContentInsideTheViewOnly) {
    eng::Node* content = eng::Node::create();
    eng::ScrollView* view = eng::ScrollView::create(eng::Size(100, 100), content);
    view->setPosition(300, 300);
    view->setContentSize(eng::Size(100, 400));
    scene->addChild(view);
    // Fills the content from its origin up to 400, so there is green behind the point at y 410
    // that the view, ending at 400, has to hide.
    sprite(flat("tall.png", 100, 400, Rgba{0, 255, 0, 255}), 50, 200, content);
    h.frames(1);
    expectNear(350, 350, kGreen, "in the view");
    expectNear(350, 410, kBlack, "content above the view");
    expectNear(350, 290, kBlack, "below the view");
}

TEST_F(ClipNodeTest, StencilsClipByTheirAlpha) {
    struct StencilCase {
        const char* name;
        std::uint8_t leftAlpha, rightAlpha;  // of the stencil picture's halves
        // Inverting also opens the area beyond the stencil picture: (180,200) is outside its
        // 190..210 and turns green.
        bool inverted;
        // Compared with alpha as a fraction: 102 is 0.4 and 153 is 0.6, so 0.5 separates the
        // halves. At 1 both halves show, although neither is fully opaque.
        float threshold;
        std::vector<Probe> probes;
    };
    // The stencil covers 190..210 (left half 190..200) around (200,200); the
    // green content covers 170..230.
    const std::vector<StencilCase> cases = {
        {"opaque left half",
         255,
         0,
         false,
         0.5f,
         {{195, 200, kGreen}, {205, 200, kBlack}, {180, 200, kBlack}}},
        {"inverted: only outside the opaque pixels",
         255,
         0,
         true,
         0.5f,
         {{195, 200, kBlack}, {205, 200, kGreen}, {180, 200, kGreen}, {225, 225, kGreen}}},
        {"threshold 0.5 keeps 60 % and drops 40 %",
         102,
         153,
         false,
         0.5f,
         {{195, 200, kBlack}, {205, 200, kGreen}}},
        {"inverted threshold 0.5", 102, 153, true, 0.5f, {{195, 200, kGreen}, {205, 200, kBlack}}},
        {"threshold 1 uses the whole shape", 102, 153, false, 1.0f, {{195, 200, kGreen}, {205, 200, kGreen}}},
    };
    for (const StencilCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Green left over from the case before would show where this one expects black.
        scene->removeAllChildren();
        const std::uint8_t left = c.leftAlpha, right = c.rightAlpha;
        // The name carries just the left alpha, which is enough while 255 is paired with 0 and 102
        // with 153; another pairing would give two pictures one name.
        eng::Sprite* stencil = eng::Sprite::create(picture(
            std::string("stencil") + std::to_string(left) + ".png", 20, 20, [left, right](int x, int) {
                return Rgba{255, 255, 255, x < 10 ? left : right};
            }));
        eng::ClipNode* clip = eng::ClipNode::create(stencil);
        clip->setInverted(c.inverted);
        clip->setAlphaThreshold(c.threshold);
        clip->setPosition(200, 200);
        scene->addChild(clip);
        sprite(flat("green.png", 60, 60, Rgba{0, 255, 0, 255}), 0, 0, clip);
        h.frames(1);
        for (const Probe& p : c.probes) expectNear(p.x, p.y, p.expected, c.name);
    }
}

}  // namespace
