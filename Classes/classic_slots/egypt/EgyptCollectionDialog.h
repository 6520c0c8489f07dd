#pragma once
// Egypt's ticket-collection dialogs: the template's, on Egypt's record.
#include "classic_slots/ClassicCollectionDialog.h"
#include "classic_slots/egypt/EgyptTheme.h"

class EgyptCollectionDialog final : public MachineCollectionDialog<EgyptCollectionDialog, EgyptTheme> {};
