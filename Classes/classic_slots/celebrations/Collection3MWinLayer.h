#pragma once
// The mini, major or mega pool of the scripts' machines: the title on the board, the amount counted
// up under a rain of coins, a hold, and the collect button, taken from 2 s after the start, which
// fades the board out and runs the callback.
#include <cstdint>

#include "base/Create.h"
#include "classic_slots/celebrations/PoolWinLayer.h"

enum Show3MTitleType { WinMini = 0, WinMajor = 1, WinMega = 2 };

class Collection3MWinLayer : public PoolWinLayer {
public:
    static constexpr std::int64_t kCollectAfterMs = 2000;

    [[nodiscard]] static Collection3MWinLayer* create();
    ~Collection3MWinLayer() override;
    [[nodiscard]] bool init() override;

    // `seconds` the planned length of the count (more than 1; anything else counts in one frame).
    // Nothing while on stage.
    void show3MWin(int kind, int amount, float seconds, eng::CallFunc* callback);
    void stop();
    void stopAnim();
    void updateAnim(float dt = 0);
    void setTitle(int kind);

    float getStep() const { return m_step; }

protected:
    void onCollect(eng::Ref* sender) override;

private:
    friend class eng::Creation;
    Collection3MWinLayer() = default;

    float m_shown = 0;
    float m_step = 0;
    std::int64_t m_amount = 0;
    int m_kind = WinMini;
    std::int64_t m_startTime = 0;
};
