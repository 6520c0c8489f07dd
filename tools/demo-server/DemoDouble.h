#pragma once
// The demo's double-up card game, one game per player and machine, on the win of the player's last
// spin there. A right suit (guess 1 to 4) pays four times the stake, a right colour (5 red, 6 black)
// twice, anything else nothing; the player's credits move by the difference. The game goes on while
// the win is at least 1 and fewer than five turns were played. After a loss the turn may be played
// again for 10 gems while the gems cover them (guess 0 with usegem 1: the lost stake back on the
// same guess, a new card). Once the game has ended, or before any win, a turn is refused until the
// next spin on that machine.
#include <json/json.h>

#include <cstdint>
#include <map>
#include <random>
#include <string>
#include <utility>

namespace demo {

class DemoDouble {
public:
    static constexpr int kTurns = 5;
    static constexpr std::int64_t kRetryGems = 10;

    // The cards follow from the seed, the player and the machine.
    void setSeed(std::uint32_t seed) { m_seed = seed; }

    // A spin on the machine: a new game on its win (0: nothing to double).
    void newSpin(const std::string& playerId, int gameId, std::int64_t win);

    // One turn with the player's balances: the answer's "result" ("win", "poker", "can_double",
    // "can_use_gem", "cost", "gems", "credits"), or an error message and the balances untouched.
    struct Turn {
        bool ok = false;
        Json::Value result;
        std::string error;
    };
    Turn play(const std::string& playerId, int gameId, int type, bool usegem, std::int64_t& credits,
              std::int64_t& gems);

private:
    struct Game {
        std::int64_t stake = 0;  // at stake in the next turn
        int turns = 0;
        int lastGuess = 0;
        std::int64_t lostStake = 0;  // the stake of a lost turn that may be played again
        bool open = false;
    };
    static bool right(int guess, int suit);

    std::uint32_t m_seed = 0;
    std::map<std::pair<std::string, int>, Game> m_games;
    std::map<std::pair<std::string, int>, std::mt19937> m_cards;
};

}  // namespace demo
