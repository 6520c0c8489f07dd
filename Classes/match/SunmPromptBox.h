#pragma once
// The quick-match winner strip: it hangs just above the top edge and drops down to announce the
// latest win the game-API server reports, the winner's avatar beside a line of text that scrolls
// through its window; when the text has passed it rises again. It asks 5 s after it is on the stage
// and then after the interval each answer names (5 s when it names none, or less than a second),
// shows a win only when its id is newer than the last one shown, and drops answers that arrive
// while it shows one. Leaving the stage cancels the request.
#include <cstdint>

#include "art/Sprite.h"
#include "base/Create.h"
#include "base/Ref.h"
#include "base/Value.h"
#include "match/MatchType.h"
#include "match/NotificationInfo.h"
#include "match/SunmPromptBoxMarquee.h"
#include "match/SunmarshGetNotificationAPI.h"
#include "network/ZQHTTPRequest.h"
#include "widgets/AvatarView.h"

namespace Sunmarsh {

class SunmPromptBox : public eng::Sprite, public SunmPromptBoxMarqueeDelegate, public ZQHTTPRequestDelegate {
public:
    static constexpr const char* kPicture = "ui/quickmatch/prompt_bg.png";
    // The space the picture takes while the art is missing.
    static constexpr float kWidth = 600;
    static constexpr float kHeight = 80;
    static constexpr int kDefaultCdTime = 5;
    static constexpr float kDrop = 0.5f;
    static constexpr float kRiseWait = 0.2f;
    static constexpr float kRise = 1.0f;
    static constexpr float kFade = 0.5f;

    [[nodiscard]] static SunmPromptBox* create(MatchType type);
    using eng::Sprite::init;
    [[nodiscard]] virtual bool init(MatchType type);
    void onEnter() override;
    void onExit() override;

    void updateInfo(float dt = 0);
    void sendTbxNotification();
    void showMessage(const NotificationInfo& info);
    // The pieces of one of the nine announcements, picked at random, in the frame's release pool.
    static eng::Array* buildContent(const WinInfo& win, const ParticipantInfo& player);
    void showPrompt();
    void showMessageString();
    void hideMessageString();
    void showFinished() override;
    void messageShownFinished();

    void requestFinished(ZQHTTPRequest* request) override;
    void requestFailed(ZQHTTPRequest* request) override;

    MatchType getMatchType() const { return m_matchType; }
    int getCdTime() const { return m_cdTime; }
    std::int64_t getLastWinId() const { return m_lastWinId; }
    bool canShow() const { return m_canShow; }
    AvatarView* getAvatar() const { return m_avatar.get(); }
    SunmPromptBoxMarquee* getMarquee() const { return m_marquee.get(); }
    SunmarshGetNotificationAPI* getRequest() const { return m_notificationAPI.get(); }

private:
    friend class eng::Creation;
    SunmPromptBox() = default;
    void pollLater();

    int m_cdTime = kDefaultCdTime;
    std::int64_t m_lastWinId = 0;
    bool m_canShow = true;
    MatchType m_matchType = tbx_match;
    eng::RefPtr<AvatarView> m_avatar;
    eng::RefPtr<SunmPromptBoxMarquee> m_marquee;
    eng::RefPtr<SunmarshGetNotificationAPI> m_notificationAPI;
};

}  // namespace Sunmarsh
