#pragma once
// The Africa machine: the classic template on Africa's record with the ticket-collection event,
// and nothing of its own; its loading scene, which the lobby opens for game id 7, and its pay table
// are the template's.
#include "classic_slots/dialogs/ClassicCollectionDialog.h"
#include "classic_slots/template/ClassicMachine.h"
#include "classic_slots/template/ThemedLoadingScene.h"
#include "classic_slots/dialogs/ThemedPaytableLayer.h"
#include "classic_slots/records/ThemedSlotsAPI.h"
#include "classic_slots/template/TicketEvent.h"
#include "classic_slots/africa/AfricaTheme.h"

using AfricaAPI = ThemedSlotsAPI<AfricaTheme>;

class AfricaSlotsScene final : public ClassicMachine<AfricaSlotsScene, AfricaAPI> {
private:
    friend class eng::Creation;
    AfricaSlotsScene() { addPart<TicketEvent>(); }
};

using AfricaLoadingScene = ThemedLoadingScene<AfricaSlotsScene>;
using AfricaPaytableLayer = ThemedPaytableLayer;
using AfricaCollectionDialog = MachineCollectionDialog<AfricaTheme>;
