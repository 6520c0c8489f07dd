// The machine's loading screen: what it shows, when it asks for the player information, where each
// answer leads (the machine, or the connection-error dialog and the machine list), and a screen
// that leaves while its answer is still on the way.
#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "../slots_scene/TestMachineLoadingScene.h"
#include "ArtFixtures.h"
#include "MachineFixture.h"
#include "art/Sprite.h"
#include "dialog/ConnectionErrorDialog.h"
#include "network/ZQHTTPRequest.h"
#include "scene/Transition.h"
#include "text/TextLabel.h"
#include "util/Util.h"
#include "widgets/SoundManager.h"
#include "widgets/ZQButton.h"

using slots_scene_test::TestMachineLoadingScene;
using testing_support::MachineFixture;
using testing_support::MachineServer;
using testing_support::signedKey;

namespace {

// The test scene records what it hears in a static list, which outlives a scene and a test. The
// fixture empties it before and after, so no test reads the calls of another.
class BasicSlotsLoadingSceneTest : public MachineFixture {
protected:
    BasicSlotsLoadingSceneTest() { calls().clear(); }
    ~BasicSlotsLoadingSceneTest() override { calls().clear(); }

    static std::vector<std::string>& calls() { return TestMachineLoadingScene::calls(); }
    // The calls, without the scenes that went.
    static std::vector<std::string> heard() {
        // In loops the scene of the previous pass goes while the next one opens, and its
        // "destroyed" can land after the list was cleared. Leaving it out keeps the comparison on
        // the calls of interest.
        std::vector<std::string> out;
        for (const std::string& call : calls()) {
            if (call != "destroyed") out.push_back(call);
        }
        return out;
    }

    // The loading scene without a transition: its entrance is over as soon as it runs (at once as
    // the first scene, else in the next frame's scene change).
    void open() {
        h.run(TestMachineLoadingScene::scene(africa));
        h.frames(1);
    }

    bool machineListShows() {
        // Stays false while the slide still runs, so tests can use it to time the end of a
        // transition.
        return h.runningScene() && h.runningScene()->getTag() == Util::kReloginSceneTag;
    }

    ZQButton* okButton() {
        // The button is reached through its artwork, whose parent it is. Null means that no error
        // dialog is showing.
        eng::Node* art = h.findByResource("ui/dialog/error/ok_btn.png");
        return art ? dynamic_cast<ZQButton*>(art->getParent()) : nullptr;
    }
};

TEST_F(BasicSlotsLoadingSceneTest, ShowsTheScreenAndAsksOnlyOnceTheFadeIsOver) {
    // The fade needs a scene to fade from, and the music gives the loading screen something to
    // stop.
    h.run(eng::Scene::create());
    SoundManager::getInstance()->playMusic("sound/lobby_bg", true);
    eng::Scene* loading = TestMachineLoadingScene::scene(africa);
    h.director().replaceScene(eng::Transition::crossFade(0.6f, loading));
    EXPECT_EQ(h.audioCalls().back().op, "stopBackgroundMusic") << "the music stops as the screen is made";

    h.frames(1);
    auto* background = dynamic_cast<eng::Sprite*>(h.findByResource("ui/loading_bg.png", loading));
    ASSERT_NE(background, nullptr);
    EXPECT_EQ(background->getPosition(), eng::Vec2(480, 320));
    eng::Node* icon = h.findByResource("icon_slots_africa.png", loading);
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->getPosition(), eng::Vec2(480, 320));
    auto* label = dynamic_cast<eng::TextLabel*>(h.findByText("LOADING...", loading));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getPosition(), eng::Vec2(480, 170));
    EXPECT_EQ(label->getFontName(), "fonts/Bebas Neue.ttf");
    EXPECT_EQ(label->getFontSize(), 50);
    ASSERT_TRUE(label->hasShadow());
    EXPECT_EQ(label->getShadowOffset(), eng::Size(2, -2));
    EXPECT_EQ(label->getShadowOpacity(), 1.0f);
    EXPECT_EQ(label->getShadowBlur(), 1.0f);

    // The fade began in the first frame and runs 36 frames; the request goes once it is over.
    h.frames(35);
    EXPECT_EQ(ZQHTTPRequest::transfersInFlight(), 0) << "nothing is asked during the fade";
    h.frames(1);
    // The transfer runs in real time while the frames stand still. First wait until the server has
    // the request, then let settle bring the answer back to the scene.
    ASSERT_TRUE(server.loopback().waitForRequests(1, std::chrono::seconds(5)));
    ASSERT_TRUE(h.settle(10.0));
    const std::vector<testnet::Request> seen = server.requestsTo(MachineServer::kPlayerInfo);
    // The key is signed over the same parameters, in the order in which they stand in the query,
    // so adding or reordering one changes the key too.
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].target,
              "/player/playerinfo?playerId=100001&gameId=7&key=" + signedKey(",playerId=100001,gameId=7"));
    EXPECT_EQ(calls(), std::vector<std::string>{"onGetPlayerInfoFinished"});
    EXPECT_EQ(dc()->getGem(), 20) << "the answer is in the shared state before the machine hears of it";

    // Two more seconds on the stage must not repeat the request or the call to the machine.
    h.frames(120);
    EXPECT_EQ(server.requestsTo(MachineServer::kPlayerInfo).size(), 1u);
    EXPECT_EQ(calls().size(), 1u);
}

