/*
 * Checks eng::SettingsStore, which keeps typed values in memory and writes them as one JSON file.
 * Setters change memory only; flush returns once the values are on disk, while save marks them for
 * a background writer that gets them at the next frame, at writeSaved or at shutdown. Tests look
 * at the disk through a second store on the same path or by parsing the file. A test hook, run
 * within each write after the new content is written and before the rename, counts, delays or
 * stops writes. The last test kills a real writer process again and again and expects a whole file
 * each time.
 */
#include "services/SettingsStore.h"

#include <gtest/gtest.h>
#include <json/json.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <cmath>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <mutex>
#include <random>
#include <sstream>
#include <thread>

#include "Files.h"
#include "Harness.h"
#include "TempDir.h"
#include "lua/Shutdown.h"
#include "writer/SettingsRounds.h"

using testing_support::TempDir;
#include "base/Log.h"
#include "services/FileUtils.h"

// Handed to posix_spawn below, so that the writer child gets the same environment as the test.
extern char** environ;

namespace {

using testing_support::readFile;
using testing_support::writeFile;

// Reads the file with the JSON library alone, so that the stored types can be checked without the
// store's own conversions. A parse failure fails the test but still returns, with whatever was
// read.
Json::Value parseFile(const std::string& path) {
    Json::Value root;
    std::istringstream in(readFile(path));
    std::string errors;
    EXPECT_TRUE(Json::parseFromStream(Json::CharReaderBuilder(), in, &root, &errors)) << errors;
    return root;
}

// Clears the flush hook even when a test fails half-way.
struct InterruptGuard {
    // The hook's answer decides the write: true lets it go on to the rename, false stops it there
    // and makes the flush fail. The hook is shared by all stores in the process, so guards do not
    // nest: the end of an inner one would clear the outer one too.
    explicit InterruptGuard(std::function<bool()> hook) {
        eng::SettingsStore::setFlushInterruptForTest(hook);
    }
    ~InterruptGuard() { eng::SettingsStore::setFlushInterruptForTest(nullptr); }
};

class SettingsStoreTest : public ::testing::Test {
protected:
    std::string path() const { return m_dir.file("settings.json"); }

