/*
 * Steps the engine frame by frame through a Harness to check which scene runs after each of Util's
 * scene switches and after DataCenter's return to the login scene. The switch functions share one
 * table, so the same checks run on each with its own transition kind and length, and each row gets
 * a new Harness. The login and machine list scenes come from factories registered with DataCenter,
 * which are static state: a test that clears one registers the routes again before it ends.
 */
#include "util/Util.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Harness.h"
#include "StateFixture.h"
#include "base/Log.h"
#include "lobby/DownloadIconScene.h"
#include "lobby/LobbyLoadingScene.h"
#include "scene/Scene.h"
#include "scene/Transition.h"
#include "util/DataCenter.h"

namespace {

using testing_support::Harness;
using Kind = eng::Transition::Kind;

eng::Scene* taggedScene(int tag) {
    eng::Scene* s = eng::Scene::create();
    s->setTag(tag);
    return s;
}

struct Switch {
    const char* name;
    void (*fn)(eng::Scene*);
    Kind kind;
    int frames;  // round(60 x duration)
};

// At 60 frames a second, 36 frames is a change of 0.6 seconds and 12 frames is one of 0.2 seconds.
const Switch kSwitches[] = {
    {"replaceScene", &Util::replaceScene, Kind::CrossFade, 36},
    {"replaceSceneLobby2GameList", &Util::replaceSceneLobby2GameList, Kind::SlideFromRight, 12},
    {"replaceSceneGameList2Lobby", &Util::replaceSceneGameList2Lobby, Kind::SlideFromLeft, 12},
    {"replaceSceneLobby2Fun", &Util::replaceSceneLobby2Fun, Kind::SlideFromTop, 12},
    {"replaceSceneFun2Lobby", &Util::replaceSceneFun2Lobby, Kind::SlideFromBottom, 12},
};

TEST(SceneSwitch, EachSwitchPlaysItsTransitionForItsFrames) {
    for (const Switch& s : kSwitches) {
        SCOPED_TRACE(s.name);
        Harness h;
        eng::Scene* lobby = taggedScene(Util::kReloginSceneTag);
        h.run(lobby);
        h.frames(1);

        eng::Scene* next = taggedScene(42);
        s.fn(next);
        // The call only asks for the change. The old scene stays the running one until the next
        // frame is stepped.
        EXPECT_EQ(h.runningScene(), lobby);
        h.frames(1);  // the change starts in the frame's scene step
        auto* transition = dynamic_cast<eng::Transition*>(h.runningScene());
        ASSERT_NE(transition, nullptr);
        EXPECT_EQ(transition->getKind(), s.kind);
        EXPECT_EQ(transition->getInScene(), next);

        // The frame that started the transition is not part of its length. For replaceScene the
        // new scene is still waiting after 35 more frames and runs after the 36th, so both a
        // shorter and a longer transition fail here.
        h.frames(s.frames - 1);
        EXPECT_NE(h.runningScene(), next) << "the new scene ran before the transition ended";
        h.frames(1);
        EXPECT_EQ(h.runningScene(), next);
        EXPECT_EQ(h.runningScene()->getTag(), 42);
    }
}

TEST(SceneSwitch, WithNothingRunningTheSceneRunsAtOnce) {
    for (const Switch& s : kSwitches) {
        SCOPED_TRACE(s.name);
        Harness h;
        eng::Scene* first = taggedScene(7);
        s.fn(first);
        // There is no scene to leave, so no transition is made and the scene runs before any frame
        // is stepped. The check after one frame shows that no late change replaces it.
        EXPECT_EQ(h.runningScene(), first);
        h.frames(1);
        EXPECT_EQ(h.runningScene(), first);
    }
}

TEST(SceneSwitch, BackSceneNoExitTakesOnlyReloginScenesOutOfTheRelogin) {
    struct Case {
        int tag;
        int expected;
    };
    // Only 8888 is rewritten, to 6666. 6666 stays as it is, so a second call changes nothing, and
    // 8887 shows that the match is exact rather than a range.
    const Case cases[] = {
        {8888, 6666}, {6666, 6666}, {0, 0}, {eng::kInvalidTag, eng::kInvalidTag}, {8887, 8887}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        Harness h;
        h.run(taggedScene(c.tag));
        Util::backSceneNoExit();
        EXPECT_EQ(h.runningScene()->getTag(), c.expected);

        // The same rule for a scene that is not running.
        eng::Scene* other = taggedScene(c.tag);
        Util::backTheSceneNoExit(other);
        EXPECT_EQ(other->getTag(), c.expected);
    }

    Harness h;
    Util::backSceneNoExit();  // nothing running: nothing to do
    Util::backTheSceneNoExit(nullptr);
    EXPECT_EQ(h.runningScene(), nullptr);
}

TEST(SceneSwitch, GameExitEndsTheDirector) {
    Harness h;
    h.run(taggedScene(Util::kReloginSceneTag));
    Util::gameExit();
    // The end takes effect in the frame step, which also lets go of the running scene.
    h.frames(1);
    EXPECT_TRUE(h.director().isEnded());
    EXPECT_EQ(h.runningScene(), nullptr);
}

class Jump2LoadingTest : public ::testing::Test, protected util_test::FreshInstall {
protected:
    // This body runs after the bases and members are built, so the routes are registered once the
    // DataCenter has its start values. On the way out the Harness is destroyed before FreshInstall
    // resets the settings store.
    Jump2LoadingTest() { LobbyLoadingScene::registerRoutes(); }
    Harness h;
    testing_support::EndRequests m_endRequests;
};

TEST_F(Jump2LoadingTest, ReplacesTheRunningSceneWithANewLoginSceneThroughTheCrossFade) {
    eng::Scene* lobby = taggedScene(Util::kReloginSceneTag);
    h.run(lobby);
    h.frames(1);

    dataCenter()->jump2Loading();
    h.frames(1);
    ASSERT_NE(dynamic_cast<eng::Transition*>(h.runningScene()), nullptr);
    // The same count as for replaceScene: one frame starts the cross fade, 35 more are still
    // inside it, and the 36th ends it.
    h.frames(35);
    EXPECT_NE(dynamic_cast<eng::Transition*>(h.runningScene()), nullptr);
    h.frames(1);

    eng::Scene* login = h.runningScene();
    ASSERT_NE(login, nullptr);
    EXPECT_NE(login, lobby);
    EXPECT_EQ(login->getTag(), 8888);
    EXPECT_NE(h.find<LobbyLoadingScene>(), nullptr) << h.sceneTree();
}

TEST_F(Jump2LoadingTest, WithNothingRunningTheLoginSceneRunsAtOnce) {
    dataCenter()->jump2Loading();
    ASSERT_NE(h.runningScene(), nullptr);
    EXPECT_EQ(h.runningScene()->getTag(), 8888);
    EXPECT_NE(h.find<LobbyLoadingScene>(), nullptr);
}

// The shared state names no screen: until a layer above registers the login scene, going back to
// it changes nothing (and says so) rather than failing.
TEST_F(Jump2LoadingTest, WithoutARegisteredLoginSceneNothingChanges) {
    DataCenter::setLoginSceneFactory(nullptr);
    eng::Scene* lobby = taggedScene(Util::kReloginSceneTag);
    h.run(lobby);
    eng::LogCapture log;
    dataCenter()->jump2Loading();
    // A switch would show as a transition after one frame, so two frames are enough to reveal a
    // change that was asked for by mistake.
    h.frames(2);
    EXPECT_EQ(h.runningScene(), lobby);
    EXPECT_EQ(log.lines(), std::vector<std::string>{"jump2Loading: no login scene registered"});
    LobbyLoadingScene::registerRoutes();
}

// Machines name no lobby screen either: their way back asks the shared state for the machine list.
TEST_F(Jump2LoadingTest, TheMachineListComesFromTheRegisteredFactory) {
    // The scene is only built and returned. Running it is left to the caller, so its tree can be
    // examined without stepping a frame.
    eng::Scene* list = DataCenter::gameListScene();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->getTag(), 8888);
    // The screen sits in a container centred on the window.
    ASSERT_EQ(list->getChildrenCount(), 1u);
    eng::Node* container = list->getChildren().front();
    ASSERT_EQ(container->getChildrenCount(), 1u);
    EXPECT_NE(dynamic_cast<DownloadIconScene*>(container->getChildren().front()), nullptr);

    DataCenter::setGameListSceneFactory(nullptr);
    eng::LogCapture log;
    log.clear();  // building the list above logged its missing art
    EXPECT_EQ(DataCenter::gameListScene(), nullptr);
    EXPECT_EQ(log.lines(), std::vector<std::string>{"gameListScene: no machine list registered"});
    LobbyLoadingScene::registerRoutes();
}

}  // namespace
