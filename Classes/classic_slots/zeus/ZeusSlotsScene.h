#pragma once
// The Zeus machine: the classic template on Zeus's record. Its reels roll on strips of their own;
// a landing scatter animates wherever the board shows one, while the suspense and the stop sounds
// count the scatters the answer marks; when an answer holds two records or more, the first wild of
// each reel marked in the first record grows over its reel before the board turns to the last.
#include <vector>

#include "classic_slots/dialogs/ClassicCollectionDialog.h"
#include "classic_slots/template/ClassicMachine.h"
#include "classic_slots/template/ThemedLoadingScene.h"
#include "classic_slots/dialogs/ThemedPaytableLayer.h"
#include "classic_slots/records/ThemedSlotsAPI.h"
#include "classic_slots/zeus/ZeusTheme.h"

using ZeusAPI = ThemedSlotsAPI<ZeusTheme>;

class ZeusSlotsScene final : public ClassicMachine<ZeusSlotsScene, ZeusAPI> {
protected:
    void showWinFreeSpin() override;
    void showWinMoreFreeSpin() override;

private:
    friend class eng::Creation;
    ZeusSlotsScene();

    // The chain's step after the landing: with two records or more the first wild of each reel the
    // first record marks grows over its reel, and a second later the board turns to the last record,
    // grown wilds and all, before any win shows.
    WildGrowth wildGrowth();
};

// The loading scene the lobby opens for game id 4, and the pay table: the template's.
using ZeusLoadingScene = ThemedLoadingScene<ZeusSlotsScene>;
using ZeusPaytableLayer = ThemedPaytableLayer;
using ZeusCollectionDialog = MachineCollectionDialog<ZeusTheme>;
