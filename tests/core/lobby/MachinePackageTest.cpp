// A tapped machine's package: the built-in machines' file check in a real download folder, the
// scripts' verdict for the others, opening each machine, removing a package for a download afresh,
// and machine names that would lead outside their own folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "../scripting/CoreLuaFixture.h"
#include "Jvm.h"
#include "TempDir.h"
#include "classic_slots/machine_table/MachineTable.h"
#include "classic_slots/pirate/PirateSlotsScene.h"
#include "classic_slots/template/BasicSlotsLoadingScene.h"
#include "lobby/MachinePackage.h"
#include "platform/PlatformAPI.h"
#include "scene/Transition.h"

namespace {

namespace fs = std::filesystem;
using testing_support::Harness;
using testing_support::JvmEnvironment;
using testing_support::TempDir;
using testing_support::jvm::DesktopU;

// Runs MachinePackage against a real temporary download folder, a stubbed Java side and a live Lua
// state. A machine goes one of two ways: one with a MachineTable row is checked file by file on
// disk, while for the others the scripts' checkRes and loadSlot decide, told the machine through
// DataCenter's gameSlotsID and answering through checkGameResFlag. The tests judge a check by its
// verdict and by the paths it leaves in the log, so the log is cleared just before a check whose
// lines are compared. Removal is judged by the recorded emptyDir and deleteFile calls.
constexpr int kZipVersion = 3;

// Both addresses point back at this computer, so a request made by an opened machine never leaves
// it. Only the id decides whether a machine is built in or scripted; the name becomes its folder
// and archive name.
GameInfo machine(int id, const std::string& name, const std::string& displayName) {
    GameInfo info;
    info.gameId = id;
    info.name = name;
    info.displayName = displayName;
    info.gameUrl = "http://127.0.0.1:1/api/app/" + name;
    info.zipUrl = "http://127.0.0.1:1/zip/" + name + ".zip";
    info.zipVersion = kZipVersion;
    return info;
}

// The parent folders are made first because an ofstream creates a file but no folder, and its
// failure to open would go unnoticed here.
void writeFile(const std::string& path, const std::string& bytes) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

class MachinePackageTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp skips the test body, so no test runs without the Java VM or
        // with scripts that did not open.
        ASSERT_NE(JvmEnvironment::vm(), nullptr) << "the Java VM did not start";
        ASSERT_TRUE(m_lua.opened());
        PlatformAPI::resetForTest();
        // Forgets the Java calls recorded by earlier tests; the tests that expect no emptyDir or
        // deleteFile call depend on it.
        DesktopU::reset();
        fs::create_directories(root());
        DesktopU::setAnswer("getExtPath", root());
    }
    void TearDown() override {
        PlatformAPI::resetForTest();
        DesktopU::reset();
    }

    std::string root() const { return m_dir.path() + "/downloads/"; }

    // The machine's folder under `base` with its version file and every listed file but `skip`
    // (all of them skipped when `none`).
    static void writePackage(const std::string& base, const GameInfo& info, const std::set<std::string>& skip,
                             bool none = false) {
        const std::string folder = base + info.name + "/";
        // The version file is named after the version itself, so with kZipVersion the file is
        // called "3". It is written even when `none` is set, which leaves a folder that has its
        // version but no listed file.
        writeFile(folder + std::to_string(info.zipVersion), "3\n");
        const MachineTable::Row* list = MachineTable::find(info.gameId);
        // Ends only this helper: the caller goes on with the package unwritten, though the test is
        // marked as failed.
        ASSERT_NE(list, nullptr);
        for (std::size_t i = 0; i < list->fileCount && !none; ++i) {
            if (!skip.count(list->files[i])) writeFile(folder + list->files[i], "x");
        }
    }

    // The log lines that name a file under `folder`, in order.
    std::vector<std::string> pathsLogged(const std::string& folder) const {
        std::vector<std::string> paths;
        for (const std::string& line : m_h.log().lines()) {
            // A prefix test: a line shorter than the folder simply compares unequal, and a line
            // that mentions the folder further in does not count.
            if (line.compare(0, folder.size(), folder) == 0) paths.push_back(line);
        }
        return paths;
    }

    // The first `n` listed paths of the machine under the download folder.
    std::vector<std::string> listedPaths(const GameInfo& info, std::size_t n) const {
        const MachineTable::Row* list = MachineTable::find(info.gameId);
        std::vector<std::string> paths;
        // Stops at the end of the list when `n` is larger, and gives nothing for a machine without
        // a row.
        for (std::size_t i = 0; list && i < n && i < list->fileCount; ++i)
            paths.push_back(root() + info.name + "/" + list->files[i]);
        return paths;
    }

    // Opens the machine over a running scene and lets the 0.6 s cross-fade play out.
    bool openAndFade(const GameInfo& info) {
        // A cross-fade needs a scene to fade from, so an empty one is started if the test has none
        // yet.
        if (!m_h.runningScene()) m_h.run(eng::Scene::create());
        if (!MachinePackage::open(info)) return false;
        // The new scene takes over on the next frame, and what runs then is the transition rather
        // than the machine's scene. The 36 frames below are the 0.6 s at 60 frames a second, after
        // which the loading scene can be found.
        m_h.frames(1);
        auto* fade = dynamic_cast<eng::Transition*>(m_h.runningScene());
        EXPECT_NE(fade, nullptr) << m_h.sceneTree();
        if (fade) {
            EXPECT_EQ(fade->getKind(), eng::Transition::Kind::CrossFade);
        }
        m_h.frames(36);
        return true;
    }

    bool lua(const std::string& code) { return m_lua.run(code); }

    static DataCenter* dc() { return Singleton<DataCenter>::getInstance(); }

    // Members are built in this order and destroyed in reverse: the Lua state goes first and the
    // folder last. The shared state comes before the harness, which counts live engine objects
    // from its own start.
    TempDir m_dir;
    testing_support::CoreHarness m_state;
    Harness m_h;
    scripting_test::CoreLua m_lua;
};

