#pragma once
// The big-win celebration: a full-window overlay that counts the win up under a coin shower, with
// the title of the level reached (big, super or mega by the number of amounts), then holds, leaves
// and runs the callback. A tap from 2 s after the start jumps to the end.
#include <cstdint>
#include <vector>

#include "base/Create.h"
#include "base/Ref.h"
#include "classic_slots/celebrations/CelebrationCoins.h"
#include "scene/Scene.h"
#include "scene/actions/InstantActions.h"

namespace eng {
class BitmapLabel;
class Sprite;
}  // namespace eng
class ZQButton;

class BigWinLayer : public eng::Layer {
public:
    static constexpr std::int64_t kTapAfterMs = 2000;

    [[nodiscard]] static BigWinLayer* create();
    ~BigWinLayer() override;
    [[nodiscard]] bool init() override;

    // `amounts`: the big-win levels reached, lowest first, the last the final amount; `seconds`: the
    // planned length (more than 1; anything else counts in one frame). Nothing while on stage.
    void showBigWin(std::vector<int> amounts, float seconds, eng::CallFunc* callback);
    void stop();
    void stopAnim();
    void updateAnim(float dt = 0);

    eng::BitmapLabel* getAmountLabel() const { return m_label.get(); }
    eng::Sprite* getTitle() const { return m_title.get(); }
    float getStep() const { return m_step; }
    unsigned getSoundId() const { return m_soundId; }

private:
    friend class eng::Creation;
    BigWinLayer() = default;
    void onTouchDownArea(eng::Ref* sender);
    void showAmount(std::int64_t amount);
    // The amount the count ends on: the last one, or the running total when there is none.
    std::int64_t finalAmount() const;
    eng::Node* sideLight(bool left);
    void stopSound();

    eng::RefPtr<eng::Sprite> m_title;  // children of the content layer
    eng::RefPtr<eng::BitmapLabel> m_label;
    eng::RefPtr<eng::Node> m_leftLight;
    eng::RefPtr<eng::Node> m_rightLight;
    eng::RefPtr<eng::Sprite> m_coinBg;
    float m_shown = 0;
    float m_step = 0;
    std::vector<int> m_amounts;
    eng::RefPtr<eng::CallFunc> m_callback;
    eng::RefPtr<ZQButton> m_touchArea;          // a child
    eng::RefPtr<eng::SpriteBatch> m_coinBatch;  // a child
    unsigned m_soundId = 0;
    std::int64_t m_startTime = 0;
    const char* m_titleFrames[2] = {"big_win_1.png", "big_win_2.png"};
    CelebrationCoins m_coins;
};
