#pragma once
// A small "LOADING..." plate with a turning wheel; leaving the stage stops it.
#include "base/Create.h"
#include "scene/Scene.h"

class LoadingControl : public eng::Layer {
public:
    [[nodiscard]] static LoadingControl* create();
    [[nodiscard]] bool init() override;
    void onExit() override;

private:
    friend class eng::Creation;
    LoadingControl() = default;
};
