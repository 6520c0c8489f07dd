#pragma once
// Spins the prize wheel. The stop index and the reward of an "ok" answer are kept on the request; the
// new balance and the wheel's times go to DataCenter. The decoded flag holds for any JSON object;
// isAccepted() tells an "ok" answer.
#include <cstdint>
#include <string>

#include "base/Create.h"
#include "network/BaseNetworkRequest.h"

class DailyRouletteAPI : public BaseNetworkRequest {
public:
    [[nodiscard]] static DailyRouletteAPI* create(ZQHTTPRequestDelegate* delegate);

    using BaseNetworkRequest::decode;
    void decode(std::string body) override;

    int getStopIndex() const { return m_stopIndex; }
    std::int64_t getReward() const { return m_reward; }
    // The answer's "status" was "ok".
    bool isAccepted() const { return m_accepted; }

protected:
    friend class eng::Creation;
    DailyRouletteAPI() = default;

private:
    int m_stopIndex = 0;
    std::int64_t m_reward = 0;
    bool m_accepted = false;
};
