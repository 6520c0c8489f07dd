#pragma once
// Opens a mystery gift: the gift list and the new balance. The gift dialog relies on the decoded
// flag alone, which holds for any JSON object.
#include <string>

#include "network/BaseNetworkRequest.h"

class CollectMysteryGiftAPI : public BaseNetworkRequest {
public:
    [[nodiscard]] static CollectMysteryGiftAPI* create(ZQHTTPRequestDelegate* delegate);

    using BaseNetworkRequest::decode;
    void decode(std::string body) override;

protected:
    friend class BaseNetworkRequest;
    CollectMysteryGiftAPI() = default;
};
