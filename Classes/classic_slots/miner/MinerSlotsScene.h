#pragma once
// The Miner machine: the classic template on Miner's record with the ticket-collection event. Its
// seven wheels land one after the other without a landing animation; only the three four-row wheels
// count scatters, each those of its own column. Its loading scene, which the lobby opens for game
// id 8, its requests, pay table and collection dialogs are the template's on that record.
#include "base/Ref.h"
#include "classic_slots/dialogs/ClassicCollectionDialog.h"
#include "classic_slots/dialogs/ThemedPaytableLayer.h"
#include "classic_slots/miner/MinerTheme.h"
#include "classic_slots/records/ThemedSlotsAPI.h"
#include "classic_slots/template/ClassicMachine.h"
#include "classic_slots/template/ThemedLoadingScene.h"

using MinerAPI = ThemedSlotsAPI<MinerTheme>;

class MinerSlotsScene final : public ClassicMachine<MinerSlotsScene, MinerAPI> {
public:
    // A four-row wheel plays the special stop of the scatters its own column holds and, with two or
    // more, holds the next wheel back under its light; the one-cell wheels of the left columns play
    // the plain stop and hold nothing back.
    void onWheelStoped(eng::Ref* notice) override;
    // With one record, the auto-spin button stops the wheels one after the other as the stop button.
    void onAutoSpin() override;

private:
    friend class eng::Creation;
    MinerSlotsScene();
};

using MinerLoadingScene = ThemedLoadingScene<MinerSlotsScene>;
using MinerPaytableLayer = ThemedPaytableLayer;
using MinerCollectionDialog = MachineCollectionDialog<MinerTheme>;
