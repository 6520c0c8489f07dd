// Every built machine of the machine table, one run each, named by its theme word: its row opens its
// loading scene with the tapped record, the loopback server sees its history and spin addresses,
// and the double-up game on its records returns to the same machine with the amount won, on the last
// record's board. What the template gives every machine is played on each: a scene that leaves
// sends nothing more, a spin sent before leaving still brings the server's balance, a spin the
// server did not take costs nothing, an answer it cannot land on shows the connection error, a
// huge bet is charged in 64 bits, auto-spin keeps its bet and waits under the rating prompt.
// Without its art, its board's placeholders fill the board's cells and its bottom bar lays out by
// the art sizes the host ships.
#include <gtest/gtest.h>
#include <json/json.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "Files.h"
#include "MachineFixture.h"
#include "art/ArtManifest.h"
#include "base/Ref.h"
#include "classic_slots/template/BasicSlotsLoadingScene.h"
#include "classic_slots/celebrations/BigWinLayer.h"
#include "classic_slots/template/ClassicMachineScene.h"
#include "classic_slots/dialogs/ThemedPaytableLayer.h"
#include "classic_slots/double_up/DoubleScene.h"
#include "classic_slots/reels/SlotsColumn.h"
#include "classic_slots/reels/SlotsItem.h"
#include "classic_slots/records/SlotsTheme.h"
#include "classic_slots/template/ThemedSlotsScene.h"
#include "classic_slots/template/TicketEvent.h"
#include "classic_slots/machine_table/MachineTable.h"
#include "dialog/ConnectionErrorDialog.h"
#include "dialog/MaintenanceDialog.h"
#include "dialog/RateDialog.h"
#include "dialog/StoreDialog.h"
#include "match/MatchMgr.h"
#include "match/MatchPanels.h"
#include "network/ZQHTTPRequest.h"
#include "platform/PlatformAPI.h"
#include "scene/Transition.h"
#include "util/ServerJson.h"
#include "util/Util.h"
#include "widgets/NumberLabel.h"

namespace {

using testing_support::MachineServer;

// What the credits show right after one spin of 25 a line from the player's 1,000,000, by theme
// word, for the machines whose saved state holds no free spins.
const std::map<std::string, std::string> kAfterOnePaidSpin = {
    {"egypt", "$ 998,750"},
    {"zeus", "$ 999,250"},
    {"elven", "$ 999,250"},
    {"miner", "$ 998,500"},
    {"brazil", "$ 997,000"},
    {"china", "$ 998,500"},
    {"ocean", "$ 998,750"},
    {"aladdin", "$ 998,750"},
    {"broadway", "$ 999,250"},
    {"witch", "$ 999,250"},
    {"christmas", "$ 987,200"},
    {"thanksgiving", "$ 998,750"},
    {"wolf", "$ 999,250"},
    {"cowboy", "$ 999,250"},
    {"maya", "$ 999,250"},
    {"japan", "$ 982,000"},
    {"pirate", "$ 997,500"},
    {"kingkong", "$ 997,500"},
};

std::vector<int> builtMachines() {
    std::vector<int> ids;
    for (const MachineTable::Row* row : MachineTable::built()) ids.push_back(row->gameId);
    return ids;
}

class BuiltMachineTest : public testing_support::MachineFixture, public ::testing::WithParamInterface<int> {
protected:
    BuiltMachineTest() : m_row(MachineTable::find(GetParam())), m_theme(m_row->theme()) {
        server.serveMachine(m_theme.word, m_theme.requestWord);
        m_info.gameId = m_row->gameId;
        m_info.name = m_theme.word;
        m_info.gameUrl = server.url("") + MachineServer::machineRoot(m_theme.word);
    }

    // The machine scene on the running scene, once no transition plays.
    ThemedSlotsScene* machine() {
        if (dynamic_cast<eng::Transition*>(h.runningScene())) return nullptr;
        return h.find<ThemedSlotsScene>();
    }

    std::string spinPath() const { return MachineServer::spinPath(m_theme.word, m_theme.requestWord); }
    size_t spins() const { return server.requestsTo(spinPath()).size(); }
    // What a paid spin of the player's bet costs on this machine.
    std::int64_t cost() const { return 25LL * m_theme.lines; }

    // The machine straight from an empty history (normal play, whatever its saved state holds) as
    // the running scene, past its entrance.
    ClassicMachineScene* open() {
        eng::Scene* scene = m_row->machineScene(SlotsSceneData(), m_info);
        EXPECT_NE(scene, nullptr);
        if (h.runningScene()) {
            h.director().replaceScene(scene);
        } else {
            h.run(scene);
        }
        h.frames(10);
        m_scene = h.find<ClassicMachineScene>();
        EXPECT_NE(m_scene.get(), nullptr) << h.sceneTree();
        return m_scene.get();
    }
    // A spin answer this machine lands on: the first board of its fixture answer alone, winning
    // `win` (a big win by the thresholds when `big`), the account left at `credits`.
    std::string spinAnswer(std::int64_t credits, int win = 0, bool big = false) const {
        Json::Value fixture;
        EXPECT_TRUE(ServerJson::parse(
            testing_support::fixture("machines/" + m_theme.word + "/spin_" + m_theme.word + "_ok.json"),
            fixture));
        Json::Value record;
        record["matrix"] = fixture["result"]["data"][0]["matrix"];
        record["win"] = win;
        record["total_win"] = win;
        record["free_count"] = 0;
        Json::Value answer;
        answer["status"] = "ok";
        Json::Value& result = answer["result"];
        result["account"]["credits"] = static_cast<Json::Int64>(credits);
        result["account"]["is_level_up"] = false;
        result["win_free"] = false;
        result["win_more_free"] = false;
        if (big) result["win_type"]["BIG_WIN"] = win / 2;
        result["data"].append(record);
        return Json::writeString(Json::StreamWriterBuilder(), answer);
    }
    bool onMachineList() { return h.runningScene() && h.runningScene()->getTag() == Util::kReloginSceneTag; }
    void press(eng::Node* button, int frames) {
        const eng::Vec2 at = testing_support::Harness::centreOf(button);
        h.touchDown(at);
        h.frames(frames);
        h.touchUp(at);
    }
    // Holds the spin button until auto-spin starts; its first spin is on its way.
    void startAutoSpin() {
        press(m_scene->getBottomBar()->getSpinButton(), 72);
        ASSERT_EQ(m_scene->spinState().status, StatusAutoSpin);
    }
    // Frames until `done` holds (bounded by `limit`); false when it never did.
    bool until(const std::function<bool()>& done, int limit = 1800) {
        for (int n = 0; n < limit; ++n) {
            if (done()) return true;
            h.frames(1);
            if (ZQHTTPRequest::transfersInFlight() > 0 && !h.settle(10.0)) return false;
        }
        return done();
    }
    // Auto-spin's first spin answered and landed: its win offers the double-up game, and the wait
    // before the next spin begins in this frame.
    void untilWaiting() {
        ASSERT_TRUE(until([this] { return m_scene->getOffers()->getDoubleButton()->isVisible(); }))
            << h.sceneTree();
        ASSERT_EQ(spins(), 1u);
    }

