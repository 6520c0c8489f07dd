#pragma once
// Africa's loading scene, which the lobby opens for game id 7.
#include "classic_slots/ThemedLoadingScene.h"
#include "classic_slots/africa/AfricaAPI.h"
#include "classic_slots/africa/AfricaSlotsScene.h"

class AfricaLoadingScene final : public ThemedLoadingScene<AfricaLoadingScene, AfricaAPI, AfricaSlotsScene> {
private:
    friend class ThemedLoadingScene<AfricaLoadingScene, AfricaAPI, AfricaSlotsScene>;
    AfricaLoadingScene() = default;
    ~AfricaLoadingScene() override;
};
