#pragma once
// The prize-wheel button in the lobby's bottom bar: a small turning copy of the wheel, a pulsing
// glow and a bobbing arrow whose caption tells whether a free spin waits. It stays hidden until
// the wheel's configuration has come, fetches it again after every free spin, and opens the prize
// wheel when tapped. It loads the wheel's atlas, which the prize wheel relies on.
//
// A configuration that fails (or is not "ok") is asked for again 5 s later, at most three failed
// attempts over the button's life.
#include "art/Sprite.h"
#include "base/Create.h"
#include "base/Ref.h"
#include "lobby_api/GetRouletteAPI.h"
#include "network/ZQHTTPRequest.h"

class DailyRoulleteBtn : public eng::Sprite, public ZQHTTPRequestDelegate {
public:
    static constexpr int kArrowActionTag = 2321;
    static constexpr int kMaxRetries = 2;
    static constexpr float kRetryDelay = 5.0f;

    // Null on failure.
    [[nodiscard]] static DailyRoulleteBtn* create();
    ~DailyRoulleteBtn() override;
    using eng::Sprite::init;
    [[nodiscard]] bool init() override;

    void onEnterTransitionDidFinish() override;
    void onExit() override;

    void onClick(eng::Ref* sender);
    void sendGetRouletteReq(float dt = 0);
    void updateFree(float dt = 0);

    void requestFinished(ZQHTTPRequest* request) override;
    void requestFailed(ZQHTTPRequest* request) override;

    eng::Sprite* getArrow() const { return m_arrow.get(); }

private:
    friend class eng::Creation;
    DailyRoulleteBtn() = default;
    void attemptFailed();

    eng::RefPtr<eng::Sprite> m_glow;   // a child
    eng::RefPtr<eng::Sprite> m_arrow;  // a child
    bool m_free = false;
    eng::RefPtr<GetRouletteAPI> m_request;
    int m_failures = 0;
};
