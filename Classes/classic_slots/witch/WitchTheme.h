#pragma once
// Witch's record: the values the classic template reads for this machine, its five reels of three
// rows rolling random symbols, the kind pictures its lines show, and its six wild kinds.
#include <string>
#include <vector>

#include "classic_slots/records/SlotsTheme.h"
#include "classic_slots/witch/WitchIdentity.h"

class WitchTheme {
public:
    static constexpr int kGameId = kWitchIdentity.gameId;
    static constexpr int kFirstWild = 11;
    static constexpr int kLastWild = 16;
    static constexpr int kScatter = 17;

    // One wild kind: how its flip reveals it after a landing and what a respin keeps of it.
    struct WildKind {
        enum class Sticky { No, Cell, Reel };
        int id = 0;
        // The picture after the flip, after the theme word ("item_wild_sticky").
        std::string image;
        // A column flip grows the wild over its whole reel with these frames after the theme word
        // ("item_wild_long_anim"); empty: a cell flip.
        std::string column;
        // The pass after the landing waits at least this long once the flip starts.
        float wait = 0;
        // Under the machine's art folder.
        std::string sound;
        // What a respin keeps of it: nothing, its cell, or its whole reel pinned.
        Sticky sticky = Sticky::No;
    };

    static const SlotsTheme& get();
    // Ids 11 to 16 in order.
    static const std::vector<WildKind>& wildKinds();
    // The kind of `id`; null for an id that is no wild.
    static const WildKind* wildKind(int id);

    WitchTheme() = delete;
};
