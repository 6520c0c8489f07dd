#pragma once
// One row per built-in machine, by game id: its id, words and art files, how the lobby opens it, its
// theme record and its return from the double-up game. A built machine defines its row in its own
// folder (<machine>/<Machine>Row.cpp) and the table lists it once. Nothing else lists machines: the lobby,
// the double-up game, the tests and the benches read the rows.
#include <string>
#include <vector>

#include "classic_slots/records/MachineIdentity.h"
#include "classic_slots/records/SlotsSceneData.h"
#include "classic_slots/records/SlotsTheme.h"
#include "util/GameInfo.h"

namespace eng {
class Scene;
}

class MachineTable {
public:
    static constexpr int kFirstGameId = 1;
    static constexpr int kLastGameId = 20;

    // Builds the machine's loading scene from the tapped machine's record; autoreleased, null when
    // it cannot be built.
    using LoadingSceneFactory = eng::Scene* (*)(GameInfo info);

    // The machine scene on a hand-over (the double-up game passes the amount won); autoreleased,
    // null when it cannot be built.
    using MachineSceneFactory = eng::Scene* (*)(const SlotsSceneData& data, const GameInfo& info);
    using ThemeRecord = const SlotsTheme& (*)();

    struct Row : MachineIdentity {
        LoadingSceneFactory loadingScene = nullptr;
        // The machine's record and, beside it, its way back from the double-up game.
        ThemeRecord theme = nullptr;
        MachineSceneFactory machineScene = nullptr;
    };

    // Game ids 1 to 20 are the built-in machines; every other id is a script machine.
    static bool isBuiltIn(int gameId);
    // The row of a built-in machine; null for any other id.
    static const Row* find(int gameId);
    // The row of the machine with that theme word; null when no built-in machine has it.
    static const Row* findWord(const std::string& word);
    // Every row, in game-id order.
    static const std::vector<const Row*>& rows();
    // The rows of the built machines (those with a record), in game-id order.
    static std::vector<const Row*> built();
    // The machine of `gameId` rebuilt on the double-up game's hand-over; null for an id without a
    // return (a script machine) or when it cannot be built.
    static eng::Scene* afterDouble(int gameId, const SlotsSceneData& data, const GameInfo& info);
    // Gives the double-up game its way back (start-up calls it).
    static void registerRoutes();

    // What is wrong with a list of rows, empty when nothing: one row for each game id of the
    // built-in range, theme words and request words each used once, and a record that carries
    // its row's id and words.
    static std::string check(const std::vector<const Row*>& rows);
    // `rows` in game-id order, checked; a list that fails the check logs what is wrong and stops the
    // program: a table that opens the wrong machine must not run. The table's first use calls it.
    static std::vector<const Row*> checked(std::vector<const Row*> rows);

    MachineTable() = delete;
};
