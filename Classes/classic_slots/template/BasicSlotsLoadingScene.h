#pragma once
// The loading screen every machine opens with. Once its entrance has finished it sends the signed
// player-information request; a usable answer hands over to the machine's own loading scene
// (onGetPlayerInfoFinished), which asks for the machine's history and opens the machine. A failed
// transfer, or an answer that is not JSON, leaves through the connection-error dialog to the
// machine list. Leaving the stage cancels a request still in flight, so no answer reaches a
// screen that is gone.
#include <string>

#include "base/Ref.h"
#include "classic_slots/records/GetPlayerInfoAPI.h"
#include "network/ZQHTTPRequest.h"
#include "scene/Scene.h"
#include "util/GameInfo.h"

namespace eng {
class TextLabel;
}

class BasicSlotsLoadingScene : public eng::Layer, public ZQHTTPRequestDelegate {
public:
    using eng::Layer::init;
    // The loading screen for the machine of `info`; false when the layer does not initialise.
    [[nodiscard]] virtual bool init(const GameInfo& info);

    // The machine's own requests end here.
    virtual void onRequestFinished(ZQHTTPRequest*) {}
    virtual void onRequestFailed(ZQHTTPRequest*) {}

    void requestFinished(ZQHTTPRequest* request) override;
    void requestFailed(ZQHTTPRequest* request) override;

    // The player information is in DataCenter: the machine asks for its history.
    virtual void onGetPlayerInfoFinished() = 0;
    // The connection-error dialog's OK: the machine list.
    virtual void onConnectError();
    // The machine list; no control calls it.
    virtual void btnTitleHomeCallback();
    // Every image started with addImageAsync has arrived.
    virtual void onLoadImageAsyncFinished() {}

    void onEnterTransitionDidFinish() override;
    void onExit() override;

    void showConnectErrorDlg();
    // The machine's downloaded folder: the download root, the record's name, "/" and `name`.
    std::string getResPath(const std::string& name) const;
    // Starts an asynchronous load; a machine raises m_pendingImages by the loads it starts.
    void addImageAsync(const std::string& path);

protected:
    BasicSlotsLoadingScene() = default;
    ~BasicSlotsLoadingScene() override;

    eng::RefPtr<eng::TextLabel> m_loadingLabel;
    // The player-information request in flight, kept so that leaving can cancel it.
    eng::RefPtr<GetPlayerInfoAPI> m_request;
    GameInfo m_gameInfo;
    int m_pendingImages = 0;

private:
    void onLoadImageAsync();
    void cancelRequest();
};
