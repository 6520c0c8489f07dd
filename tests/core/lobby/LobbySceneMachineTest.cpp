// A machine tapped in the lobby: its package checked file by file in a real download folder, the
// way out to its loading scene, a machine that fails to open (the lobby stays usable), and the
// damaged-package dialog whose OK removes the package through the Java side and downloads it again
// from a loopback archive server.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "../lobby_api/LobbyTestSupport.h"
#include "../scripting/CoreLuaFixture.h"
#include "Jvm.h"
#include "classic_slots/machine_table/MachineTable.h"
#include "classic_slots/pirate/PirateSlotsScene.h"
#include "dialog/ConfirmDialog.h"
#include "download/DownloadMgr.h"
#include "lobby/LobbyScene.h"
#include "lobby/SlotsDownloadProgress.h"
#include "platform/PlatformAPI.h"
#include "scene/Transition.h"
#include "services/SettingsStore.h"
#include "util/Util.h"

using namespace lobby_api_test;
using testing_support::JvmEnvironment;
using testing_support::jvm::DesktopU;

namespace {

namespace fs = std::filesystem;

// Two servers take part: the base fixture's for the game addresses and m_archives for the package
// archives. The Java side's getExtPath is answered with a temporary folder, so the package check,
// the Java side's deletions and the tests' own file checks meet in one real directory.
class LobbySceneMachineTest : public LobbyFixture {
protected:
    void SetUp() override {
        ASSERT_NE(JvmEnvironment::vm(), nullptr) << "the Java VM did not start";
        ASSERT_TRUE(m_archives.running());
        DesktopU::reset();
        fs::create_directories(root());
        DesktopU::setAnswer("getExtPath", root());
        PlatformAPI::resetForTest();
        loggedIn();
        // With the archive server holding its answers, a download that a test starts stays
        // unfinished, so its progress widget can be looked at without a race. TearDown lifts the
        // hold.
        testnet::Mode held;
        held.hold = true;
        m_archives.setMode(held);
    }
    void TearDown() override {
        // The order matters: downloads stop first, then the hold is lifted and both servers let go
        // of what they kept back. Only then can settle() be expected to report that nothing is
        // outstanding.
        Singleton<DownloadMgr>::getInstance()->stopAll();
        // Nothing held from now on, a request still on its way included.
        m_archives.resetModes();
        m_archives.release();
        server.release();
        EXPECT_TRUE(h.settle());
        PlatformAPI::resetForTest();
        DesktopU::reset();
    }

    // Ends in a slash because the tests append file and folder names to it directly.
    std::string root() const { return m_dir.path() + "/external/"; }

    // The zipVersion of 3 is also the name of the version file that installPackage writes, so an
    // installed machine counts as up to date.
    GameInfo machine(int id, const std::string& name, const std::string& displayName) {
        GameInfo g;
        g.gameId = id;
        g.name = name;
        g.displayName = displayName;
        g.gameUrl = server.url("/api/app/" + name);
        g.zipUrl = m_archives.url("/zip/" + name + ".zip");
        g.zipVersion = 3;
        return g;
    }
    // The version file and every listed file of the machine.
    void installPackage(const GameInfo& g, bool listed = true) {
        // For pirate this makes the folder root()/pirate/ with a file named "3" in it. The streams
        // are temporaries, so each file is closed and on disk by the end of its statement.
        const std::string folder = root() + g.name + "/";
        fs::create_directories(folder);
        std::ofstream(folder + std::to_string(g.zipVersion)) << "3";
        const MachineTable::Row* list = MachineTable::find(g.gameId);
        // With listed false, or for an id that has no row in the table, just the version file is
        // left: a package that looks installed but lacks its contents.
        for (std::size_t i = 0; listed && list && i < list->fileCount; ++i)
            std::ofstream(folder + list->files[i]) << "x";
    }