    TempDir m_dir;
    eng::LogCapture m_log;
};

// A second store on the same path knows only the file, which is how memory and disk are told apart
// here. Before the flush it answers is_sound with its default true, although the first store
// already holds false.
TEST_F(SettingsStoreTest, UnflushedValueLivesInMemoryOnlyUntilFlush) {
    eng::SettingsStore store(path());
    store.setIntegerForKey("spin_count", 7);
    store.setBoolForKey("is_sound", false);
    EXPECT_EQ(store.getIntegerForKey("spin_count"), 7);
    EXPECT_FALSE(store.getBoolForKey("is_sound", true));

    {
        eng::SettingsStore onDisk(path());
        EXPECT_FALSE(onDisk.hasKey("spin_count"));
        EXPECT_TRUE(onDisk.getBoolForKey("is_sound", true));
    }

    ASSERT_TRUE(store.flush());
    Json::Value root = parseFile(path());
    // The types are checked as well as the values: a number or a flag written as text would look
    // right to a loose reader.
    ASSERT_TRUE(root["spin_count"].isInt());
    EXPECT_EQ(root["spin_count"].asInt(), 7);
    ASSERT_TRUE(root["is_sound"].isBool());
    EXPECT_FALSE(root["is_sound"].asBool());

    // A later change is again memory-only until the next flush.
    store.setIntegerForKey("spin_count", 8);
    eng::SettingsStore onDisk(path());
    // Still the flushed 7: the 8 is only in the memory of the first store.
    EXPECT_EQ(onDisk.getIntegerForKey("spin_count"), 7);
}

TEST_F(SettingsStoreTest, ReopeningDropsWhatWasNotFlushed) {
    eng::SettingsStore store(path());
    store.setStringForKey("guestPlayerId", "g-1");
    ASSERT_TRUE(store.flush());
    store.setStringForKey("guestPlayerId", "g-2");
    store.setBoolForKey("is_pay_user", true);

    // Opening again replaces memory with the file's content, so both the changed value and the new
    // key are lost.
    store.open(path());
    EXPECT_EQ(store.getStringForKey("guestPlayerId"), "g-1");
    EXPECT_FALSE(store.hasKey("is_pay_user"));
}

TEST_F(SettingsStoreTest, EveryTypeSurvivesFlushAndReopen) {
    // Keys are stored as they are, with spaces, quotes and URL characters.
    const std::string oddKey = "tour_start_ 3_tour_5";
    const std::string urlKey = "http://ads.example.com/pic?id=4&x=\"q\"";
    const std::string text = "line\nbreak \"quoted\" \\ é 中 \x01";
    // These bytes cannot occur in UTF-8, yet they have to come back unchanged through a JSON text
    // file.
    const std::string notUtf8 = "\xff\xfe raw";
    {
        eng::SettingsStore store(path());
        store.setBoolForKey("is_music", false);
        store.setBoolForKey(urlKey, true);
        store.setIntegerForKey("max", INT_MAX);
        store.setIntegerForKey("min", INT_MIN);
        // 0.1 has no exact binary form, so the file needs enough digits to give back the very same
        // float. The doubles below test the same at the edges, 5e-324 being the smallest positive
        // double.
        store.setFloatForKey("slots_download_progress_7", 0.1f);
        store.setFloatForKey("whole", 2.0f);
        store.setDoubleForKey("d", 0.1);
        store.setDoubleForKey("tiny", 5e-324);
        store.setDoubleForKey("huge", 1e300);
        store.setDoubleForKey("whole_big", -1e16);
        store.setDoubleForKey("negative", -2.5);
        store.setStringForKey("facebookPlayerId", text);
        store.setStringForKey("raw", notUtf8);
        store.setStringForKey("empty", "");
        store.setBoolForKey(oddKey, true);
        ASSERT_TRUE(store.flush());
    }
    // A new store, so every value below was read from the file and none comes from the memory of
    // the one that wrote it.
    eng::SettingsStore store(path());
    EXPECT_FALSE(store.getBoolForKey("is_music", true));
    EXPECT_TRUE(store.getBoolForKey(urlKey));
    EXPECT_EQ(store.getIntegerForKey("max"), INT_MAX);
    EXPECT_EQ(store.getIntegerForKey("min"), INT_MIN);
    EXPECT_EQ(store.getFloatForKey("slots_download_progress_7"), 0.1f);
    EXPECT_EQ(store.getFloatForKey("whole"), 2.0f);
    EXPECT_EQ(store.getDoubleForKey("d"), 0.1);
    EXPECT_EQ(store.getDoubleForKey("tiny"), 5e-324);
    EXPECT_EQ(store.getDoubleForKey("huge"), 1e300);
    EXPECT_EQ(store.getDoubleForKey("whole_big"), -1e16);
    EXPECT_EQ(store.getDoubleForKey("negative"), -2.5);
    EXPECT_EQ(store.getStringForKey("facebookPlayerId"), text);
    EXPECT_EQ(store.getStringForKey("raw"), notUtf8);
    EXPECT_TRUE(store.hasKey("empty"));
    // A stored empty string is a value like any other, so the default "x" must not replace it.
    EXPECT_EQ(store.getStringForKey("empty", "x"), "");
    EXPECT_TRUE(store.getBoolForKey(oddKey));
    EXPECT_TRUE(m_log.lines().empty());
}

TEST_F(SettingsStoreTest, MissingKeysGiveTheDefaults) {
    eng::SettingsStore store(path());
    EXPECT_TRUE(store.getBoolForKey("is_notify", true));
    EXPECT_FALSE(store.getBoolForKey("is_rate", false));
    EXPECT_FALSE(store.getBoolForKey("is_rate"));
    EXPECT_EQ(store.getIntegerForKey("rate_count", -3), -3);
    EXPECT_EQ(store.getIntegerForKey("rate_count"), 0);
    EXPECT_EQ(store.getFloatForKey("slots_download_progress_3", 0.25f), 0.25f);
    EXPECT_EQ(store.getDoubleForKey("d", 1.5), 1.5);
    EXPECT_EQ(store.getStringForKey("guestPlayerId", "none"), "none");
    EXPECT_EQ(store.getStringForKey("guestPlayerId"), "");
    // Asking for a key with a default does not create it.
    EXPECT_FALSE(store.hasKey("guestPlayerId"));

    store.setIntegerForKey("current_page", 2);
    store.removeKey("current_page");
    EXPECT_EQ(store.getIntegerForKey("current_page", 9), 9);
}

// Values as another writer may have left them in the file, read with each getter.
TEST_F(SettingsStoreTest, ReadsConvertBetweenTypesWhereSensible) {
    // Written as raw text, because the store itself would not produce entries such as the list,
    // the object or the null.
    writeFile(path(), R"({
        "int": 3, "zero": 0, "bool": true, "whole": 2.0, "half": 2.5, "text": "5",
        "huge": 1e300, "big": 9223372036854775807, "ubig": 18446744073709551615,
        "list": [1], "obj": {"a": 1}, "nothing": null
    })");
    eng::SettingsStore store(path());

