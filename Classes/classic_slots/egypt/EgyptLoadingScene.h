#pragma once
// Egypt's loading scene, which the lobby opens for game id 5.
#include "classic_slots/ThemedLoadingScene.h"
#include "classic_slots/egypt/EgyptAPI.h"
#include "classic_slots/egypt/EgyptSlotsScene.h"

class EgyptLoadingScene final : public ThemedLoadingScene<EgyptLoadingScene, EgyptAPI, EgyptSlotsScene> {
private:
    friend class ThemedLoadingScene<EgyptLoadingScene, EgyptAPI, EgyptSlotsScene>;
    EgyptLoadingScene() = default;
    ~EgyptLoadingScene() override;
};
