#pragma once
// Shared set-up for the art tests: the harness, a temporary folder, and empty
// art caches before and after each test (so the live-object check sees only
// what the test itself leaked).
#include <gtest/gtest.h>

#include "ArtFixtures.h"
#include "Harness.h"
#include "art/ArtManifest.h"
#include "art/FrameCache.h"
#include "art/ResourceLog.h"
#include "art/TextureCache.h"

namespace art_test {

namespace fx = testing_support::art;

inline void resetArt() {
    eng::TextureCache::getInstance()->reset();
    eng::FrameCache::getInstance()->reset();
    eng::ResourceLog::getInstance().clear();
    eng::ArtManifest::getInstance().clear();
}

class ArtTest : public ::testing::Test {
protected:
    ArtTest() { resetArt(); }
    ~ArtTest() override { resetArt(); }

    // The latest record of a name, as "kind status" ("none" when never asked for).
    static std::string recordOf(const std::string& name) {
        const eng::ResourceRecord* r = eng::ResourceLog::getInstance().latest(name);
        if (!r) return "none";
        return r->kind + " " + eng::resourceStatusName(r->status);
    }

    testing_support::Harness h;
    fx::ArtTempFolder dir;
};

}  // namespace art_test
