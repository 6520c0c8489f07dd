#pragma once
// A shower of 100 spinning coins over the window (from the sides, or from the bottom centre); the
// layer removes itself when the last coin has landed.
#include "base/Create.h"
#include "scene/Scene.h"

enum ShowCoinType { ShowCoinFromSides = 0, ShowCoinFromBottom = 1 };

class CoinAnim : public eng::ColorLayer {
public:
    static constexpr int kCoins = 100;

    [[nodiscard]] static CoinAnim* create();
    [[nodiscard]] bool init() override;

    void showCoinsAnim(int type);
    int getCoinsInFlight() const { return m_inFlight; }

private:
    friend class eng::Creation;
    CoinAnim() = default;
    void coinLanded(eng::Node* coin);

    int m_inFlight = 0;
};
