// Going to the background and coming back, on the manual wall clock: what the engine and the sound
// do, the notifications, and the re-login rule with its flags.
#include <cstdint>
#include <string>
#include <vector>

#include "StartupFixture.h"
#include "base/Ref.h"
#include "lobby/LobbyLoadingScene.h"
#include "scene/Director.h"
#include "scene/Scene.h"
#include "scene/Transition.h"
#include "services/Audio.h"
#include "util/Util.h"

using namespace startup_test;

namespace {

// Calls AppDelegate's background and foreground handlers directly, moving the wall clock by hand
// between them, and then reads the outcome from shared objects: the Director, the Audio service,
// the Notifier and the DataCenter. Leaving records a moment in the DataCenter, and returning
// compares that moment with the clock to decide whether a login scene opens. The login itself
// comes later, so the tests must run frames after the return before they can see it or rule it
// out. LoginScenes watches those frames for the case where two logins could overlap.
class LifeCycleTest : public ::testing::Test {
protected:
    eng::Scene* runScene(int tag) {
        eng::Scene* scene = eng::Scene::create();
        scene->setTag(tag);
        m_h.run(scene);
        return scene;
    }
    static DataCenter* dc() { return Singleton<DataCenter>::getInstance(); }
    static std::int64_t now() { return Util::getCurrentTime(); }

