/*
 * Guards a tournament's prize with a stored id per machine: the id is compared, then saved, and
 * then the coins are credited.
 */
#include "match/TourPrize.h"

#include <cstdint>

#include "base/Log.h"
#include "services/Notifier.h"
#include "services/SettingsStore.h"
#include "util/DataCenter.h"
#include "util/Singleton.h"

std::string TourPrize::tourIdKey(int gameId) {
    return "game_" + std::to_string(gameId) + "_tourId";
}

int TourPrize::givenTournament(int gameId) {
    return eng::SettingsStore::getInstance()->getIntegerForKey(tourIdKey(gameId).c_str(), 0);
}

bool TourPrize::give(const LastRank& result, int tournamentId) {
    // Ids have to rise per machine: with 7 stored, 5 and 7 are refused and 8 passes. An unset key
    // reads as 0, so an id of 0 or below is refused too.
    if (tournamentId <= givenTournament(result.gameId)) {
        eng::log("tournament %d of machine %d given already", tournamentId, result.gameId);
        return false;
    }
    // On disk before the coins move, so a crash between the two loses a prize rather than paying
    // it twice.
    eng::SettingsStore* settings = eng::SettingsStore::getInstance();
    settings->setIntegerForKey(tourIdKey(result.gameId).c_str(), tournamentId);
    settings->flush();
    DataCenter* dc = Singleton<DataCenter>::getInstance();
    // The tournament counts as given even when no coins move, so the caller still shows the
    // result, but "PAYMENT" is not posted.
    if (result.playerId.empty() || result.playerId != dc->playerId || result.prize <= 0) return true;
    std::int64_t balance = 0;
    // The prize is above 0 here, so the sum can only overflow upwards.
    if (__builtin_add_overflow(dc->getCoin(), result.prize, &balance)) balance = INT64_MAX;
    dc->setCoin(balance);
    eng::Notifier::getInstance()->postNotification("PAYMENT");
    return true;
}
