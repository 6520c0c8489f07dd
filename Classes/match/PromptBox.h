#pragma once
// The strip that hangs above the top edge of a machine with a tournament and now and then slides
// down to tell another player's win there, then back up. While the lobby configuration turns
// notifications on it asks the tournament server for the latest notice after the one it showed
// last: first 60 s after it enters the stage, then the interval each answer names (60 s when it
// names none) after every answer or failure. Leaving the stage cancels the request out.
#include "art/Sprite.h"
#include "base/Create.h"
#include "base/Ref.h"
#include "match/GetNotificationAPI.h"
#include "match/WinInfoNotification.h"
#include "network/ZQHTTPRequest.h"
#include "widgets/AvatarView.h"
#include "widgets/ColorTTFLabel.h"

class PromptBox : public eng::Sprite, public ZQHTTPRequestDelegate {
public:
    static constexpr const char* kPicture = "ui/promptbox_bg.png";
    static constexpr const char* kFont = "fonts/Bebas Neue.ttf";
    // The strip's picture, and the space it takes while the art is missing.
    static constexpr float kWidth = 920;
    static constexpr float kHeight = 150;
    // Below this an interval does not start polling at the strip's entrance.
    static constexpr int kMinStartInterval = 20;
    static constexpr float kSlide = 1.0f;
    static constexpr float kShown = 5.0f;

    [[nodiscard]] static PromptBox* create(int gameId);
    using eng::Sprite::init;
    [[nodiscard]] virtual bool init(int gameId);
    void onEnter() override;
    void onExit() override;

    void updateInfo(float dt = 0);
    void resetUpdate();
    void showMessage(const WinInfoNotification& info);
    void showPrompt();

    void requestFinished(ZQHTTPRequest* request) override;
    void requestFailed(ZQHTTPRequest* request) override;

    int getGameId() const { return m_gameId; }
    int getInterval() const { return m_interval; }
    int getLastId() const { return m_lastId; }
    ColorTTFLabel* getTextRow() const { return m_text.get(); }
    AvatarView* getAvatar() const { return m_avatar.get(); }

private:
    friend class eng::Creation;
    PromptBox() = default;
    void pollAfterInterval();

    eng::RefPtr<GetNotificationAPI> m_pending;
    int m_interval = GetNotificationAPI::kDefaultNext;
    int m_gameId = 0;
    int m_lastId = 0;
    eng::RefPtr<AvatarView> m_avatar;
    eng::RefPtr<ColorTTFLabel> m_text;
};
