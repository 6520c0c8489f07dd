#pragma once
// What the lobby-answer fuzz targets share: a quiet log, the main thread, a settings store on a
// memory-backed file, app settings with a lobby root, and DataCenter's start values for each input.
#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "base/Log.h"
#include "base/MainThread.h"
#include "services/SettingsStore.h"
#include "util/AppConfig.h"
#include "util/DataCenter.h"
#include "util/Singleton.h"

namespace lobbyfuzz {

// True when the app settings were complete (a lobby root and a usable secret).
inline bool setUp() {
    eng::setLogSink([](const std::string&) {});
    eng::markMainThread();
    const std::string folder = ::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
    const std::string base = folder + "/qh-fuzz-" + std::to_string(::getpid());
    eng::SettingsStore::getInstance()->open(base + "-settings.json");
    const std::string config = base + "-app.json";
    std::ofstream(config) << R"({"lobby_root": "https://lobby.fuzz.test/", )"
                          << R"("signing_secret": "Fuzz0Fuzz1Fuzz2Fuzz3Fuzz4Fuzz5ab"})";
    const bool loaded = Singleton<AppConfig>::getInstance()->load(config);
    std::remove(config.c_str());
    return loaded;
}

inline DataCenter* freshDataCenter() {
    DataCenter* dc = Singleton<DataCenter>::getInstance();
    dc->resetForTest();
    return dc;
}

}  // namespace lobbyfuzz
