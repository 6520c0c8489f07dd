#pragma once
// Small services every screen uses. Everything is static and main-thread only;
// the one object exists only for the scripts, which ask for it through
// Singleton<Util>.
#include "base/Ref.h"

namespace eng {
class Scene;
}

template <class T>
class Singleton;

class Util : public eng::Ref {
public:
    // Scenes under this tag (login, machine list, lobby) are sent back to the
    // login after a long stay in the background.
    static constexpr int kReloginSceneTag = 8888;
    // A scene retagged with this is left where it is on return.
    static constexpr int kNoReloginSceneTag = 6666;

    // --- scene switches: the first scene runs at once; later ones replace the
    // running scene through the game's fixed transitions.
    // Cross-fade, 0.6 s.
    static void replaceScene(eng::Scene* scene);
    // Slides in from the right, 0.2 s.
    static void replaceSceneLobby2GameList(eng::Scene* scene);
    // Slides in from the left, 0.2 s (back to the machine list).
    static void replaceSceneGameList2Lobby(eng::Scene* scene);
    // Slides in from the top, 0.2 s.
    static void replaceSceneLobby2Fun(eng::Scene* scene);
    // Slides in from the bottom, 0.2 s.
    static void replaceSceneFun2Lobby(eng::Scene* scene);

    // Takes a scene tagged for the re-login out of it; other tags stay.
    static void backTheSceneNoExit(eng::Scene* scene);
    // The same for the running scene; nothing without one.
    static void backSceneNoExit();
    // Ends the director, which ends the app.
    static void gameExit();

private:
    friend class Singleton<Util>;
    Util() = default;
};
