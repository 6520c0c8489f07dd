#pragma once
// One row per built-in machine, by game id: how the lobby opens it, its theme record and its return
// from the double-up game. The lobby and the double-up game read it; nothing else switches on game
// ids. A machine whose screens are not built yet opens a placeholder and has no record or return.
#include "classic_slots/SlotsSceneData.h"
#include "classic_slots/SlotsTheme.h"
#include "util/GameInfo.h"

namespace eng {
class Scene;
}

class MachineTable {
public:
    // Builds the machine's loading scene from the tapped machine's record; autoreleased, null when
    // it cannot be built.
    using LoadingSceneFactory = eng::Scene* (*)(GameInfo info);

    // The machine scene on a hand-over (the double-up game passes the amount won); autoreleased,
    // null when it cannot be built.
    using MachineSceneFactory = eng::Scene* (*)(const SlotsSceneData& data, const GameInfo& info);
    using ThemeRecord = const SlotsTheme& (*)();

    struct Row {
        int gameId;
        LoadingSceneFactory loadingScene;
        ThemeRecord theme = nullptr;
        MachineSceneFactory machineScene = nullptr;
    };

    // Game ids 1 to 20 are the built-in machines; every other id is a script machine.
    static bool isBuiltIn(int gameId);
    // The row of a built-in machine; null for any other id.
    static const Row* find(int gameId);
    // The machine of `gameId` rebuilt on the double-up game's hand-over; null for an id without a
    // return (a machine not built yet, a script machine) or when it cannot be built.
    static eng::Scene* afterDouble(int gameId, const SlotsSceneData& data, const GameInfo& info);
    // Gives the double-up game its way back (start-up calls it).
    static void registerRoutes();

    MachineTable() = delete;
};
