#pragma once
// Elven's record: the values the classic template reads for this machine.
#include "classic_slots/SlotsTheme.h"

class ElvenTheme {
public:
    static constexpr int kGameId = 3;
    static const SlotsTheme& get();

    ElvenTheme() = delete;
};
