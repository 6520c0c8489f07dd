#pragma once
// The app's settings pointed at a loopback lobby server, for the core's test programs: the lobby root
// and a signing secret of the tests' own, the test CA as the CA bundle, and a fresh core whose
// environment names none of them. Header-only, like CoreHarness.h: the support library does not
// link the core.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "CoreHarness.h"
#include "EnvOverride.h"
#include "LoopbackServer.h"
#include "TempDir.h"
#include "base/Log.h"
#include "network/HttpSettings.h"
#include "util/AppConfig.h"
#include "util/MD5.h"
#include "util/Singleton.h"

namespace testing_support {

// The tests' own signing secret; the loopback servers check signatures with it.
inline const char* signingSecret() {
    return "T3stS1gn1ngS3cr3tF0rL0bbyReq4567";
}

// The key a server expects: MD5 of the secret and the parameter list, as lower-case hex.
inline std::string signedKey(const std::string& list) {
    return MD5::hexDigest(std::string(signingSecret()) + list);
}

// A fresh core whose environment names no lobby root, secret or CA bundle, so only what the test
// loads counts. Made before the harness, as CoreHarness is.
class FreshLobbyState : public CoreHarness {
public:
    FreshLobbyState() {
        for (const char* name : {"QH_LOBBY_ROOT", "QH_SIGNING_SECRET", "QH_CA_BUNDLE"}) m_env.clear(name);
    }

private:
    EnvOverride m_env;
};

// Loads a settings file naming a lobby root and the tests' secret, trusts the test CA, and forgets
// both when it goes.
class LobbySettings {
public:
    LobbySettings() { HttpSettings::setCaBundlePath(testnet::caFile()); }
    ~LobbySettings() {
        HttpSettings::setCaBundlePath("");
        eng::LogCapture quiet;
        static_cast<void>(Singleton<AppConfig>::getInstance()->load(""));  // forgets what the test loaded
    }
    LobbySettings(const LobbySettings&) = delete;
    LobbySettings& operator=(const LobbySettings&) = delete;

    void load(const std::string& root) {
        const std::string path = m_dir.file("app.json");
        std::ofstream(path) << "{\"lobby_root\": \"" << root << "\", \"signing_secret\": \""
                            << signingSecret() << "\"}";
        eng::LogCapture quiet;
        ASSERT_TRUE(Singleton<AppConfig>::getInstance()->load(path));
    }

private:
    TempDir m_dir;
};

}  // namespace testing_support
