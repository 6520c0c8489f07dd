// The tournament's routes: the one tournament, run by the machine whose lobby entry says so, its
// information while it runs and its champion once it has ended, the player's last rank with its
// prize, and the champion of a machine's last tournament with the champion's picture.
#include <ctime>

#include "DemoWorld.h"
#include "SymbolTiles.h"

namespace demo {

namespace {

constexpr int kTournamentId = 1;
constexpr std::int64_t kTournamentJackpot = 50000000;
// The champion of a machine's last tournament is a player of the demo's own, whose picture it serves.
const char* const kChampionPicture = "/avatars/champion.png";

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
// credits once.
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
    rank["totalWinnings"] = Json::Int64(5000000);
    rank["rank"] = 1;
    rank["prize"] = Json::Int64(kTournamentJackpot);
    rank["startTime"] = dayText(m_tournamentStart);
    rank["endTime"] = dayText(m_tournamentEnd);
    rank["gameId"] = m_tournamentGame;
    return ok(v);
}

}  // namespace demo
