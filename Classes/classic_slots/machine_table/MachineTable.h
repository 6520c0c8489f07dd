#pragma once
// One row per built-in machine, by game id: how the lobby opens it. The lobby and the double-up game
// read it; nothing else switches on game ids. A machine's own loading scene replaces its placeholder
// here when the machine lands, and its theme record and its return from the double-up game join its
// row then.
#include "util/GameInfo.h"

namespace eng {
class Scene;
}

class MachineTable {
public:
    // Builds the machine's loading scene from the tapped machine's record; autoreleased, null when
    // it cannot be built.
    using LoadingSceneFactory = eng::Scene* (*)(GameInfo info);

    struct Row {
        int gameId;
        LoadingSceneFactory loadingScene;
    };

    // Game ids 1 to 20 are the built-in machines; every other id is a script machine.
    static bool isBuiltIn(int gameId);
    // The row of a built-in machine; null for any other id.
    static const Row* find(int gameId);

    MachineTable() = delete;
};
