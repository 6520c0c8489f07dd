#pragma once
// The ticket-collection event of the demo's machines that have a ticket symbol: for each player and
// machine a window of time in which the ticket, landing on about one board in four, counts towards
// 30. The spin that starts a window says "is_begin"; the one that reaches 30 says "is_finish" and
// turns the Lucky Tickets held into the player's tickets; a spin or a history after the window
// says "time_over", with "can_use_gem" while the player's gems pay for more time. The next spin
// after a finish or a reported time-out starts a new window.
#include <json/json.h>

#include <cstdint>
#include <map>
#include <random>
#include <string>
#include <utility>

#include "DemoMachines.h"

namespace demo {

class DemoCollection {
public:
    static constexpr int kMax = 30;
    static constexpr int kTimePrice = 10;
    static constexpr int kExtraSeconds = 600;

    void setWindowSeconds(std::int64_t seconds) { m_seconds = seconds; }
    std::int64_t windowSeconds() const { return m_seconds; }

    // One spin of `player` on `machine` at `bet` per line, at `now`: may put a ticket on `board`
    // (before its wins are counted, which the ticket never joins). The "collection" object of the
    // answer, null for a machine without the event; `tickets` (the player's) grows at a finish.
    Json::Value spin(const Machine& machine, const std::string& player, Board& board, std::mt19937& random,
                     int bet, std::int64_t gems, std::int64_t& tickets, std::int64_t now);
    // The ticket's cell in the spin's record: "collection_matrix" and "collection_count".
    static void markTickets(const Machine& machine, const Board& board, Json::Value& record);
    // The event as a history answer carries it; null when there is none.
    Json::Value state(const Machine& machine, const std::string& player, std::int64_t gems,
                      std::int64_t tickets, std::int64_t now);
    // More time for `kTimePrice` gems, only after the window ended without a finish: the event's
    // new state, or null (and the gems unchanged) when there is nothing to buy or too few gems.
    Json::Value buyTime(const Machine& machine, const std::string& player, std::int64_t& gems,
                        std::int64_t tickets, std::int64_t now);

private:
    struct Event {
        std::int64_t begin = 0;
        std::int64_t end = 0;
        int count = 0;
        std::int64_t ticket = 0;  // Lucky Tickets held, lost at a time-out
        bool finished = false;
        bool overReported = false;
    };
    Json::Value describe(const Event& e, bool begun, std::int64_t gems, std::int64_t tickets,
                         std::int64_t now) const;

    std::int64_t m_seconds = 3600;
    std::map<std::pair<std::string, int>, Event> m_events;  // by player id and game id
};

}  // namespace demo
