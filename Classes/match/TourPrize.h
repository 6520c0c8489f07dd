#pragma once
// A finished tournament's result is given to the player once per machine and tournament, whichever
// comes first: the lobby's result request or the machine's watcher. The id of the latest tournament
// given is kept per machine under "game_%d_tourId"; nothing else writes that key.
#include <string>

#include "match/LastRank.h"

class TourPrize {
public:
    // The settings key of machine `gameId`'s latest given tournament.
    static std::string tourIdKey(int gameId);
    // That tournament's id, 0 when none was given.
    static int givenTournament(int gameId);

    // Gives `result`, the decoded result of tournament `tournamentId` of machine `result.gameId`,
    // when that tournament lies above the one given last: stores and flushes its id, credits a
    // positive prize of the player's own row (the balance stops at its largest value) and posts
    // "PAYMENT" without an object. True when it was given now: the caller then shows the result.
    [[nodiscard]] static bool give(const LastRank& result, int tournamentId);

    TourPrize() = delete;
};
