#pragma once
// A guest of the demo lobby server run as a process: the server started with the tests' signing
// secret, the app's settings pointed at it, and the guest login and lobby configuration done with
// the client's own requests, so a test can open a machine of the lobby it was given.
// Header-only, like CoreHarness.h: the support library does not link the core.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <string>
#include <vector>

#include "DemoProcess.h"
#include "Harness.h"
#include "LobbySettings.h"
#include "TempDir.h"
#include "base/Ref.h"
#include "lobby_api/GetClassicSlotsListAPI.h"
#include "lobby_api/LoginAPI.h"
#include "network/BaseNetworkRequest.h"
#include "util/DataCenter.h"
#include "util/Singleton.h"

namespace testing_support {

class DemoGuest {
public:
    // `args`: the server's own options (a seed, say).
    explicit DemoGuest(std::vector<std::string> args)
        : m_demo(QH_DEMO_SERVER, m_dir.file("demo.log"),
                 {std::string("QH_SIGNING_SECRET=") + signingSecret()}, std::move(args)) {}

    // Hears how a request ended.
    struct Caller : ZQHTTPRequestDelegate {
        void requestFinished(ZQHTTPRequest*) override { ++finished; }
        void requestFailed(ZQHTTPRequest*) override { ++failed; }
        int finished = 0;
        int failed = 0;
    };

    // Starts the request made with `caller` and runs frames until it has been answered; whether it
    // was, and decoded. A caller that reads the answer afterwards keeps the request itself.
    static bool send(Harness& h, BaseNetworkRequest* request, Caller& caller) {
        if (!request) return false;
        const eng::RefPtr<BaseNetworkRequest> keep(request);  // read after its frame has let it go
        request->start();
        for (int i = 0; i < 2000 && caller.finished + caller.failed == 0; ++i) h.settle(0.01);
        return caller.finished == 1 && static_cast<bool>(request->isDecoded);
    }

    // The server up, the settings on it, a guest logged in and the lobby's machines in DataCenter.
    bool logIn(Harness& h) {
        if (!m_demo.started()) return false;
        const std::string root = m_demo.listeningRoot(std::chrono::seconds(20));
        if (root.empty()) return false;
        m_settings.load(root);
        Caller login;
        if (!send(h, LoginAPI::createGuest(&login), login)) return false;
        Caller lobby;
        return send(h, RLM_API::GetClassicSlotsListAPI::create(&lobby), lobby);
    }

    // Moves the server's clock ahead by its "--clock-step" and waits until it says so; false when it
    // did not within the bound.
    bool moveServerClock(std::chrono::milliseconds bound = std::chrono::seconds(10)) {
        if (!m_demo.signal(SIGUSR1)) return false;
        const auto until = std::chrono::steady_clock::now() + bound;
        while (std::chrono::steady_clock::now() < until) {
            const std::string line = m_demo.readLine(std::chrono::duration_cast<std::chrono::milliseconds>(
                until - std::chrono::steady_clock::now()));
            if (line.compare(0, 16, "demo clock moved") == 0) return true;
            if (line.empty()) return false;
        }
        return false;
    }

    // The lobby's record of the machine with this theme word; an empty record when there is none.
    static GameInfo machine(const std::string& word) {
        for (const GameInfo& info : Singleton<DataCenter>::getInstance()->gameMaps) {
            if (info.name == word) return info;
        }
        return GameInfo();
    }

private:
    TempDir m_dir;
    DemoProcess m_demo;
    LobbySettings m_settings;
};

}  // namespace testing_support
