#pragma once
// Knight's ticket-collection dialogs: the template's, on Knight's record.
#include "classic_slots/ClassicCollectionDialog.h"
#include "classic_slots/knight/KnightTheme.h"

class KnightCollectionDialog final : public MachineCollectionDialog<KnightCollectionDialog, KnightTheme> {};
