#pragma once
// Africa's record: the values the classic template reads for this machine.
#include "classic_slots/records/SlotsTheme.h"
#include "classic_slots/africa/AfricaIdentity.h"

class AfricaTheme {
public:
    static constexpr int kGameId = kAfricaIdentity.gameId;
    static const SlotsTheme& get();

    AfricaTheme() = delete;
};