TEST_F(MachinePackageTest, BuiltInMachinesAreCheckedFileByFileUpToTheFirstMissingOne) {
    struct Case {
        GameInfo info;
        std::set<std::string> missing;
        bool none;
        bool complete;
        std::size_t looked;  // paths logged
    };
    // The count includes the missing file, since a path is logged before the verdict on it. Zeus
    // without zeus.pvr.ccz gives 29: 28 files found, then the missing one. Brazil stops at 1
    // because bg.png heads its list, and Knight at 1 because it has no listed file at all.
    const Case cases[] = {
        {machine(15, "pirate", "Pirate"), {}, false, true, 36},
        {machine(7, "africa", "Africa"), {"pay_pan.png"}, false, false, 30},
        {machine(4, "zeus", "Zeus"), {"zeus.pvr.ccz"}, false, false, 29},
        {machine(6, "knight", "Knight"), {}, true, false, 1},
        {machine(11, "brazil", "Brazil"), {"bg.png"}, false, false, 1},
        // A folder where a file belongs does not count as the file.
        {machine(18, "broadway", "Broadway"), {}, false, false, 33},
    };
    // Made before writePackage runs, so impact.fnt is already a folder when the helper tries to
    // write a file of that name. That write fails silently and the folder stays, which ends
    // Broadway's check at path 33.
    writeFile(root() + "broadway/impact.fnt/inside", "x");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.info.name);
        writePackage(root(), c.info, c.missing, c.none);
        m_h.log().clear();

        EXPECT_EQ(MachinePackage::checkRes(c.info), c.complete);
        EXPECT_EQ(pathsLogged(root()), listedPaths(c.info, c.looked)) << "each path logged, in list order";
    }

    // The complete one opens its loading scene.
    EXPECT_TRUE(openAndFade(cases[0].info));
    EXPECT_NE(m_h.find<PirateLoadingScene>(), nullptr) << m_h.sceneTree();
    // Leaving it cancels its requests, which end.
    m_h.director().replaceScene(eng::Scene::create());
    m_h.frames(2);
    EXPECT_TRUE(m_h.settle());
}

