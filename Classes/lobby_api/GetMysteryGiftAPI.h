#pragma once
// The player's mystery gifts and the level of the next one. The decoded flag holds for any JSON object.
#include <string>
#include <vector>

#include "base/Create.h"
#include "network/BaseNetworkRequest.h"
#include "util/MysteryGift.h"

class GetMysteryGiftAPI : public BaseNetworkRequest {
public:
    [[nodiscard]] static GetMysteryGiftAPI* create(ZQHTTPRequestDelegate* delegate);

    using BaseNetworkRequest::decode;
    void decode(std::string body) override;

    // The "gifts" list of an answer (entries that are not objects are left out).
    static std::vector<MysteryGift> readGifts(const Json::Value& answer);

protected:
    friend class eng::Creation;
    GetMysteryGiftAPI() = default;
};
