#pragma once
// Collecting one mystery gift: a short opening animation, then the collect request. The dialog has
// no close button; it ends with the answer. Only an accepted answer tells the lobby (the balance,
// then the gift button's recount); anything else shows the connection-error notice and leaves the
// gift waiting.
#include <string>
#include <vector>

#include "art/Sprite.h"
#include "base/Create.h"
#include "base/Ref.h"
#include "dialog/Dialog.h"
#include "lobby/ZQMysteryGift.h"
#include "lobby_api/CollectMysteryGiftAPI.h"
#include "network/ZQHTTPRequest.h"
#include "text/TextLabel.h"
#include "widgets/ZQButton.h"

class MysteryCollectDialog : public Dialog, public ZQHTTPRequestDelegate {
public:
    [[nodiscard]] static MysteryCollectDialog* create(ZQMysteryGift* gift);
    ~MysteryCollectDialog() override;

    void collectAction(eng::Ref* button);
    void startAnimation();
    void sendCollectMysteryBounsReq(float dt = 0);

    void requestFinished(ZQHTTPRequest* request) override;
    void requestFailed(ZQHTTPRequest* request) override;

    void onExit() override;

    int getGiftLevel() const { return m_level; }
    int getGiftId() const { return m_giftId; }
    bool isGiftCollected() const { return m_isCollected; }

private:
    friend class eng::Creation;
    MysteryCollectDialog() = default;
    [[nodiscard]] bool initDialog(ZQMysteryGift* gift);
    void finish(bool accepted);

    bool m_isCollected = false;
    int m_level = 0;
    int m_bonus = 0;
    int m_giftId = 0;
    eng::RefPtr<eng::Sprite> m_background;
    eng::RefPtr<eng::TextLabel> m_text;
    eng::RefPtr<eng::Sprite> m_closedGift;
    std::vector<eng::RefPtr<eng::Node>> m_fadeIn;
    eng::RefPtr<CollectMysteryGiftAPI> m_request;
};
