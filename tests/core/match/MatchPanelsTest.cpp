// The tournament part on a plain scene, without a machine: what it puts for the machine's tournament
// and the lobby's quick-match switches, each a child of that scene, and the panel's end, which it
// hears only between startObserving and stopObserving.
#include <gtest/gtest.h>

#include <vector>

#include "CoreHarness.h"
#include "Harness.h"
#include "match/MatchPanels.h"
#include "scene/Scene.h"
#include "services/Notifier.h"
#include "util/DataCenter.h"
#include "util/Singleton.h"

namespace {

class MatchPanelsTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_scene = eng::Scene::create();
        // The test keeps a plain pointer to the scene, which therefore lives only as long as the
        // running harness holds it.
        m_h.run(m_scene);
        m_panels = MatchPanels::create(m_scene);
        ASSERT_TRUE(m_panels);
        m_info.gameId = 7;
        m_info.name = "africa";
    }
    void TearDown() override {
        // The notifier is shared by the whole process, so an observer left behind could be called
        // after its panels are gone. The last test has stopped already, so a second call must do
        // no harm, and the null test covers a SetUp that failed.
        if (m_panels) m_panels->stopObserving();
    }
    static DataCenter* dc() { return Singleton<DataCenter>::getInstance(); }
    // Whether `node` is a child of the scene at depth `z`.
    bool onScene(eng::Node* node, int z) const {
        // The null test comes first, so a part that was never put simply reads as not on the
        // scene.
        return node && node->getParent() == m_scene && node->getZOrder() == z;
    }

    // Members are destroyed in reverse order, so the panels and then the requests go before the
    // harness, and this state goes last.
    testing_support::CoreHarness m_state;
    testing_support::Harness m_h;
    // Gone first: an opened panel's requests end before the harness counts what is left.
    testing_support::EndRequests m_endRequests;
    eng::Scene* m_scene = nullptr;
    eng::RefPtr<MatchPanels> m_panels;
    GameInfo m_info;
};

TEST_F(MatchPanelsTest, PutsWhatTheTournamentAndTheLobbySwitchesAskForOnItsScene) {
    // The first three flags are what is set, the last four what is then expected on the scene.
    struct Case {
        const char* what;
        bool tournament, quick, notify;
        bool panel, strip, quickPanel, winners;
    };
    // A tournament comes first: with both switches on, the first row still gets no quick-match
    // panel and no winners. The winner strip needs both switches, as the last row shows, where
    // notifications alone put nothing.
    const std::vector<Case> cases = {
        {"tournament, switches on", true, true, true, true, true, false, false},
        {"quick matches with winners", false, true, true, false, false, true, true},
        {"quick matches, no winners", false, true, false, false, false, true, false},
        {"nothing on", false, false, true, false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_scene->removeAllChildren();
        // Fresh panels start with empty getters, so nothing still points at the parts that were
        // just removed with the scene's children.
        m_panels = MatchPanels::create(m_scene);
        ASSERT_TRUE(m_panels);
        m_info.hasTournament = c.tournament;
        dc()->tbxQuickMatchOn = c.quick;
        dc()->tbxQuickNotificationOn = c.notify;
        m_panels->put(m_info);

        EXPECT_EQ(onScene(m_panels->getMatchLayer(), 10), c.panel);
        EXPECT_EQ(onScene(m_panels->getPromptBox(), 10), c.strip);
        EXPECT_EQ(onScene(m_panels->getQuickMatchLayer(), 10), c.quickPanel);
        EXPECT_EQ(onScene(m_panels->getWinnerStrip(), 0), c.winners);
        // The depth check alone would also be false for a part made but put elsewhere. This tells
        // that apart from a part never made.
        EXPECT_EQ(m_panels->getMatchLayer() != nullptr, c.panel);
        EXPECT_EQ(m_panels->getQuickMatchLayer() != nullptr, c.quickPanel);
        EXPECT_EQ(m_panels->getWinnerStrip() != nullptr, c.winners);
        ASSERT_TRUE(onScene(m_panels->getWatcher(), 0)) << "the watcher is always there";
        EXPECT_EQ(m_panels->getWatcher()->getGameInfo().name, "africa");
        // The flags add up as 0 or 1 on top of the watcher, so the tournament row comes to 1 + 1 +
        // 1 + 0 + 0 = 3 children.
        EXPECT_EQ(m_scene->getChildren().size(),
                  static_cast<size_t>(1 + c.panel + c.strip + c.quickPanel + c.winners))
            << "nothing else";
    }
}

TEST_F(MatchPanelsTest, ThePanelsEndIsHeardOnlyWhileObserving) {
    m_info.hasTournament = true;
    m_panels->put(m_info);
    MatchLayer* panel = m_panels->getMatchLayer();
    ASSERT_NE(panel, nullptr);

    eng::Notifier::getInstance()->postNotification(MatchMgr::kShouldDismiss);
    EXPECT_EQ(m_panels->getMatchLayer(), panel) << "not observing yet";
    EXPECT_EQ(panel->getParent(), m_scene);

    m_panels->startObserving();
    panel->showLayer();
    // The panel is given half a second to open, so that the close that follows acts on an open
    // one.
    m_h.frames(30);
    // Closing alone only hides the panel, which is still held afterwards; it is the notification
    // that takes it off and clears the getter.
    m_panels->closeMatchLayer();
    EXPECT_FALSE(panel->isOpen());
    eng::Notifier::getInstance()->postNotification(MatchMgr::kShouldDismiss);
    EXPECT_EQ(m_panels->getMatchLayer(), nullptr);
    EXPECT_EQ(m_h.find<MatchLayer>(), nullptr) << "taken off at once";
    m_panels->closeMatchLayer();  // nothing left to close

    // A panel marked for dismissal goes by itself on its next close, and is forgotten.
    m_panels->putMatchLayer(7);
    panel = m_panels->getMatchLayer();
    ASSERT_NE(panel, nullptr);
    panel->setDismissOnHide(true);
    panel->showLayer();
    m_h.frames(30);
    m_panels->closeMatchLayer();
    // Unlike the notification, this way out takes time: the panel leaves only when its closing has
    // run, so frames must pass before it is looked for.
    m_h.frames(31);
    EXPECT_EQ(m_panels->getMatchLayer(), nullptr);
    EXPECT_EQ(m_h.find<MatchLayer>(), nullptr);

    m_panels->stopObserving();
    // Both names must be free of observers, the panel's own dismissal as well as the watcher's.
    for (const char* name : {MatchLayer::kDismissed, MatchMgr::kShouldDismiss}) {
        EXPECT_EQ(eng::Notifier::getInstance()->observerCount(name), 0u) << name;
    }
    // A panel can be put without observing. It then stays through the notification, which shows
    // that the removal above came from the observer.
    m_panels->putMatchLayer(7);
    eng::Notifier::getInstance()->postNotification(MatchMgr::kShouldDismiss);
    EXPECT_NE(m_panels->getMatchLayer(), nullptr) << "no longer observing";
}

}  // namespace
