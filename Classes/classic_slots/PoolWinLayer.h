#pragma once
// What the two pool-win overlays share: the jackpot board with its collect button and amount label
// over a dimmer, the pool title on the board, the coin rain from the top of the window and the
// celebration's particles and sound.
#include <cstdint>
#include <string>

#include "base/Ref.h"
#include "classic_slots/CelebrationCoins.h"
#include "scene/Scene.h"
#include "scene/actions/InstantActions.h"

namespace eng {
class Sprite;
class TextLabel;
}  // namespace eng
class ZQButton;

class PoolWinLayer : public eng::Layer {
public:
    static constexpr int kDimmerTag = 1;

    ~PoolWinLayer() override;
    void onExit() override;

    eng::TextLabel* getAmountLabel() const { return m_label; }
    eng::Sprite* getTitle() const { return m_title; }
    eng::Sprite* getBoard() const { return m_board; }
    ZQButton* getCollectButton() const { return m_collect; }
    eng::ColorLayer* getDimmer() const { return m_dimmer; }
    unsigned getSoundId() const { return m_soundId; }

protected:
    PoolWinLayer() = default;
    // The overlay, with a dimmer of this opacity; the collect button calls onCollect.
    [[nodiscard]] bool initBoard(std::uint8_t dimmerOpacity);
    virtual void onCollect(eng::Ref* sender) = 0;

    // The pool's title frame on the board, 60 px above its middle; null (nothing shown) for none.
    void showTitle(const char* frame);
    // The looping celebration sound and the one-shot coin sound.
    void playSounds();
    void stopSound();
    // One coin falling from the top of the window, then gone.
    void rainCoin();
    void showAmount(std::int64_t amount);
    // Fades out the board, its title, label and button over 1 s.
    void fadeBoard();
    void keepCallback(eng::CallFunc* callback) { m_callback = callback; }
    // Runs the kept callback once, then the layer leaves its parent.
    void finish();

    eng::Node* m_content = nullptr;  // children
    eng::ColorLayer* m_dimmer = nullptr;
    eng::Sprite* m_board = nullptr;  // children of the content and the board
    eng::Sprite* m_title = nullptr;
    eng::TextLabel* m_label = nullptr;
    ZQButton* m_collect = nullptr;
    eng::SpriteBatch* m_coinBatch = nullptr;
    unsigned m_soundId = 0;

private:
    eng::RefPtr<eng::CallFunc> m_callback;
    CelebrationCoins m_coins;
};