    // The order of these members matters. The shared objects are reset before the harness starts
    // counting live objects, and the take-down, declared last, is destroyed first, so the
    // application and the scenes are gone before the harness is.
    FreshState m_state;
    Harness m_h;
    AppDelegate m_app;
    LaunchTakeDown m_takeDown;
};

TEST_F(LifeCycleTest, BackgroundStopsTheEngineAndSoundAndForegroundBringsThemBack) {
    runScene(0);
    eng::Audio* audio = eng::Audio::getInstance();
    audio->playBackgroundMusic("sound/lobby", true);
    unsigned effect = audio->playEffect("sound/reel", true);
    // Drops the two play calls made above, so that the exact list compared at the end holds only
    // what the two handlers asked of the sound.
    audio->clearCalls();
    Posts posts({AppDelegate::kBackgroundEvent, AppDelegate::kForegroundEvent});

    m_app.applicationDidEnterBackground();

    eng::Director* director = eng::Director::getInstance();
    EXPECT_FALSE(director->isAnimating());
    EXPECT_TRUE(director->isPaused());
    EXPECT_TRUE(audio->isBackgroundMusicPaused());
    // Fatal on a mismatch because the lines below index the first effect.
    ASSERT_EQ(audio->liveEffects().size(), 1u);
    EXPECT_TRUE(audio->liveEffects()[0].paused);
    EXPECT_EQ(posts.names(), std::vector<std::string>{"APP_ENTER_BACKGROUND_EVENT"});
    const std::uint64_t framesBefore = director->getTotalFrames();
    // Frames are requested while the engine is stopped; the unchanged total shows that the
    // Director did not run them.
    m_h.frames(3);
    EXPECT_EQ(director->getTotalFrames(), framesBefore) << "frames ran in the background";

    m_app.applicationWillEnterForeground();

    EXPECT_TRUE(director->isAnimating());
    EXPECT_FALSE(director->isPaused());
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    EXPECT_FALSE(audio->liveEffects()[0].paused);
    // The same id means the looping effect was resumed, not started again under a new one.
    EXPECT_EQ(audio->liveEffects()[0].id, effect);
    EXPECT_EQ(posts.names(),
              (std::vector<std::string>{"APP_ENTER_BACKGROUND_EVENT", "APP_ENTER_FOREGROUND_EVENT"}));
    std::vector<std::string> ops;
    for (const eng::AudioCall& call : audio->calls()) ops.push_back(call.op);
    EXPECT_EQ(ops, (std::vector<std::string>{"pauseBackgroundMusic", "pauseAllEffects",
                                             "resumeBackgroundMusic", "resumeAllEffects"}));
}

TEST_F(LifeCycleTest, WithoutARunningSceneOnlyTheEngineAndTheNotificationsMove) {
    // Both flags are set so that a rule running without a scene would show: the flags would be
    // cleared or a moment recorded. The two minutes away are past the 60000 ms limit, so time is
    // not what holds the rule back.
    dc()->isPaying = true;
    dc()->needKeepAppAlive = true;
    Posts posts({AppDelegate::kBackgroundEvent, AppDelegate::kForegroundEvent});

    m_app.applicationDidEnterBackground();
    m_h.jumpWall(120000);
    m_app.applicationWillEnterForeground();

    EXPECT_EQ(posts.names().size(), 2u);
    EXPECT_TRUE(dc()->isPaying);
    EXPECT_TRUE(dc()->needKeepAppAlive);
    EXPECT_EQ(dc()->enterBackgroundTime, 0);
    EXPECT_TRUE(eng::Director::getInstance()->isAnimating());
}

// What becomes of the recorded moment.
enum class Moment { None, Older, Leaving, Return };

// One row of the table: the state before leaving, then what must hold while away, then what must
// hold after the return.
struct FlagsCase {
    const char* what;
    int tag;
    bool paying;
    bool keepAlive;
    bool changingLogin;
    std::int64_t olderMomentMs;  // a moment recorded this long before leaving; 0: none
    double awayMs;
    // after the background rule
    Moment momentWhileAway;
    bool keepAliveWhileAway;
    // after the foreground rule
    Moment momentAfter;
    bool payingAfter;
    bool changingLoginAfter;
    bool relogin;
};

// The limit is exclusive: 60000 ms away keeps the leaving moment, while 60001 ms replaces it with
// the return and logs in. An older moment counts from its own time: recorded 30000 ms before
// leaving and followed by 20000 ms away, it is 50000 ms old, so no login. In the purchase row it
// is 10000 + 120000 = 130000 ms old, yet the paying flag stops the login and is cleared. A
// changing Facebook login also stops it and is cleared, but there the moment still becomes the
// return.
TEST_F(LifeCycleTest, ReloginRuleFollowsTheFlagsAndTheTimeAway) {
    const int lobby = Util::kReloginSceneTag;
    const FlagsCase cases[] = {
        {"lobby, 60000 ms away", lobby, false, false, false, 0, 60000,  //
         Moment::Leaving, false, Moment::Leaving, false, false, false},
        {"lobby, 60001 ms away", lobby, false, false, false, 0, 60001,  //
         Moment::Leaving, false, Moment::Return, false, false, true},
        {"machine scene (tag 0), two minutes", 0, true, true, true, 0, 120000,  //
         Moment::None, true, Moment::None, true, true, false},
        {"taken out of the re-login (tag 6666)", Util::kNoReloginSceneTag, false, false, false, 0, 120000,
         Moment::None, false, Moment::None, false, false, false},
        {"lobby with keep-alive, back within 60000 ms of an older moment", lobby, true, true, false, 30000,
         20000, Moment::Older, false, Moment::Older, false, false, false},
        {"lobby, two minutes, Facebook login changing", lobby, false, false, true, 0, 120000,  //
         Moment::Leaving, false, Moment::Return, false, false, false},
        {"lobby, two minutes, purchase in progress", lobby, true, false, false, 10000, 120000,  //
         Moment::Older, false, Moment::Older, false, false, false},
        {"lobby, no moment recorded", lobby, true, true, false, 0, 120000,  //
         Moment::None, false, Moment::None, false, false, false},
    };
    for (const FlagsCase& c : cases) {
        SCOPED_TRACE(c.what);
        // All rows share one fixture, so the scene and the flags left by the previous row are
        // cleared first.
        eng::Director::getInstance()->reset();
        dc()->resetForTest();
        eng::Scene* scene = runScene(c.tag);
        // Keeps the scene alive after a login replaces it, so the pointer comparisons below cannot
        // meet a new scene at a reused address.
        scene->retain();
        dc()->isPaying = c.paying;
        dc()->needKeepAppAlive = c.keepAlive;
        dc()->isChangingFacebookLogin = c.changingLogin;
        // Read just before the handler runs; the manual clock stands still in between, so the
        // recorded moment can be compared exactly, without a tolerance.
        const std::int64_t leaving = now();
        const std::int64_t older = c.olderMomentMs ? leaving - c.olderMomentMs : 0;
        dc()->enterBackgroundTime = older;
        // Turns a table entry into milliseconds. The check made while away passes 0 as the return
        // time, which is harmless because no row expects Return at that point.
        auto expected = [&](Moment m, std::int64_t back) -> std::int64_t {
            switch (m) {
                case Moment::None:
                    return 0;
                case Moment::Older:
                    return older;
                case Moment::Leaving:
                    return leaving;
                case Moment::Return:
                    return back;
            }
            return -1;
        };

        m_app.applicationDidEnterBackground();
        EXPECT_EQ(dc()->enterBackgroundTime, expected(c.momentWhileAway, 0));
        EXPECT_EQ(dc()->needKeepAppAlive, c.keepAliveWhileAway);

        m_h.jumpWall(c.awayMs);
        const std::int64_t back = now();
        m_app.applicationWillEnterForeground();
        EXPECT_EQ(dc()->enterBackgroundTime, expected(c.momentAfter, back));
        EXPECT_EQ(dc()->isPaying, c.payingAfter);
        EXPECT_EQ(dc()->isChangingFacebookLogin, c.changingLoginAfter);

        // Rows without a login wait just as long, so a login that was wrongly scheduled would have
        // replaced the scene by now.
        m_h.advance(2.0);  // the 1.0 s wait and the cross-fade
        eng::Scene* running = m_h.runningScene();
        ASSERT_NE(running, nullptr);
        if (c.relogin) {
            EXPECT_NE(running, scene);
            EXPECT_EQ(running->getTag(), Util::kReloginSceneTag);
            EXPECT_NE(m_h.find<LobbyLoadingScene>(), nullptr);
        } else {
            EXPECT_EQ(running, scene);
        }
        scene->release();
    }
}

TEST_F(LifeCycleTest, ReloginWaitsOneSecondThenOpensANewLoginSceneOnce) {
    eng::Scene* lobby = runScene(Util::kReloginSceneTag);
    m_app.applicationDidEnterBackground();
    // One millisecond past the limit, the shortest absence that logs in again.
    m_h.jumpWall(60001);
    m_app.applicationWillEnterForeground();
    // The moment became the return: a second foreground move right after does not log in again.
    m_app.applicationWillEnterForeground();

    // At 60 frames a second this stops one frame short of the 1.0 s wait: the lobby still runs and
    // no scene is queued behind it.
    m_h.frames(59);
    EXPECT_EQ(m_h.runningScene(), lobby);
    EXPECT_EQ(eng::Director::getInstance()->getNextScene(), nullptr);
    m_h.frames(1);
    EXPECT_NE(m_h.runningScene(), lobby) << "the cross-fade starts at 1.0 s";
    m_h.advance(1.0);
    eng::Scene* login = m_h.runningScene();
    ASSERT_NE(login, lobby);
    EXPECT_EQ(login->getTag(), Util::kReloginSceneTag);
    EXPECT_NE(m_h.find<LobbyLoadingScene>(), nullptr);

    // Time enough for a second login, had the repeated foreground call scheduled one, to replace
    // the first.
    m_h.advance(3.0);
    EXPECT_EQ(m_h.runningScene(), login);
}

// The login scenes a run opens: every scene frame by frame that is running, waiting to run or coming
// in through a transition and holds a login layer, each counted once (kept, so an address is not
// reused for another).
class LoginScenes {
public:
    // Call this after each frame, since a scene that comes and goes between two looks is missed.
    // During a cross-fade the running scene is the transition, so its incoming scene is examined
    // too.
    void look() {
        eng::Director* director = eng::Director::getInstance();
        for (eng::Scene* scene : {director->getRunningScene(), director->getNextScene()}) {
            note(scene);
            if (auto* transition = dynamic_cast<eng::Transition*>(scene)) note(transition->getInScene());
        }
    }
    size_t count() const { return m_seen.size(); }

private:
    // Null is accepted because often no next scene is waiting. A transition is skipped here, as
    // look() passes its incoming scene separately.
    void note(eng::Scene* scene) {
        if (!scene || dynamic_cast<eng::Transition*>(scene)) return;
        // The login layer sits in a container centred on the window.
        bool login = false;
        // Searches two levels down, children and grandchildren; a login layer nested deeper would
        // not be counted.
        for (eng::Node* child : scene->getChildren()) {
            login = login || dynamic_cast<LobbyLoadingScene*>(child);
            for (eng::Node* inner : child->getChildren())
                login = login || dynamic_cast<LobbyLoadingScene*>(inner);
        }
        if (!login) return;
        for (const eng::RefPtr<eng::Scene>& seen : m_seen) {
            if (seen.get() == scene) return;
        }
        m_seen.emplace_back(scene);
    }
    std::vector<eng::RefPtr<eng::Scene>> m_seen;
};

TEST_F(LifeCycleTest, TwoReturnsWithinTheReloginWaitOpenOneLoginScene) {
    eng::Scene* lobby = runScene(Util::kReloginSceneTag);
    LoginScenes logins;
    // Two minutes away, back, and away for two minutes again before the 1.0 s wait has run out.
    m_app.applicationDidEnterBackground();
    m_h.jumpWall(120000);
    m_app.applicationWillEnterForeground();
    // Thirty frames are half a second, so the first return's wait is still pending when the app
    // leaves again.
    for (int i = 0; i < 30; ++i) {
        m_h.frames(1);
        logins.look();
    }
    m_app.applicationDidEnterBackground();
    // The first return became the recorded moment, so this absence is measured afresh and is past
    // the limit too: both returns qualify for a login.
    m_h.jumpWall(120000);
    m_app.applicationWillEnterForeground();
    EXPECT_EQ(m_h.runningScene(), lobby);

    // Watches a full minute, 3600 frames, one at a time. Checking only the final scene would not
    // reveal a second login that had replaced the first.
    for (int i = 0; i < 60 * 60; ++i) {
        m_h.frames(1);
        logins.look();
    }
    EXPECT_EQ(logins.count(), 1u);
    ASSERT_NE(m_h.runningScene(), lobby);
    EXPECT_NE(m_h.find<LobbyLoadingScene>(), nullptr);
}

}  // namespace
