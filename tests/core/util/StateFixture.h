#pragma once
// Fixtures of the shared-state tests: a temporary folder, a settings store
// opened on a fresh file in it, a DataCenter with its start values, and a way
// to read what reached the settings file.
#include <json/json.h>
#include <stdlib.h>
#include "EnvOverride.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "CoreHarness.h"
#include "TempDir.h"
#include "base/MainThread.h"
#include "services/SettingsStore.h"
#include "util/DataCenter.h"
#include "util/Singleton.h"

namespace util_test {

using testing_support::TempDir;

inline bool writeFile(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
    return static_cast<bool>(out);
}

// The settings file as it is on disk, parsed on its own: what a crash right now
// would leave for the next start. Null when there is no file or it is not JSON.
inline Json::Value readSettingsFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return Json::Value();
    std::ostringstream text;
    text << in.rdbuf();
    Json::Value root;
    Json::CharReaderBuilder builder;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    std::string errors;
    const std::string s = text.str();
    if (!reader->parse(s.data(), s.data() + s.size(), &root, &errors) || !root.isObject())
        return Json::Value();
    return root;
}

// A fresh install: an empty settings folder and a DataCenter with its start
// values. Used as a base class so that it runs before a Harness member, which
// counts live engine objects from its own start (the DataCenter is one and
// stays for the whole process).
class FreshInstall {
public:
    FreshInstall() {
        eng::markMainThread();
        eng::SettingsStore::getInstance()->open(settingsPath());
        testing_support::CoreHarness::reset();
    }
    ~FreshInstall() { eng::SettingsStore::getInstance()->reset(); }
    FreshInstall(const FreshInstall&) = delete;
    FreshInstall& operator=(const FreshInstall&) = delete;

    static DataCenter* dataCenter() { return Singleton<DataCenter>::getInstance(); }
    std::string settingsPath() const { return m_dir.file("settings.json"); }
    // The file once every write saved so far is done.
    Json::Value onDisk() const {
        eng::SettingsStore::getInstance()->waitWritten();
        return readSettingsFile(settingsPath());
    }

private:
    TempDir m_dir;
};
using testing_support::EnvOverride;

}  // namespace util_test
