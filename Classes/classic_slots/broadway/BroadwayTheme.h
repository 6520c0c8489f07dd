#pragma once
// Broadway's record: the values the classic template reads for this machine, its five reels of
// three rows, the strips they roll on, the winning cells shown all at once and the morph into and
// out of free spins. Broadway has no ticket-collection event: its points jackpot takes its place.
#include "classic_slots/broadway/BroadwayIdentity.h"
#include "classic_slots/records/SlotsTheme.h"

class BroadwayTheme {
public:
    static constexpr int kGameId = kBroadwayIdentity.gameId;
    static constexpr int kRespin = 9;
    static constexpr int kWild = 10;
    static constexpr int kScatter = 11;
    static constexpr int kCollection = 100;

    static const SlotsTheme& get();

    BroadwayTheme() = delete;
};

// The look of the collection dialogs Broadway carries though it has no ticket event: Aladdin's set
// on the app's own copy of Aladdin's atlas.
class BroadwayCollectionLook {
public:
    static const SlotsTheme& get();

    BroadwayCollectionLook() = delete;
};
