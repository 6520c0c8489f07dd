#include "services/SettingsStore.h"

#include <json/json.h>

#include <cfloat>
#include <charconv>
#include <climits>
#include <cmath>
#include <condition_variable>
#include <exception>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string_view>
#include <system_error>
#include <thread>
#include <utility>

#include "base/Log.h"
#include "base/MainThread.h"
#include "services/FileIo.h"
#include "services/FileUtils.h"

namespace eng {
namespace {

// Set by tests on the main thread, called on a writer: the writer takes its own copy under the lock.
struct InterruptHook {
    std::mutex mutex;
    std::shared_ptr<const std::function<bool()>> hook;
};

InterruptHook& flushInterrupt() {
    static InterruptHook* hook = new InterruptHook();  // outlives the shared store's destructor, which writes
    return *hook;
}

std::shared_ptr<const std::function<bool()>> currentInterrupt() {
    InterruptHook& h = flushInterrupt();
    std::lock_guard<std::mutex> lock(h.mutex);
    return h.hook;
}

// jsoncpp throws on deep nesting and bad input: every parse goes through here.
bool parseObject(const std::string& text, Json::Value& root, const char*& why) {
    Json::CharReaderBuilder builder;
    Json::CharReaderBuilder::strictMode(&builder.settings_);
    try {
        std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
        std::string errors;
        if (!reader->parse(text.data(), text.data() + text.size(), &root, &errors)) {
            why = "not JSON";
            return false;
        }
    } catch (const std::exception&) {
        why = "not JSON";
        return false;
    }
    if (!root.isObject()) {
        why = "not a JSON object";
        return false;
    }
    return true;
}

// The file is encoded here rather than through jsoncpp's writer: it is made on the main thread at the
// end of a frame, and building a value tree of every key for it costs more than the frame can spare,
// so each value's line is made when the value is set and the file only joins them. The text is what
// jsoncpp writes with two-space indentation (its reader reads it back), with the shortest form of a
// number that reads back as the same double.
bool needsEscape(char c) {
    return c == '"' || c == '\\' || static_cast<unsigned char>(c) < 0x20;
}

void appendQuoted(std::string& out, const std::string& text) {
    static const char* const kHex = "0123456789abcdef";
    out += '"';
    const char* p = text.data();
    const char* const end = p + text.size();
    while (p < end) {
        // Other bytes go as they are, readable text or not, a run at a time.
        const char* run = p;
        while (p < end && !needsEscape(*p)) ++p;
        out.append(run, static_cast<size_t>(p - run));
        if (p == end) break;
        const char c = *p++;
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\b':
                out += "\\b";
                break;
            case '\f':
                out += "\\f";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                out += "\\u00";
                out += kHex[(static_cast<unsigned char>(c) >> 4) & 0xf];
                out += kHex[static_cast<unsigned char>(c) & 0xf];
        }
    }
    out += '"';
}

void appendValue(std::string& out, bool v) {
    out += v ? "true" : "false";
}

void appendValue(std::string& out, std::int64_t v) {
    char buffer[24];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, v).ptr;
    out.append(buffer, end);
}

void appendValue(std::string& out, double v) {
    char buffer[32];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, v).ptr;
    const std::string_view text(buffer, static_cast<size_t>(end - buffer));
    out += text;
    // A whole number keeps a fraction, so it reads back as a double and not as an integer.
    if (text.find_first_of(".e") == std::string_view::npos) out += ".0";
}

void appendValue(std::string& out, const std::string& v) {
    appendQuoted(out, v);
}

bool fitsInt(std::int64_t v) {
    return v >= INT_MIN && v <= INT_MAX;
}

}  // namespace

// Writes the encoded files it is handed, one at a time, on its own thread. It
// shares with the main thread only what its mutex guards: the next file to
// write and how far the writes have come. A file handed while another waits
// replaces it, so a slow disk costs at most one write behind the newest values.
class SettingsStore::Writer {
public:
    enum class Status { Waiting, InFlight, Written };

    Writer() = default;
    Writer(const Writer&) = delete;
    Writer& operator=(const Writer&) = delete;
    ~Writer() { stop(); }

    // Answers the hand-over's number, for waitFor().
    std::uint64_t hand(std::uint64_t version, const std::string& path, std::string text) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_next = Job{++m_handed, version, path, std::move(text)};
        m_hasNext = true;
        m_handedVersion = version;
        if (!m_thread.joinable()) m_thread = std::thread([this] { run(); });
        m_wake.notify_one();
        return m_handed;
    }

    // Waits for hand-over `ticket` (or a later one that replaced it); true when `version`, or a later
    // one, is on disk then.
    bool waitFor(std::uint64_t ticket, std::uint64_t version) {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_done.wait(lock, [&] { return m_finished >= ticket; });
        return m_written >= version;
    }

    Status status(std::uint64_t version) {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_written >= version) return Status::Written;
        if (m_handedVersion >= version && m_finished < m_handed) return Status::InFlight;
        return Status::Waiting;  // not handed yet, or its write failed
    }

    // Finishes what was handed, then ends the thread.
    void stop() {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            if (!m_thread.joinable()) return;
            m_stopping = true;
            m_wake.notify_one();
        }
        m_thread.join();
        std::lock_guard<std::mutex> lock(m_mutex);
        m_thread = std::thread();
        m_stopping = false;
    }

    std::uint64_t writes() {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_writes;
    }