TEST_F(MachinePackageTest, WithoutADownloadFolderNothingIsLookedFor) {
    // Replaces the folder SetUp answered with by no answer at all.
    DesktopU::setAnswer("getExtPath", std::nullopt);
    PlatformAPI::resetForTest();
    const GameInfo zeus = machine(4, "zeus", "Zeus");

    EXPECT_FALSE(MachinePackage::checkRes(zeus));
    EXPECT_TRUE(m_h.log().contains("checkRes: no download folder"));
    EXPECT_FALSE(m_h.log().contains("zeus/bg_free.png"))
        << "a relative path would search the app's resources";
    // Removal must give up as well, before it reaches the Java side: a path built without a root
    // could name some other folder.
    EXPECT_FALSE(MachinePackage::removePackage(zeus));
    EXPECT_TRUE(DesktopU::callsOf("emptyDir").empty());
}

TEST_F(MachinePackageTest, ScriptMachinesAreCheckedAndOpenedByTheScriptsWithTheirId) {
    // Both stubs note gameSlotsID at the moment they are called, which proves the id is set before
    // the scripts run and not just afterwards.
    ASSERT_TRUE(
        lua("calls = {}\n"
            "slots = {}\n"
            "function slots.checkRes()\n"
            "    local dc = DataCenter:getInstance()\n"
            "    calls[#calls + 1] = 'check ' .. dc.gameSlotsID\n"
            "    dc.checkGameResFlag = true\n"
            "end\n"
            "function slots.loadSlot()\n"
            "    calls[#calls + 1] = 'load ' .. DataCenter:getInstance().gameSlotsID\n"
            "end\n"));
    const GameInfo gold = machine(21, "gold", "Gold");

    EXPECT_TRUE(MachinePackage::checkRes(gold));
    EXPECT_TRUE(MachinePackage::open(gold));
    // One check and one load: open() goes straight to loadSlot and does not repeat the check.
    EXPECT_EQ(m_lua.eval("table.concat(calls, ', ')"), "check 21, load 21");
    EXPECT_EQ(dc()->gameSlotsID, 21);
    EXPECT_EQ(pathsLogged(root()), std::vector<std::string>()) << "no file of the core's lists is looked for";
}

