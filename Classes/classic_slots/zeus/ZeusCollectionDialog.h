#pragma once
// Zeus's ticket-collection dialogs: the template's, on Zeus's record.
#include "classic_slots/ClassicCollectionDialog.h"
#include "classic_slots/zeus/ZeusTheme.h"

class ZeusCollectionDialog final : public MachineCollectionDialog<ZeusCollectionDialog, ZeusTheme> {};
