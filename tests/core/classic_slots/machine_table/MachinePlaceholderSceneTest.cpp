// The placeholder a machine opens until its own screens land: what it shows and logs, and the way
// back to the machine list after 2.0 s or at once on the back key, exactly once.
#include <gtest/gtest.h>

#include <string>

#include "CoreHarness.h"
#include "Harness.h"
#include "classic_slots/machine_table/MachinePlaceholderScene.h"
#include "lobby/DownloadIconScene.h"
#include "scene/Transition.h"
#include "text/TextLabel.h"
#include "util/Util.h"

namespace {

using testing_support::Harness;

GameInfo zeus() {
    GameInfo info;
    info.gameId = 4;
    info.name = "zeus";
    info.displayName = "Zeus";
    return info;
}

class MachinePlaceholderSceneTest : public ::testing::Test {
protected:
    // Runs the placeholder for Zeus as the first scene.
    void runZeus() {
        eng::Scene* scene = MachinePlaceholderScene::scene(zeus());
        ASSERT_NE(scene, nullptr);
        m_placeholder = scene;
        m_h.run(scene);
    }

    // The slide from the left began in this frame; it plays for the next 12, then the machine list
    // runs.
    void expectMachineListSlidesIn() {
        auto* slide = dynamic_cast<eng::Transition*>(m_h.runningScene());
        ASSERT_NE(slide, nullptr) << m_h.sceneTree();
        EXPECT_EQ(slide->getKind(), eng::Transition::Kind::SlideFromLeft);
        ASSERT_NE(slide->getInScene(), nullptr);
        EXPECT_EQ(slide->getInScene()->getTag(), Util::kReloginSceneTag);
        m_h.frames(11);
        EXPECT_EQ(m_h.runningScene(), slide) << "still sliding after 11 frames";
        m_h.frames(1);
        ASSERT_NE(m_h.runningScene(), nullptr);
        EXPECT_NE(m_h.find<DownloadIconScene>(), nullptr) << m_h.sceneTree();
        eng::Scene* list = m_h.runningScene();
        m_h.frames(180);
        EXPECT_EQ(m_h.runningScene(), list) << "nothing switched again";
    }

    testing_support::CoreHarness m_state;
    Harness m_h;
    // The machine list it opens asks for the lobby configuration at once.
    testing_support::EndRequests m_endRequests;
    eng::Scene* m_placeholder = nullptr;
};

TEST_F(MachinePlaceholderSceneTest, SaysTheMachineIsNotBuiltYetInTheWindowCentre) {
    runZeus();
    EXPECT_TRUE(m_h.log().contains("machine 4 (zeus) is not built yet"));
    EXPECT_NE(m_h.runningScene()->getTag(), Util::kReloginSceneTag) << "a machine stays put on return";
    auto* text = dynamic_cast<eng::TextLabel*>(m_h.findByText("Zeus is not built yet"));
    ASSERT_NE(text, nullptr) << m_h.sceneTree();
    EXPECT_EQ(text->getFontName(), "fonts/Bebas Neue.ttf");
    EXPECT_EQ(text->getFontSize(), 40);
    EXPECT_EQ(text->getAnchorPoint(), eng::Vec2(0.5f, 0.5f));
    EXPECT_EQ(text->convertToWorldSpaceAR(eng::Vec2()), eng::Vec2(480, 320));
}

TEST_F(MachinePlaceholderSceneTest, GoesBackToTheMachineListAfterTwoSeconds) {
    runZeus();
    m_h.frames(119);
    EXPECT_EQ(m_h.runningScene(), m_placeholder);
    m_h.frames(1);  // 2.0 s: the slide starts in this frame
    expectMachineListSlidesIn();
}

TEST_F(MachinePlaceholderSceneTest, TheBackKeyGoesBackAtOnceAndTheTimerAddsNothing) {
    runZeus();
    m_h.frames(30);
    m_h.back();
    m_h.back();  // a second press before the slide starts
    EXPECT_EQ(m_h.runningScene(), m_placeholder) << "the change waits for the frame's scene step";
    m_h.frames(1);
    expectMachineListSlidesIn();
}

}  // namespace
