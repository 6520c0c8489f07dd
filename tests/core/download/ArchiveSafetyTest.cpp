// Archives that must not reach outside the storage folder or fill the disk: links planted in the
// storage folder, a stop while an archive is unpacked, entries that share one stored run, declared
// sizes past the bound, and an observer that asks for the address it was just told about.
#include <dirent.h>
#include <unistd.h>

#include <cstdio>

#include "DownloadTestSupport.h"
#include "EnvOverride.h"
#include "util/AppConfig.h"

using namespace download_test;

namespace {

// Entries in a folder, without walking into it (cheap enough to poll while a worker unpacks).
size_t entriesIn(const std::string& folder) {
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return 0;
    size_t n = 0;
    while (const dirent* e = ::readdir(dir)) n += e->d_name[0] == '.' ? 0 : 1;
    ::closedir(dir);
    return n;
}

class ArchiveSafetyTest : public DownloadFixture {
protected:
    std::string elsewhere() const { return outside() + "elsewhere/"; }

    // Serves the archive under a fresh path, downloads it and waits for the end.
    std::string download(const std::string& zip) {
        const std::string path = "/m" + std::to_string(++m_served) + ".zip";
        server.serveBytes(path, zip);
        const std::string url = server.url(path);
        recorder.posts.clear();
        mgr()->download(url);
        EXPECT_TRUE(runUntilFinished(url));
        return url;
    }

    int m_served = 0;
};

TEST_F(ArchiveSafetyTest, ALinkOnTheWayToAnEntryFailsTheTaskAndNothingIsWrittenThroughIt) {
    struct Case {
        const char* what;
        const char* realFolder;  // made in the storage folder first ("" for none)
        const char* link;        // in the storage folder, to the folder outside
    };
    const Case cases[] = {
        {"the machine's folder", "", "africa"},
        {"a folder with an entry of its own", "africa", "africa/ui"},
        {"a folder that only entries under it make", "africa", "africa/sound"},
    };
    const std::string zip = makeZip(machineItems());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(storage());
        fs::create_directories(storage());
        fs::create_directories(elsewhere());
        if (*c.realFolder) fs::create_directories(storage() + c.realFolder);
        fs::create_directory_symlink(elsewhere(), storage() + c.link);
        const std::vector<std::string> before = listTree(outside());

        const std::string url = download(zip);
        EXPECT_EQ(recorder.finals(), std::vector<std::string>{"DOWNLOAD_FAILED " + url});
        EXPECT_EQ(listTree(elsewhere()), std::vector<std::string>{}) << "written through the link";
        EXPECT_TRUE(fs::is_symlink(storage() + c.link));
        EXPECT_EQ(listTree(outside()), before) << "what was unpacked before the link and the archive go";
    }
    EXPECT_TRUE(h.log().contains("a link is in the way"));
}

TEST_F(ArchiveSafetyTest, AnEntryReplacesALinkOrASecondNameInItsPlaceAndLeavesItsTargetAlone) {
    writeFile(outside() + "secret.txt", "secret");
    writeFile(outside() + "other.txt", "other");
    fs::create_directories(storage() + "africa/ui");
    fs::create_symlink(outside() + "secret.txt", storage() + "africa/3");
    fs::create_hard_link(outside() + "other.txt", storage() + "africa/ui/reels.plist");

    const std::string url = download(makeZip(machineItems()));
    EXPECT_EQ(recorder.finals(), std::vector<std::string>{"DOWNLOAD_FINISHED " + url});
    EXPECT_EQ(readFile(outside() + "secret.txt"), "secret");
    EXPECT_EQ(readFile(outside() + "other.txt"), "other");
    EXPECT_FALSE(fs::is_symlink(storage() + "africa/3"));
    EXPECT_EQ(readFile(storage() + "africa/3"), "3");
    EXPECT_EQ(readFile(storage() + "africa/ui/reels.plist"), std::string(40000, 'r') + "end");
}

TEST_F(ArchiveSafetyTest, AStopWhileUnpackingTakesBackTheFilesAndTheArchiveAndPostsNothing) {
    std::vector<ZipItem> items = {{"m/", "", false}};
    char name[32];
    for (int i = 0; i < 400; ++i) {
        std::snprintf(name, sizeof name, "m/f%03d.png", i);
        items.push_back({name, noise(64 * 1024, static_cast<unsigned>(i)), false});
    }
    const std::string zip = makeZip(items);
    server.serveBytes("/m.zip", zip);
    const std::string url = server.url("/m.zip");

    for (const bool lobbyDeletes : {false, true}) {
        SCOPED_TRACE(lobbyDeletes ? "the lobby deletes the machine's folder after the stop"
                                  : "the stop alone");
        recorder.posts.clear();
        eng::LogCapture log;
        mgr()->download(url);
        // No frames run here: only the worker moves, and the stop lands while it unpacks.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (entriesIn(storage() + "m") < 10 && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::yield();
        }
        ASSERT_GE(entriesIn(storage() + "m"), 10u);
        mgr()->stop(url);
        if (lobbyDeletes) {
            std::error_code ec;  // the worker may be taking back the same files
            fs::remove_all(storage() + "m", ec);
        }
        ASSERT_TRUE(h.settle(20));
        h.frames(3);

        EXPECT_TRUE(log.contains("stopped while uncompressing")) << "the stop came after the unpacking";
        EXPECT_EQ(recorder.posts.size(), 0u);
        EXPECT_EQ(listTree(outside()), std::vector<std::string>{"storage/"})
            << "no unpacked file, no folder and no archive stay";
    }
}