// Before each case another machine passes its check, leaving checkGameResFlag true. A check that
// failed to clear the flag first would take that old verdict for machine 21's.
TEST_F(MachinePackageTest, AScriptVerdictThatDidNotComeIsFalse) {
    struct Case {
        const char* what;
        const char* script;  // run after a machine (22) the scripts found ready
        const char* logged;
    };
    // The second case sets the flag and then fails, so a true flag alone is not enough: the call
    // must also have ended without an error.
    const Case cases[] = {
        {"the flag left alone", "function slots.checkRes() seen = DataCenter:getInstance().gameSlotsID end",
         "checkRes: the scripts found machine 21 not ready"},
        {"an error after setting the flag",
         "function slots.checkRes() DataCenter:getInstance().checkGameResFlag = true error('the package "
         "broke') end",
         "the package broke"},
        {"no slots at all", "slots = nil", "slots.checkRes() failed for machine 21"},
        {"slots without checkRes", "slots.checkRes = nil", "slots.checkRes() failed for machine 21"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Put back in every round, because the last two cases leave no usable slots.checkRes
        // behind.
        ASSERT_TRUE(
            lua("slots = {}\n"
                "function slots.checkRes() DataCenter:getInstance().checkGameResFlag = true end\n"));
        ASSERT_TRUE(MachinePackage::checkRes(machine(22, "silver", "Silver")));
        ASSERT_TRUE(lua(c.script));
        m_h.log().clear();

        EXPECT_FALSE(MachinePackage::checkRes(machine(21, "gold", "Gold")));
        EXPECT_TRUE(m_h.log().contains(c.logged)) << ::testing::PrintToString(m_h.log().lines());
        // The id is handed over even when the verdict is false or never comes.
        EXPECT_EQ(dc()->gameSlotsID, 21);
    }
    // Only the first case sets `seen`; it is a Lua global, so it outlives the later rounds.
    EXPECT_EQ(m_lua.eval("seen"), "21");

    // Opening a script machine whose script fails opens nothing and says so.
    ASSERT_TRUE(lua("slots = { loadSlot = function() error('no machine here') end }"));
    EXPECT_FALSE(MachinePackage::open(machine(23, "bronze", "Bronze")));
    EXPECT_TRUE(m_h.log().contains("slots.loadSlot() failed for machine 23"));
}

TEST_F(MachinePackageTest, RemovingAPackageEmptiesItsFolderAndDeletesItsArchive) {
    const GameInfo knight = machine(6, "knight", "Knight");
    writePackage(root(), knight, {});
    writeFile(root() + "knight.zip", "PK");
    const GameInfo gold = machine(21, "gold", "Gold");
    // Gold has two folders: goldlua, which belongs to the scripts, and gold, which is the one
    // removal may empty. There is no gold.zip, yet removal still asks for its deletion and
    // succeeds.
    writeFile(root() + "goldlua/5", "5\n");
    writeFile(root() + "gold/gold.png", "x");

    EXPECT_TRUE(MachinePackage::removePackage(knight));
    EXPECT_TRUE(MachinePackage::removePackage(gold));

    EXPECT_EQ(DesktopU::callsOf("emptyDir"),
              (std::vector<std::string>{"emptyDir(" + root() + "knight)", "emptyDir(" + root() + "gold)"}));
    EXPECT_EQ(DesktopU::callsOf("deleteFile"),
              (std::vector<std::string>{"deleteFile(" + root() + "knight.zip)",
                                        "deleteFile(" + root() + "gold.zip)"}));
    // The folder itself must remain, since is_empty throws for a path that does not exist.
    EXPECT_TRUE(fs::is_empty(root() + "knight"));
    EXPECT_FALSE(fs::exists(root() + "knight.zip"));
    EXPECT_TRUE(fs::exists(root() + "goldlua/5")) << "the scripts' own folder stays";
}

TEST_F(MachinePackageTest, ANameThatLeavesItsFolderIsNeverCheckedOpenedOrRemoved) {
    // Everything Zeus lists, one folder above the download folder: "../x" would find it complete.
    writePackage(m_dir.path() + "/", machine(4, "x", "X"), {});
    ASSERT_TRUE(lua(
        "calls = 0\n"
        "slots = {}\n"
        "function slots.checkRes() calls = calls + 1 DataCenter:getInstance().checkGameResFlag = true end\n"
        "function slots.loadSlot() calls = calls + 1 end\n"));
    // Id 4 takes the file check and id 21 the scripts, so each name is tried on both ways.
    for (int id : {4, 21}) {
        // An empty name would mean the whole download folder and ".." its parent. The length 3
        // keeps the zero byte inside the last name; built from the plain literal it would be just
        // "x".
        for (const std::string& name : {std::string("../x"), std::string(".."), std::string(""),
                                        std::string("a/b"), std::string("a\\b"), std::string("x\0y", 3)}) {
            SCOPED_TRACE(std::to_string(id) + " " + name);
            m_h.log().clear();
            // Zero is no machine's id here, so a value still zero after the three calls shows none
            // of them got as far as the scripts.
            dc()->gameSlotsID = 0;
            const GameInfo info = machine(id, name, "Bad");

            EXPECT_FALSE(MachinePackage::checkRes(info));
            EXPECT_FALSE(MachinePackage::open(info));
            EXPECT_FALSE(MachinePackage::removePackage(info));
            // One line for each of the three calls above.
            EXPECT_EQ(m_h.log().count("has no usable folder name, left alone"), 3u);
            EXPECT_EQ(pathsLogged(root()), std::vector<std::string>());
            EXPECT_EQ(dc()->gameSlotsID, 0) << "the scripts were not asked";
        }
    }
    EXPECT_EQ(m_lua.eval("calls"), "0");
    EXPECT_TRUE(DesktopU::callsOf("emptyDir").empty());
    EXPECT_TRUE(DesktopU::callsOf("deleteFile").empty());
    EXPECT_TRUE(fs::exists(m_dir.path() + "/x/zeus.pvr.ccz"));
    // Longer than the 36 frames of a cross-fade, so a scene opened by mistake would be on screen
    // by now.
    m_h.frames(40);
    EXPECT_EQ(m_h.find<BasicSlotsLoadingScene>(), nullptr) << "nothing opened";
}

}  // namespace
