#pragma once
// Africa's ticket-collection dialogs: the template's, on Africa's record.
#include "classic_slots/ClassicCollectionDialog.h"
#include "classic_slots/africa/AfricaTheme.h"

class AfricaCollectionDialog final : public MachineCollectionDialog<AfricaCollectionDialog, AfricaTheme> {};
