/*
 * Watches one machine's tournament from an invisible layer: it announces the start once and, when
 * the end has passed on the local clock, asks the server for the player's result. init turns the
 * server's end time into a local moment and starts the timers. tourSchedule waits for that moment
 * and sends the request, and requestFinished gives the prize and opens the closing dialog, or sets
 * a later check if the tournament is still running.
 */
#include "match/MatchMgr.h"

#include <cstdio>

#include "base/Log.h"
#include "match/TourOverDialog.h"
#include "match/TourPrize.h"
#include "match/TourStartDialog.h"
#include "services/Notifier.h"
#include "services/SettingsStore.h"
#include "util/DataCenter.h"
#include "util/Singleton.h"
#include "util/Util.h"

MatchMgr* MatchMgr::create(const GameInfo& info) {
    return eng::create<MatchMgr>(info);
}

// Adds the server's remaining time to the local moment of decoding, so the two clocks need not
// agree. With end 1000, server time 940 and decodedAt 5000000, 60 seconds are left and the result
// is 5060000 milliseconds.
std::int64_t MatchMgr::localEndMoment(const Tournament& tournament) {
    const std::int64_t decodedAt = tournament.decodedAt > 0 ? tournament.decodedAt : Util::getCurrentTime();
    // Server seconds are outside input: a difference past the clock's range stops at its ends.
    std::int64_t left = 0, leftMs = 0, end = 0;
    if (__builtin_sub_overflow(tournament.endTime, tournament.tourServerTime, &left) ||
        __builtin_mul_overflow(left, std::int64_t{1000}, &leftMs) ||
        __builtin_add_overflow(decodedAt, leftMs, &end)) {
        return tournament.endTime > tournament.tourServerTime ? INT64_MAX : INT64_MIN;
    }
    return end;
}

// Game 5 and tournament 12 give "tour_start_ 5_tour_12". The space is part of the stored key;
// changing it would make notices already seen appear again.
std::string MatchMgr::startKey(int gameId, int tournamentId) {
    char key[64];
    std::snprintf(key, sizeof key, "tour_start_ %d_tour_%d", gameId, tournamentId);
    return key;
}

bool MatchMgr::init(const GameInfo& info) {
    if (!eng::Layer::init()) return false;
    m_gameInfo = info;
    setVisible(false);
    if (!info.hasTournament) return true;
    m_localEnd = localEndMoment(info.tournament);
    // Tournament ids are compared by size: once a prize is recorded for this id or a higher one,
    // no end check is started.
    if (TourPrize::givenTournament(info.gameId) < info.tournament.tournamentId) {
        schedule(&MatchMgr::tourSchedule, kCheckSeconds);
    }
    scheduleOnce(&MatchMgr::showTourStartDialog, kCheckSeconds);
    return true;
}

void MatchMgr::onExit() {
    if (m_pending) {
        m_pending->cancel();
        m_pending.reset();
    }
    eng::Layer::onExit();
}

void MatchMgr::showTourStartDialog(float) {
    const std::string key = startKey(m_gameInfo.gameId, m_gameInfo.tournament.tournamentId);
    eng::SettingsStore* settings = eng::SettingsStore::getInstance();
    if (settings->getBoolForKey(key, false)) return;
    // Recorded and flushed before the dialog opens, so the notice is not repeated in a later
    // session.
    settings->setBoolForKey(key, true);
    settings->flush();
    if (TourStartDialog* notice = TourStartDialog::create(m_gameInfo)) notice->show();
}

// Runs repeatedly until the end has passed, then sends one request and unschedules itself.
// m_checks limits how many requests repeated "still running" answers can cause.
void MatchMgr::tourSchedule(float) {
    if (m_localEnd <= 0 || Util::getCurrentTime() <= m_localEnd) return;
    if (m_pending) {
        m_pending->cancel();
        m_pending.reset();
    }
    if (m_checks < kMaxChecks) {
        m_pending = GetTourByIDApi::create(this, m_gameInfo.gameId, m_gameInfo.tournament.tournamentId,
                                           Singleton<DataCenter>::getInstance()->playerId);
        if (m_pending) m_pending->start();
    }
    ++m_checks;
    unschedule(&MatchMgr::tourSchedule);
}

void MatchMgr::requestFinished(ZQHTTPRequest* request) {
    eng::log("m_pLastRankApi finish");
    if (!m_pending || request != m_pending.get()) return;
    // Keeps the request alive while its result is read, as the member is cleared first.
    const eng::RefPtr<GetTourByIDApi> answer = m_pending;
    m_pending.reset();
    if (answer->isDecoded) {
        const LastRank result = answer->getLastRank();
        // When give returns false, neither the dismissal notice nor the dialog follows.
        if (!TourPrize::give(result, m_gameInfo.tournament.tournamentId)) return;
        eng::Notifier::getInstance()->postNotification(kShouldDismiss);
        if (TourOverDialog* dialog = TourOverDialog::create(result)) dialog->show();
    } else if (answer->isTouring()) {
        scheduleOnce(&MatchMgr::tourSchedule, kNotReadySeconds);
    }
}

// No new check is set here, and tourSchedule has already unscheduled itself.
void MatchMgr::requestFailed(ZQHTTPRequest* request) {
    if (!m_pending || request != m_pending.get()) return;
    eng::log("m_pLastRankApi faild");
    m_pending.reset();
}
