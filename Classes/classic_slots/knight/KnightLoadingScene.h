#pragma once
// Knight's loading scene, which the lobby opens for game id 6; the machine opens with the reels
// the history holds.
#include "classic_slots/ThemedLoadingScene.h"
#include "classic_slots/knight/KnightAPI.h"
#include "classic_slots/knight/KnightSlotsScene.h"

class KnightLoadingScene final : public ThemedLoadingScene<KnightLoadingScene, KnightAPI, KnightSlotsScene> {
private:
    friend class ThemedLoadingScene<KnightLoadingScene, KnightAPI, KnightSlotsScene>;
    KnightLoadingScene() = default;
    ~KnightLoadingScene() override;

    [[nodiscard]] static eng::Scene* openMachine(KnightAPI& answer, const SlotsSceneData& data,
                                                 const GameInfo& info) {
        return KnightSlotsScene::scene(data, info, answer.holdColumns());
    }
};
