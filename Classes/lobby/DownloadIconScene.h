#pragma once
// The machine list: where the player lands after the login and where every machine goes back to.
// For now only its factory stands; its content comes with the lobby screens.
#include "scene/Scene.h"

class DownloadIconScene : public eng::Layer {
public:
    // A new scene tagged for the re-login, holding a new machine-list layer; autoreleased.
    static eng::Scene* scene();
    [[nodiscard]] static DownloadIconScene* create();
};
