/*
 * Checks eng::FileUtils against real files in a temporary folder: resolving names through an
 * ordered list of search paths, whole-file reads and writes, the writable folder, folder
 * operations, and reads from worker threads while the main thread changes the settings. FileUtils
 * is one instance for the process, so the fixture resets it before and after every test. Two roots
 * that both hold ui/shared.png, with different contents, show which root a name was resolved to.
 */
#include "services/FileUtils.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <thread>

#include "EnvOverride.h"
#include "TempDir.h"

using testing_support::TempDir;
#include "base/Log.h"

namespace {

namespace fs = std::filesystem;

// Creates the parent folders first, because an ofstream does not. The stream is a temporary that
// closes at the end of its statement, so the data is in the file when this returns; binary mode
// keeps the bytes as given.
void writeFile(const std::string& path, const std::string& data) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << data;
}

class FileUtilsTest : public ::testing::Test {
protected:
    void SetUp() override { files->reset(); }
    void TearDown() override { files->reset(); }

    // Two resource roots: "a" holds its own and a shared file, "b" another and the same shared one.
    void makeTwoRoots() {
        writeFile(m_dir.file("a/ui/shared.png"), "from a");
        writeFile(m_dir.file("a/ui/only_a.png"), "A");
        writeFile(m_dir.file("b/ui/shared.png"), "from b");
        writeFile(m_dir.file("b/scripts/main.lua"), "print(1)");
        fs::create_directories(m_dir.file("b/fonts"));
    }

    eng::FileUtils* files = eng::FileUtils::getInstance();
    TempDir m_dir;
    // Catches the log lines written during the test, so that a test can ask for a message or for
    // silence.
    eng::LogCapture m_log;
};

TEST_F(FileUtilsTest, UnresolvedNamesComeBackUnchangedAndAbsolutePathsAreKept) {
    makeTwoRoots();
    files->setSearchPaths({m_dir.file("a"), m_dir.file("b")});
    const std::string absoluteMissing = m_dir.file("nowhere/x.png");
    // A relative name found in neither root, the empty name, and absolute paths that do not exist.
    // The last shows that a path is not tidied up either: its dot-dot part stays.
    const std::string cases[] = {"ui/missing.png", "sound/win.mp3", "", absoluteMissing, "/etc/../x"};
    for (const std::string& name : cases) EXPECT_EQ(files->fullPathForFilename(name), name);
    EXPECT_FALSE(files->isFileExist("ui/missing.png"));

    // Nothing configured: names are left alone.
    files->reset();
    EXPECT_EQ(files->fullPathForFilename("ui/shared.png"), "ui/shared.png");
}

TEST_F(FileUtilsTest, FirstSearchPathHoldingTheNameWins) {
    makeTwoRoots();
    // One root is given without a closing slash and one with it; both come back with exactly one.
    files->setSearchPaths({m_dir.file("a"), m_dir.file("b") + "/"});
    EXPECT_EQ(files->getSearchPaths(), (std::vector<std::string>{m_dir.file("a/"), m_dir.file("b/")}));
    EXPECT_EQ(files->fullPathForFilename("ui/shared.png"), m_dir.file("a/ui/shared.png"));
    EXPECT_EQ(files->fullPathForFilename("ui/only_a.png"), m_dir.file("a/ui/only_a.png"));
    EXPECT_EQ(files->fullPathForFilename("scripts/main.lua"), m_dir.file("b/scripts/main.lua"));
    // A folder is resolved by the same search as a file.
    EXPECT_EQ(files->fullPathForFilename("fonts"), m_dir.file("b/fonts"));
    EXPECT_EQ(files->getStringFromFile("ui/shared.png"), "from a");

    // The same name now has to give the other root's file, so nothing resolved under the old order
    // may be reused.
    files->setSearchPaths({m_dir.file("b"), m_dir.file("a")});
    EXPECT_EQ(files->getStringFromFile("ui/shared.png"), "from b");

    files->reset();
    files->addSearchPath(m_dir.file("b"));
    // The true puts the path in front: b is added first, then a goes before it, and shared.png
    // comes from a.
    files->addSearchPath(m_dir.file("a"), true);
    files->addSearchPath(m_dir.file("b"));  // already there: no second entry
    EXPECT_EQ(files->getSearchPaths(), (std::vector<std::string>{m_dir.file("a/"), m_dir.file("b/")}));
    EXPECT_EQ(files->getStringFromFile("ui/shared.png"), "from a");
}

