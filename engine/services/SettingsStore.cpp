#include "services/SettingsStore.h"

#include <json/json.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <exception>
#include <filesystem>
#include <memory>
#include <system_error>

#include "base/Log.h"
#include "base/MainThread.h"
#include "services/FileIo.h"
#include "services/FileUtils.h"

namespace eng {
namespace {

std::function<bool()>& flushInterrupt() {
    static std::function<bool()> hook;
    return hook;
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

Json::Value toJson(bool v) {
    return Json::Value(v);
}
Json::Value toJson(std::int64_t v) {
    return Json::Value(static_cast<Json::Int64>(v));
}
Json::Value toJson(double v) {
    return Json::Value(v);
}
Json::Value toJson(const std::string& v) {
    return Json::Value(v);
}

bool fitsInt(std::int64_t v) {
    return v >= INT_MIN && v <= INT_MAX;
}

}  // namespace

SettingsStore* SettingsStore::getInstance() {
    static SettingsStore instance;
    return &instance;
}

void SettingsStore::open(const std::string& path) {
    ENG_CHECK_MAIN_THREAD();
    m_path = path;
    m_open = true;
    m_values.clear();
    m_flushed = false;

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
                m_values[key] = v.asBool();
                break;
            case Json::intValue:
                m_values[key] = static_cast<std::int64_t>(v.asInt64());
                break;
            case Json::uintValue:
                if (v.isInt64()) {
                    m_values[key] = static_cast<std::int64_t>(v.asInt64());
                } else {
                    m_values[key] = v.asDouble();
                }
                break;
            case Json::realValue:
                m_values[key] = v.asDouble();
                break;
            case Json::stringValue:
                m_values[key] = v.asString();
                break;
            default:
                log("SettingsStore: ignoring key \"%s\" in %s (not a plain value)", key.c_str(),
                    path.c_str());
        }
    }
}

void SettingsStore::reset() {
    m_path.clear();
    m_open = false;
    m_values.clear();
    m_flushed = false;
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
    return it == m_values.end() ? nullptr : &it->second;
}

void SettingsStore::set(const std::string& key, Entry value) {
    ensureOpen();
    auto it = m_values.find(key);
    if (it != m_values.end() && it->second == value) return;
    m_values[key] = std::move(value);
    m_flushed = false;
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
    if (m_values.erase(key)) m_flushed = false;
}

bool SettingsStore::flush() {
    ensureOpen();
    // Callers flush after every write; a write of the value already stored leaves the file as it is.
    if (m_flushed) return true;
    Json::Value root(Json::objectValue);
    for (const auto& [key, value] : m_values) {
        root[key] = std::visit([](const auto& v) { return toJson(v); }, value);
    }
    Json::StreamWriterBuilder builder;
    builder["indentation"] = "  ";
    builder["emitUTF8"] = true;  // keeps text bytes as they are, readable or not
    std::string text;
    try {
        text = Json::writeString(builder, root) + "\n";
    } catch (const std::exception&) {
        log("SettingsStore: cannot encode settings for %s", m_path.c_str());
        return false;
    }

    std::error_code ec;
    std::filesystem::path folder = std::filesystem::path(m_path).parent_path();
    if (!folder.empty()) std::filesystem::create_directories(folder, ec);
    if (!detail::writeFileAtomically(m_path, text, flushInterrupt())) {
        log("SettingsStore: flush of %s failed, the file keeps its earlier content", m_path.c_str());
        return false;
    }
    m_flushed = true;
    return true;
}

void SettingsStore::setFlushInterruptForTest(std::function<bool()> hook) {
    flushInterrupt() = std::move(hook);
}

}  // namespace eng
