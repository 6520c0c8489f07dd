// The quick matches of the game-API server: contests of a fixed length for every machine at once,
// each followed by 60 s frozen and then a new tour; the player's wins outside the tournament's machine
// count, against twelve players the seed makes. The three leaders win 50,000, 20,000 and 10,000, a
// player among them is credited once the contest is over (the user info then answers it). Beside it
// the last win of some player, a newer one every 20 s.
#include <algorithm>

#include "DemoWorld.h"

namespace demo {

namespace {

constexpr std::int64_t kFrozenSeconds = 60;
constexpr std::int64_t kBonuses[] = {50000, 20000, 10000};
constexpr int kRivals = 12;
constexpr int kRangeRows = 5;
constexpr std::int64_t kLastWinSeconds = 20;
const char* const kNames[] = {"Abe", "Bea", "Cal", "Dot", "Eli", "Fay", "Gil", "Hal", "Ivy", "Jo", "Kai", "Liv"};

}  // namespace

std::int64_t DemoWorld::quickTour(std::int64_t at) const {
    return (at - m_quickStart) / (m_quickSeconds + kFrozenSeconds) + 1;
}

std::int64_t DemoWorld::quickTourStart(std::int64_t tour) const {
    return m_quickStart + (tour - 1) * (m_quickSeconds + kFrozenSeconds);
}

// A rival's win in `tour` so far: its share of what it wins by the contest's end grows with the time.
std::int64_t DemoWorld::quickRivalWin(int rival, std::int64_t tour, std::int64_t at) const {
    std::seed_seq seq{m_boardSeed, static_cast<std::uint32_t>(tour), static_cast<std::uint32_t>(rival)};
    std::mt19937 draw(seq);
    const std::int64_t full = 100 * static_cast<std::int64_t>(1 + draw() % 300);
    const std::int64_t elapsed = std::clamp<std::int64_t>(at - quickTourStart(tour), 0, m_quickSeconds);
    return full * elapsed / m_quickSeconds;
}

void DemoWorld::addQuickWin(Player& p, std::int64_t win) {
    const std::int64_t at = now();
    settleQuick(p, at);
    const std::int64_t tour = quickTour(at);
    if (at - quickTourStart(tour) >= m_quickSeconds) return;  // frozen
    if (p.quickTour != tour) {
        p.quickTour = tour;
        p.quickWin = 0;
    }
    p.quickWin += win;
}

// The rows of `tour` at `at`: the rivals and every player who won in it, best first (ties by id).
std::vector<DemoWorld::QuickRow> DemoWorld::quickRows(std::int64_t tour, std::int64_t at) const {
    std::vector<QuickRow> rows;
    for (int i = 0; i < kRivals; ++i) {
        rows.push_back(QuickRow{std::to_string(90201 + i), kNames[i], quickRivalWin(i, tour, at)});
    }
    for (const auto& entry : m_players) {
        const Player& p = *entry.second;
        if (p.quickTour == tour && p.quickWin > 0) rows.push_back(QuickRow{p.id, p.name, p.quickWin, p.credits});
    }
    std::stable_sort(rows.begin(), rows.end(), [](const QuickRow& a, const QuickRow& b) {
        return a.win != b.win ? a.win > b.win : a.id < b.id;
    });
    return rows;
}

// Credits the leader's bonus of the player's last contest once it is over.
void DemoWorld::settleQuick(Player& p, std::int64_t at) {
    if (p.quickTour == 0 || p.quickPaidTour == p.quickTour) return;
    const std::int64_t end = quickTourStart(p.quickTour) + m_quickSeconds;
    if (at < end) return;
    const std::vector<QuickRow> rows = quickRows(p.quickTour, end);
    for (size_t i = 0; i < rows.size() && i < 3; ++i) {
        if (rows[i].id == p.id) p.credits += kBonuses[i];
    }
    p.quickPaidTour = p.quickTour;
}

Json::Value DemoWorld::quickRow(const QuickRow& row, std::int64_t bonus, int rank) const {
    Json::Value v;
    v["uid"] = row.id;
    v["win"] = Json::Int64(row.win);
    if (rank > 0) {
        v["rank"] = rank;
    } else {
        v["bonus"] = Json::Int64(bonus);
    }
    Json::Value& info = v["player_info"];
    info["playerId"] = row.id;
    info["name"] = row.name;
    // A rival shows the champion's picture, which the server serves; a player its own.
    const bool rival = row.id.compare(0, 3, "902") == 0;
    info["avatar"] = m_base + (rival ? std::string("/avatars/champion.png") : "/avatars/" + row.id + ".png");
    info["credits"] = Json::Int64(row.credits);
    info["level"] = 8;
    info["device"] = 1;
    return v;
}

testnet::Response DemoWorld::quickRanking(Player& p) {
    const std::int64_t at = now();
    settleQuick(p, at);
    const std::int64_t tour = quickTour(at);
    const std::int64_t start = quickTourStart(tour);
    const bool frozen = at - start >= m_quickSeconds;
    const std::vector<QuickRow> rows = quickRows(tour, at);
    Json::Value v;
    v["match_status"] = frozen ? "FROZEN" : "MATCHING";
    v["current_tour_id"] = Json::Int64(tour);
    v["current_time"] = Json::Int64(at);
    v["end_time"] = Json::Int64(start + m_quickSeconds);
    v["frozen_end_time"] = Json::Int64(start + m_quickSeconds + kFrozenSeconds);
    v["jackpot"] = Json::Int64(kBonuses[0] + kBonuses[1] + kBonuses[2]);
    v["total_players"] = static_cast<int>(rows.size());
    Json::Value& top = v["top_ranks"];
    top = Json::Value(Json::arrayValue);
    for (size_t i = 0; i < rows.size() && i < 3; ++i) top.append(quickRow(rows[i], kBonuses[i], 0));
    // Five rows around the player's own place (the player counts with no win too).
    std::vector<QuickRow> ranked = rows;
    auto mine = std::find_if(ranked.begin(), ranked.end(), [&p](const QuickRow& r) { return r.id == p.id; });
    if (mine == ranked.end()) {
        ranked.push_back(QuickRow{p.id, p.name, 0, p.credits});
        mine = ranked.end() - 1;
    }
    const auto place = static_cast<int>(mine - ranked.begin());
    const int first = std::max(0, std::min(place - 2, static_cast<int>(ranked.size()) - kRangeRows));
    Json::Value& range = v["player_range"];
    range = Json::Value(Json::arrayValue);
    for (int i = first; i < static_cast<int>(ranked.size()) && i < first + kRangeRows; ++i) {
        range.append(quickRow(ranked[static_cast<size_t>(i)], 0, i + 1));
    }
    return ok(v);
}

testnet::Response DemoWorld::quickLastWin() const {
    const std::int64_t id = (now() - m_quickStart) / kLastWinSeconds + 1;
    std::seed_seq seq{m_boardSeed, static_cast<std::uint32_t>(id), 0x6c617374u};
    std::mt19937 draw(seq);
    const int who = static_cast<int>(draw() % kRivals);
    const QuickRow row{std::to_string(90201 + who), kNames[who], 0};
    Json::Value v;
    v["last_win_id"] = Json::Int64(id);
    v["cd_time"] = static_cast<int>(kLastWinSeconds);
    v["player_info"] = quickRow(row, 0, 1)["player_info"];
    Json::Value& win = v["last_win"];
    win["uid"] = row.id;
    win["win"] = Json::Int64(5000 * static_cast<std::int64_t>(1 + draw() % 200));
    win["bet"] = 100;
    return ok(v);
}

void DemoWorld::installQuickMatchRoutes() {
    using R = const testnet::Request&;
    m_quickStart = now();
    route("GET", "/api/app/fastMatch.getRankInfo", [this](R r) {
        std::lock_guard<std::mutex> lock(m_mutex);
        Player* p = playerById(r.queryValue("uid"));
        if (!p) return unknownPlayer(Named::QueryId);
        return quickRanking(*p);
    });
    route("GET", "/api/app/fastLastWin.getLastWin", [this](R) { return quickLastWin(); });
}

}  // namespace demo