TEST_F(FileUtilsTest, ExistenceChecksResolveThroughSearchPaths) {
    makeTwoRoots();
    files->setSearchPaths({m_dir.file("a"), m_dir.file("b")});
    EXPECT_TRUE(files->isFileExist("scripts/main.lua"));
    EXPECT_TRUE(files->isFileExist(m_dir.file("a/ui/only_a.png")));
    // A name that resolves is not enough: isFileExist refuses a folder, and isDirectoryExist below
    // refuses a file.
    EXPECT_FALSE(files->isFileExist("fonts"));
    EXPECT_TRUE(files->isDirectoryExist("fonts"));
    EXPECT_FALSE(files->isDirectoryExist("scripts/main.lua"));
    EXPECT_FALSE(files->isFileExist(""));

    // A resolved path is taken as it is: a bare name is not looked up again under the roots.
    const std::string resolved = files->fullPathForFilename("scripts/main.lua");
    EXPECT_TRUE(files->isRegularFile(resolved));
    EXPECT_FALSE(files->isRegularFile("scripts/main.lua")) << "not in the current folder";
    EXPECT_FALSE(files->isRegularFile(files->fullPathForFilename("fonts"))) << "a folder";
    EXPECT_FALSE(files->isRegularFile(files->fullPathForFilename("ui/missing.png")));
    EXPECT_FALSE(files->isRegularFile(""));
}

TEST_F(FileUtilsTest, ReadsGiveTheBytesOrEmptyWithALoggedFailure) {
    // The length is given because the data holds a zero byte, at which a plain literal would end
    // after two characters.
    const std::string binary("PK\0\x03\x04\xff\n\r", 8);
    writeFile(m_dir.file("blob.bin"), binary);
    writeFile(m_dir.file("empty.txt"), "");
    bool ok = false;
    EXPECT_EQ(files->getFileData(m_dir.file("blob.bin"), &ok), binary);
    EXPECT_TRUE(ok);
    // An empty file and a failed read return the same empty string; only the ok flag tells them
    // apart, and only the failure is logged.
    EXPECT_EQ(files->getFileData(m_dir.file("empty.txt"), &ok), "");
    EXPECT_TRUE(ok);
    EXPECT_TRUE(m_log.lines().empty());

    // A folder is the second bad case: it exists, but has no bytes to read.
    for (const std::string& bad : {m_dir.file("missing.txt"), m_dir.path()}) {
        EXPECT_EQ(files->getFileData(bad, &ok), "");
        EXPECT_FALSE(ok);
        EXPECT_TRUE(m_log.contains("cannot read file " + bad));
    }
}

TEST_F(FileUtilsTest, WritableFolderEndsInSlashAndIsCreated) {
    // Given without a closing slash and returned with one; the w2/ case below shows that a slash
    // already there is not doubled.
    files->setWritablePath(m_dir.file("data/writable"));
    EXPECT_EQ(files->getWritablePath(), m_dir.file("data/writable/"));
    EXPECT_TRUE(fs::is_directory(m_dir.file("data/writable")));
    files->setWritablePath(m_dir.file("w2/"));
    EXPECT_EQ(files->getWritablePath(), m_dir.file("w2/"));

    // The default lives under the home folder.
    std::string path;
    {
        // The changed HOME lasts for this block only, so both the reset and the call that works
        // out the default have to happen inside it.
        testing_support::EnvOverride env;
        env.set("HOME", m_dir.path());
        files->reset();
        path = files->getWritablePath();
    }
    ASSERT_FALSE(path.empty());
    EXPECT_EQ(path.back(), '/');
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(path.rfind(m_dir.path() + "/", 0), 0u) << path;
    EXPECT_TRUE(fs::is_directory(path));
}