private:
    struct Job {
        std::uint64_t ticket = 0;
        std::uint64_t version = 0;
        std::string path;
        std::string text;
    };

    void run() {
        std::unique_lock<std::mutex> lock(m_mutex);
        while (true) {
            m_wake.wait(lock, [&] { return m_hasNext || m_stopping; });
            if (!m_hasNext) return;
            Job job = std::move(m_next);
            m_hasNext = false;
            lock.unlock();
            const bool ok = write(job);
            lock.lock();
            ++m_writes;
            m_finished = job.ticket;
            if (ok) m_written = job.version;
            m_done.notify_all();
        }
    }

    static bool write(const Job& job) {
        std::error_code ec;
        std::filesystem::path folder = std::filesystem::path(job.path).parent_path();
        if (!folder.empty()) std::filesystem::create_directories(folder, ec);
        const auto hook = currentInterrupt();
        if (!detail::writeFileAtomically(job.path, job.text, hook ? *hook : std::function<bool()>())) {
            log("SettingsStore: flush of %s failed, the file keeps its earlier content", job.path.c_str());
            return false;
        }
        return true;
    }

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_done;
    std::thread m_thread;
    Job m_next;
    bool m_hasNext = false;
    bool m_stopping = false;
    // Hand-overs are numbered from 1; a write done means every earlier hand-over is done too.
    std::uint64_t m_handed = 0;
    std::uint64_t m_handedVersion = 0;
    std::uint64_t m_finished = 0;
    // The version of the values last written whole.
    std::uint64_t m_written = 0;
    std::uint64_t m_writes = 0;
};

SettingsStore* SettingsStore::getInstance() {
    static SettingsStore instance;
    return &instance;
}

SettingsStore::SettingsStore() : m_writer(std::make_unique<Writer>()) {}

SettingsStore::SettingsStore(const std::string& path) : SettingsStore() {
    open(path);
}

SettingsStore::~SettingsStore() {
    stopWriter();
}

void SettingsStore::open(const std::string& path) {
    ENG_CHECK_MAIN_THREAD();
    if (m_open) waitWritten();
    m_path = path;
    m_open = true;
    m_values.clear();
    m_saveWanted = false;
    // The file may hold what memory does not (it was damaged): the first flush writes whatever it holds.
    changed();

    std::string text;
    detail::ReadFailure failure;
    if (!detail::readWholeFile(path, text, &failure)) {
        if (failure.missing) return;  // first run: nothing stored yet
        log("SettingsStore: cannot read settings file %s (%s), starting empty", path.c_str(),
            failure.reason.c_str());
        return;
    }
    Json::Value root;
    const char* why = "";
    if (!parseObject(text, root, why)) {
        log("SettingsStore: damaged settings file %s (%s), starting empty", path.c_str(), why);
        return;
    }
    for (const std::string& key : root.getMemberNames()) {
        const Json::Value& v = root[key];
        switch (v.type()) {
            case Json::booleanValue:
                put(key, v.asBool());
                break;
            case Json::intValue:
                put(key, static_cast<std::int64_t>(v.asInt64()));
                break;
            case Json::uintValue:
                if (v.isInt64()) {
                    put(key, static_cast<std::int64_t>(v.asInt64()));
                } else {
                    put(key, v.asDouble());
                }
                break;
            case Json::realValue:
                put(key, v.asDouble());
                break;
            case Json::stringValue:
                put(key, v.asString());
                break;
            default:
                log("SettingsStore: ignoring key \"%s\" in %s (not a plain value)", key.c_str(),
                    path.c_str());
        }
    }
}

void SettingsStore::reset() {
    if (m_open) waitWritten();
    m_path.clear();
    m_open = false;
    m_values.clear();
    m_saveWanted = false;
    changed();
}

const std::string& SettingsStore::path() {
    ensureOpen();
    return m_path;
}

void SettingsStore::ensureOpen() {
    ENG_CHECK_MAIN_THREAD();
    if (!m_open) open(FileUtils::getInstance()->getWritablePath() + "settings.json");
}

const SettingsStore::Entry* SettingsStore::find(const std::string& key) {
    ensureOpen();
    auto it = m_values.find(key);
    return it == m_values.end() ? nullptr : &it->second.value;
}

void SettingsStore::set(const std::string& key, Entry value) {
    ensureOpen();
    auto it = m_values.find(key);
    if (it != m_values.end() && it->second.value == value) return;
    put(key, std::move(value));
    changed();
}

void SettingsStore::put(const std::string& key, Entry value) {
    Stored& stored = m_values[key];
    stored.value = std::move(value);
    stored.line.clear();
    stored.line += "  ";
    appendQuoted(stored.line, key);
    stored.line += " : ";
    std::visit([&](const auto& v) { appendValue(stored.line, v); }, stored.value);
}

