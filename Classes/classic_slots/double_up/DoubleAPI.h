#pragma once
// One turn of the double-up card game on the machine's own server: the guess (a suit, a colour, or
// 0 for the paid new try of a lost turn) goes out, the card the server drew and the amount after the
// turn come back, with the player's balances beside them.
#include <cstdint>
#include <string>

#include "base/Create.h"
#include "network/BaseNetworkRequest.h"
#include "util/GameInfo.h"

// What a turn guesses; the request's type.
enum DoubleGuess {
    DoubleGuessRetry = 0,
    DoubleGuessSpades = 1,
    DoubleGuessHearts = 2,
    DoubleGuessClubs = 3,
    DoubleGuessDiamonds = 4,
    DoubleGuessRed = 5,
    DoubleGuessBlack = 6
};

class DoubleAPI : public BaseNetworkRequest {
public:
    using BaseNetworkRequest::decode;

    // Not started; in the frame's release pool. Null when the request cannot be made.
    [[nodiscard]] static DoubleAPI* create(ZQHTTPRequestDelegate* delegate, const GameInfo& info, int type,
                                           int number, bool usegem);

    // Only an answer whose "status" is "ok" is decoded.
    void decode(std::string body) override;

    // The amount after the turn (0 after a loss).
    std::int64_t win = 0;
    // The card drawn: 1 spades, 2 hearts, 3 clubs, 4 diamonds.
    int suit = 0;
    int number = 0;
    int canDouble = 0;
    int canUseGem = 0;
    // The gem price of a new try.
    int cost = 0;

protected:
    friend class eng::Creation;
    DoubleAPI() = default;
};