TEST_F(FileUtilsTest, WriteReplacesTheFileWholeAndLeavesNothingBeside) {
    const std::string target = m_dir.file("errLog");
    // The first text is much longer than the second: if the file were overwritten in place without
    // being cut, the old tail would show in the next read.
    ASSERT_TRUE(files->writeStringToFile("first version, rather long", target));
    ASSERT_TRUE(files->writeStringToFile("second", target));
    EXPECT_EQ(files->getStringFromFile(target), "second");
    // The target must be the folder's only entry, so a helper file used during the write may not
    // stay behind.
    EXPECT_EQ(files->listFiles(m_dir.path()), (std::vector<std::string>{target}));

    // A file that cannot be written leaves no partial file behind.
    EXPECT_FALSE(files->writeStringToFile("x", m_dir.file("no_folder/errLog")));
    EXPECT_TRUE(m_log.contains(m_dir.file("no_folder/errLog")));
    // A write does not create the missing parent folder; that is left to createDirectory.
    EXPECT_FALSE(fs::exists(m_dir.file("no_folder")));
}

TEST_F(FileUtilsTest, FolderOperations) {
    const std::string machine = m_dir.file("ext/africa");
    ASSERT_TRUE(files->createDirectory(machine + "/ui/reels"));
    ASSERT_TRUE(files->createDirectory(machine));  // already there
    writeFile(machine + "/3", "");
    writeFile(machine + "/ui/a.png", "png");
    // The list holds full paths of direct children only, with a slash after folders; ui/a.png one
    // level down does not appear.
    EXPECT_EQ(files->listFiles(machine), (std::vector<std::string>{machine + "/3", machine + "/ui/"}));
    EXPECT_EQ(files->listFiles(machine + "/"), files->listFiles(machine));
    EXPECT_TRUE(files->listFiles(m_dir.file("nowhere")).empty());

    EXPECT_TRUE(files->renameFile(machine + "/3", machine + "/4"));
    EXPECT_TRUE(files->isFileExist(machine + "/4"));
    // The first rename moved the source away, so a second one has nothing to move and fails.
    EXPECT_FALSE(files->renameFile(machine + "/3", machine + "/5"));

    EXPECT_FALSE(files->removeFile(machine + "/ui"));  // a folder is not a file
    EXPECT_TRUE(files->isDirectoryExist(machine + "/ui"));
    EXPECT_TRUE(files->removeFile(machine + "/4"));
    EXPECT_FALSE(files->removeFile(machine + "/4"));

    EXPECT_TRUE(files->removeDirectory(machine));
    EXPECT_FALSE(fs::exists(machine));
    // Removing a folder that is not there counts as success, unlike removeFile on a missing file.
    // The empty name is refused.
    EXPECT_TRUE(files->removeDirectory(machine));  // nothing left to remove
    EXPECT_FALSE(files->removeDirectory(""));
}

// The file ui/shared.png is in both roots and every search path list set here holds at least one
// of them, so at any moment a read must give one of the two texts. A worker that saw a
// half-changed or empty list would get an empty string and count a bad read.
TEST_F(FileUtilsTest, WorkersReadWhileTheMainThreadChangesSearchPaths) {
    makeTwoRoots();
    files->setSearchPaths({m_dir.file("a")});
    files->setWritablePath(m_dir.file("w"));
    std::atomic<bool> stop{false};
    std::atomic<int> badReads{0};
    std::vector<std::thread> workers;
    for (int i = 0; i < 4; ++i) {
        workers.emplace_back([&] {
            while (!stop.load()) {
                std::string text = files->getStringFromFile("ui/shared.png");
                if (text != "from a" && text != "from b") ++badReads;
                if (!files->isFileExist("ui/shared.png")) ++badReads;
                (void)files->getWritablePath();
            }
        });
    }
    for (int i = 0; i < 2000; ++i) {
        // Odd rounds search b alone, even rounds a and then b, so the right answer keeps switching
        // between the two texts.
        files->setSearchPaths(i % 2 ? std::vector<std::string>{m_dir.file("b")}
                                    : std::vector<std::string>{m_dir.file("a"), m_dir.file("b")});
        // Twenty times in the run, going round the folders w0, w1 and w2: i = 0, 100, 200 give 0,
        // 1, 2.
        if (i % 100 == 0) files->setWritablePath(m_dir.file("w" + std::to_string(i % 3)));
    }
    // Set before the joins, or the workers would loop for ever. They use the locals by reference,
    // so they must have ended before the test returns.
    stop = true;
    for (auto& t : workers) t.join();
    EXPECT_EQ(badReads.load(), 0);
}

}  // namespace