void SettingsStore::changed() {
    ++m_version;
}

bool SettingsStore::getBoolForKey(const std::string& key, bool defaultValue) {
    const Entry* e = find(key);
    if (!e) return defaultValue;
    if (auto* b = std::get_if<bool>(e)) return *b;
    if (auto* i = std::get_if<std::int64_t>(e)) return *i != 0;
    return defaultValue;
}

int SettingsStore::getIntegerForKey(const std::string& key, int defaultValue) {
    const Entry* e = find(key);
    if (!e) return defaultValue;
    if (auto* i = std::get_if<std::int64_t>(e)) return fitsInt(*i) ? static_cast<int>(*i) : defaultValue;
    if (auto* b = std::get_if<bool>(e)) return *b ? 1 : 0;
    if (auto* d = std::get_if<double>(e)) {
        // Only whole numbers: a fraction read as an int is a type mix-up, not a value.
        bool whole = std::isfinite(*d) && std::trunc(*d) == *d && *d >= INT_MIN && *d <= INT_MAX;
        return whole ? static_cast<int>(*d) : defaultValue;
    }
    return defaultValue;
}

float SettingsStore::getFloatForKey(const std::string& key, float defaultValue) {
    const Entry* e = find(key);
    if (!e) return defaultValue;
    if (auto* i = std::get_if<std::int64_t>(e)) return static_cast<float>(*i);
    if (auto* d = std::get_if<double>(e))
        return std::fabs(*d) <= FLT_MAX ? static_cast<float>(*d) : defaultValue;
    return defaultValue;
}

double SettingsStore::getDoubleForKey(const std::string& key, double defaultValue) {
    const Entry* e = find(key);
    if (!e) return defaultValue;
    if (auto* i = std::get_if<std::int64_t>(e)) return static_cast<double>(*i);
    if (auto* d = std::get_if<double>(e)) return *d;
    return defaultValue;
}

std::string SettingsStore::getStringForKey(const std::string& key, const std::string& defaultValue) {
    const Entry* e = find(key);
    if (!e) return defaultValue;
    if (auto* s = std::get_if<std::string>(e)) return *s;
    return defaultValue;
}

void SettingsStore::setBoolForKey(const std::string& key, bool value) {
    set(key, value);
}

void SettingsStore::setIntegerForKey(const std::string& key, int value) {
    set(key, static_cast<std::int64_t>(value));
}

void SettingsStore::setFloatForKey(const std::string& key, float value) {
    setDoubleForKey(key, static_cast<double>(value));
}

void SettingsStore::setDoubleForKey(const std::string& key, double value) {
    if (!std::isfinite(value)) {
        log("SettingsStore: refusing a value that is not a finite number for key \"%s\"", key.c_str());
        return;
    }
    set(key, value);
}

void SettingsStore::setStringForKey(const std::string& key, const std::string& value) {
    set(key, value);
}

bool SettingsStore::hasKey(const std::string& key) {
    return find(key) != nullptr;
}

void SettingsStore::removeKey(const std::string& key) {
    ensureOpen();
    if (m_values.erase(key)) changed();
}

void SettingsStore::handOver() {
    // Each value's line was made when it was set: the file is their concatenation.
    std::string text;
    text.reserve(m_encodedSize + 64);
    if (m_values.empty()) {
        text = "{}\n";
    } else {
        text += "{\n";
        bool first = true;
        for (const auto& entry : m_values) {
            if (!first) text += ",\n";
            first = false;
            text += entry.second.line;
        }
        text += "\n}\n";
    }
    m_encodedSize = text.size();
    m_ticket = m_writer->hand(m_version, m_path, std::move(text));
    m_handed = m_version;
}

void SettingsStore::save() {
    ensureOpen();
    m_saveWanted = true;
}

void SettingsStore::writeSaved() {
    if (!m_saveWanted) return;
    m_saveWanted = false;
    if (!m_open) return;
    // Callers save after every change; values already on disk, or on their way, are not written again.
    if (m_writer->status(m_version) == Writer::Status::Waiting) handOver();
}

bool SettingsStore::flush() {
    ensureOpen();
    m_saveWanted = false;  // this write covers what was saved
    const Writer::Status status = m_writer->status(m_version);
    if (status == Writer::Status::Written) return true;
    if (status == Writer::Status::Waiting) handOver();
    return m_writer->waitFor(m_ticket, m_version);
}

bool SettingsStore::waitWritten() {
    writeSaved();
    if (m_ticket == 0) return true;
    return m_writer->waitFor(m_ticket, m_handed);
}

void SettingsStore::stopWriter() {
    writeSaved();
    m_writer->stop();
}

std::uint64_t SettingsStore::writesForTest() const {
    return m_writer->writes();
}

void SettingsStore::setFlushInterruptForTest(std::function<bool()> hook) {
    InterruptHook& h = flushInterrupt();
    std::lock_guard<std::mutex> lock(h.mutex);
    h.hook = hook ? std::make_shared<const std::function<bool()>>(std::move(hook)) : nullptr;
}

}  // namespace eng