// What counts here is that the body parses as JSON. An error status, a maintenance notice, credits
// sent as text and a list with a wrong entry all let the machine go on, without a dialog.
TEST_F(BasicSlotsLoadingSceneTest, EveryJsonAnswerLetsTheMachineGoOn) {
    const char* answers[] = {
        R"({"status":"ok","credits":5000,"level":3})",
        R"({"status":"ok","credits":"5000","games":[{"type":5}],"denominations":[25,"x",50]})",
        R"({"status":"error"})",
        R"({"status":"maintance","maintance_time":600})",
    };
    for (const char* answer : answers) {
        SCOPED_TRACE(answer);
        calls().clear();
        server.queue(MachineServer::kPlayerInfo, testnet::Response::json(answer));
        open();
        ASSERT_TRUE(h.settle(10.0));
        // Gives an error dialog half a second to appear before its absence is checked.
        h.frames(30);
        EXPECT_EQ(heard(), std::vector<std::string>{"onGetPlayerInfoFinished"});
        EXPECT_EQ(h.find<ConnectionErrorDialog>(), nullptr);
    }
}

// A closed port on the loopback address: a connection there is refused.
int closedPort() {
    testnet::LoopbackServer probe;
    const int port = probe.port();
    probe.stop();
    return port;
}

TEST_F(BasicSlotsLoadingSceneTest, AnUnusableAnswerOrAFailedTransferLeadsToTheMachineList) {
    struct Case {
        const char* name;
        // Run inside the loop, just before the scene opens, so that one case's server set-up does
        // not affect the other.
        std::function<void()> arrange;
    };
    const Case cases[] = {
        {"a body that is not JSON",
         [this] { server.queue(MachineServer::kPlayerInfo, testnet::Response::html("<html>")); }},
        {"a refused connection",
         [this] { m_settings.load("https://127.0.0.1:" + std::to_string(closedPort()) + "/"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        calls().clear();
        c.arrange();
        open();
        ASSERT_TRUE(h.settle(10.0));
        h.frames(18);
        ASSERT_NE(h.find<ConnectionErrorDialog>(), nullptr);
        EXPECT_TRUE(calls().empty()) << "the machine is not asked for its history";
        // The coins keep their earlier value: a failed request leaves the player's state as it
        // was.
        EXPECT_EQ(dc()->getCoin(), 1000000);
        EXPECT_NE(h.find<TestMachineLoadingScene>(), nullptr) << "the loading screen stays under the dialog";

        ZQButton* ok = okButton();
        ASSERT_NE(ok, nullptr);
        h.tap(ok);
        EXPECT_EQ(calls(), std::vector<std::string>{"onConnectError"});
        // The slide to the machine list begins in the next frame and runs 12 frames.
        h.frames(12);
        // One frame to begin and 12 to run means the list shows in the 13th frame, not the 12th.
        EXPECT_FALSE(machineListShows());
        h.frames(1);
        EXPECT_TRUE(machineListShows());
        // The loading screen is freed a frame after the list takes over, which is when "destroyed"
        // is recorded.
        h.frames(1);
        EXPECT_EQ(calls(), (std::vector<std::string>{"onConnectError", "destroyed"}));
        // The refused connection pointed the settings at a closed port. This points them back at
        // the test server.
        m_settings.load(server.root());
    }
}

TEST_F(BasicSlotsLoadingSceneTest, AScreenLeftWhileItsAnswerIsHeldHearsNothing) {
    // Kept by someone else (a script, a pending image) or not: leaving the stage is what cancels.
    for (const bool keptElsewhere : {true, false}) {
        SCOPED_TRACE(keptElsewhere ? "kept elsewhere" : "freed when it leaves");
        calls().clear();
        h.run(eng::Scene::create());
        h.frames(1);
        // Taken with an empty scene on the stage. The pass ends with another empty scene, so equal
        // counts at the end mean that nothing was left behind.
        const auto liveBefore = eng::Ref::liveCount();
        testnet::Mode held;
        // The server accepts the request but keeps the answer back, which holds the transfer in
        // flight for as long as the test needs.
        held.hold = true;
        server.loopback().setMode(MachineServer::kPlayerInfo, held);

        eng::RefPtr<TestMachineLoadingScene> kept(TestMachineLoadingScene::create(africa));
        eng::Scene* scene = eng::Scene::create();
        scene->addChild(kept.get());
        // In the second pass the scene becomes the sole holder, so the layer dies on leaving. In
        // the first it outlives its scene and could still be called, which is the harder case.
        if (!keptElsewhere) kept.reset();
        h.director().replaceScene(scene);
        h.frames(1);
        ASSERT_EQ(ZQHTTPRequest::transfersInFlight(), 1);
        ASSERT_TRUE(server.loopback().waitForRequests(1, std::chrono::seconds(5)));

        // The order matters: the screen leaves first and the answer is let go afterwards, so it
        // arrives with nobody there to take it.
        h.director().replaceScene(eng::Scene::create());
        h.frames(1);
        server.loopback().resetModes();
        server.loopback().release();
        ASSERT_TRUE(h.settle(10.0));
        h.frames(60);
        EXPECT_EQ(h.find<ConnectionErrorDialog>(), nullptr);
        EXPECT_FALSE(machineListShows());
        // Ends the life of the kept layer, so that both passes can expect the same "destroyed". In
        // the second pass the pointer is already empty.
        kept.reset();
        h.frames(1);
        EXPECT_EQ(calls(), std::vector<std::string>{"destroyed"}) << "no answer and no dialog reached it";
        EXPECT_EQ(eng::Ref::liveCount(), liveBefore);
        // Without this the next pass would find the old request and not wait for its own.
        server.loopback().clearRequests();
    }
}

TEST_F(BasicSlotsLoadingSceneTest, TellsTheMachineOnceEveryImageItStartedHasArrived) {
    testing_support::TempDir dir;
    ASSERT_TRUE(testing_support::art::writePng(dir.file("board.png"), 8, 8));
    open();
    ASSERT_TRUE(h.settle(10.0));
    // Drops the call made for the player information, leaving the image calls alone in the list.
    calls().clear();
    auto* layer = h.find<TestMachineLoadingScene>();
    ASSERT_NE(layer, nullptr);
    // One file exists and one does not. The machine is told once, after both have been dealt with;
    // if a failed load did not count, it would wait forever.
    layer->loadImages({dir.file("board.png"), dir.file("missing.png")});
    EXPECT_TRUE(calls().empty());
    ASSERT_TRUE(h.settle(10.0));
    h.frames(2);
    EXPECT_EQ(calls(), std::vector<std::string>{"onLoadImageAsyncFinished"})
        << "a missing picture counts as arrived";

    // A scene that leaves with a load pending lives until it arrives.
    calls().clear();
    ASSERT_TRUE(testing_support::art::writePng(dir.file("reels.png"), 8, 8));
    layer->loadImages({dir.file("reels.png")});
    // The scene is replaced straight after the load begins. The pending load must keep the layer
    // alive, which the order of the two calls below shows. `layer` is not used after this.
    h.director().replaceScene(eng::Scene::create());
    h.frames(1);
    ASSERT_TRUE(h.settle(10.0));
    h.frames(2);
    EXPECT_EQ(calls(), (std::vector<std::string>{"onLoadImageAsyncFinished", "destroyed"}))
        << "freed only after its load arrived";
}

}  // namespace
