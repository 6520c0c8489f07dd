#pragma once
// The machine list: where the player lands after the login and where every machine goes back to.
// It fetches the lobby configuration with a progress bar on screen and opens the lobby no sooner
// than the login screen's minimum stay after it appeared. A failed fetch shows the connection
// error, whose OK fetches again and only then lets the back key quit the game.
#include <cstdint>

#include "base/Ref.h"
#include "network/ZQHTTPRequest.h"
#include "scene/Scene.h"

namespace eng {
class ProgressBar;
}  // namespace eng

namespace RLM_API {
class GetClassicSlotsListAPI;
}  // namespace RLM_API

class DownloadIconScene : public eng::Layer, public ZQHTTPRequestDelegate {
public:
    // A new scene tagged for the re-login, holding a new machine-list layer in the screens' centred
    // container; autoreleased.
    static eng::Scene* scene();
    [[nodiscard]] static DownloadIconScene* create();

    ~DownloadIconScene() override;
    [[nodiscard]] bool init() override;
    void onEnterTransitionDidFinish() override;
    void onExit() override;
    // Only after the player answered a connection error: the game ends.
    void keyBackClicked() override;

    // The lobby's icons come with the app: there is never anything to fetch first.
    bool checkNeedDownloadIcon() const { return false; }
    void changeScene();
    void toMainScene();
    void contactUs(eng::Ref* sender);
    void connectErrorCallback();
    void onFacebookLoginSuccess(eng::Ref* token);
    void onFacebookLoginFailed(eng::Ref* unused);

    void requestFinished(ZQHTTPRequest* request) override;
    void requestFailed(ZQHTTPRequest* request) override;

    eng::ProgressBar* progressBar() const { return m_progress.get(); }
    RLM_API::GetClassicSlotsListAPI* currentRequest() const { return m_request.get(); }

private:
    void layOut();
    void sendListRequest();
    void showConnectError();

    eng::RefPtr<RLM_API::GetClassicSlotsListAPI> m_request;
    eng::RefPtr<eng::ProgressBar> m_progress;
    std::int64_t m_appearedAt = 0;
};
