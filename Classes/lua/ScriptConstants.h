#pragma once
// Numbers the scripts share with classes of the core that are not written yet: the machine scene's
// mode and main button, the celebration kinds and match kinds (number formats, dialog entrances and
// the store, rating and three-pool kinds live with their classes). Each set moves to the header of
// its class when that class is written; the values are fixed, scripts rely on them.

// The machine scene's spin mode (the scenes also use 4, without a name, while free spins end).
enum Status { StatusNormal = 1, StatusFreeSpin = 2, StatusAutoSpin = 3 };

// The machine scene's main button.
enum ShowType { ShowTypeSpin = 1, ShowTypeAutoSpin = 2, ShowTypeStop = 3, ShowTypeFreeSpin = 4 };

// The big-win celebration's kind.
enum BigWinType { BigWin = 0, SuperWin = 1, MegaWin = 2 };

// The quick-match kind.
enum MatchType { tbx_match = 0, sunmarsh_match = 1 };
