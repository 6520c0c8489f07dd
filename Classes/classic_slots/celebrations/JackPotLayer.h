#pragma once
// The base of a jackpot award overlay: the screen dims, particles fall from the top, coins rain
// through one sprite batch while the amount counts up to the prize, and the collect button (the
// concrete overlay's) fades everything out and hands control back through the callback. The
// overlay puts itself on the running scene, so it needs nothing of the machine's layers.
//
// The count runs in a double and lands on the exact 64-bit prize; a length of 1 s or less (or no
// number) counts in one tick.
#include <cstdint>

#include "base/Ref.h"
#include "classic_slots/celebrations/CelebrationCoins.h"
#include "scene/Scene.h"
#include "scene/actions/InstantActions.h"

class ZQButton;

class JackPotLayer : public eng::Layer {
public:
    static constexpr int kDimmerTag = 1;
    static constexpr int kCoinsATick = 15;
    static constexpr float kTick = 1.0f / 60;

    ~JackPotLayer() override;
    void onExit() override;

    // On the running scene, the show started; a second call only logs a failed check.
    virtual void show();
    // The closing: 1 s of fades, then the tick stops, the callback runs and the overlay leaves.
    virtual void onAnimStop();
    // One tick: fifteen coins, one count step.
    void updateCoins(float dt = 0);
    void onUnscheduleUpdate();
    // The collect button's handler: disabled, then the closing.
    void onClkCollectionBtn(eng::Ref* sender);

    double getShown() const { return m_shown; }
    double getStep() const { return m_step; }
    std::int64_t getAmount() const { return m_amount; }
    eng::ColorLayer* getDimmer() const { return m_dimmer.get(); }
    eng::SpriteBatch* getCoinBatch() const { return m_coinBatch.get(); }
    ZQButton* getCollectButton() const { return m_collect.get(); }
    eng::Layer* getContent() const { return m_content.get(); }

protected:
    JackPotLayer() = default;
    // The dimmer, the coin batch and the content layer; the amount, length and callback kept.
    [[nodiscard]] bool initOverlay(std::int64_t amount, float seconds, eng::CallFunc* callback);
    // Shows the count's value on the overlay's amount label.
    virtual void updateCoinsLabel(std::int64_t value) = 0;
    // The concrete overlay's collect button, wired to onClkCollectionBtn.
    void setCollectButton(ZQButton* button);

    eng::RefPtr<eng::Layer> m_content;
    // Stopped as the overlay leaves the stage; 0 unless a concrete overlay plays one.
    unsigned m_soundId = 0;

private:
    std::int64_t m_amount = 0;
    float m_seconds = 0;
    eng::RefPtr<eng::CallFunc> m_callback;
    double m_shown = 0;
    double m_step = 0;
    int m_ticksLeft = 0;
    eng::RefPtr<eng::ColorLayer> m_dimmer;
    eng::RefPtr<eng::SpriteBatch> m_coinBatch;
    eng::RefPtr<ZQButton> m_collect;
    CelebrationCoins m_coins;
};
