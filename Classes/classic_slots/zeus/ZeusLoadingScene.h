#pragma once
// Zeus's loading scene, which the lobby opens for game id 4.
#include "classic_slots/ThemedLoadingScene.h"
#include "classic_slots/zeus/ZeusAPI.h"
#include "classic_slots/zeus/ZeusSlotsScene.h"

class ZeusLoadingScene final : public ThemedLoadingScene<ZeusLoadingScene, ZeusAPI, ZeusSlotsScene> {
private:
    friend class ThemedLoadingScene<ZeusLoadingScene, ZeusAPI, ZeusSlotsScene>;
    ZeusLoadingScene() = default;
    ~ZeusLoadingScene() override;
};
