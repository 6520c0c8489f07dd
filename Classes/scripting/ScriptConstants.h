#pragma once
// Numbers the scripts share with classes of the core that are not written yet: the celebration
// kinds (number formats, dialog entrances, the machine scene's mode and main button, the match kinds
// and the store, rating and three-pool kinds live with their classes, included here). Each set moves
// to the header of its class when that class is written; the values are fixed, scripts rely on them.
#include "classic_slots/template/BasicSlotsScene.h"
#include "match/MatchType.h"

// The big-win celebration's kind.
enum BigWinType { BigWin = 0, SuperWin = 1, MegaWin = 2 };
