// Every built machine of the machine table, one run each, named by its theme word: its row opens its
// loading scene with the tapped record, the loopback server sees its history and spin addresses,
// and its return from the double-up game rebuilds the same machine with the amount won.
#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <string>
#include <vector>

#include "MachineFixture.h"
#include "classic_slots/ThemedSlotsScene.h"
#include "classic_slots/machine_table/MachineResources.h"
#include "classic_slots/machine_table/MachineTable.h"
#include "dialog/ConnectionErrorDialog.h"
#include "scene/Transition.h"
#include "widgets/NumberLabel.h"

namespace {

using testing_support::MachineServer;

// What the credits show right after one spin of 25 a line from the player's 1,000,000, by theme
// word, for the machines whose saved state holds no free spins.
const std::map<std::string, std::string> kAfterOnePaidSpin = {
    {"egypt", "$ 998,750"},
    {"elven", "$ 999,250"},
};

std::vector<int> builtMachines() {
    std::vector<int> ids;
    for (int id = MachineResources::kFirstGameId; id <= MachineResources::kLastGameId; ++id) {
        if (MachineTable::find(id)->theme) ids.push_back(id);
    }
    return ids;
}

class BuiltMachineTest : public testing_support::MachineFixture, public ::testing::WithParamInterface<int> {
protected:
    BuiltMachineTest() : m_row(MachineTable::find(GetParam())), m_theme(m_row->theme()) {
        server.serveMachine(m_theme.word);
        m_info.gameId = m_row->gameId;
        m_info.name = m_theme.word;
        m_info.gameUrl = server.url("") + MachineServer::machineRoot(m_theme.word);
    }

    // The machine scene on the running scene, once no transition plays.
    ThemedSlotsScene* machine() {
        if (dynamic_cast<eng::Transition*>(h.runningScene())) return nullptr;
        return h.find<ThemedSlotsScene>();
    }

    const MachineTable::Row* m_row;
    const SlotsTheme& m_theme;
    GameInfo m_info;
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
    EXPECT_EQ(&scene->theme(), &m_theme);
    EXPECT_EQ(scene->getGameInfo().gameId, GetParam());
    const auto history = server.requestsTo(MachineServer::historyPath(m_theme.requestWord));
    ASSERT_EQ(history.size(), 1u);
    EXPECT_EQ(history[0].rawQuery, "uid=100001&token=tok1&device=1");

    // The spin's answer is one row short of the board.
    std::string shortBoard;
    for (int reel = 0; reel < m_theme.reels; ++reel) {
        std::string column;
        for (int row = 0; row + 1 < m_theme.rows; ++row)
            column += std::string(column.empty() ? "" : ",") + "1";
        shortBoard += std::string(shortBoard.empty() ? "" : ",") + "[" + column + "]";
    }
    server.queue(MachineServer::spinPath(m_theme.requestWord),
                 testnet::Response::json(R"({"status":"ok","result":{"data":[{"win":0,"matrix":[)" +
                                         shortBoard + "]}]}}"));
    // A saved state that holds free spins spins by itself; else the player taps the spin button,
    // which takes 25 a line at once.
    const bool freeSpins = scene->getStatus() == StatusFreeSpin;
    if (!freeSpins) {
        h.frames(2);
        h.tap(scene->getSpinButton());
        const auto paid = kAfterOnePaidSpin.find(m_theme.word);
        ASSERT_NE(paid, kAfterOnePaidSpin.end()) << "the suite's table has no row for " << m_theme.word;
        EXPECT_EQ(scene->getCreditsLabel()->getString(), paid->second);
    }
    for (int i = 0; i < 240 && server.requestsTo(MachineServer::spinPath(m_theme.requestWord)).empty(); ++i)
        h.frames(1);
    const auto spins = server.requestsTo(MachineServer::spinPath(m_theme.requestWord));
    ASSERT_EQ(spins.size(), 1u);
    EXPECT_EQ(spins[0].rawQuery, "bet=25&uid=100001&token=tok1&device=1");
    ASSERT_TRUE(h.settle(10.0));
    h.frames(1);
    EXPECT_NE(h.find<ConnectionErrorDialog>(), nullptr) << "an answer that does not fit the board";

    SlotsSceneData back;
    back.refreshWin = 5000;
    eng::Scene* returned = m_row->machineScene(back, m_info);
    ASSERT_NE(returned, nullptr);
    h.director().replaceScene(returned);
    h.frames(2);
    ThemedSlotsScene* rebuilt = machine();
    ASSERT_NE(rebuilt, nullptr);
    EXPECT_NE(rebuilt, scene);
    EXPECT_EQ(&rebuilt->theme(), &m_theme);
    EXPECT_EQ(rebuilt->getWinLabel()->getShownValue(), 5000);
}

INSTANTIATE_TEST_SUITE_P(Built, BuiltMachineTest, ::testing::ValuesIn(builtMachines()),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return MachineTable::find(info.param)->theme().word;
                         });

}  // namespace
