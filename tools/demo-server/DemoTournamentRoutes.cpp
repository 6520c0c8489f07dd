// The tournament's routes: the one tournament, run by the machine whose lobby entry says so, its
// information while it runs and its champion once it has ended, the player's last rank with its
// prize, and the champion of a machine's last tournament with the champion's picture. Inside the
// machine: its four leaderboards and the player's places (the players of the world and nine rivals
// the seed makes), the player's result by the tournament's id, and a rival's win now and then.
#include <algorithm>
#include <cstdlib>
#include <ctime>

#include "DemoWorld.h"
#include "SymbolTiles.h"

namespace demo {

namespace {

constexpr int kTournamentId = 1;
constexpr std::int64_t kTournamentJackpot = 50000000;
// The champion of a machine's last tournament is a player of the demo's own, whose picture it serves.
const char* const kChampionPicture = "/avatars/champion.png";

// The rivals' names, and each place's share of the jackpot.
const char* const kRivalNames[] = {"Ada", "Bo", "Cleo", "Dex", "Eve", "Finn", "Gus", "Hana", "Ike"};
constexpr double kShares[] = {0.30, 0.20, 0.15, 0.10, 0.08, 0.06, 0.04, 0.03, 0.02, 0.02};
constexpr int kBoardRows = 10;
// The tournament server's refusal of what it does not run.
const char* const kNone = "{\"status\":\"failed\",\"code\":3,\"msg\":\"none\"}";
constexpr int kNextWinSeconds = 30;

// A day as the tournament server words a period's ends: "DEC 27" (UTC).
std::string dayText(std::int64_t seconds) {
    static const char* const kMonths[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                          "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
    const std::time_t t = static_cast<std::time_t>(seconds);
    std::tm day{};
    gmtime_r(&t, &day);
    return std::string(kMonths[day.tm_mon]) + " " + std::to_string(day.tm_mday);
}

}  // namespace

void DemoWorld::installTournamentRoutes() {
    using R = const testnet::Request&;
    using P = Player&;
    route("GET", "/api/app/lobby.getTournamentInfo",
          forPlayer(Named::QueryToken, [this](P p, R) { return tournamentInfo(p); }));
    routePattern("GET",
                 "/tour/leaderboards/lastrank/game/" + std::to_string(m_tournamentGame) + R"(/player/(\d+))",
                 forPlayer(Named::PathId, [this](P p, R) { return lastRank(p); }));
    m_server.serveBytes(kChampionPicture, symbolTilePng("RQ", 64, 64));

    makeTourRivals();
    const std::string board = "/tour/leaderboards/";
    const std::string game = "/game/" + std::to_string(m_tournamentGame);
    route("GET", board + "tournament" + game, [this](R) { return globalBoard(true); });
    route("GET", board + "lastTournament" + game, [this](R) { return globalBoard(false); });
    for (bool running : {true, false}) {
        routePattern(
            "GET",
            board + (running ? "satelliteTournament" : "lastSatelliteTournament") + game + R"(/player/(\d+))",
            forPlayer(Named::PathId,
                      [this, running](P p, R) { return ok(leaderboard(tourRows(&p), running, false)); }));
    }
    routePattern("GET", board + "ranks" + game + R"(/player/(\d+))",
                 forPlayer(Named::PathId, [this](P p, R) { return ranks(p); }));
    routePattern("GET",
                 board + "getRank" + game + R"(/player/(\d+)/tournamentId/)" + std::to_string(kTournamentId),
                 forPlayer(Named::PathId, [this](P p, R) { return lastRank(p); }));
    routePattern("GET", "/tour/notification/latest" + game + R"(/last/(\d{1,9}))",
                 [this](R r) { return latestWin(r); });
    // Every other machine, tournament or path of the tournament server.
    routePattern("GET", "/tour/.*", [](R) { return testnet::Response::json(kNone); });
}

void DemoWorld::makeTourRivals() {
    std::mt19937 draw(m_boardSeed ^ 0x746f7572u);
    for (int i = 0; i < 9; ++i) {
        TourRow rival;
        rival.id = std::to_string(90101 + i);
        rival.name = kRivalNames[i];
        rival.avatar = m_base + kChampionPicture;
        rival.winnings = 100000 * static_cast<std::int64_t>(1 + draw() % 40);
        m_tourRivals.push_back(rival);
    }
}

// The rivals and `only`, or every player of the world when it is null; best first, ten at most.
std::vector<DemoWorld::TourRow> DemoWorld::tourRows(const Player* only) const {
    std::vector<TourRow> rows = m_tourRivals;
    for (const auto& entry : m_players) {
        const Player& p = *entry.second;
        if (only && &p != only) continue;
        rows.push_back(TourRow{p.id, p.name, m_base + "/avatars/" + p.id + ".png", p.tournamentWinnings});
    }
    std::stable_sort(rows.begin(), rows.end(),
                     [](const TourRow& a, const TourRow& b) { return a.winnings > b.winnings; });
    if (rows.size() > static_cast<size_t>(kBoardRows)) rows.resize(kBoardRows);
    return rows;
}

Json::Value DemoWorld::leaderboard(const std::vector<TourRow>& rows, bool running, bool shares) const {
    Json::Value v;
    Json::Value& t = v["tournament"];
    t = tournament(now());
    if (!running) {
        t["ended"] = true;
        t["startTime"] = dayText(m_tournamentStart);
        t["endTime"] = dayText(m_tournamentEnd);
    }
    Json::Value& ranking = t["ranking"];
    ranking = Json::Value(Json::arrayValue);
    for (size_t i = 0; i < rows.size(); ++i) {
        Json::Value row;
        row["playerId"] = rows[i].id;
        row["playerName"] = rows[i].name;
        row["avatarId"] = rows[i].avatar;
        row["totalWinnings"] = Json::Int64(rows[i].winnings);
        if (shares) {
            row["prize"] = kShares[i];
        } else {
            row["prize"] = Json::Int64(static_cast<std::int64_t>(kShares[i] * kTournamentJackpot));
        }
        ranking.append(row);
    }
    return v;
}

testnet::Response DemoWorld::globalBoard(bool running) {
    std::lock_guard<std::mutex> lock(m_mutex);
    return ok(leaderboard(tourRows(nullptr), running, running));
}

// The player's places: in the global board (all players) and in the player's own satellite board.
testnet::Response DemoWorld::ranks(Player& p) {
    auto place = [&p](const std::vector<TourRow>& rows) {
        for (size_t i = 0; i < rows.size(); ++i) {
            if (rows[i].id == p.id) return static_cast<int>(i) + 1;
        }
        return 0;
    };
    const int global = place(tourRows(nullptr));
    const int satellite = place(tourRows(&p));
    auto share = [](int rank) {
        return rank > 0 ? Json::Int64(static_cast<std::int64_t>(kShares[rank - 1] * kTournamentJackpot))
                        : Json::Int64(0);
    };
    Json::Value v;
    for (const char* key : {"rank", "satelliteRank"}) {
        Json::Value& r = v[key];
        r["tournamentId"] = kTournamentId;
        r["playerId"] = p.id;
        r["playerName"] = p.name;
        r["avatarId"] = m_base + "/avatars/" + p.id + ".png";
        r["totalWinnings"] = Json::Int64(p.tournamentWinnings);
    }
    v["rank"]["rank"] = global;
    v["rank"]["prize"] = share(global);
    Json::Value& s = v["satelliteRank"];
    s["rank"] = satellite;
    s["prize"] = share(satellite);
    s["startTime"] = Json::Int64(m_tournamentStart);
    s["endTime"] = Json::Int64(m_tournamentEnd);
    s["active"] = !tournamentEnded();
    s["gameId"] = m_tournamentGame;
    return ok(v);
}

// The win after notice N: a rival's, the next one asked for 30 s on.
testnet::Response DemoWorld::latestWin(const testnet::Request& r) const {
    const long last = std::strtol(r.matches.at(1).c_str(), nullptr, 10);
    const TourRow& rival = m_tourRivals[static_cast<size_t>(last + m_boardSeed) % m_tourRivals.size()];
    Json::Value v;
    v["next"] = kNextWinSeconds;
    Json::Value& n = v["notification"];
    n["userId"] = rival.id;
    n["playerName"] = rival.name;
    n["avatarId"] = rival.avatar;
    n["winning"] = Json::Int64(100000 + static_cast<std::int64_t>((last * 7919 + m_boardSeed) % 50) * 20000);
    n["notificationId"] = static_cast<Json::Int64>(last + 1);
    n["gameId"] = m_tournamentGame;
    return ok(v);
}

Json::Value DemoWorld::tournament(std::int64_t now) const {
    Json::Value tour;
    tour["gameId"] = m_tournamentGame;
    tour["tournamentId"] = kTournamentId;
    tour["jackpot"] = Json::Int64(kTournamentJackpot);
    tour["rewarded"] = false;
    tour["endTime"] = Json::Int64(m_tournamentEnd);
    tour["ended"] = now >= m_tournamentEnd;
    tour["startTime"] = Json::Int64(m_tournamentStart);
    tour["serverTime"] = Json::Int64(now);
    return tour;
}

Json::Value DemoWorld::pastChampion(const Machine& machine) const {
    Json::Value champion;
    champion["playerId"] = "90001";
    champion["gameId"] = machine.id;
    champion["tournamentId"] = 3;
    champion["avatarId"] = m_base + kChampionPicture;
    champion["playerName"] = "Reel Queen";
    return champion;
}

testnet::Response DemoWorld::tournamentInfo(Player& p) {
    const std::int64_t t = now();
    Json::Value v;
    if (t >= m_tournamentEnd) {
        // Whoever asks has won: the demo shows every player the champion's side of the lobby.
        v["tournamentStatus"] = 2;
        Json::Value& champion = v["championFeature"]["champion"];
        champion["playerId"] = p.id;
        champion["gameId"] = m_tournamentGame;
        champion["tournamentId"] = kTournamentId;
        champion["avatarId"] = m_base + "/avatars/" + p.id + ".png";
        champion["playerName"] = p.name;
        return ok(v);
    }
    v["tournamentStatus"] = 1;
    v["inProgressFeature"]["tournament"] = tournament(t);
    return ok(v);
}

// The player's place in the finished tournament: first, with the whole jackpot, which the server
// credits once, whichever of the last-rank and the result-by-id route asks first.
testnet::Response DemoWorld::lastRank(Player& p) {
    if (!tournamentEnded()) return error("the tournament has not ended", 1005);
    if (!p.tournamentPrizePaid) {
        p.tournamentPrizePaid = true;
        p.credits += kTournamentJackpot;
    }
    Json::Value v;
    Json::Value& rank = v["rank"];
    rank["tournamentId"] = kTournamentId;
    rank["playerId"] = p.id;
    rank["playerName"] = p.name;
    rank["avatarId"] = m_base + "/avatars/" + p.id + ".png";
    rank["totalWinnings"] = Json::Int64(p.tournamentWinnings);
    rank["rank"] = 1;
    rank["prize"] = Json::Int64(kTournamentJackpot);
    rank["startTime"] = dayText(m_tournamentStart);
    rank["endTime"] = dayText(m_tournamentEnd);
    rank["gameId"] = m_tournamentGame;
    return ok(v);
}

}  // namespace demo
