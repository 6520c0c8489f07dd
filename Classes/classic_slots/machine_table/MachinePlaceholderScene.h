#pragma once
// Where a built-in machine whose screens are not in the game yet opens: it says so, then goes back to
// the machine list after a moment, or at once on the back key, the way every machine goes back.
#include "base/Create.h"
#include "scene/Scene.h"
#include "util/GameInfo.h"

class MachinePlaceholderScene : public eng::Layer {
public:
    static constexpr float kShownSeconds = 2.0f;

    // A new scene holding a new placeholder for the machine; autoreleased, null when it cannot be
    // built. It is not tagged for the re-login: a machine is left where it is on return.
    static eng::Scene* scene(GameInfo info);
    [[nodiscard]] static MachinePlaceholderScene* create(const GameInfo& info);

    void onEnter() override;
    void keyBackClicked() override;

private:
    friend class eng::Creation;
    MachinePlaceholderScene() = default;
    [[nodiscard]] bool initWithGame(const GameInfo& info);
    void leaveAfterDelay(float);
    void openMachineList();

    bool m_left = false;
};
