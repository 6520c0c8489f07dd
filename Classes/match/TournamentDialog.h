#pragma once
// The result of a quick match that has just ended, for a player who won something in it: the
// player's avatar, the place reached and, for the first three places, the prize, with the account
// asked for again so that every screen shows the new balance. It closes by itself 30 s after its
// entrance, or with its CLOSE button.
#include "base/Create.h"
#include "base/Ref.h"
#include "dialog/Dialog.h"
#include "lobby_api/GetUserInfoAPI.h"
#include "match/MatchType.h"
#include "network/ZQHTTPRequest.h"
#include "text/TextLabel.h"
#include "widgets/AvatarView.h"

class TournamentDialog : public Dialog, public ZQHTTPRequestDelegate {
public:
    static constexpr float kAutoClose = 30;
    static constexpr const char* kFont = "Arial";

    // Null when the player has no range row with a win above 0 in the kind's shared state.
    [[nodiscard]] static TournamentDialog* create(MatchType type);
    void dialogDidAppear() override;
    void onExit() override;

    void closeAction(eng::Ref* sender = nullptr);
    void requestFinished(ZQHTTPRequest* request) override;
    void requestFailed(ZQHTTPRequest* request) override;

    // What the dialog shows, null for what it does not.
    eng::TextLabel* getText() const { return m_text.get(); }
    eng::TextLabel* getPrizeCaption() const { return m_prizeCaption.get(); }
    eng::TextLabel* getPrize() const { return m_prize.get(); }
    AvatarView* getAvatar() const { return m_avatar.get(); }
    ZQButton* getCloseButton() const { return m_closeBtn.get(); }
    GetUserInfoAPI* getUserInfoRequest() const { return m_getUserInfoAPI.get(); }

private:
    friend class eng::Creation;
    TournamentDialog() = default;
    [[nodiscard]] bool initWithType(MatchType type);
    void autoClose(float dt);

    eng::RefPtr<GetUserInfoAPI> m_getUserInfoAPI;
    MatchType m_matchType = tbx_match;
    eng::RefPtr<AvatarView> m_avatar;
    eng::RefPtr<eng::TextLabel> m_text;
    eng::RefPtr<eng::TextLabel> m_prizeCaption;
    eng::RefPtr<eng::TextLabel> m_prize;
    eng::RefPtr<ZQButton> m_closeBtn;
};
