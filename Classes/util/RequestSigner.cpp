/*
 * Builds the parameter list of each kind of signed request and turns a list into its signature. A
 * caller makes the list with the matching builder and hands it to sign, which fetches the
 * configured secret and leaves the hashing to signWithSecret. The builders only join text, so name
 * order and spelling are part of what is signed.
 */
#include "util/RequestSigner.h"

#include "base/Log.h"
#include "util/AppConfig.h"
#include "util/BuildConstants.h"
#include "util/MD5.h"
#include "util/Singleton.h"

std::string RequestSigner::sign(const std::string& paramList) {
    const AppConfig* config = Singleton<AppConfig>::getInstance();
    if (!config->hasSigningSecret()) {
        eng::log(
            "RequestSigner: cannot sign the request, no request-signing secret is set (QH_SIGNING_SECRET)");
        return std::string();
    }
    return signWithSecret(config->signingSecret(), paramList);
}

std::string RequestSigner::signWithSecret(const std::string& secret, const std::string& paramList) {
    // Nothing is put between the two parts, because the list brings its own leading comma: secret
    // "abc" and player 7 hash as "abc,playerId=7".
    return MD5::hexDigest(secret + paramList);
}

std::string RequestSigner::guestLoginList(const std::string& deviceId) {
    // Version and device code are build constants, so only the device id varies between callers of
    // one build.
    return ",uid=" + deviceId + ",appVer=" + std::to_string(build::kAppVersion) +
           ",device=" + std::to_string(build::kDeviceCode);
}

std::string RequestSigner::facebookLoginList() {
    return ",appVer=" + std::to_string(build::kAppVersion) + ",device=" + std::to_string(build::kDeviceCode);
}

std::string RequestSigner::playerInfoList(const std::string& playerId, int gameId) {
    return ",playerId=" + playerId + ",gameId=" + std::to_string(gameId);
}

std::string RequestSigner::playerList(const std::string& playerId) {
    return ",playerId=" + playerId;
}

std::string RequestSigner::googleVerifyList(const std::string& playerId, const std::string& data,
                                            const std::string& signature) {
    return ",playerId=" + playerId + ",data=" + data + ",signature=" + signature;
}

std::string RequestSigner::amazonVerifyList(const std::string& playerId, const std::string& userId,
                                            const std::string& data) {
    return ",playerId=" + playerId + ",userId=" + userId + ",data=" + data;
}

std::string RequestSigner::receiptList(const std::string& playerId, const std::string& data) {
    return ",playerId=" + playerId + ",data=" + data;
}