    // The machine opened from its row, once its loading scene has handed over; null on a timeout.
    ThemedSlotsScene* openFromRow() {
        h.run(m_row->loadingScene(m_info));
        h.frames(1);
        ThemedSlotsScene* scene = nullptr;
        for (int i = 0; i < 200 && !scene; ++i) {
            if (!h.settle(10.0)) return nullptr;
            scene = machine();
        }
        return scene;
    }

    const MachineTable::Row* m_row;
    const SlotsTheme& m_theme;
    GameInfo m_info;
    eng::RefPtr<ClassicMachineScene> m_scene;
};

TEST_P(BuiltMachineTest, ItsRowOpensItAsksItsServerAndTheDoubleUpReturnRebuildsIt) {
    EXPECT_EQ(m_theme.gameId, GetParam());
    h.run(m_row->loadingScene(m_info));
    h.frames(1);
    ThemedSlotsScene* scene = nullptr;
    for (int i = 0; i < 200 && !scene; ++i) {
        ASSERT_TRUE(h.settle(10.0));
        scene = machine();
    }
    ASSERT_NE(scene, nullptr) << h.sceneTree();
    // Kept, so that the rebuilt machine cannot be handed the same address once this one is freed.
    const eng::RefPtr<ThemedSlotsScene> opened(scene);
    EXPECT_EQ(&scene->theme(), &m_theme);
    EXPECT_EQ(scene->getGameInfo().gameId, GetParam());
    const auto history = server.requestsTo(MachineServer::historyPath(m_theme.word, m_theme.requestWord));
    ASSERT_EQ(history.size(), 1u);
    EXPECT_EQ(history[0].rawQuery, "uid=100001&token=tok1&device=1");

    // The spin's answer is one row short of the board.
    std::string shortBoard;
    for (int reel = 0; reel < m_theme.board.reelCount(); ++reel) {
        std::string column;
        for (int row = 0; row + 1 < m_theme.board.rows(reel); ++row)
            column += std::string(column.empty() ? "" : ",") + "1";
        shortBoard += std::string(shortBoard.empty() ? "" : ",") + "[" + column + "]";
    }
    server.queue(MachineServer::spinPath(m_theme.word, m_theme.requestWord),
                 testnet::Response::json(R"({"status":"ok","result":{"data":[{"win":0,"matrix":[)" +
                                         shortBoard + "]}]}}"));
    // A saved state that holds free spins spins by itself; else the player taps the spin button,
    // which takes 25 a line at once.
    const bool freeSpins = scene->spinState().status == StatusFreeSpin;
    if (!freeSpins) {
        h.frames(2);
        h.tap(scene->getBottomBar()->getSpinButton());
        const auto paid = kAfterOnePaidSpin.find(m_theme.word);
        ASSERT_NE(paid, kAfterOnePaidSpin.end()) << "the suite's table has no row for " << m_theme.word;
        EXPECT_EQ(scene->getBottomBar()->getCreditsLabel()->getString(), paid->second);
    }
    // Until the spin starts (on the main thread); its request then reaches the server in real time.
    for (int i = 0; i < 240 && ZQHTTPRequest::transfersInFlight() == 0 &&
                    server.requestsTo(MachineServer::spinPath(m_theme.word, m_theme.requestWord)).empty();
         ++i)
        h.frames(1);
    ASSERT_TRUE(h.waitIdle());
    const auto spins = server.requestsTo(MachineServer::spinPath(m_theme.word, m_theme.requestWord));
    ASSERT_EQ(spins.size(), 1u);
    EXPECT_EQ(spins[0].rawQuery, "bet=25&uid=100001&token=tok1&device=1");
    ASSERT_TRUE(h.settle(10.0));
    h.frames(1);
    EXPECT_NE(h.find<ConnectionErrorDialog>(), nullptr) << "an answer that does not fit the board";

    // The double-up game on the machine's records, as normal play offers it (no free spins left); one
    // turn wins 5,000 and ends it.
    server.serve(
        MachineServer::doublePath(m_theme.word),
        testnet::Response::json(
            R"({"status":"ok","result":{"win":5000,"poker":{"type":2},"can_double":0,"can_use_gem":0}})"));
    const auto* classic = dynamic_cast<ClassicMachineScene*>(scene);
    SlotsSceneData played;
    if (classic) played.spinDatas = classic->spinState().records;
    for (SpinData& record : played.spinDatas) record.freeCount = 0;
    const std::vector<SpinData>& records = played.spinDatas;
    h.director().replaceScene(DoubleScene::scene(played, m_info));
    DoubleScene* game = nullptr;
    for (int i = 0; i < 60 && !game; ++i) {
        h.frames(1);
        if (!dynamic_cast<eng::Transition*>(h.runningScene())) game = h.find<DoubleScene>();
    }
    ASSERT_NE(game, nullptr) << h.sceneTree();
    game->redAction(nullptr);
    ASSERT_TRUE(h.settle(10.0));
    EXPECT_EQ(server.requestsTo(MachineServer::doublePath(m_theme.word)).size(), 1u);
    ThemedSlotsScene* rebuilt = nullptr;
    for (int i = 0; i < 400 && !rebuilt; ++i) {
        h.frames(1);
        rebuilt = machine();
    }
    ASSERT_NE(rebuilt, nullptr) << h.sceneTree();
    EXPECT_NE(rebuilt, scene);
    EXPECT_EQ(&rebuilt->theme(), &m_theme);
    EXPECT_EQ(rebuilt->getBottomBar()->getWinLabel()->getString(), "$ 5,000");
    // The reels stand on the last record's board.
    if (classic && !records.empty()) {
        const auto* back = dynamic_cast<ClassicMachineScene*>(rebuilt);
        ASSERT_NE(back, nullptr);
        const auto symbols = m_theme.symbolMap(false);
        const auto& board = records.back().matrix;
        for (size_t reel = 0; reel < board.size(); ++reel) {
            for (size_t row = 0; row < board[reel].size(); ++row) {
                // A cell no wheel shows has nothing to look at.
                const int wheel = m_theme.board.wheelOf(static_cast<int>(reel), static_cast<int>(row));
                if (wheel < 0) continue;
                ASSERT_LT(static_cast<size_t>(wheel), back->getColumns().size());
                SlotsItem* cell = back->getColumns()[static_cast<size_t>(wheel)]->getItemAtRow(
                    static_cast<int>(row) - m_theme.board.wheel(wheel).firstRow);
                ASSERT_TRUE(cell && cell->getSymbol());
                EXPECT_EQ(cell->getSymbol()->getResourceName(), symbols.at(board[reel][row]).imgName)
                    << "reel " << reel << ", row " << row;
            }
        }
    }
}

TEST_P(BuiltMachineTest, OnceTheSceneStartsLeavingAutoSpinsNextSpinIsNeitherChargedNorSent) {
    struct Exit {
        const char* name;
        std::function<void()> take;
    };
    const std::vector<Exit> exits = {
        {"the lobby button", [this] { h.tap(m_scene->getBottomBar()->getLobbyButton()); }},
        {"the back key", [this] { h.back(); }},
        {"the double-up button", [this] { h.tap(m_scene->getOffers()->getDoubleButton()); }},
    };
    for (const Exit& exit : exits) {
        SCOPED_TRACE(exit.name);
        server.loopback().clearRequests();
        dc()->setCoin(1000000);
        const std::int64_t left = 1000000 - cost() + 500;
        server.setDefault(spinPath(), testnet::Response::json(spinAnswer(left, 500)));
        open();
        startAutoSpin();
        untilWaiting();
        // Late in the wait (2 s on most machines), so that the next spin would fall inside the way out.
        h.frames(static_cast<int>(m_theme.autoSpinPause * 60) - 10);
        ASSERT_EQ(spins(), 1u);
        exit.take();
        h.frames(90);
        ASSERT_TRUE(h.settle(10.0));
        h.frames(1);
        EXPECT_EQ(spins(), 1u) << "no spin is sent on the way out";
        EXPECT_EQ(dc()->getCoin(), left) << "nor charged";
        EXPECT_EQ(h.find<ClassicMachineScene>(), nullptr) << h.sceneTree();
    }
}

TEST_P(BuiltMachineTest, AutoSpinsWaitHoldsTheBetAndTheDelayedSpinChecksTheCoinsAgain) {
    const std::int64_t left = 1000000 - cost() + 500;
    server.setDefault(spinPath(), testnet::Response::json(spinAnswer(left, 500)));
    open();
    startAutoSpin();
    untilWaiting();
    h.frames(60);
    press(m_scene->getBottomBar()->getTotalBetButton(), 18);
    EXPECT_FALSE(m_scene->isShowBetRange()) << "the bet list stays shut during the wait";
    EXPECT_FALSE(m_scene->getBottomBar()->getTotalBetButton()->isEnabled());
    // A machine showing its winning cells at once shows them for their time before the wait.
    const SlotsTheme& t = m_scene->theme();
    const int cellFrames = t.showsChosenCells ? static_cast<int>(t.chosenCellsSeconds * 60) : 0;
    ASSERT_TRUE(until([this] { return spins() == 2; }, 120 + cellFrames));
    EXPECT_EQ(server.requestsTo(spinPath())[1].queryValue("bet"), "25");

    // In the next wait the balance falls below a spin (another screen spent it): no spin goes.
    ASSERT_TRUE(until([this] { return m_scene->getOffers()->getDoubleButton()->isVisible(); }))
        << h.sceneTree();
    h.frames(30);
    dc()->setCoin(cost() - 1);
    h.frames(150 + cellFrames);
    ASSERT_TRUE(h.settle(10.0));
    EXPECT_EQ(spins(), 2u);
    EXPECT_EQ(dc()->getCoin(), cost() - 1);
    EXPECT_NE(h.find<StoreDialog>(), nullptr) << "the coin offer instead";
    EXPECT_EQ(m_scene->spinState().status, StatusNormal);
    EXPECT_EQ(m_scene->getShowType(), ShowTypeSpin);
    EXPECT_TRUE(m_scene->getBottomBar()->getTotalBetButton()->isEnabled()) << "the bet is free again";
}

TEST_P(BuiltMachineTest, ASpinAnsweredAfterTheSceneHasGoneStillSetsTheBalance) {
    struct Case {
        const char* name;
        testnet::Response answer;
        std::int64_t balance;  // what the player is left with
    };
    const std::int64_t credited = 1000000 - cost() + 50000;
    for (const Case& c :
         {Case{"taken, with a win", testnet::Response::json(spinAnswer(credited, 50000)), credited},
          Case{"refused", testnet::Response::json(R"({"status":"error"})"), 1000000}}) {
        SCOPED_TRACE(c.name);
        server.loopback().clearRequests();
        dc()->setCoin(1000000);
        dc()->experience = 1200;
        open();
        server.queue(spinPath(), c.answer);
        // Held until the scene has gone (at most 5 s).
        testnet::Mode stalled;
        stalled.hold = true;
        stalled.stall = std::chrono::milliseconds(5000);
        server.loopback().setMode(spinPath(), stalled);
        h.tap(m_scene->getBottomBar()->getSpinButton());
        ASSERT_TRUE(server.loopback().waitForRequests(1, std::chrono::seconds(5)));
        EXPECT_EQ(dc()->getCoin(), 1000000 - cost());
        h.tap(m_scene->getBottomBar()->getLobbyButton());
        h.frames(60);
        ASSERT_EQ(h.find<ClassicMachineScene>(), nullptr) << h.sceneTree();
        m_scene.reset();
        server.loopback().resetModes();
        server.loopback().release();
        ASSERT_TRUE(h.settle(10.0));
        h.frames(2);
        EXPECT_EQ(spins(), 1u);
        EXPECT_EQ(dc()->getCoin(), c.balance);
    }
}

TEST_P(BuiltMachineTest, ASpinTheServerDidNotTakeLeavesTheBalanceAsItWas) {
    struct Case {
        const char* name;
        testnet::Response answer;
        bool closeEarly;
    };
    const std::vector<Case> cases = {
        {"not JSON", testnet::Response::text("<html>busy</html>"), false},
        {"empty", testnet::Response::text(""), false},
        {"HTTP 500", testnet::Response::html("<h1>Internal Server Error</h1>", 500), false},
        {"refused", testnet::Response::json(R"({"status":"error","msg":"no"})"), false},
        {"maintenance", testnet::Response::json(R"({"status":"maintance","maintance_time":600})"), false},
        {"the connection closed early", testnet::Response::json(spinAnswer(2000000)), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.loopback().clearRequests();
        dc()->setCoin(1000000);
        dc()->experience = 1200;
        dc()->isMaintance = false;
        open();
        server.queue(spinPath(), c.answer);
        if (c.closeEarly) {
            testnet::Mode broken;
            broken.closeAfter = 10;
            server.loopback().setMode(spinPath(), broken);
        }
        h.tap(m_scene->getBottomBar()->getSpinButton());
        EXPECT_EQ(dc()->getCoin(), 1000000 - cost()) << "taken while the spin is out";
        ASSERT_TRUE(until([this] { return spins() == 1 && ZQHTTPRequest::transfersInFlight() == 0; }, 240));
        h.frames(150);  // the credits count back up
        server.loopback().resetModes();
        EXPECT_EQ(spins(), 1u);
        EXPECT_EQ(dc()->getCoin(), 1000000);
        EXPECT_EQ(m_scene->getBottomBar()->getCreditsLabel()->getString(), "$ 1,000,000");
        EXPECT_EQ(dc()->experience, 1200) << "the spin's experience goes with it";
        const bool maintenance = std::string(c.name) == "maintenance";
        EXPECT_EQ(h.find<MaintenanceDialog>() != nullptr, maintenance);
        if (maintenance) continue;
        // The connection error leads to the machine list with the same balance.
        auto* error = h.find<ConnectionErrorDialog>();
        ASSERT_NE(error, nullptr) << h.sceneTree();
        error->okAction(nullptr);
        h.frames(60);
        EXPECT_EQ(h.find<ClassicMachineScene>(), nullptr) << h.sceneTree();
        EXPECT_EQ(dc()->getCoin(), 1000000);
    }
}

// An unusable history or a failed transfer shows the connection error over the loading screen,
// whose button leads to the machine list; no machine opens.
TEST_P(BuiltMachineTest, AnUnusableHistoryOrAFailedTransferShowsTheErrorOverTheLoadingScreen) {
    struct Case {
        const char* name;
        std::function<void()> arrange;
    };
    const std::string history = MachineServer::historyPath(m_theme.word, m_theme.requestWord);
    const std::string url = m_info.gameUrl;
    const Case cases[] = {
        {"not JSON", [&] { server.queue(history, testnet::Response::html("<html>")); }},
        {"status error", [&] { server.queue(history, testnet::Response::json(R"({"status":"error"})")); }},
        {"a refused connection",
         [this] {
             testnet::LoopbackServer probe;
             const int port = probe.port();
             probe.stop();
             m_info.gameUrl = "https://127.0.0.1:" + std::to_string(port) + MachineServer::machineRoot(m_theme.word);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.arrange();
        eng::Scene* loading = m_row->loadingScene(m_info);
        if (h.runningScene()) {
            h.director().replaceScene(loading);
        } else {
            h.run(loading);
        }
        h.frames(1);
        for (int i = 0; i < 3; ++i) ASSERT_TRUE(h.settle(10.0));
        h.frames(18);
        ConnectionErrorDialog* dialog = h.find<ConnectionErrorDialog>();
        ASSERT_NE(dialog, nullptr) << h.sceneTree();
        EXPECT_NE(h.find<BasicSlotsLoadingScene>(), nullptr) << "the loading screen stays under the dialog";
        EXPECT_EQ(h.find<ClassicMachineScene>(), nullptr);
        dialog->okAction(nullptr);
        h.frames(12);
        EXPECT_FALSE(onMachineList());
        h.frames(1);
        EXPECT_TRUE(onMachineList());
        m_info.gameUrl = url;
    }
}

// A loading screen left while its history is on its way hears nothing of the answer and leaves
// nothing behind.
TEST_P(BuiltMachineTest, AScreenLeftWhileItsHistoryIsHeldHearsNothing) {
    const std::string history = MachineServer::historyPath(m_theme.word, m_theme.requestWord);
    h.run(eng::Scene::create());
    h.frames(1);
    const auto liveBefore = eng::Ref::liveCount();
    testnet::Mode held;
    held.hold = true;
    server.loopback().setMode(history, held);
    h.director().replaceScene(m_row->loadingScene(m_info));
    h.frames(1);
    ASSERT_TRUE(h.settle(10.0));  // the player information
    ASSERT_TRUE(server.loopback().waitForRequests(2, std::chrono::seconds(5)));
    eng::Scene* elsewhere = eng::Scene::create();
    h.director().replaceScene(elsewhere);
    h.frames(1);
    server.loopback().resetModes();
    server.loopback().release();
    ASSERT_TRUE(h.settle(10.0));
    h.frames(60);
    EXPECT_EQ(h.find<ConnectionErrorDialog>(), nullptr);
    EXPECT_EQ(h.runningScene(), elsewhere);
    EXPECT_EQ(eng::Ref::liveCount(), liveBefore) << "the scene now running took the last one's place";
}

// An answer the machine cannot land on, or none at all, shows the connection error over reels that
// roll on, the request let go; a maintenance answer shows its notice instead, and the machine then
// leaves cleanly.
TEST_P(BuiltMachineTest, AnswersItCannotUseShowTheConnectionErrorOverTheRollingReels) {
    // Its own board, one reel short, and with its last reel a row short.
    Json::Value shortBoard;
    ASSERT_TRUE(ServerJson::parse(spinAnswer(999000), shortBoard));
    Json::Value& matrix = shortBoard["result"]["data"][0]["matrix"];
    Json::Value lessRows = shortBoard;
    Json::Value removed;
    matrix.removeIndex(matrix.size() - 1, &removed);
    Json::Value& lastReel = lessRows["result"]["data"][0]["matrix"][lessRows["result"]["data"][0]["matrix"].size() - 1];
    lastReel.removeIndex(lastReel.size() - 1, &removed);
    const auto json = [](const Json::Value& v) { return Json::writeString(Json::StreamWriterBuilder(), v); };

    struct Case {
        const char* name;
        std::function<void()> arrange;
        bool maintenance;
    };
    const std::string url = m_info.gameUrl;
    const Case cases[] = {
        {"not JSON", [this] { server.queue(spinPath(), testnet::Response::html("<html>")); }, false},
        {"status error", [this] { server.queue(spinPath(), testnet::Response::json(R"({"status":"error"})")); },
         false},
        {"no record",
         [this] { server.queue(spinPath(), testnet::Response::json(R"({"status":"ok","result":{"data":[]}})")); },
         false},
        {"a reel short", [&] { server.queue(spinPath(), testnet::Response::json(json(shortBoard))); }, false},
        {"a reel a row short", [&] { server.queue(spinPath(), testnet::Response::json(json(lessRows))); }, false},
        {"a refused connection",
         [this] { m_info.gameUrl = "https://127.0.0.1:1" + MachineServer::machineRoot(m_theme.word); }, false},
        {"maintenance",
         [this] {
             server.queue(spinPath(), testnet::Response::json(R"({"status":"maintance","maintance_time":600})"));
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.arrange();
        open();
        h.tap(m_scene->getBottomBar()->getSpinButton());
        ASSERT_TRUE(h.settle(10.0));
        h.frames(20);
        EXPECT_EQ(h.find<ConnectionErrorDialog>() != nullptr, !c.maintenance) << h.sceneTree();
        EXPECT_EQ(h.find<MaintenanceDialog>() != nullptr, c.maintenance) << h.sceneTree();
        bool rolling = false;
        for (SlotsColumn* reel : m_scene->getColumns()) rolling = rolling || reel->isRolling();
        EXPECT_TRUE(rolling) << "the reels roll on under the dialog";
        EXPECT_EQ(m_scene->getSpinAPI(), nullptr) << "let go after its answer";
        m_info.gameUrl = url;
        dc()->isMaintance = false;
        h.director().replaceScene(eng::Scene::create());
        h.frames(2);
        m_scene.reset();
        h.frames(1);
    }
}

// The charge of a spin is the bet per line times the lines in 64 bits, on every machine's count of
// lines; the experience it earns too.
TEST_P(BuiltMachineTest, AHugeBetPerLineIsChargedAsOneSixtyFourBitProduct) {
    constexpr int kBet = 100000000;
    // Enough for the machine with the most lines.
    constexpr std::int64_t kBalance = 100000000000LL;
    const std::int64_t charged = static_cast<std::int64_t>(kBet) * m_theme.lines;
    ASSERT_GT(charged, std::int64_t{1} << 31) << "beyond a 32-bit count on every machine";
    ASSERT_LT(charged, kBalance);
    dc()->denominations = {kBet};
    dc()->setCoin(kBalance);
    server.setDefault(spinPath(), testnet::Response::json(spinAnswer(kBalance - charged)));
    open();
    const std::int64_t experience = dc()->experience;
    h.tap(m_scene->getBottomBar()->getSpinButton());
    EXPECT_EQ(dc()->getCoin(), kBalance - charged);
    EXPECT_EQ(dc()->experience, experience + charged);
    ASSERT_TRUE(h.settle(10.0));
}

TEST_P(BuiltMachineTest, BigWinsOpenOneRatingPromptAndAutoSpinWaitsUnderIt) {
    const std::int64_t left = 1000000 - cost() + 50000;
    server.setDefault(spinPath(), testnet::Response::json(spinAnswer(left, 50000, true)));
    open();
    startAutoSpin();
    ASSERT_TRUE(until([this] { return h.find<RateDialog>() != nullptr; })) << h.sceneTree();
    // Past the celebration and auto-spin's wait after it.
    ASSERT_TRUE(until([this] { return h.find<BigWinLayer>() == nullptr; }, 600));
    h.frames(180);
    ASSERT_TRUE(h.settle(10.0));
    EXPECT_EQ(spins(), 1u) << "no spin under the prompt";
    EXPECT_EQ(h.findAll<RateDialog>().size(), 1u);
    m_scene->showRate();
    EXPECT_EQ(h.findAll<RateDialog>().size(), 1u) << "one prompt at a time";

    h.find<RateDialog>()->laterAction(nullptr);
    EXPECT_TRUE(until([this] { return spins() == 2; }, 120)) << "auto-spin goes on once it has gone";
}

// A node's box in window coordinates.
eng::Rect worldBox(const eng::Node* node) {
    const eng::Size& size = node->getContentSize();
    const eng::Vec2 a = node->convertToWorldSpace(eng::Vec2(0, 0));
    const eng::Vec2 b = node->convertToWorldSpace(eng::Vec2(size.width, size.height));
    return eng::Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y));
}

// Boxes that share more than an edge (a hundredth of a pixel, for rounding).
bool overlap(const eng::Rect& a, const eng::Rect& b) {
    constexpr float kEdge = 0.01f;
    return a.minX() + kEdge < b.maxX() && b.minX() + kEdge < a.maxX() && a.minY() + kEdge < b.maxY() &&
           b.minY() + kEdge < a.maxY();
}

std::string describe(const eng::Rect& r) {
    return "(" + std::to_string(r.origin.x) + ", " + std::to_string(r.origin.y) + ") " +
           std::to_string(r.size.width) + "x" + std::to_string(r.size.height);
}

// With no art at all, every symbol and cell background on the board is the board's cell in size, and
// no two symbols cover each other; the credits and the level boxes of the bottom bar sit apart, with
// the balance inside its own box, and so do the ticket event's boxes. A listed size of a symbol does not
// change what a cell fills.
TEST_P(BuiltMachineTest, ItsPlaceholdersFillTheBoardsCellsAndItsBarsBoxesSitApart) {
    eng::ArtManifest& sizes = eng::ArtManifest::getInstance();
    ASSERT_TRUE(sizes.loadFromFile(std::string(QH_PROJECT_RES_DIR) + "/art_sizes.json"));
    sizes.set(m_theme.symbols.begin()->second.imgName, eng::Size(300, 20));
    ThemedSlotsScene* scene = openFromRow();
    ASSERT_NE(scene, nullptr) << h.sceneTree();
    auto* classic = dynamic_cast<ClassicMachineScene*>(scene);
    ASSERT_NE(classic, nullptr);

    // A row of a wheel, as wide as the step from wheel to wheel, the board's own cell size.
    const Board& board = m_theme.board;
    ASSERT_GE(board.wheelCount(), 2);
    size_t cells = 0;
    std::vector<std::pair<std::string, eng::Rect>> symbols;
    ASSERT_EQ(classic->getColumns().size(), static_cast<size_t>(board.wheelCount()));
    for (int w = 0; w < board.wheelCount(); ++w) {
        const Board::Wheel wheel = board.wheel(w);
        for (int row = wheel.firstRow; row < wheel.firstRow + wheel.rows; ++row) {
            SCOPED_TRACE("reel " + std::to_string(wheel.reel) + ", row " + std::to_string(row));
            ++cells;
            const eng::Size cell = board.cellSize(wheel.reel, row);
            ASSERT_GT(cell.width, 0);
            ASSERT_GT(cell.height, 0);
            if (board.wheels.empty()) {
                // One wheel a reel: the step from reel to reel, a row of the reel.
                const std::vector<Board::Reel>& reels = board.reels;
                const Board::Reel& own = reels[static_cast<size_t>(wheel.reel)];
                EXPECT_EQ(cell, eng::Size(std::min(own.size.width, reels[1].position.x - reels[0].position.x),
                                          own.size.height / static_cast<float>(own.rows)));
            }
            SlotsItem* item =
                classic->getColumns()[static_cast<size_t>(w)]->getItemAtRow(row - wheel.firstRow);
            ASSERT_NE(item, nullptr);
            ASSERT_TRUE(item->isPlaceholder());
            EXPECT_EQ(item->getContentSize(), cell);
            eng::Sprite* symbol = item->getSymbol();
            if (!symbol->isPlaceholder()) continue;  // an id without a picture shows nothing
            EXPECT_EQ(symbol->getContentSize(), cell) << symbol->getResourceName();
            symbols.emplace_back("reel " + std::to_string(wheel.reel) + " row " + std::to_string(row),
                                 worldBox(symbol));
        }
    }
    EXPECT_EQ(symbols.size(), cells);
    for (size_t i = 0; i < symbols.size(); ++i) {
        for (size_t j = i + 1; j < symbols.size(); ++j) {
            EXPECT_FALSE(overlap(symbols[i].second, symbols[j].second))
                << symbols[i].first << " " << describe(symbols[i].second) << " covers " << symbols[j].first
                << " " << describe(symbols[j].second);
        }
    }
    // The cell backgrounds wheel by wheel, each wheel's from its bottom row up; or the record's own
    // tiling, each where the record puts it.
    const SlotsTheme& record = classic->theme();
    std::vector<eng::Size> backgroundSizes;
    for (int w = 0; w < board.wheelCount() && record.cellBackgrounds.empty(); ++w) {
        const Board::Wheel wheel = board.wheel(w);
        for (int row = wheel.firstRow + wheel.rows - 1; row >= wheel.firstRow; --row)
            backgroundSizes.push_back(board.cellSize(wheel.reel, row));
    }
    const auto& backgrounds = classic->getItemBgs();
    if (!record.cellBackgrounds.empty()) {
        backgroundSizes.assign(record.cellBackgrounds.size(), record.cellBackgroundSize);
        ASSERT_EQ(backgrounds.size(), record.cellBackgrounds.size());
        for (size_t i = 0; i < backgrounds.size(); ++i)
            EXPECT_EQ(backgrounds[i]->getPosition(), record.cellBackgrounds[i]) << "cell background " << i;
    } else {
        ASSERT_EQ(backgrounds.size(), cells);
    }
    for (size_t i = 0; i < backgrounds.size(); ++i) {
        EXPECT_EQ(backgrounds[i]->getContentSize(), backgroundSizes[i]) << "cell background " << i;
        for (size_t j = i + 1; j < backgrounds.size(); ++j) {
            EXPECT_FALSE(overlap(worldBox(backgrounds[i]), worldBox(backgrounds[j])))
                << "cell backgrounds " << i << " and " << j;
        }
    }

    // The bottom bar: the balance's box and the level's box.
    const eng::Node* credits = scene->getBottomBar()->getCreditsLabel()->getParent();
    const eng::Node* level = scene->getBottomBar()->getLevelLabel()->getParent();
    ASSERT_TRUE(credits && level);
    EXPECT_FALSE(overlap(worldBox(credits), worldBox(level)))
        << "credits " << describe(worldBox(credits)) << ", level " << describe(worldBox(level));
    const eng::Vec2 balance =
        credits->convertToWorldSpace(scene->getBottomBar()->getCreditsLabel()->getPosition());
    EXPECT_TRUE(worldBox(credits).containsPoint(balance));
    EXPECT_FALSE(worldBox(level).containsPoint(balance));

    // The ticket event's display over the board: the two counters' boxes, each label in its own box,
    // and the time box's title clear of the time. A machine without the event shows none.
    const TicketEvent* tickets = classic->ticketEvent();
    if (!tickets) return;
    // A display of one box holds the three labels in it, the count clear of the time, and covers no
    // wheel. One with the count in the ticket box holds the tickets and the count there, apart, and
    // the time in a box of its own, as the display of three boxes does.
    const SlotsTheme::Collection::Display& display = m_theme.collection.display;
    if (display.ownLayout) {
        // A display of the machine's own: each label within the box or panel it stands on.
        for (eng::Node* label : {static_cast<eng::Node*>(tickets->getTicketLabel()),
                                 static_cast<eng::Node*>(tickets->getCountLabel()),
                                 static_cast<eng::Node*>(tickets->getTimeLabel())}) {
            const eng::Vec2 at = label->getParent()->convertToWorldSpace(label->getPosition());
            EXPECT_TRUE(worldBox(label->getParent()).containsPoint(at)) << label->describe();
        }
        return;
    }
    const bool oneBox = display.oneBox;
    const bool countInTicketBox = !oneBox && display.countInTicketBox;
    ASSERT_EQ(tickets->getCountBg() == nullptr, oneBox || countInTicketBox);
    ASSERT_EQ(tickets->getTimeBg() == nullptr, oneBox);
    if (!oneBox && !countInTicketBox) {
        EXPECT_FALSE(overlap(worldBox(tickets->getTicketNumberBg()), worldBox(tickets->getCountBg())));
    }
    if (countInTicketBox) {
        EXPECT_EQ(tickets->getCountLabel()->getParent(), tickets->getTicketNumberBg());
        EXPECT_EQ(tickets->getTimeLabel()->getParent(), tickets->getTimeBg());
        tickets->getTicketLabel()->setString("30");
        tickets->getCountLabel()->setString("30/30");
        EXPECT_FALSE(overlap(worldBox(tickets->getTicketLabel()), worldBox(tickets->getCountLabel())));
    }
    for (eng::Node* label : {static_cast<eng::Node*>(tickets->getTicketLabel()),
                             static_cast<eng::Node*>(tickets->getCountLabel()),
                             static_cast<eng::Node*>(tickets->getTimeLabel())}) {
        const eng::Vec2 at = label->getParent()->convertToWorldSpace(label->getPosition());
        EXPECT_TRUE(worldBox(label->getParent()).containsPoint(at)) << label->describe();
        EXPECT_FALSE(worldBox(tickets->getTicketButton()).containsPoint(at)) << label->describe();
    }
    if (oneBox) {
        tickets->getCountLabel()->setString("30/30");
        tickets->getTimeLabel()->setString("00:59:59");
        EXPECT_FALSE(overlap(worldBox(tickets->getCountLabel()), worldBox(tickets->getTimeLabel())));
        for (SlotsColumn* wheel : classic->getColumns()) {
            EXPECT_FALSE(overlap(worldBox(tickets->getTicketNumberBg()), worldBox(wheel)));
        }
        return;
    }
    const eng::Node* timeTitle = nullptr;
    for (const eng::Node* child : tickets->getTimeBg()->getChildren()) {
        if (child != tickets->getTimeLabel()) timeTitle = child;
    }
    ASSERT_NE(timeTitle, nullptr);
    tickets->getTimeLabel()->setString("00:59:59");
    EXPECT_FALSE(overlap(worldBox(timeTitle), worldBox(tickets->getTimeLabel())));
}

// A machine with a tournament that has ended puts its leaderboard panel at the left edge and its win
// strip above the top, over the board, and asks for the player's result a second after it appears.
TEST_P(BuiltMachineTest, ItsEndedTournamentPutsThePanelAndTheStripAndIsCheckedAfterASecond) {
    eng::ArtManifest& sizes = eng::ArtManifest::getInstance();
    ASSERT_TRUE(sizes.loadFromFile(std::string(QH_PROJECT_RES_DIR) + "/art_sizes.json"));
    h.settings().setBoolForKey(MatchMgr::startKey(m_info.gameId, 12), true);  // no notice in the way
    m_info.hasTournament = true;
    m_info.tournament.tournamentId = 12;
    m_info.tournament.endTime = m_info.tournament.tourServerTime = 1000;
    m_info.tournament.decodedAt = Util::getCurrentTime();
    const std::string check = MachineServer::tourPath(
        "/leaderboards/getRank/game/" + std::to_string(m_info.gameId) + "/player/100001/tournamentId/12");
    ASSERT_NE(open(), nullptr);
    MatchLayer* panel = m_scene->getMatchPanels()->getMatchLayer();
    PromptBox* strip = m_scene->getMatchPanels()->getPromptBox();
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ(panel->getParent(), m_scene.get());
    EXPECT_EQ(panel->getZOrder(), 10);
    EXPECT_EQ(panel->getPosition(), eng::Vec2(-235, 320)) << "its art's half width beyond the edge";
    EXPECT_EQ(strip->getParent(), m_scene.get());
    EXPECT_EQ(strip->getZOrder(), 10);
    EXPECT_EQ(strip->getPosition(), eng::Vec2(480, 640 + 150 + 50));
    h.frames(49);  // 59 frames since the scene appeared
    EXPECT_EQ(h.log().count(check), 0u);
    h.frames(1);
    EXPECT_EQ(h.log().count(check), 1u);
    ASSERT_TRUE(h.settle());
    EXPECT_EQ(server.requestsTo(check).size(), 1u);
}

// With quick matches and winner notices on, a machine without a tournament asks for the quick-match
// ranking 0.2 s after its entrance and for the last win 5 s after it; with a tournament, neither.
TEST_P(BuiltMachineTest, ItsQuickMatchPartsPollOnTheirTimersUnlessItHasATournament) {
    dc()->classic_slots_api = server.url("/api");
    server.serve("/api/app/fastMatch.getRankInfo", testnet::Response::json(R"({"status":"failed"})"));
    server.serve("/api/app/fastLastWin.getLastWin", testnet::Response::json(R"({"status":"failed"})"));
    dc()->tbxQuickMatchOn = true;
    dc()->tbxQuickNotificationOn = true;
    for (bool tournament : {false, true}) {
        SCOPED_TRACE(tournament ? "with a tournament" : "without");
        h.log().clear();
        m_info.hasTournament = tournament;
        h.settings().setBoolForKey(MatchMgr::startKey(m_info.gameId, 12), true);  // no notice in the way
        m_info.tournament.tournamentId = 12;
        m_info.tournament.endTime = m_info.tournament.tourServerTime = 1000;
        m_info.tournament.decodedAt = Util::getCurrentTime();
        ASSERT_NE(open(), nullptr);
        const auto ranking = [this] { return h.log().count("urlData -> "); };
        const auto lastWin = [this] { return h.log().count("/app/fastLastWin.getLastWin"); };
        h.frames(1);  // 11 frames since the scene appeared
        EXPECT_EQ(ranking(), 0u);
        h.frames(1);
        EXPECT_EQ(ranking(), tournament ? 0u : 1u);
        h.frames(287);
        EXPECT_EQ(lastWin(), 0u);
        h.frames(1);
        EXPECT_EQ(lastWin(), tournament ? 0u : 1u);
        ASSERT_TRUE(h.settle());
    }
}

// The pay table from the machine's pay-table button: as many pages as the machine's package holds
// page pictures, the arrows stopping at either end, the frame over the pages only on a machine that
// has one in its package, and a pay table closed after leafing opens again on the first page.
TEST_P(BuiltMachineTest, ItsPayTableLeafsThroughItsPackagesPagesAndReopensOnTheFirst) {
    int pages = 0;
    bool frameFile = false;
    for (size_t i = 0; i < m_row->fileCount; ++i) {
        const std::string file = m_row->files[i];
        frameFile = frameFile || file == "frame.png";
        pages += file == m_theme.word + "_paytable_" + std::to_string(pages) + ".png";
    }
    ASSERT_GT(pages, 0) << "no page pictures in the package";
    EXPECT_EQ(m_theme.paytable.pages, pages);
    EXPECT_TRUE(frameFile || !m_theme.paytable.hasFrame) << "a frame the package does not hold";

    open();
    h.tap(m_scene->getBottomBar()->getPaytableButton());
    ThemedPaytableLayer* layer = m_scene->getPaytableLayer();
    ASSERT_TRUE(layer->isShown());
    const std::string art = PlatformAPI::getExtpath() + m_theme.word + "/";
    EXPECT_EQ(h.findByResource(art + "frame.png", layer) != nullptr, m_theme.paytable.hasFrame);
    EXPECT_FALSE(layer->getLeftButton()->isEnabled());
    for (int page = 1; page < pages; ++page) {
        EXPECT_TRUE(layer->getRightButton()->isEnabled()) << "page " << page - 1;
        h.tap(layer->getRightButton());
    }
    EXPECT_EQ(layer->getPageIndex(), pages - 1);
    EXPECT_EQ(layer->getPageSprite()->getResourceName(),
              art + m_theme.word + "_paytable_" + std::to_string(pages - 1) + ".png");
    EXPECT_FALSE(layer->getRightButton()->isEnabled()) << "the last page";
    h.tap(layer->getBackButton());
    EXPECT_FALSE(layer->isShown());
    h.tap(m_scene->getBottomBar()->getPaytableButton());
    ASSERT_TRUE(layer->isShown());
    EXPECT_EQ(layer->getPageIndex(), 0);
    EXPECT_EQ(layer->getPageSprite()->getResourceName(), art + m_theme.word + "_paytable_0.png");
    EXPECT_FALSE(layer->getLeftButton()->isEnabled());
    EXPECT_EQ(layer->getRightButton()->isEnabled(), pages > 1);
}

INSTANTIATE_TEST_SUITE_P(Built, BuiltMachineTest, ::testing::ValuesIn(builtMachines()),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return MachineTable::find(info.param)->theme().word;
                         });

}  // namespace
