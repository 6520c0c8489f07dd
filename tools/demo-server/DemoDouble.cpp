/*
 * Plays the double-up game as a small state machine: a spin sets the stake, each turn settles it
 * and decides whether another is accepted. The card generators are kept apart from the games, so a
 * new spin carries on the card sequence instead of repeating it.
 */
#include "DemoDouble.h"

namespace demo {

void DemoDouble::newSpin(const std::string& playerId, int gameId, std::int64_t win) {
    Game& game = m_games[{playerId, gameId}];
    // Drops whatever the previous game left, including a lost stake that could still be replayed.
    game = Game();
    game.stake = win;
    game.open = win >= 1;
}

// Hearts and diamonds are red, spades and clubs black.
bool DemoDouble::right(int guess, int suit) {
    if (guess >= 1 && guess <= 4) return guess == suit;
    const bool red = suit == 2 || suit == 4;
    return (guess == 5 && red) || (guess == 6 && !red);
}

DemoDouble::Turn DemoDouble::play(const std::string& playerId, int gameId, int type, bool usegem,
                                  std::int64_t& credits, std::int64_t& gems) {
    Turn turn;
    auto found = m_games.find({playerId, gameId});
    if (found == m_games.end() || !found->second.open) {
        turn.error = "no game to play";
        return turn;
    }
    Game& game = found->second;
    int guess = type;
    if (type == 0) {
        if (!usegem || game.lostStake < 1 || gems < kRetryGems) {
            turn.error = "no turn to play again";
            return turn;
        }
        gems -= kRetryGems;
        // Undoes the loss before the new card is settled: a lost 100 comes back, and a right
        // colour then adds 100 more. A replay does not count as a turn.
        credits += game.lostStake;
        game.stake = game.lostStake;
        game.lostStake = 0;
        guess = game.lastGuess;
    } else if (type < 0 || type > 6 || game.stake < 1 || game.turns >= kTurns) {
        turn.error = "no such turn";
        return turn;
    } else {
        ++game.turns;
    }
    game.lastGuess = guess;

    auto cards = m_cards.find({playerId, gameId});
    if (cards == m_cards.end()) {
        // The player id has to read as a number, since stoll throws otherwise.
        std::seed_seq seed{m_seed, static_cast<std::uint32_t>(std::stoll(playerId)),
                           static_cast<std::uint32_t>(gameId), 0x0D0Bu};
        cards = m_cards.emplace(std::make_pair(playerId, gameId), std::mt19937(seed)).first;
    }
    const int suit = std::uniform_int_distribution<int>(1, 4)(cards->second);
    const int number = std::uniform_int_distribution<int>(1, 13)(cards->second);
    const std::int64_t win = !right(guess, suit) ? 0 : game.stake * (guess <= 4 ? 4 : 2);
    // The stake counts as already in the credits: 100 on a right suit wins 400 and adds 300.
    credits += win - game.stake;
    const bool canDouble = win >= 1 && game.turns < kTurns;
    bool canUseGem = false;
    if (win < 1) {
        // A lost replay lands here too, so it can be repeated while the gems last, even after the
        // fifth turn.
        game.lostStake = game.stake;
        canUseGem = gems >= kRetryGems;
    }
    game.stake = win;
    game.open = canDouble || canUseGem;

    Json::Value& r = turn.result;
    r["win"] = Json::Int64(win);
    r["poker"]["type"] = suit;
    r["poker"]["number"] = number;
    r["can_double"] = canDouble ? 1 : 0;
    r["can_use_gem"] = canUseGem ? 1 : 0;
    r["cost"] = Json::Int64(kRetryGems);
    r["gems"] = Json::Int64(gems);
    r["credits"] = Json::Int64(credits);
    turn.ok = true;
    return turn;
}

}  // namespace demo
