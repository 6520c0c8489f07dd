#pragma once
// Elven's ticket-collection dialogs: the template's, on Elven's record.
#include "classic_slots/ClassicCollectionDialog.h"
#include "classic_slots/elven/ElvenTheme.h"

class ElvenCollectionDialog final : public MachineCollectionDialog<ElvenCollectionDialog, ElvenTheme> {};
