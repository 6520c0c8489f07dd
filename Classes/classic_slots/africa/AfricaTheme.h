#pragma once
// Africa's record: the values the classic template reads for this machine.
#include "classic_slots/SlotsTheme.h"

class AfricaTheme {
public:
    static constexpr int kGameId = 7;
    static const SlotsTheme& get();

    AfricaTheme() = delete;
};
