// The tournament leaderboard panel opens by its width and closes back to its root; a panel marked
// for dismissal fades its children while it slides back, then says so and removes itself.
#include <gtest/gtest.h>

#include "CoreHarness.h"
#include "Harness.h"
#include "art/Sprite.h"
#include "match/MatchLayer.h"
#include "scene/Scene.h"
#include "services/Notifier.h"

namespace {

class MatchLayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_scene = eng::Scene::create();
        m_h.run(m_scene);
        m_panel = MatchLayer::create(7);
        ASSERT_NE(m_panel, nullptr);
        m_panel->setPosition(kRoot);
        m_panel->setRootPosition(kRoot);
        m_scene->addChild(m_panel, 10);
        eng::Notifier::getInstance()->addObserver(
            m_scene, "dismissed", [this](eng::Ref*) { ++m_dismissed; }, MatchLayer::kDismissed);
    }
    void TearDown() override { eng::Notifier::getInstance()->removeAllObservers(m_scene); }

    static inline const eng::Vec2 kRoot{-MatchLayer::kWidth / 2, 320};
    const eng::Vec2 kOpen{kRoot.x + MatchLayer::kWidth - 6, kRoot.y};

    testing_support::CoreHarness m_state;
    testing_support::Harness m_h;
    // Gone first: an opened panel's requests end before the harness counts what is left.
    testing_support::EndRequests m_endRequests;
    eng::Scene* m_scene = nullptr;
    MatchLayer* m_panel = nullptr;
    int m_dismissed = 0;
};

TEST_F(MatchLayerTest, OpensByItsWidthAndClosesBackToItsRoot) {
    EXPECT_EQ(m_panel->getContentSize(), eng::Size(MatchLayer::kWidth, MatchLayer::kHeight));
    EXPECT_EQ(m_panel->getGameId(), 7);
    m_panel->hideLayer();  // closed: nothing
    EXPECT_FALSE(m_h.log().contains("hideLayer"));

    m_panel->showLayer();
    EXPECT_TRUE(m_panel->isOpen());
    EXPECT_TRUE(m_h.log().contains("showLayer"));
    m_h.frames(30);
    EXPECT_EQ(m_panel->getPosition(), kOpen);
    m_panel->showLayer();  // open: nothing
    EXPECT_EQ(m_panel->getNumberOfRunningActions(), 0u);

    m_panel->hideLayer();
    EXPECT_FALSE(m_panel->isOpen());
    m_h.frames(15);
    EXPECT_NE(m_panel->getPosition(), kRoot);
    m_h.frames(15);
    EXPECT_EQ(m_panel->getPosition(), kRoot);
    EXPECT_EQ(m_panel->getParent(), m_scene) << "an unmarked panel stays";
    EXPECT_EQ(m_dismissed, 0);
}

TEST_F(MatchLayerTest, AClosingDuringTheSlideInTurnsItBack) {
    m_panel->showLayer();
    m_h.frames(10);
    m_panel->hideLayer();
    m_h.frames(30);
    EXPECT_EQ(m_panel->getPosition(), kRoot);
    m_panel->showLayer();
    m_h.frames(30);
    EXPECT_EQ(m_panel->getPosition(), kOpen);
}

TEST_F(MatchLayerTest, AMarkedPanelFadesSlidesBackAndRemovesItselfOnItsNextClose) {
    eng::Sprite* row = eng::Sprite::create();
    m_panel->addChild(row);
    m_panel->setDismissOnHide(true);
    m_panel->hideLayer();  // closed: the mark waits for a close
    m_h.frames(40);
    EXPECT_EQ(m_panel->getParent(), m_scene);

    m_panel->showLayer();
    m_h.frames(30);
    eng::RefPtr<MatchLayer> keep(m_panel);
    m_panel->hideLayer();
    m_h.frames(15);
    EXPECT_LT(row->getOpacity(), 255);
    EXPECT_GT(row->getOpacity(), 0);
    EXPECT_EQ(m_dismissed, 0);
    m_h.frames(15);
    EXPECT_EQ(row->getOpacity(), 0);
    EXPECT_EQ(m_dismissed, 1);
    EXPECT_EQ(keep->getParent(), nullptr);
    EXPECT_EQ(keep->getPosition(), kRoot);
    m_h.frames(30);
    EXPECT_EQ(m_dismissed, 1);
}

}  // namespace
