#pragma once
// The key-value settings store: typed values in memory, written to a JSON file
// by save() (soon, off the main thread) or flush() (now, waiting for the disk).
// What is set and neither saved nor flushed is lost when the process dies.
// Main thread only; the file is written by a worker the store owns, which is
// handed the encoded file and nothing else.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <variant>

namespace eng {

class SettingsStore {
public:
    // The shared store; unless open() was called it opens "settings.json" under
    // FileUtils' writable folder when first used.
    static SettingsStore* getInstance();

    SettingsStore();
    explicit SettingsStore(const std::string& path);
    // Writes what was saved and stops the writer.
    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    // Replaces what is in memory with the file's content. A missing file gives
    // an empty store; a damaged one (not JSON, not an object) too, and is logged.
    // What was saved for the file open before is written to it first.
    void open(const std::string& path);
    // Forgets the values and the file (tests); the next use opens the default.
    // What was saved is written first.
    void reset();
    const std::string& path();

    // A value stored with another type is converted where that is lossless or
    // plain (an int read as float, a bool read as int, 2.0 read as int);
    // otherwise, and for a missing key, the default comes back.
    bool getBoolForKey(const std::string& key, bool defaultValue = false);
    int getIntegerForKey(const std::string& key, int defaultValue = 0);
    float getFloatForKey(const std::string& key, float defaultValue = 0.0f);
    double getDoubleForKey(const std::string& key, double defaultValue = 0.0);
    std::string getStringForKey(const std::string& key, const std::string& defaultValue = "");

    void setBoolForKey(const std::string& key, bool value);
    void setIntegerForKey(const std::string& key, int value);
    // JSON has no NaN or infinity: such values are refused and logged.
    void setFloatForKey(const std::string& key, float value);
    void setDoubleForKey(const std::string& key, double value);
    void setStringForKey(const std::string& key, const std::string& value);

    bool hasKey(const std::string& key);
    void removeKey(const std::string& key);

    // Asks for every value to be written soon without waiting for the disk: at
    // the end of the frame (the director calls writeSaved()) the file is made
    // once and handed to the writer, so many saves in a frame are one write,
    // and a write still running is followed only by the newest of the files
    // handed to it meanwhile.
    void save();
    // Hands what save() asked for to the writer, if anything; never waits.
    void writeSaved();
    // Writes every value atomically (temporary file, sync, rename, sync of the
    // folder) and returns once it is on disk or failed. False, and logged, when
    // the file could not be replaced; memory is kept either way. Nothing is
    // written when nothing changed since the last successful write.
    bool flush();
    // Hands over what save() asked for and waits until every write handed to
    // the writer so far is done. False when the last of them failed.
    bool waitWritten();
    // Writes what was saved and stops the writer (the engine's shutdown); a
    // later save or flush starts it again.
    void stopWriter();
    // Writes done since the store was made (successful or not), for tests.
    std::uint64_t writesForTest() const;

    // Runs during a write after the temporary file is synced and before the
    // rename, on the writer; returning false stops the write there, as a crash
    // would. Tests only: may be set while the writer runs.
    static void setFlushInterruptForTest(std::function<bool()> hook);

private:
    using Entry = std::variant<bool, std::int64_t, double, std::string>;

    class Writer;

    void ensureOpen();
    const Entry* find(const std::string& key);
    void set(const std::string& key, Entry value);
    // Stores a value with its line of the file.
    void put(const std::string& key, Entry value);
    void changed();
    // Encodes the values and hands them to the writer as version m_version.
    void handOver();

    std::string m_path;
    bool m_open = false;
    struct Stored {
        Entry value;
        std::string line;  // the key and the value as the file writes them
    };
    std::map<std::string, Stored> m_values;
    // Goes up with every change (and every open): the version of the values in memory.
    std::uint64_t m_version = 1;
    // The last version handed to the writer (0: none), and the number of that hand-over.
    std::uint64_t m_handed = 0;
    std::uint64_t m_ticket = 0;
    bool m_saveWanted = false;
    // The last file's length, so the next is built without growing its text step by step.
    size_t m_encodedSize = 0;
    std::unique_ptr<Writer> m_writer;
};

}  // namespace eng