    // One row gives a key and what each getter must return. Where a cell equals the getter's
    // default, the value in the file was not converted.
    struct Case {
        const char* key;
        bool asBool;           // read with default false
        int asInt;             // read with default -1
        float asFloat;         // read with default -1
        std::string asString;  // read with default "d"
    };
    // Float cannot hold 2^63 - 1 and rounds it to 2^63; the constant is rounded the same way as
    // the value read, so they compare equal.
    const float big = 9223372036854775807.0f;
    // Integers turn into flags, but fractional types do not: 3 reads as true, 2.0 gives the
    // default. An int is taken from a double only if it is whole and fits, so 2.0 gives 2 while
    // 2.5 and 1e300 give -1. A flag reads as the integer 1 but not as a float, and text is not
    // parsed: "5" stays a string. The two 64-bit numbers do not fit an int but still read as
    // floats.
    const Case cases[] = {
        {"int", true, 3, 3.0f, "d"},
        {"zero", false, 0, 0.0f, "d"},
        {"bool", true, 1, -1.0f, "d"},
        {"whole", false, 2, 2.0f, "d"},
        {"half", false, -1, 2.5f, "d"},
        {"text", false, -1, -1.0f, "5"},
        {"huge", false, -1, -1.0f, "d"},
        {"big", true, -1, big, "d"},
        {"ubig", false, -1, 18446744073709551615.0f, "d"},
        {"list", false, -1, -1.0f, "d"},
        {"obj", false, -1, -1.0f, "d"},
        {"nothing", false, -1, -1.0f, "d"},
    };
    for (const Case& c : cases) {
        // Names the key in a failure message, since the checks in the loop are the same lines for
        // every row.
        SCOPED_TRACE(c.key);
        EXPECT_EQ(store.getBoolForKey(c.key, false), c.asBool);
        EXPECT_EQ(store.getIntegerForKey(c.key, -1), c.asInt);
        EXPECT_EQ(store.getFloatForKey(c.key, -1.0f), c.asFloat);
        EXPECT_EQ(store.getStringForKey(c.key, "d"), c.asString);
    }
    // 1e300 is beyond the range of float, which is why the table expects the default there, but a
    // double holds it.
    EXPECT_EQ(store.getDoubleForKey("huge", -1), 1e300);
    EXPECT_EQ(store.getDoubleForKey("int", -1), 3.0);
    EXPECT_EQ(store.getDoubleForKey("text", -1), -1.0);
    // Kinds a store never writes are set aside, and logged with the file.
    EXPECT_FALSE(store.hasKey("list"));
    EXPECT_TRUE(m_log.contains("\"list\" in " + path()));
}

// JSON has no way to write these numbers. A refused one leaves things as they were: the earlier
// 0.5 stays, the key d is never created, and each refusal is logged once.
TEST_F(SettingsStoreTest, NonFiniteNumbersAreRefused) {
    eng::SettingsStore store(path());
    store.setFloatForKey("slots_download_progress_1", 0.5f);
    store.setFloatForKey("slots_download_progress_1", std::numeric_limits<float>::quiet_NaN());
    store.setDoubleForKey("d", std::numeric_limits<double>::infinity());
    EXPECT_EQ(store.getFloatForKey("slots_download_progress_1"), 0.5f);
    EXPECT_FALSE(store.hasKey("d"));
    EXPECT_EQ(m_log.count("not a finite number"), 2u);
    ASSERT_TRUE(store.flush());
    EXPECT_EQ(eng::SettingsStore(path()).getFloatForKey("slots_download_progress_1"), 0.5f);
}

