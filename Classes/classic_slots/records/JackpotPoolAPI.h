#pragma once
// The pool request of a machine with progressive pools (the record's `pools`): an unsigned GET of
// "<gameUrl>/app/<requestWord>.getjackpot?uid=..&token=..&bet=.." on the machine's server, logged
// without the token. Its answer carries the pools in a top-level "jackpot" object, one key a sign of
// the record. A machine names it in its header over its record:
// `using ChristmasGetJackPotAPI = ThemedPoolAPI<ChristmasTheme>;`.
//
// The answer counts as decoded whenever it is a JSON object, whatever its status; only an "ok" one
// brings pools (each a double, so a pool past 2^24 stays exact; a missing or mistyped key reads 0).
// A body that is not a JSON object is no answer at all: the caller hears of it as of a failed
// transfer.
#include <string>
#include <vector>

#include "classic_slots/records/ClassicSlotsBasicAPI.h"
#include "classic_slots/records/SlotsTheme.h"

class JackpotPoolAPI : public ClassicSlotsBasicAPI {
public:
    using ClassicSlotsBasicAPI::decode;
    using ClassicSlotsBasicAPI::init;

    static constexpr float kTimeoutSeconds = 20.0f;

    // Not started; autoreleased, null when the request does not initialise.
    [[nodiscard]] static JackpotPoolAPI* create(ZQHTTPRequestDelegate* delegate, const GameInfo& info,
                                                const SlotsTheme& theme, int bet);
    // "<gameUrl>/app/<word>.getjackpot?uid=..&token=..&bet=..", the values percent-encoded.
    static std::string createPoolUrl(const GameInfo& info, const std::string& word, int bet);
    // The pools of the record's signs, in their order, from a "jackpot" object (0 for each key it
    // lacks, all 0 when it is no object).
    static std::vector<double> readPools(const Json::Value& jackpot, const SlotsTheme& theme);

    // Reads nothing of the spin answers' keys: only "status" and "jackpot".
    void decode(const Json::Value& answer) override;
    void requestFinished(ZQHTTPRequest* request) override;

    // The pools of an "ok" answer, one a sign; empty before it and for any other status.
    const std::vector<double>& getPools() const { return m_pools; }
    int bet() const { return m_bet; }

protected:
    JackpotPoolAPI() = default;
    ~JackpotPoolAPI() override = default;

private:
    const SlotsTheme* m_theme = nullptr;
    std::vector<double> m_pools;
    int m_bet = 0;
};

template <class Record>
class ThemedPoolAPI final : public JackpotPoolAPI {
public:
    [[nodiscard]] static JackpotPoolAPI* create(ZQHTTPRequestDelegate* delegate, const GameInfo& info, int bet) {
        return JackpotPoolAPI::create(delegate, info, Record::get(), bet);
    }

    ThemedPoolAPI() = delete;
};
