#pragma once
// The guest and Facebook login requests to the lobby server, and the decoding of the login answer
// into DataCenter. The login scene keeps one request, cancels it before making a new one, and reads
// the scene's own settings from the same answer with readSceneSettings().
#include <string>

#include "base/Create.h"
#include "network/BaseNetworkRequest.h"

class LoginAPI : public BaseNetworkRequest {
public:
    static constexpr int kTypeGuest = 0;
    static constexpr int kTypeFacebook = 1;
    static constexpr float kTimeoutSeconds = 10;
    // The answer's "code" when Facebook refused the access token.
    static constexpr int kFacebookRefusedCode = 190;

    [[nodiscard]] static LoginAPI* createGuest(ZQHTTPRequestDelegate* delegate);
    [[nodiscard]] static LoginAPI* createFacebook(ZQHTTPRequestDelegate* delegate,
                                                  const std::string& accessToken);

    int getType() const { return m_type; }

    using BaseNetworkRequest::decode;
    // Fills DataCenter from an "ok" answer; anything else changes nothing. Decoding the same answer
    // twice leaves the state of decoding it once.
    void decode(std::string body) override;

    // The part of the login answer the login scene applies: the rating settings, the advert interval,
    // the offer-wall switch and the earn-free rows. True for an "ok" answer (the settings are then in
    // DataCenter); otherwise `code` (when given) receives the answer's "code", 0 without one.
    static bool readSceneSettings(const std::string& body, int* code = nullptr);

protected:
    friend class eng::Creation;
    LoginAPI() = default;

private:
    // The guest login's form fields, and a readable copy of them in the log.
    void addGuestFields(const std::string& deviceId, const std::string& key, const std::string& address);

    int m_type = kTypeGuest;
};