TEST_F(SettingsStoreTest, DamagedFileStartsEmptyLogsItAndIsReplacedOnFlush) {
    // Several of these hold a readable spin_count, yet none of it may be used: a file is taken
    // whole or not at all. Besides broken text there is valid JSON that is no object, two objects
    // in a row and a key given twice. The last nests 100000 lists and must end as a parse error
    // instead of using up the stack.
    const std::vector<std::string> contents = {
        "not json at all",
        "",
        "[1, 2, 3]",
        "\"spin_count\"",
        "{\"spin_count\": 3, \"is_sound\": tr",  // cut off mid-write
        "{\"spin_count\": 3} {\"spin_count\": 4}",
        "{\"spin_count\": 3, \"spin_count\": 4}",
        "{\"a\":" + std::string(100000, '['),
    };
    for (const std::string& content : contents) {
        // Cut to 40 characters, because the last case is over 100000 long.
        SCOPED_TRACE(content.substr(0, 40));
        writeFile(path(), content);
        m_log.clear();
        eng::SettingsStore store(path());
        EXPECT_FALSE(store.hasKey("spin_count"));
        EXPECT_EQ(store.getIntegerForKey("spin_count", -1), -1);
        EXPECT_EQ(m_log.count("damaged settings file " + path()), 1u);

        store.setIntegerForKey("spin_count", 5);
        ASSERT_TRUE(store.flush());
        // Once damaged, the file is simply replaced, and the next store reads it without trouble.
        EXPECT_EQ(eng::SettingsStore(path()).getIntegerForKey("spin_count"), 5);
    }
}

// A first start has no file yet, so this case must stay out of the log, unlike a damaged or
// unreadable file.
TEST_F(SettingsStoreTest, MissingFileStartsEmptyWithoutComplaint) {
    eng::SettingsStore store(path());
    EXPECT_FALSE(store.hasKey("spin_count"));
    EXPECT_TRUE(m_log.lines().empty());
}

// Things in the file's place that no reader gets through, root included (mode bits would not stop root).
TEST_F(SettingsStoreTest, AFileThatIsThereButCannotBeReadIsLoggedWithTheReason) {
    // Each case puts its own kind of object at the settings path and names the reason expected in
    // the log.
    struct Case {
        const char* what;
        std::function<bool()> make;
        const char* reason;
    };
    const std::string file = path();
    // An ordinary open of a FIFO for reading waits until someone writes to it, so a store that
    // opened it without looking first would hang here.
    const Case cases[] = {
        {"a folder", [&] { return std::filesystem::create_directory(file); }, "(Is a directory)"},
        {"a FIFO", [&] { return ::mkfifo(file.c_str(), 0600) == 0; }, "(not a regular file)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears away what the previous case left, as a FIFO cannot be made where a folder stands.
        std::filesystem::remove_all(file);
        ASSERT_TRUE(c.make());
        m_log.clear();
        eng::SettingsStore store(file);
        EXPECT_FALSE(store.hasKey("spin_count"));
        EXPECT_EQ(m_log.count("SettingsStore: cannot read settings file " + file + " " + c.reason +
                              ", starting empty"),
                  1u);
        // A file that could not be read is reported differently from one that was read and did not
        // parse.
        EXPECT_EQ(m_log.count("damaged"), 0u);
    }
}

TEST_F(SettingsStoreTest, FlushInterruptedBeforeRenameLeavesOldFileIntact) {
    eng::SettingsStore store(path());
    store.setIntegerForKey("spin_count", 1);
    ASSERT_TRUE(store.flush());
    const std::string before = readFile(path());

    store.setIntegerForKey("spin_count", 2);
    store.setBoolForKey("is_pay_user", true);
    int stops = 0;
    {
        // The count proves that the write got as far as the hook; a flush that failed earlier
        // would also leave the old file intact and pass the other checks.
        InterruptGuard crash([&] {
            ++stops;
            return false;
        });
        EXPECT_FALSE(store.flush());
    }
    EXPECT_EQ(stops, 1);
    EXPECT_EQ(readFile(path()), before);
    // The new content was written aside, as a crash at that point would leave it.
    size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(m_dir.path())) {
        (void)entry;
        ++files;
    }
    // The settings file and the new content beside it, which never took its place.
    EXPECT_EQ(files, 2u);
    {
        eng::SettingsStore afterCrash(path());
        EXPECT_EQ(afterCrash.getIntegerForKey("spin_count"), 1);
        EXPECT_FALSE(afterCrash.hasKey("is_pay_user"));
    }
    // A failed flush loses nothing in memory, so the same values can be written by the next one.
    EXPECT_EQ(store.getIntegerForKey("spin_count"), 2);

    // The leftover does not stand in the way of the next flush.
    ASSERT_TRUE(store.flush());
    eng::SettingsStore afterFlush(path());
    EXPECT_EQ(afterFlush.getIntegerForKey("spin_count"), 2);
    EXPECT_TRUE(afterFlush.getBoolForKey("is_pay_user"));
}