    // The lobby over these machines, its entrance played.
    LobbyScene* open(const std::vector<GameInfo>& games) {
        dc()->gameMaps = games;
        h.run(LobbyScene::scene());
        // The back key comes on a second after the lobby appeared.
        h.frames(70);
        // At 60 frames a second the 70 frames are about 1.17 s, enough for the entrance and the
        // back key.
        return h.find<LobbyScene>();
    }
    // Touches the icon on page 0 at half its width and a quarter of its height, converted from the
    // icon's own coordinates to world ones. A failed ASSERT here leaves this helper but not the
    // calling test.
    void tapIcon(LobbyScene* lobby, int col) {
        eng::Sprite* icon = lobby->getPage()->getIcon(0, col);
        ASSERT_NE(icon, nullptr);
        const eng::Size size = icon->getContentSize();
        const eng::Vec2 p = icon->convertToWorldSpace(eng::Vec2(size.width / 2, size.height / 4));
        h.touchDown(p);
        h.touchUp(p);
    }

    testnet::LoopbackServer m_archives;
};

TEST_F(LobbySceneMachineTest, AMachineWithItsWholePackageOpensAfterTheCrossFade) {
    const GameInfo aladdin = machine(1, "aladdin", "Aladdin"), pirate = machine(15, "pirate", "Pirate");
    installPackage(aladdin);
    installPackage(pirate);
    LobbyScene* lobby = open({aladdin, pirate});
    ASSERT_NE(lobby, nullptr);
    ASSERT_TRUE(lobby->isKeypadEnabled());
    // Clears what the entrance logged, so the log checks below speak of the tap alone.
    h.log().clear();

    // Column 1 is pirate, the second entry of the list given to open().
    tapIcon(lobby, 1);
    EXPECT_FALSE(lobby->isKeypadEnabled()) << "the back key is off on the way out";
    EXPECT_TRUE(lobby->isOpeningGame());
    EXPECT_TRUE(h.log().contains("gameUrl : " + pirate.gameUrl));
    EXPECT_TRUE(h.log().contains("name : pirate"));
    EXPECT_TRUE(h.log().contains("id : 15"));
    EXPECT_TRUE(h.log().contains(root() + "pirate/pirate.pvr.ccz")) << "every listed file was looked for";
    // The fallback of -1 tells a stored page 0 from a key that was never written.
    EXPECT_EQ(eng::SettingsStore::getInstance()->getIntegerForKey(LobbyScene::kPageKey, -1), 0);

    // The new scene becomes the running one on the next frame; the 36 frames after it, 0.6 s, see
    // the cross-fade out.
    h.frames(1);
    auto* fade = dynamic_cast<eng::Transition*>(h.runningScene());
    ASSERT_NE(fade, nullptr) << h.sceneTree();
    EXPECT_EQ(fade->getKind(), eng::Transition::Kind::CrossFade);
    h.frames(36);
    EXPECT_NE(h.find<PirateLoadingScene>(), nullptr) << h.sceneTree();
    EXPECT_EQ(h.find<LobbyScene>(), nullptr);
    // A whole package must never reach the repair path, which begins with emptyDir.
    EXPECT_TRUE(DesktopU::callsOf("emptyDir").empty());
}

TEST_F(LobbySceneMachineTest, ASecondTapDuringTheCrossFadeOpensNothingMore) {
    const GameInfo aladdin = machine(1, "aladdin", "Aladdin"), pirate = machine(15, "pirate", "Pirate");
    installPackage(aladdin);
    installPackage(pirate);
    LobbyScene* lobby = open({aladdin, pirate});
    ASSERT_NE(lobby, nullptr);
    h.log().clear();

    tapIcon(lobby, 1);
    // Ten frames in, the lobby is still on screen under the cross-fade and its icons can still be
    // touched. One "id : " line for two taps means the second was refused.
    h.frames(10);
    tapIcon(lobby, 0);
    EXPECT_EQ(h.log().count("id : "), 1u);
    h.frames(40);
    EXPECT_NE(h.find<PirateLoadingScene>(), nullptr) << h.sceneTree();
}

// With the scripts' engine, for the machines the scripts open.
class LobbySceneScriptMachineTest : public LobbySceneMachineTest {
protected:
    // Being a fixture member, the engine exists before SetUp runs and is destroyed after TearDown.
    scripting_test::CoreLua m_lua;
};

TEST_F(LobbySceneScriptMachineTest, AMachineThatFailsToOpenLeavesTheLobbyUsableAtOnce) {
    ASSERT_TRUE(m_lua.opened());
    const GameInfo aladdin = machine(1, "aladdin", "Aladdin"), pirate = machine(15, "pirate", "Pirate");
    installPackage(aladdin);
    installPackage(pirate);
    LobbyScene* lobby = open({aladdin, pirate});
    ASSERT_NE(lobby, nullptr);
    // Gold is neither installed nor on the page: it goes straight to onGameSelected, and isLua
    // leaves the package check to the scripts.
    GameInfo gold = machine(21, "gold", "Gold");
    gold.isLua = true;

    struct Case {
        const char* what;
        const char* loadSlot;  // the scripts' slots.loadSlot, after a checkRes that finds gold ready
    };
    const Case cases[] = {
        {"loadSlot raises", "function() error('no machine here') end"},
        {"no loadSlot at all", "nil"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each pass replaces the whole slots table, so nothing of the previous case survives.
        // checkRes reports through the DataCenter flag, not a return value; setting it true gets
        // past the package check, so the failure comes from loadSlot itself.
        ASSERT_TRUE(m_lua.run(
            std::string(
                "slots = { checkRes = function() DataCenter:getInstance().checkGameResFlag = true end }\n"
                "slots.loadSlot = ") +
            c.loadSlot));
        h.log().clear();
        lobby->onGameSelected(gold);
        EXPECT_TRUE(h.log().contains("id : 21"));
        EXPECT_TRUE(h.log().contains("slots.loadSlot() failed for machine 21"));
        EXPECT_FALSE(lobby->isOpeningGame()) << "nothing is on its way in";
        EXPECT_TRUE(lobby->isKeypadEnabled()) << "the back key works again at once";
        h.frames(2);
        // Comparing with the same pointer shows that the lobby was kept, not left and built again.
        EXPECT_EQ(h.find<LobbyScene>(), lobby);
        EXPECT_EQ(h.find<ConfirmDialog>(), nullptr) << "the package itself is sound";
    }

    // The next tap opens its machine.
    h.log().clear();
    // Proves that two failures left no opening state behind, since a lobby that still thought it
    // was opening a game would ignore this tap.
    tapIcon(lobby, 1);
    EXPECT_TRUE(h.log().contains("id : 15"));
    EXPECT_TRUE(lobby->isOpeningGame());
    h.frames(37);
    EXPECT_NE(h.find<PirateLoadingScene>(), nullptr) << h.sceneTree();
}

TEST_F(LobbySceneMachineTest, ADamagedPackageIsRemovedThroughTheJavaSideAndDownloadedAgain) {
    // Knight has its version file and none of its listed files.
    const GameInfo knight = machine(6, "knight", "Knight");
    installPackage(knight, false);
    // The old archive and the unlisted half.png are leftovers that the repair has to clear away,
    // besides the version file.
    std::ofstream(root() + "knight.zip") << "stale";
    std::ofstream(root() + "knight/half.png") << "x";
    // The archive server still holds its answers, so the request arrives but these bytes are not
    // delivered while the test looks.
    m_archives.serveBytes("/zip/knight.zip", "zip");
    LobbyScene* lobby = open({knight});
    ASSERT_NE(lobby, nullptr);
    h.log().clear();

    tapIcon(lobby, 0);
    EXPECT_TRUE(h.log().contains(root() + "knight/bg.png"));
    // The "id : " line belongs to opening a machine, so its absence shows that the failed check
    // stopped the tap before that.
    EXPECT_FALSE(h.log().contains("id : 6"));
    EXPECT_FALSE(lobby->isOpeningGame());
    EXPECT_TRUE(lobby->isKeypadEnabled());
    h.frames(2);
    auto* dialog = h.find<ConfirmDialog>();
    ASSERT_NE(dialog, nullptr) << h.sceneTree();
    EXPECT_NE(h.findByText("Game Resource", dialog), nullptr);
    EXPECT_NE(h.findByText("Game resource data is corrupted,\nplease download it again.", dialog), nullptr);
    EXPECT_NE(h.findByResource("ui/dialog/error/ok_btn.png"), nullptr);
    EXPECT_EQ(h.find<LobbyScene>(), lobby) << "nothing opens";
    EXPECT_TRUE(DesktopU::callsOf("emptyDir").empty()) << "the check repairs nothing by itself";

    // Calls the OK action directly instead of tapping the button. The removal is expected to be
    // finished on return, as the next checks run no frames.
    dialog->centerAction(nullptr);
    // Comparing whole lists checks that the call was made once, and with the folder's path without
    // a trailing slash.
    EXPECT_EQ(DesktopU::callsOf("emptyDir"), std::vector<std::string>{"emptyDir(" + root() + "knight)"});
    EXPECT_EQ(DesktopU::callsOf("deleteFile"),
              std::vector<std::string>{"deleteFile(" + root() + "knight.zip)"});
    // The folder itself must remain, as is_empty throws for a path that does not exist.
    EXPECT_TRUE(fs::is_empty(root() + "knight")) << "done by the desktop Java side";
    EXPECT_FALSE(fs::exists(root() + "knight.zip"));
    ASSERT_TRUE(m_archives.waitForRequests(1, std::chrono::seconds(10)));
    EXPECT_EQ(m_archives.requests()[0].path, "/zip/knight.zip");
    SlotsDownloadProgress* widget = lobby->getPage()->getDownloadWidget(0);
    EXPECT_TRUE(widget->isVisible());
    EXPECT_FALSE(widget->isStopped());

    // A script machine's dialog empties the folder of its name, not the scripts' own folder.
    DesktopU::reset();
    DesktopU::setAnswer("getExtPath", root());
    GameInfo gold = machine(21, "gold", "Gold");
    gold.isLua = true;
    // Nothing installed gold and no script here sets the ready flag, so its check fails and brings
    // up the dialog.
    lobby->onGameSelected(gold);
    h.frames(2);
    std::vector<ConfirmDialog*> dialogs = h.findAll<ConfirmDialog>();
    ASSERT_FALSE(dialogs.empty());
    // Earlier dialogs may still be in the tree, so the last one found is taken as the one just
    // opened.
    dialogs.back()->centerAction(nullptr);
    EXPECT_EQ(DesktopU::callsOf("emptyDir"), std::vector<std::string>{"emptyDir(" + root() + "gold)"});
    EXPECT_EQ(DesktopU::callsOf("deleteFile"),
              std::vector<std::string>{"deleteFile(" + root() + "gold.zip)"});

    // A name a script made into a path outside its folder is left alone.
    DesktopU::reset();
    DesktopU::setAnswer("getExtPath", root());
    GameInfo climbing = knight;
    // Appended to root(), "../x" would name a folder beside the external one, so emptying it would
    // delete files that belong to no machine.
    climbing.name = "../x";
    lobby->onGameSelected(climbing);
    h.frames(2);
    dialogs = h.findAll<ConfirmDialog>();
    ASSERT_FALSE(dialogs.empty());
    dialogs.back()->centerAction(nullptr);
    // The calls were reset just before, so empty lists mean that this dialog's OK asked the Java
    // side to remove nothing.
    EXPECT_TRUE(DesktopU::callsOf("emptyDir").empty());
    EXPECT_TRUE(DesktopU::callsOf("deleteFile").empty());
    EXPECT_TRUE(h.log().contains("no usable folder name"));
}

}  // namespace
