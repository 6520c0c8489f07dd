#pragma once
// Elven's record: the values the classic template reads for this machine.
#include "classic_slots/records/SlotsTheme.h"
#include "classic_slots/elven/ElvenIdentity.h"

class ElvenTheme {
public:
    static constexpr int kGameId = kElvenIdentity.gameId;
    static const SlotsTheme& get();

    ElvenTheme() = delete;
};