TEST_F(SettingsStoreTest, AFlushWithNothingChangedWritesNoFile) {
    eng::SettingsStore store(path());
    int writes = 0;
    // The hook runs once in each write, so it serves as a counter; returning true lets the writes
    // finish.
    InterruptGuard count([&] {
        ++writes;
        return true;
    });
    // A freshly opened store always writes: its file may hold what memory does not (a damaged file).
    ASSERT_TRUE(store.flush());
    EXPECT_EQ(writes, 1);
    store.setIntegerForKey("game_7_end_time", 4600);
    ASSERT_TRUE(store.flush());
    EXPECT_EQ(writes, 2);
    // The same value again, and a key that is not there removed: nothing to write.
    store.setIntegerForKey("game_7_end_time", 4600);
    store.removeKey("absent");
    ASSERT_TRUE(store.flush());
    EXPECT_EQ(writes, 2);
    // Same number, other type: the file would differ.
    store.setDoubleForKey("game_7_end_time", 4600.0);
    ASSERT_TRUE(store.flush());
    EXPECT_EQ(writes, 3);
    // Removing a key that is there is a change like any other, so this makes the fourth write.
    store.removeKey("game_7_end_time");
    ASSERT_TRUE(store.flush());
    EXPECT_EQ(writes, 4);
    EXPECT_FALSE(eng::SettingsStore(path()).hasKey("game_7_end_time"));
}

// If the store marked its values as written when the flush began, the second flush would see no
// changes, skip the write and report success with no file on disk.
TEST_F(SettingsStoreTest, AFailedFlushIsTriedAgainEvenWithoutChanges) {
    eng::SettingsStore store(path());
    store.setIntegerForKey("spin_count", 2);
    {
        InterruptGuard crash([] { return false; });
        EXPECT_FALSE(store.flush());
    }
    ASSERT_TRUE(store.flush());
    EXPECT_EQ(eng::SettingsStore(path()).getIntegerForKey("spin_count"), 2);
}

TEST_F(SettingsStoreTest, FlushIntoUnwritablePlaceFailsAndLogs) {
    // An ordinary file stands where the folder should be, so the path cannot be created by any
    // user. Taking away permissions would not stop root.
    writeFile(m_dir.file("plain"), "x");
    eng::SettingsStore store(m_dir.file("plain/settings.json"));
    store.setIntegerForKey("spin_count", 1);
    EXPECT_FALSE(store.flush());
    EXPECT_TRUE(m_log.contains("flush of " + m_dir.file("plain/settings.json") + " failed"));
    EXPECT_EQ(store.getIntegerForKey("spin_count"), 1);
}

