#pragma once
// The prize wheel's configuration: the free wheel's values, the paid wheels' values and the free-spin
// times. The decoded flag holds for any JSON object; the caller judges the status (isAccepted(): it
// was "ok").
#include <string>

#include "base/Create.h"
#include "network/BaseNetworkRequest.h"

class GetRouletteAPI : public BaseNetworkRequest {
public:
    static constexpr int kDefaultSlots = 16;

    [[nodiscard]] static GetRouletteAPI* create(ZQHTTPRequestDelegate* delegate);

    using BaseNetworkRequest::decode;
    void decode(std::string body) override;

    bool isAccepted() const { return m_accepted; }

protected:
    friend class eng::Creation;
    GetRouletteAPI() = default;

private:
    bool m_accepted = false;
};
