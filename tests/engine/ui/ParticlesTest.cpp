// Particle systems: a finite one removes itself, a missing one runs on.
#include <gtest/gtest.h>

#include "ArtFixtures.h"
#include "Harness.h"
#include "ui/Particles.h"

using testing_support::Harness;

namespace {

// Emission lasts 0.5 s and a particle lives at most 0.3 + 0.2 = 0.5 s, so 60 frames cover the
// whole life of the burst. Halfway it is inactive but still has its parent. At the end the one
// child left is the placeholder, which had automatic removal switched on too. The last checks read
// only the scene and the placeholder, not the removed burst.
TEST(Particles, FiniteSystemRemovesItselfMissingOneRunsOn) {
    Harness h;
    const std::string plist = h.writableDir() + "burst.plist";
    ASSERT_TRUE(testing_support::art::writeTextFile(
        plist,
        "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict>"
        "<key>duration</key><real>0.5</real><key>particleLifespan</key><real>0.3</real>"
        "<key>particleLifespanVariance</key><real>0.2</real><key>maxParticles</key><integer>40</integer>"
        "</dict></plist>"));
    eng::Scene* scene = eng::Scene::create();
    eng::Particles* burst = eng::Particles::create(plist);
    burst->setAutoRemoveOnFinish(true);
    eng::Particles* missing = eng::Particles::create("particle/none.plist");
    missing->setAutoRemoveOnFinish(true);
    scene->addChild(burst);
    scene->addChild(missing);
    h.run(scene);
    EXPECT_EQ(burst->getTotalParticles(), 40);
    h.frames(30);  // emission ends at 0.5 s
    EXPECT_FALSE(burst->isActive());
    EXPECT_EQ(burst->getParent(), scene);
    h.frames(30);  // the last particle dies 0.5 s later
    EXPECT_EQ(scene->getChildrenCount(), 1u);
    EXPECT_TRUE(missing->isPlaceholder());
    EXPECT_EQ(missing->getParent(), scene);
}

}  // namespace
