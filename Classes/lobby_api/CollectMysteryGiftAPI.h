#pragma once
// Opens a mystery gift: the gift list and the new balance. The decoded flag holds for any JSON
// object; only an accepted answer ("status" "ok", isAccepted()) changes anything.
#include <string>

#include "base/Create.h"
#include "network/BaseNetworkRequest.h"

class CollectMysteryGiftAPI : public BaseNetworkRequest {
public:
    [[nodiscard]] static CollectMysteryGiftAPI* create(ZQHTTPRequestDelegate* delegate);

    using BaseNetworkRequest::decode;
    void decode(std::string body) override;

    bool isAccepted() const { return m_accepted; }

protected:
    friend class eng::Creation;
    CollectMysteryGiftAPI() = default;

private:
    bool m_accepted = false;
};
