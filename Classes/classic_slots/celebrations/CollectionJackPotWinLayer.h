#pragma once
// The win of a jackpot pool of one of six kinds: the pool's title on the board, the amount counted
// up under a rain of coins (one step a coin, so a frame adds as many steps as coins) to exactly the
// 64-bit amount, and the collect button, which fades the overlay out and runs the callback.
#include <cstdint>
#include <map>

#include "base/Create.h"
#include "classic_slots/celebrations/PoolWinLayer.h"

class CollectionJackPotWinLayer : public PoolWinLayer {
public:
    // Extra coins a frame by kind, filled at the first show.
    static std::map<int, int> s_coinCount;

    [[nodiscard]] static CollectionJackPotWinLayer* create();
    [[nodiscard]] bool init() override;
    void onExit() override;

    // `kind` 1 to 6; `seconds` the planned length of the count (more than 1; anything else counts
    // in one frame). Logs an assertion and does nothing while on stage.
    void showJackPot(int kind, std::int64_t amount, float seconds, eng::CallFunc* callback);
    void updateCoins(float dt = 0);
    void setTitle(int kind);

    double getShown() const { return m_shown; }
    std::int64_t getAmount() const { return m_amount; }
    double getStep() const { return m_step; }

protected:
    void onCollect(eng::Ref* sender) override;

private:
    friend class eng::Creation;
    CollectionJackPotWinLayer() = default;
    int coinsPerFrame() const;

    std::int64_t m_amount = 0;
    // In double: a float would end 123,456,789 on 123,456,792.
    double m_shown = 0;
    double m_step = 0;
    int m_kind = 0;
};