TEST_F(SettingsStoreTest, SharedStoreUsesSettingsFileInWritableFolder) {
    // The folder is set before the shared store is reset and used, because the store's file is
    // expected in it.
    eng::FileUtils::getInstance()->setWritablePath(m_dir.file("writable"));
    eng::SettingsStore* shared = eng::SettingsStore::getInstance();
    shared->reset();
    shared->setBoolForKey("is_facebook_user", true);
    ASSERT_TRUE(shared->flush());
    EXPECT_EQ(shared->path(), m_dir.file("writable/settings.json"));
    EXPECT_TRUE(eng::SettingsStore(m_dir.file("writable/settings.json")).getBoolForKey("is_facebook_user"));

    // Both objects live as long as the process, so they are put back to keep this test's folder
    // from reaching later ones.
    shared->reset();
    eng::FileUtils::getInstance()->reset();
}

// Holds the writer inside its next write until released, as a disk that does not answer would.
class StalledDisk {
public:
    StalledDisk()
        : m_guard([this] {
              // Runs on the thread that does the write. Waiting gives up the lock, so entered and
              // release can take it from the main thread meanwhile. The answer is true even after
              // a timeout: the write is delayed, not stopped.
              std::unique_lock<std::mutex> lock(m_mutex);
              ++m_entered;
              m_changed.notify_all();
              // Bounded, so that a main thread wrongly waiting on the disk fails the test, not the run.
              if (!m_changed.wait_for(lock, std::chrono::seconds(10), [&] { return m_open; }))
                  m_timedOut = true;
              return true;
          }) {}
    // A test that leaves early on a failed assertion still lets the writer go, instead of holding
    // it for up to ten seconds.
    ~StalledDisk() { release(); }
    void release() {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Stays set, so writes that come after the release pass the hook without stopping.
        m_open = true;
        m_changed.notify_all();
    }
    // Waits until the writer is inside a write.
    bool entered() {
        std::unique_lock<std::mutex> lock(m_mutex);
        // The count is tested as well as the signal, so a write that got there before this call is
        // noticed too.
        return m_changed.wait_for(lock, std::chrono::seconds(10), [&] { return m_entered > 0; });
    }
    bool timedOut() {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_timedOut;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    int m_entered = 0;
    bool m_open = false;
    bool m_timedOut = false;
    // Has to stay the last member. The hook uses the mutex and the flags, so they must exist
    // before it is installed, and since members are destroyed in reverse order it is removed
    // before they go.
    InterruptGuard m_guard;
};

TEST(SettingsStoreSaveTest, ManySavesInAFrameAreOneWriteAndAReadSeesEachValue) {
    testing_support::Harness h;
    eng::SettingsStore& store = h.settings();
    ASSERT_TRUE(store.flush());
    // Counted after a flush, so that writes made while the harness was set up do not enter the
    // difference.
    const std::uint64_t before = store.writesForTest();

    int misread = 0;
    for (int i = 1; i <= 1000; ++i) {
        store.setIntegerForKey("spin_count", i);
        // Saving a thousand times costs nothing here: the values wait until the frame hands them
        // over, and only the last state is written. Reads come from memory, so each sees its own
        // value at once.
        store.save();
        if (store.getIntegerForKey("spin_count") != i) ++misread;
    }
    EXPECT_EQ(misread, 0);
    h.frames(1);
    // The frame only hands the values over; the write runs in the background and must be finished
    // before it is counted.
    ASSERT_TRUE(store.waitWritten());
    EXPECT_EQ(store.writesForTest() - before, 1u);
    EXPECT_EQ(h.flushedSettings()->getIntegerForKey("spin_count"), 1000);

    // Frames without a save write nothing; a save of the value already written neither.
    store.setIntegerForKey("spin_count", 1000);
    store.save();
    h.frames(3);
    ASSERT_TRUE(store.waitWritten());
    EXPECT_EQ(store.writesForTest() - before, 1u);
}

TEST(SettingsStoreSaveTest, FramesRunWhileTheDiskStallsAndOnlyTheNewestValuesWaitForIt) {
    testing_support::Harness h;
    eng::SettingsStore& store = h.settings();
    ASSERT_TRUE(store.flush());
    const std::uint64_t before = store.writesForTest();
    {
        StalledDisk disk;
        store.setIntegerForKey("spin_count", 1);
        store.save();
        h.frames(1);
        // From here on the first write is under way with the value 1, so whatever is saved later
        // has to wait its turn.
        ASSERT_TRUE(disk.entered());
        // The writer is stuck in the first write: ten more frames, each saving, still run.
        for (int i = 2; i <= 11; ++i) {
            store.setIntegerForKey("spin_count", i);
            store.save();
            h.frames(1);
            EXPECT_EQ(store.getIntegerForKey("spin_count"), i);
        }
        // If a frame or a save had waited for the disk, the hook would have run into its ten
        // seconds by now.
        EXPECT_FALSE(disk.timedOut());
        disk.release();
        // Must come after the release, as waiting for a stalled writer would last until its
        // timeout.
        ASSERT_TRUE(store.waitWritten());
        EXPECT_FALSE(disk.timedOut());
    }
    // The stalled write, then one with the newest values in place of the ten handed meanwhile.
    EXPECT_EQ(store.writesForTest() - before, 2u);
    // The values 2 to 10 never reached the disk: each later save replaced the one still waiting.
    EXPECT_EQ(h.flushedSettings()->getIntegerForKey("spin_count"), 11);
}

// The danger is an older write that finishes late. The value 2 is handed to the writer and 3 is
// flushed while that write may still run; if its rename came after the flush, the file would fall
// back to 2.
TEST_F(SettingsStoreTest, FlushReturnsWithTheValuesOnDiskAndNoEarlierSaveLandsAfterIt) {
    eng::SettingsStore store(path());
    store.setIntegerForKey("spin_count", 1);
    ASSERT_TRUE(store.flush());
    {
        // A slow disk: each write takes 30 ms between its sync and its rename.
        InterruptGuard slow([] {
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
            return true;
        });
        store.setIntegerForKey("spin_count", 2);
        store.save();
        store.writeSaved();  // on its way while the flush below comes
        store.setIntegerForKey("spin_count", 3);
        store.setBoolForKey("is_pay_user", true);
        ASSERT_TRUE(store.flush());
        // Read right after the flush, with no waiting, since flush promises that the values are
        // already in the file.
        eng::SettingsStore onDisk(path());
        EXPECT_EQ(onDisk.getIntegerForKey("spin_count"), 3);
        EXPECT_TRUE(onDisk.getBoolForKey("is_pay_user"));
    }
    // Gives a late write time to do its damage before the file is read once more.
    ASSERT_TRUE(store.waitWritten());
    EXPECT_EQ(eng::SettingsStore(path()).getIntegerForKey("spin_count"), 3);
}

TEST(SettingsStoreSaveTest, ShutdownWritesWhatWasSavedAndTheWriterStartsAgainAfter) {
    testing_support::Harness h;
    const std::string file = h.writableDir() + "settings.json";
    {
        // The slow hook makes it likely that the shutdown finds the first write still running.
        InterruptGuard slow([] {
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
            return true;
        });
        h.settings().setStringForKey("guestPlayerId", "g-7");
        h.settings().save();
        h.frames(1);  // the write is under way
        h.settings().setIntegerForKey("spin_count", 4);
        h.settings().save();  // and this one not yet handed over
        // Has to do two things: let the running write finish, and write the second save, which no
        // frame has picked up. Both keys are looked for below.
        eng::shutdown();
    }
    {
        eng::SettingsStore onDisk(file);
        EXPECT_EQ(onDisk.getStringForKey("guestPlayerId"), "g-7");
        EXPECT_EQ(onDisk.getIntegerForKey("spin_count"), 4);
    }
    // Shutting down ends the writer but not the store, so the next save has to start it again.
    h.settings().setIntegerForKey("spin_count", 5);
    h.settings().save();
    h.frames(1);
    EXPECT_EQ(h.flushedSettings()->getIntegerForKey("spin_count"), 5);
}

// The one number every key of the file holds; -1 when the file is not whole or mixes writes.
int roundOnDisk(const std::string& file) {
    using namespace settings_rounds;
    // Parsed strictly and without the store, so that nothing can smooth over a file that is cut
    // short or has something after its end.
    Json::Value root;
    std::string errors;
    Json::CharReaderBuilder builder;
    Json::CharReaderBuilder::strictMode(&builder.settings_);
    std::istringstream in(readFile(file));
    if (!Json::parseFromStream(builder, in, &root, &errors) || !root.isObject()) return -1;
    // The size is tested first because looking up a missing key in a Json::Value that is not const
    // adds it, which would change the count. The extra entry is the padding.
    if (root.size() != kKeys + 1 || !root[key(0)].isInt()) return -1;
    const int value = root[key(0)].asInt();
    // Every key must hold the same integer as the first. A file with 7 in some keys and 6 in
    // others comes from two rounds and gives -1.
    for (int k = 0; k < kKeys; ++k) {
        if (root[key(k)] != Json::Value(value)) return -1;
    }
    // The padding is computed from the number, so a mix of two writes is caught in the long filler
    // text as well as in the keys.
    if (root["padding"] != Json::Value(padding(value))) return -1;
    return value;
}

// Starts the writer child (writer/SettingsWriterChild.cpp) on `file`; its standard output is `out`.
pid_t startWriterChild(const std::string& file, int& out) {
    // The child's output comes back through this pipe: the write end becomes its standard output
    // and the read end is closed on its side.
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    // argv takes pointers to characters that are not const, so both strings are local copies,
    // alive until the spawn has returned.
    std::string program = QH_SETTINGS_WRITER_CHILD;
    std::string argument = file;
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid = -1;
    // posix_spawn returns an error number instead of setting pid, so a failure is turned into the
    // -1 that the caller tests for.
    if (::posix_spawn(&pid, argv[0], &actions, nullptr, argv, environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeFds[1]);
    // The caller now owns the read end and has to close it, as well as wait for the child. The
    // write end is already closed on this side; otherwise a read could not notice that the child
    // has ended.
    out = pipeFds[0];
    return pid;
}

// True once the child says it is writing (or false after 30 s, or when it ended first).
bool childReady(int out) {
    pollfd fd{out, POLLIN, 0};
    if (::poll(&fd, 1, 30000) <= 0) return false;
    char buffer[5];
    // If the child ended without a word, poll wakes up too, but the read returns 0 bytes, so this
    // gives false without waiting the full 30 seconds.
    return ::read(out, buffer, sizeof buffer) == 5;
}

TEST_F(SettingsStoreTest, AKillAtAnyMomentOfTheWritesLeavesTheOldFileOrTheNewWhole) {
    {
        eng::SettingsStore store(path());
        // Round 0 puts a whole file in place first, so there is something to go back to even if a
        // child is killed early.
        settings_rounds::writeRound(store, 0);
        ASSERT_TRUE(store.flush());
    }
    // The seed is fixed, so the delays are the same in each run; the exact point where the kill
    // lands still depends on the machine.
    std::mt19937 random(20261228u);
    std::uniform_int_distribution<int> delayUs(0, 20000);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    int last = 0;
    int rounds = 0;
    // At most 30 rounds or about ten seconds, whichever ends first, so that a slow machine does
    // not hold up the whole run.
    for (; rounds < 30 && std::chrono::steady_clock::now() < deadline; ++rounds) {
        int out = -1;
        const pid_t child = startWriterChild(path(), out);
        ASSERT_GT(child, 0);
        const bool ready = childReady(out);
        // Up to 20 ms, so that the kill falls at a different point of the child's writes each
        // time.
        if (ready) std::this_thread::sleep_for(std::chrono::microseconds(delayUs(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        // Waiting here makes sure the child is really gone before the file is read, and leaves no
        // zombie. The check on ready comes only after the kill, the wait and the close, so a
        // failure there leaves nothing running.
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ::close(out);
        ASSERT_TRUE(ready) << "the writer child did not start writing";
        // True only if a signal ended the child; one that exited by itself would have made the
        // kill test nothing.
        EXPECT_TRUE(WIFSIGNALED(status)) << "the child ended before it was killed";

        // The child's first round was flushed before it said so: each round's file is a newer one.
        const int now = roundOnDisk(path());
        // A single comparison covers both failures: a broken or mixed file gives -1, and one that
        // was not renewed or went back gives a number no higher than the last. Starting from 0,
        // the first child must have reached at least 1.
        ASSERT_GT(now, last) << "round " << rounds << ": the file is not whole, mixes writes or went back";
        last = now;
    }
    // Guards against passing on too little: if the time ran out before five kills, the test has
    // shown hardly anything.
    EXPECT_GE(rounds, 5);
}

}  // namespace
