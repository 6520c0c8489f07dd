/*
 * Keeps one timed ticket window per player and machine in a shared map. A spin opens or advances
 * the window and may change the board, so it has to run before the wins are read. A history answer
 * and a purchase of time work only on a window that a spin has already made.
 */
#include "DemoCollection.h"

namespace demo {

Json::Value DemoCollection::describe(const Event& e, bool begun, std::int64_t gems, std::int64_t tickets,
                                     std::int64_t now) const {
    const bool over = !e.finished && now >= e.end;
    Json::Value c;
    c["count"] = e.count;
    c["max"] = kMax;
    c["begin_time"] = Json::Int64(e.begin);
    c["end_time"] = Json::Int64(e.end);
    c["current_time"] = Json::Int64(now);
    c["ticket"] = Json::Int64(e.ticket);
    c["is_begin"] = begun;
    c["is_finish"] = e.finished;
    c["time_over"] = over;
    c["can_use_gem"] = over && gems >= kTimePrice;
    c["time_price"] = kTimePrice;
    c["extra_time"] = kExtraSeconds;
    c["total_time"] = Json::Int64(m_seconds);
    c["total_ticket"] = Json::Int64(tickets);
    return c;
}

Json::Value DemoCollection::spin(const Machine& machine, const std::string& player, Board& board,
                                 std::mt19937& random, int bet, std::int64_t gems, std::int64_t& tickets,
                                 std::int64_t now) {
    if (machine.ticket == 0 || board.empty()) return Json::Value();
    Event& e = m_events[{player, machine.id}];
    // An end of 0 is an entry the map has just created. A time-out is replaced only after it has
    // been reported, which leaves a chance to buy time: with the end at 3600, a spin at 3700
    // reports it and the next spin starts afresh.
    const bool fresh = e.end == 0 || e.finished || e.overReported;
    if (fresh) e = Event{now, now + m_seconds, 0, 0, false, false};
    if (now >= e.end) {
        e.overReported = true;
        return describe(e, false, gems, tickets, now);
    }
    // About one board in four shows a ticket, on any cell but a scatter's, nor on a machine whose wilds
    // hold or grow over their reels a wild's.
    if (random() % 4 == 0) {
        std::uniform_int_distribution<size_t> reel(0, board.size() - 1);
        std::vector<int>& column = board[reel(random)];
        std::uniform_int_distribution<size_t> row(0, column.size() - 1);
        int& cell = column[row(random)];
        const bool wildStays = machine.ticketSparesWilds && cell == machine.wild;
        if (cell != machine.scatter && !wildStays) {
            cell = machine.ticket;
            ++e.count;
            // The count grows by one but the sum by the bet: tickets landing at bets 5 and 20 give
            // a count of 2 and 25 held.
            e.ticket += bet;
        }
    }
    if (e.count >= kMax) {
        e.count = kMax;
        e.finished = true;
        // Paid in once per window, since a finished event is replaced by the next spin before it
        // can count again.
        tickets += e.ticket;
    }
    return describe(e, fresh, gems, tickets, now);
}

void DemoCollection::markTickets(const Machine& machine, const Board& board, Json::Value& record) {
    if (machine.ticket == 0) return;
    Json::Value& marks = record["collection_matrix"] = Json::Value(Json::arrayValue);
    int count = 0;
    for (const auto& reel : board) {
        Json::Value column(Json::arrayValue);
        for (int symbol : reel) {
            column.append(symbol == machine.ticket ? 1 : 0);
            count += symbol == machine.ticket;
        }
        marks.append(column);
    }
    record["collection_count"] = count;
}

Json::Value DemoCollection::state(const Machine& machine, const std::string& player, std::int64_t gems,
                                  std::int64_t tickets, std::int64_t now) {
    auto it = m_events.find({player, machine.id});
    if (it == m_events.end()) return Json::Value();
    Event& e = it->second;
    // A history answer also counts as the report, so the next spin opens a new window unless time
    // is bought first.
    if (!e.finished && now >= e.end) e.overReported = true;
    return describe(e, false, gems, tickets, now);
}

Json::Value DemoCollection::buyTime(const Machine& machine, const std::string& player, std::int64_t& gems,
                                    std::int64_t tickets, std::int64_t now) {
    auto it = m_events.find({player, machine.id});
    if (it == m_events.end() || gems < kTimePrice) return Json::Value();
    Event& e = it->second;
    if (e.finished || now < e.end) return Json::Value();
    gems -= kTimePrice;
    // Runs from the purchase, not from the old end: an end of 3600 bought at 4000 becomes 4600.
    // Count and held tickets stay.
    e.end = std::max(e.end, now) + kExtraSeconds;
    // Left set, this would make the next spin discard the window just paid for.
    e.overReported = false;
    return describe(e, false, gems, tickets, now);
}

}  // namespace demo
