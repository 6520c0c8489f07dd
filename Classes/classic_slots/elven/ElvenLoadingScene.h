#pragma once
// Elven's loading scene, which the lobby opens for game id 3.
#include "classic_slots/ThemedLoadingScene.h"
#include "classic_slots/elven/ElvenAPI.h"
#include "classic_slots/elven/ElvenSlotsScene.h"

class ElvenLoadingScene final : public ThemedLoadingScene<ElvenLoadingScene, ElvenAPI, ElvenSlotsScene> {
private:
    friend class ThemedLoadingScene<ElvenLoadingScene, ElvenAPI, ElvenSlotsScene>;
    ElvenLoadingScene() = default;
    ~ElvenLoadingScene() override;
};
