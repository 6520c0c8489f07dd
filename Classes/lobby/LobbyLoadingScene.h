#pragma once
// The login screen. For now only its factory stands: the re-login road needs a
// scene under the re-login tag; the screen's content and its login request come
// with the lobby screens.
#include "scene/Scene.h"

class LobbyLoadingScene : public eng::Layer {
public:
    // A new scene tagged for the re-login, holding a new login layer; autoreleased.
    static eng::Scene* scene();
    [[nodiscard]] static LobbyLoadingScene* create();
    // Registers the lobby layer's screens with the shared state (start-up calls it): this one for a
    // re-login, the machine list for a machine's way back.
    static void registerRoutes();
};
