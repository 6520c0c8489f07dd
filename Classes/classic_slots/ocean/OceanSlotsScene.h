#pragma once
// The Ocean machine: the classic template on Ocean's record with the ticket-collection event. Its
// six reels land on the template's timings; a landing scatter plays over its shown cell, the lines
// of free spins carry the record's triple mark, and a six-reel line shows six of a kind.
#include "classic_slots/dialogs/ClassicCollectionDialog.h"
#include "classic_slots/dialogs/ThemedPaytableLayer.h"
#include "classic_slots/ocean/OceanTheme.h"
#include "classic_slots/records/ThemedSlotsAPI.h"
#include "classic_slots/template/ClassicMachine.h"
#include "classic_slots/template/ThemedLoadingScene.h"

using OceanAPI = ThemedSlotsAPI<OceanTheme>;

class OceanSlotsScene final : public ClassicMachine<OceanSlotsScene, OceanAPI> {
private:
    friend class eng::Creation;
    OceanSlotsScene();
};

// The loading scene the lobby opens for game id 12, and the pay table: the template's.
using OceanLoadingScene = ThemedLoadingScene<OceanSlotsScene>;
using OceanPaytableLayer = ThemedPaytableLayer;
using OceanCollectionDialog = MachineCollectionDialog<OceanTheme>;
