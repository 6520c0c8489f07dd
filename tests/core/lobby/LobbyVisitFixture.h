#pragma once
// A visit to the lobby with a logged-in player: the loopback lobby server answering the next-bonus
// and gift requests the lobby sends by itself, the Java side's recorded calls, and helpers to open
// the lobby, let answers in and find its buttons and coins.
#include <chrono>
#include <cstddef>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "../lobby_api/LobbyTestSupport.h"
#include "Jvm.h"
#include "art/ArtManifest.h"
#include "lobby/LobbyScene.h"
#include "widgets/ZQButton.h"

namespace lobby_visit {

using namespace lobby_api_test;
using testing_support::JvmEnvironment;
using testing_support::jvm::DesktopU;
using testnet::Request;
using testnet::Response;

constexpr const char* kBonusPath = "/player/gettimeuntilbonus";
constexpr const char* kCollectPath = "/player/collectbonus";
constexpr const char* kGiftPath = "/api/app/mysteryGift.getMysteryGift";
// The prize-wheel button in the bottom bar asks for the wheel's configuration when it appears.
constexpr const char* kWheelPath = "/api/app/roullete.getRoullete";
constexpr float kBarHeight = 90;
constexpr auto kWait = std::chrono::seconds(10);

class LobbyVisitFixture : public LobbyFixture {
protected:
    void SetUp() override {
        ASSERT_NE(JvmEnvironment::vm(), nullptr) << "the Java VM did not start";
        DesktopU::reset();
        std::filesystem::create_directories(storage());
        DesktopU::setAnswer("getExtPath", storage());
        loggedIn();
        eng::ArtManifest::getInstance().set("ui/lobby/lobbytop/top_bar_bg.png", eng::Size(1136, kBarHeight));
        server.on("GET", kBonusPath, [this](const Request&) { return Response::json(m_bonusAnswer); });
        server.on("GET", kGiftPath, [this](const Request&) { return Response::json(m_giftAnswer); });
    }

    void TearDown() override {
        server.release();
        EXPECT_TRUE(h.settle());
    }

    // A new lobby, in place of the scene running (after one frame) or as the first scene: it has
    // appeared once this returns.
    LobbyScene* open() {
        const bool first = h.runningScene() == nullptr;
        h.run(LobbyScene::scene());
        if (!first) h.frames(1);
        return h.find<LobbyScene>();
    }

    // The lobby open and both of its own requests answered (the gift request goes at 0.5 s), with
    // the wheel button's.
    LobbyScene* openAndSettle() {
        const std::size_t gifts = server.requestCount(kGiftPath);
        LobbyScene* lobby = open();
        h.frames(30);
        EXPECT_TRUE(waitFor(kGiftPath, gifts + 1));
        EXPECT_TRUE(h.settle());
        return lobby;
    }

    // Waits until this path has had at least n requests.
    bool waitFor(const std::string& path, std::size_t n) const {
        const auto until = std::chrono::steady_clock::now() + kWait;
        while (server.requestCount(path) < n) {
            if (std::chrono::steady_clock::now() > until) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }

    // The lobby's own requests, without the wheel button's.
    std::vector<Request> lobbyRequests() const {
        std::vector<Request> out;
        for (const Request& r : server.requests()) {
            if (r.path != kWheelPath) out.push_back(r);
        }
        return out;
    }

    ZQButton* button(const std::string& image) {
        eng::Node* art = h.findByResource(image);
        return art ? dynamic_cast<ZQButton*>(art->getParent()) : nullptr;
    }

    // The coins of a bonus flight: the lobby's children above everything else.
    static std::vector<eng::Node*> coins(LobbyScene* lobby) {
        std::vector<eng::Node*> out;
        for (eng::Node* child : lobby->getChildren())
            if (child->getZOrder() == 5) out.push_back(child);
        return out;
    }

    std::vector<Request> requestsTo(const std::string& path) const {
        std::vector<Request> out;
        for (const Request& r : server.requests())
            if (r.path == path) out.push_back(r);
        return out;
    }

    // The audio files played as effects, in order.
    std::vector<std::string> effects() {
        std::vector<std::string> out;
        for (const eng::AudioCall& call : h.audioCalls())
            if (call.op == "playEffect") out.push_back(call.file);
        return out;
    }

    // Where advert pictures and the machines' files go: a folder inside a folder of the test's own,
    // so a name leading out of it still stays in the test's folder.
    std::string storage() const { return m_storage.path() + "/ext/"; }
    std::string outsideStorage(const std::string& name) const { return m_storage.file(name); }

    // Read by the server's threads; set before the lobby opens.
    std::string m_bonusAnswer = fixture("lobby_api/bonus_next_ok.json");
    std::string m_giftAnswer = fixture("lobby_api/mystery_gift_list_ok.json");
    testing_support::TempDir m_storage;
};

}  // namespace lobby_visit
