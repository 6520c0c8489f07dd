/*
 * Keeps one running scene per test. SetUp creates it and hands it to the harness, the picture
 * helpers write PNG files into the art folder, and sprite hangs them under the scene or another
 * parent. Since at and expectNear read the last finished frame, a change shows in them only after
 * the harness has run a frame.
 */
#pragma once
// A harness with a scene running and helpers to put pictures on it and read
// the pixels of the last frame.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "ArtFixtures.h"
#include "Harness.h"
#include "art/Sprite.h"
#include "render/Renderer.h"
#include "scene/Scene.h"

namespace render_test {

using testing_support::art::Rgba;

class RenderFixture : public ::testing::Test {
public:
    testing_support::Harness h;
    testing_support::art::ArtTempFolder art;
    eng::Scene* scene = nullptr;

    void SetUp() override {
        scene = eng::Scene::create();
        h.run(scene);
    }

    std::string picture(const std::string& name, int w, int hgt, const std::function<Rgba(int, int)>& pixel) {
        const std::string path = art.file(name);
        EXPECT_TRUE(testing_support::art::writePng(path, w, hgt, pixel));
        return path;
    }
    std::string flat(const std::string& name, int w, int hgt, Rgba fill) {
        return picture(name, w, hgt, [fill](int, int) { return fill; });
    }
    // A null parent means the running scene, so that form works only after SetUp; x and y are in
    // the parent's space.
    eng::Sprite* sprite(const std::string& path, float x, float y, eng::Node* parent = nullptr) {
        eng::Sprite* s = eng::Sprite::create(path);
        s->setPosition(x, y);
        (parent ? parent : scene)->addChild(s);
        return s;
    }
    eng::Color4B at(int x, int y) { return h.director().getLastFrame()->pixelAt(x, y); }
    // Leaves each channel 2 steps of room for rounding and does not compare alpha.
    void expectNear(int x, int y, const eng::Color3B& c, const std::string& what) {
        const eng::Color4B p = at(x, y);
        EXPECT_NEAR(p.r, c.r, 2) << what << " red at " << x << "," << y;
        EXPECT_NEAR(p.g, c.g, 2) << what << " green at " << x << "," << y;
        EXPECT_NEAR(p.b, c.b, 2) << what << " blue at " << x << "," << y;
    }
};

inline const eng::Color3B kBlack(0, 0, 0), kRed(255, 0, 0), kGreen(0, 255, 0), kBlue(0, 0, 255),
    kWhite(255, 255, 255);

}  // namespace render_test
