#pragma once
// Broadway's jackpot award overlay: the overlay base with Broadway's lights, frame, titles and
// collect button from the "broadway/" art of the download root, and the amount in its bitmap font.
#include <cstdint>

#include "base/Create.h"
#include "base/Ref.h"
#include "classic_slots/celebrations/JackPotLayer.h"

namespace eng {
class BitmapLabel;
class Sprite;
}  // namespace eng

class BroadwayJackpotLayer final : public JackPotLayer {
public:
    // Not yet on screen; autoreleased, null when it cannot be built. The callback may be null.
    [[nodiscard]] static BroadwayJackpotLayer* create(std::int64_t amount, float seconds, eng::CallFunc* callback);

    void onAnimStop() override;

    eng::BitmapLabel* getAmountLabel() const { return m_amountLabel.get(); }
    eng::Sprite* getFrame() const { return m_frame.get(); }

protected:
    // "$ " and the value with its thousands commas.
    void updateCoinsLabel(std::int64_t value) override;

private:
    friend class eng::Creation;
    BroadwayJackpotLayer() = default;
    using JackPotLayer::init;
    [[nodiscard]] bool init(std::int64_t amount, float seconds, eng::CallFunc* callback);

    eng::RefPtr<eng::Sprite> m_lights;
    eng::RefPtr<eng::Sprite> m_frame;
    eng::RefPtr<eng::Sprite> m_congratulation;
    eng::RefPtr<eng::Sprite> m_youWin;
    eng::RefPtr<eng::BitmapLabel> m_amountLabel;
};
