#pragma once
// The login screen: the first screen of the player's road and the one every re-login returns to.
// It applies the stored sound switches, hands the engine the packed textures' key, uploads a saved
// script error log, logs the player in (as a guest, or through Facebook for a player marked as a
// Facebook user), applies its part of the login answer and opens the machine list no sooner than
// kMinimumStayMs after it appeared. A required version above ours keeps the forced-upgrade dialog up.
#include <cstdint>
#include <string>

#include "base/Ref.h"
#include "network/ZQHTTPRequest.h"
#include "scene/Scene.h"

namespace eng {
class CallFunc;
class TextLabel;
}  // namespace eng

class ConnectionErrorDialog;
class LoginAPI;
class PostLuaErrLogAPI;

class LobbyLoadingScene : public eng::Layer, public ZQHTTPRequestDelegate {
public:
    // The screen stays at least this long after it appeared, so the player can read it.
    static constexpr std::int64_t kMinimumStayMs = 2000;
    // A Facebook user is asked for the Facebook login this long after the screen appeared.
    static constexpr float kFacebookLoginDelaySeconds = 1.0f;
    // The script error log, in the external storage folder.
    static constexpr const char* kErrorLogName = "errLog";
    // The login and machine-list screens are laid out on this size, centred on the window.
    static constexpr float kLayoutWidth = 960;
    static constexpr float kLayoutHeight = 640;
    static constexpr const char* kFooterText = "Version 6.2.2";

    // --- what the login and machine-list screens share
    // A new scene tagged for the re-login holding `layer` in a kLayoutWidth x kLayoutHeight container
    // at the window's centre; null when any of them is missing.
    static eng::Scene* sceneHolding(eng::Layer* layer);
    // Runs `then` on `node` once the screen that appeared at `appearedAt` (wall-clock ms) has shown
    // for kMinimumStayMs: at once when that time is past, else after the rest of it.
    static void afterMinimumStay(eng::Node* node, std::int64_t appearedAt, eng::CallFunc* then);
    // A label in the screens' font with their shadow, added to `parent` at `at`.
    static eng::TextLabel* addShadowedLabel(eng::Node* parent, const std::string& text, float size,
                                            const eng::Vec2& at);

    // A new scene tagged for the re-login, holding the login layer in a 960x640 container centred
    // on the window; autoreleased.
    static eng::Scene* scene();
    [[nodiscard]] static LobbyLoadingScene* create();
    // Registers the lobby layer's screens with the shared state (start-up calls it): this one for a
    // re-login, the machine list for a machine's way back.
    static void registerRoutes();

    [[nodiscard]] bool init() override;
    void onEnterTransitionDidFinish() override;
    void onExit() override;

    // Asks the Java side for a Facebook login; the answer comes back as a notification.
    void loginFacebook();
    // Replaces the current login request with a guest login.
    void sendQuestLoginReq();
    // The Java side's Facebook login: the token (an engine text) or its failure.
    void onFacebookLoginSuccess(eng::Ref* token);
    void onFacebookLoginFailed(eng::Ref* unused);
    // The Facebook error dialog's guest choice: no Facebook user any more, a guest login.
    void loginAsGuest();
    void showConnectError();
    // The connection-error dialog's OK: the game ends.
    void btnOkCallback();
    void toDownloadIconScene();

    void requestFinished(ZQHTTPRequest* request) override;
    void requestFailed(ZQHTTPRequest* request) override;

    // The login request under way (null when none); tests and the machine list's hand-over read it.
    LoginAPI* currentLoginRequest() const { return m_loginRequest.get(); }

    ~LobbyLoadingScene() override;

private:
    void layOut();
    void uploadErrorLog();
    // A Facebook login refused with the refused-token code: log out and ask again once; a second
    // refusal in a row goes the way of a failed Facebook login instead of asking for ever.
    void onFacebookTokenRefused();
    // What the login answer asks of this screen beyond the shared decoding.
    void applyAnswer(const std::string& body);
    void startLogin(LoginAPI* request);
    void clearLoginRequest();

    eng::RefPtr<ConnectionErrorDialog> m_errorDialog;
    eng::RefPtr<PostLuaErrLogAPI> m_errorLogUpload;
    eng::RefPtr<LoginAPI> m_loginRequest;
    std::int64_t m_appearedAt = 0;
    // Refused Facebook tokens since the last answer of another kind.
    int m_facebookRefusals = 0;
};
