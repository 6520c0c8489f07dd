#pragma once
// The key-value settings store: typed values in memory, written to a JSON file
// only by flush(). What is set and not flushed is lost when the process dies.
// Main thread only.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <variant>

namespace eng {

class SettingsStore {
public:
    // The shared store; unless open() was called it opens "settings.json" under
    // FileUtils' writable folder when first used.
    static SettingsStore* getInstance();

    SettingsStore() = default;
    explicit SettingsStore(const std::string& path) { open(path); }
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    // Replaces what is in memory with the file's content. A missing file gives
    // an empty store; a damaged one (not JSON, not an object) too, and is logged.
    void open(const std::string& path);
    // Forgets the values and the file (tests); the next use opens the default.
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

    // Writes every value atomically (temporary file, sync, rename). False, and
    // logged, when the file could not be replaced; memory is kept either way.
    // Nothing is written when nothing changed since the last successful flush.
    bool flush();

    // Runs during flush() after the temporary file is synced and before the
    // rename; returning false stops the flush there, as a crash would.
    static void setFlushInterruptForTest(std::function<bool()> hook);

private:
    using Entry = std::variant<bool, std::int64_t, double, std::string>;

    void ensureOpen();
    const Entry* find(const std::string& key);
    void set(const std::string& key, Entry value);

    std::string m_path;
    bool m_open = false;
    // The file holds exactly what is in memory: set by a successful flush, cleared by any change.
    bool m_flushed = false;
    std::map<std::string, Entry> m_values;
};

}  // namespace eng
