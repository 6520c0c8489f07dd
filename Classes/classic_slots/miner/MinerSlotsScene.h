#pragma once
// The Miner machine: the classic template on Miner's record with the ticket-collection event. Its
// loading scene, which the lobby opens for game id 8, its requests, pay table and collection
// dialogs are the template's on that record.
#include "classic_slots/dialogs/ClassicCollectionDialog.h"
#include "classic_slots/dialogs/ThemedPaytableLayer.h"
#include "classic_slots/miner/MinerTheme.h"
#include "classic_slots/records/ThemedSlotsAPI.h"
#include "classic_slots/template/ClassicMachine.h"
#include "classic_slots/template/ThemedLoadingScene.h"
#include "classic_slots/template/TicketEvent.h"

using MinerAPI = ThemedSlotsAPI<MinerTheme>;

class MinerSlotsScene final : public ClassicMachine<MinerSlotsScene, MinerAPI> {
private:
    friend class eng::Creation;
    MinerSlotsScene() { addPart<TicketEvent>(); }
};

using MinerLoadingScene = ThemedLoadingScene<MinerSlotsScene>;
using MinerPaytableLayer = ThemedPaytableLayer;
using MinerCollectionDialog = MachineCollectionDialog<MinerTheme>;
