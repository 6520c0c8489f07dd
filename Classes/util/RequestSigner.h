#pragma once
// Signatures of lobby-server requests: the lower-case hex MD5 of the signing
// secret followed directly by the request's parameter list, a text that starts
// with a comma and holds name=value pairs in the request's fixed order. Only
// the digest travels, as the parameter `key`; the list itself is not sent.
// Values go into the list raw, as the server signs them; encoding them for the
// address is the request's business.
#include <string>

class RequestSigner {
public:
    // Signs with the secret of AppConfig. Without one the error is logged and
    // the answer is empty: the server refuses such a request, and nothing breaks here.
    static std::string sign(const std::string& paramList);
    static std::string signWithSecret(const std::string& secret, const std::string& paramList);

    // The parameter lists, one per kind of signed request.
    // Guest login: ",uid=%s,appVer=%d,device=%d" with the device id.
    static std::string guestLoginList(const std::string& deviceId);
    // Facebook login: ",appVer=%d,device=%d"; the same on every device.
    static std::string facebookLoginList();
    // Player information: ",playerId=%s,gameId=%d".
    static std::string playerInfoList(const std::string& playerId, int gameId);
    // Bonus collect and time until the bonus: ",playerId=%s".
    static std::string playerList(const std::string& playerId);
    // Google store and prize-wheel purchase verification: ",playerId=%s,data=%s,signature=%s".
    static std::string googleVerifyList(const std::string& playerId, const std::string& data,
                                        const std::string& signature);
    // Amazon store and prize-wheel purchase verification: ",playerId=%s,userId=%s,data=%s".
    static std::string amazonVerifyList(const std::string& playerId, const std::string& userId,
                                        const std::string& data);
    // Receipt verification: ",playerId=%s,data=%s".
    static std::string receiptList(const std::string& playerId, const std::string& data);
};