TEST_F(ArchiveSafetyTest, EntriesThatShareOneStoredRunFailBeforeAnythingIsWritten) {
    // 100 entries of 1 MB each whose records all point at the first one's deflated data (about 1 KB).
    std::vector<ZipItem> items = {{"bomb/", "", false}};
    char name[32];
    for (int i = 0; i < 100; ++i) {
        std::snprintf(name, sizeof name, "bomb/f%03d", i);
        items.push_back({name, i == 0 ? std::string(1 << 20, 'z') : std::string(), true});
    }
    std::string zip = makeZip(items);
    const std::vector<size_t> records = centralRecords(zip);
    ASSERT_EQ(records.size(), 101u);
    for (size_t i = 2; i < records.size(); ++i) {
        // Method, time, CRC and both sizes, then the local header's offset, as the first file has them.
        zip.replace(records[i] + 10, 18, zip, records[1] + 10, 18);
        zip.replace(records[i] + 42, 4, zip, records[1] + 42, 4);
    }
    ASSERT_LT(zip.size(), 32u * 1024u);

    const std::string url = download(zip);
    EXPECT_EQ(recorder.finals(), std::vector<std::string>{"DOWNLOAD_FAILED " + url});
    EXPECT_EQ(listTree(outside()), std::vector<std::string>{"storage/"});
    EXPECT_TRUE(h.log().contains("share their stored data; nothing is unpacked"));
}

TEST_F(ArchiveSafetyTest, DeclaredSizesPastTheBoundFailBeforeAnythingIsWritten) {
    // Two small entries that declare 805 MB each: past the 1 GB the app allows unless told otherwise.
    std::string zip =
        makeZip({{"big/", "", false}, {"big/a.bin", noise(1000, 1)}, {"big/b.bin", noise(1000, 2)}});
    const std::vector<size_t> records = centralRecords(zip);
    ASSERT_EQ(records.size(), 3u);
    for (size_t i = 1; i < 3; ++i) setZipField(zip, records[i] + 24, 4, 0x30000000u);
    std::string url = download(zip);
    EXPECT_EQ(recorder.finals(), std::vector<std::string>{"DOWNLOAD_FAILED " + url});
    EXPECT_EQ(listTree(outside()), std::vector<std::string>{"storage/"});
    EXPECT_TRUE(h.log().contains("would unpack to more than 1073741824 bytes"));

    // The bound is a setting: the machine archive declares 220004 bytes.
    const std::string machine = makeZip(machineItems());
    AppConfig* config = Singleton<AppConfig>::getInstance();
    testing_support::EnvOverride env;
    const struct {
        const char* bound;
        bool unpacks;
    } cases[] = {{"220003", false}, {"220004", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bound);
        env.set("QH_MAX_UNPACKED_BYTES", c.bound);
        static_cast<void>(config->load(""));  // the bound is read again; the rest does not matter here
        url = download(machine);
        EXPECT_EQ(recorder.finals(),
                  std::vector<std::string>{(c.unpacks ? "DOWNLOAD_FINISHED " : "DOWNLOAD_FAILED ") + url});
        EXPECT_EQ(fs::exists(storage() + "africa/ui/bg.png"), c.unpacks);
    }
    env.clear("QH_MAX_UNPACKED_BYTES");
    static_cast<void>(config->load(""));
}

TEST_F(ArchiveSafetyTest, AnObserverAskingForTheAddressItWasJustToldAboutIsIgnored) {
    server.serveBytes("/africa.zip", makeZip(machineItems()));
    server.serveBytes("/next.png", noise(2000, 3));
    const std::string url = server.url("/africa.zip"), next = server.url("/next.png");
    recorder.onPost = [&](const Posted& p) {
        if (p.name != "DOWNLOAD_FINISHED" || p.url != url) return;
        mgr()->download(url);   // the archive is gone: fetching it again would unpack it twice
        mgr()->download(next);  // another address waits for the end and then starts
    };
    mgr()->download(url);
    ASSERT_TRUE(runUntilFinished(next));
    h.frames(3);
    recorder.onPost = nullptr;
    EXPECT_EQ(recorder.finals(),
              (std::vector<std::string>{"DOWNLOAD_FINISHED " + url, "DOWNLOAD_FINISHED " + next}));
    EXPECT_EQ(server.requestCount("/africa.zip"), 2u) << "one length query and one transfer";
    EXPECT_EQ(mgr()->currentTask(), nullptr);
    EXPECT_TRUE(mgr()->queue().empty());
    EXPECT_FALSE(fs::exists(storage() + "africa.zip"));
    EXPECT_EQ(readFile(storage() + "africa/3"), "3");
}

}  // namespace
