// The machines' routes: the player information a machine asks for first, and each machine's spins,
// spin history, bought time for its collection event and double-up turns. A machine is found by the
// words of the request's path, "/games/<name>/app/<requestWord>.spin" and ".gethistory",
// "/games/<name>/app/buyTime" and "double", among the machines' rows; its own rules and what it
// keeps of a player between spins come with its row.
#include <algorithm>
#include <random>
#include <utility>

#include "DemoWorld.h"

namespace demo {

namespace {

// The record's line wins, and its win, `factor` times over; the free-spin and ticket wins are not
// the lines'.
void multiplyLineWins(Json::Value& record, int factor) {
    std::int64_t lines = 0;
    for (Json::Value& line : record["combinations"]) {
        const std::int64_t win = line["win"].asInt64();
        line["win"] = Json::Int64(win * factor);
        lines += win;
    }
    record["win"] = Json::Int64(record["win"].asInt64() + lines * (factor - 1));
    record["total_win"] = record["win"];
}

// A bet per line as the machine sends it: plain decimal digits, nothing else.
int betValue(const std::string& text) {
    if (text.empty() || text.size() > 9) return -1;
    for (char c : text) {
        if (c < '0' || c > '9') return -1;
    }
    return std::stoi(text);
}

Json::Value betList() {
    Json::Value bets(Json::arrayValue);
    for (int bet : betRange()) bets.append(bet);
    return bets;
}


}  // namespace

void DemoWorld::installMachineRoutes() {
    using R = const testnet::Request&;
    using P = Player&;
    using M = const Machine&;
    route("GET", "/player/playerinfo",
          signedBy({"playerId", "gameId"}, forPlayer(Named::QueryId, [this](P p, R) { return playerInfo(p); })));
    routePattern("GET", R"(/games/([^/]+)/app/([^/]+)\.spin)",
                 forMachine(true, [this](M m, P p, R r) { return spin(m, p, r); }));
    routePattern("GET", R"(/games/([^/]+)/app/([^/]+)\.gethistory)",
                 forMachine(true, [this](M m, P p, R) { return history(m, p); }));
    routePattern("GET", R"(/games/([^/]+)/app/([^/]+)\.getjackpot)",
                 forMachine(true, [this](M m, P p, R r) { return pools(m, p, r); }));
    routePattern("GET", R"(/games/([^/]+)/app/buyTime)",
                 forMachine(false, [this](M m, P p, R) { return buyTime(m, p); }));
    routePattern("GET", R"(/games/([^/]+)/app/double)",
                 forMachine(false, [this](M, P p, R r) { return doubleUp(p, r); }));
}

DemoWorld::Handler DemoWorld::forMachine(bool byWord, MachineHandler handler) {
    return [this, byWord, handler = std::move(handler)](const testnet::Request& r) {
        const Machine* machine = r.matches.size() > 1 ? machineNamed(r.matches[1]) : nullptr;
        if (machine && byWord && (r.matches.size() < 3 || r.matches[2] != machine->requestWord)) machine = nullptr;
        if (!machine) return testnet::Response::text("no route for " + r.method + " " + r.path, 404);
        return withPlayer(
            Named::MachineQuery, r, [&](Player& p, const testnet::Request&) { return handler(*machine, p, r); },
            unknownPlayer(Named::MachineQuery));
    };
}

const Machine* DemoWorld::machineNamed(const std::string& name) const {
    for (const Machine& m : m_machines) {
        if (m.name == name) return &m;
    }
    return name == m_script.name ? &m_script : nullptr;
}

DemoWorld::Seat& DemoWorld::seatOf(Player& p, const Machine& machine) {
    auto seat = p.seats.find(machine.id);
    if (seat != p.seats.end()) return seat->second;
    std::seed_seq seed{m_boardSeed, static_cast<std::uint32_t>(std::stoll(p.id)),
                       static_cast<std::uint32_t>(machine.id)};
    Seat& fresh = p.seats[machine.id];
    fresh.boards.seed(seed);
    if (machine.newState) fresh.state = machine.newState();
    return fresh;
}

// What a machine asks for before its history: the player's balances, level and bets.
testnet::Response DemoWorld::playerInfo(Player& p) {
    Json::Value v = balances(p);
    v["leveled_up"] = false;
    v["default_denomination"] = betRange().front();
    for (int bet : betRange()) v["denominations"].append(bet);
    v["games"] = Json::Value(Json::arrayValue);
    return ok(v);
}

Json::Value DemoWorld::account(const Player& player) {
    Json::Value a;
    a["credits"] = Json::Int64(player.credits);
    a["exp"] = Json::Int64(player.experience);
    a["level"] = player.level;
    a["level_up_xp"] = Json::Int64(player.levelMaxXp);
    a["is_level_up"] = false;
    a["level_up_bonus"] = 0;
    return a;
}

// A spin costs the bet per line times the machine's lines and earns as much experience, which may
// raise the player's level (its bonus credited at once); the board is drawn from the player's own
// stream of boards for that machine, and the answer names the win sizes the win reached. The
// machine's own state of the player sees the board before its tickets and wins, and the last record
// once the free spins are settled.
testnet::Response DemoWorld::spin(const Machine& machine, Player& p, const testnet::Request& r) {
    const int bet = betValue(r.queryValue("bet"));
    const std::vector<int>& bets = betRange();
    if (std::find(bets.begin(), bets.end(), bet) == bets.end()) return error("no such bet");
    // Free spins play at the bet that won them and cost nothing.
    Seat& seat = seatOf(p, machine);
    FreeSpins& free = seat.freeSpins;
    const int played = freeSpinBet(free, bet);
    const std::int64_t totalBet =
        static_cast<std::int64_t>(played) * machine.stakedLines();
    const std::int64_t cost = free.running() ? 0 : totalBet;
    if (cost > p.credits) return error("not enough coins");

    std::mt19937& stream = seat.boards;
    if (seat.state) seat.state->staked(machine, played);
    Board board = drawBoard(machine, stream);
    if (seat.state) seat.state->drawn(machine, board, free.running());
    const Json::Value collection =
        m_collection.spin(machine, p.id, board, stream, played, p.gems, p.tickets, now());
    Json::Value records =
        machine.records ? machine.records(machine, board, played, stream) : Json::Value(Json::arrayValue);
    if (records.empty()) records.append(spinRecord(machine, board, played));
    // The wins, the free spins, the tickets and the saved state are the last record's.
    Json::Value& record = records[records.size() - 1];
    if (free.running() && machine.freeSpinLineFactor != 1) multiplyLineWins(record, machine.freeSpinLineFactor);
    DemoCollection::markTickets(machine, board, record);
    const Json::Value freeMembers = m_freeSpins ? settleFreeSpins(machine, free, record, played, totalBet)
                                                : Json::Value(Json::objectValue);
    if (seat.state) seat.state->settled(machine, record, free.running());
    const std::int64_t win = record["win"].asInt64();
    Level level{p.level, p.experience, p.levelMaxXp};
    const std::int64_t levelBonus = addExperience(level, cost);
    p.level = level.level;
    p.experience = level.experience;
    p.levelMaxXp = level.goal;
    p.credits += win - cost + levelBonus;
    if (machine.id == m_tournamentGame && !tournamentEnded()) {
        p.tournamentWinnings += win;
    } else if (machine.id != m_tournamentGame) {
        addQuickWin(p, win);
    }
    Json::Value ownMembers(Json::objectValue);
    if (seat.state) seat.state->answered(machine, ownMembers, record, played, cost, p.credits);
    ++p.spins;
    seat.lastRecord = record;
    seat.lastBet = played;
    m_doubles.newSpin(p.id, machine.id, win);

    Json::Value v;
    Json::Value& result = v["result"];
    result["account"] = account(p);
    if (levelBonus > 0) {
        result["account"]["is_level_up"] = true;
        result["account"]["level_up_bonus"] = Json::Int64(levelBonus);
    }
    result["bet_range"] = betList();
    result["bet"] = played;
    result["data"] = records;
    result["win_free"] = false;
    result["win_more_free"] = false;
    for (const std::string& name : freeMembers.getMemberNames()) result[name] = freeMembers[name];
    if (machine.answerMembers) machine.answerMembers(machine, record, result, stream);
    result["win_type"] = winTypes(win, totalBet);
    if (!collection.isNull()) result["collection"] = collection;
    for (const std::string& name : ownMembers.getMemberNames()) result[name] = ownMembers[name];
    return ok(v);
}

// The machine's saved state: its last spin, so the machine opens on the board it was left with.
testnet::Response DemoWorld::history(const Machine& machine, Player& p) {
    Json::Value v;
    Json::Value& result = v["result"];
    result["account"] = account(p);
    result["bet_range"] = betList();
    result["data"] = Json::Value(Json::arrayValue);
    auto seat = p.seats.find(machine.id);
    if (seat != p.seats.end() && !seat->second.lastRecord.isNull()) {
        result["data"].append(seat->second.lastRecord);
        result["bet"] = seat->second.lastBet;
    }
    result["win_free"] = false;
    result["win_more_free"] = false;
    const Json::Value collection = m_collection.state(machine, p.id, p.gems, p.tickets, now());
    if (!collection.isNull()) result["collection"] = collection;
    // A machine that keeps the player's state shows it from the first visit on.
    if (machine.newState) {
        const Seat& kept = seatOf(p, machine);
        if (kept.state) kept.state->history(machine, result);
    }
    return ok(v);
}

// A pool machine's pools for the bet the query names, the player's own: "error" for a bet the
// machine does not take or a machine without pools.
testnet::Response DemoWorld::pools(const Machine& machine, Player& p, const testnet::Request& r) {
    const int bet = betValue(r.queryValue("bet"));
    const std::vector<int>& bets = betRange();
    if (!machine.hasPools || std::find(bets.begin(), bets.end(), bet) == bets.end()) return error("no such pool");
    const Seat& seat = seatOf(p, machine);
    const Json::Value jackpot = seat.state ? seat.state->jackpot(machine, bet) : Json::Value();
    if (jackpot.isNull()) return error("no such pool");
    Json::Value v;
    v["jackpot"] = jackpot;
    return ok(v);
}

// More time for the collection event, paid in gems: the event's new state beside the gems left.
testnet::Response DemoWorld::buyTime(const Machine& machine, Player& p) {
    Json::Value v;
    v["result"]["collection"] = m_collection.buyTime(machine, p.id, p.gems, p.tickets, now());
    if (v["result"]["collection"].isNull()) return error("no time to buy");
    v["current_gems"] = Json::Int64(p.gems);
    return ok(v);
}

// A turn of the double-up game on the player's last win on the machine the query names.
testnet::Response DemoWorld::doubleUp(Player& p, const testnet::Request& r) {
    DemoDouble::Turn turn =
        m_doubles.play(p.id, betValue(r.queryValue("gameid")), betValue(r.queryValue("type")),
                       r.queryValue("usegem") == "1", p.credits, p.gems);
    if (!turn.ok) return error(turn.error);
    Json::Value v;
    v["result"] = turn.result;
    return ok(v);
}

}  // namespace demo
