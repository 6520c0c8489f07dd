#pragma once
// What the two pool-win overlays share: the jackpot board with its collect button and amount label
// over a dimmer, the pool title on the board, the coin rain from the top of the window and the
// celebration's particles and sound.
#include <cstdint>
#include <string>

#include "base/Ref.h"
#include "classic_slots/celebrations/CelebrationCoins.h"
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

    eng::TextLabel* getAmountLabel() const { return m_label.get(); }
    eng::Sprite* getTitle() const { return m_title.get(); }
    eng::Sprite* getBoard() const { return m_board.get(); }
    ZQButton* getCollectButton() const { return m_collect.get(); }
    eng::ColorLayer* getDimmer() const { return m_dimmer.get(); }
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

    eng::RefPtr<eng::Node> m_content;  // children
    eng::RefPtr<eng::ColorLayer> m_dimmer;
    eng::RefPtr<eng::Sprite> m_board;  // children of the content and the board
    eng::RefPtr<eng::Sprite> m_title;
    eng::RefPtr<eng::TextLabel> m_label;
    eng::RefPtr<ZQButton> m_collect;
    eng::RefPtr<eng::SpriteBatch> m_coinBatch;
    unsigned m_soundId = 0;

private:
    eng::RefPtr<eng::CallFunc> m_callback;
    CelebrationCoins m_coins;
};
