#pragma once
// One cell of a reel: the cell background with the symbol's picture centred on it, both sampled
// without smoothing so pixel art stays sharp when the machines scale their reels. Missing art of
// either fills the cell's size when one is given.
#include <string>

#include "art/Sprite.h"

class SlotsItem : public eng::Sprite {
public:
    // `background` may be null: the cell then has an empty background. `cell`: the space the cell
    // fills on its reel (0x0: placeholders keep the art manifest's or the default size). Autoreleased.
    [[nodiscard]] static SlotsItem* create(const char* symbol, const char* background,
                                           const eng::Size& cell = eng::Size());
    [[nodiscard]] virtual bool init(const char* symbol, const char* background,
                                    const eng::Size& cell = eng::Size());
    using eng::Sprite::init;

    void setImage(const std::string& frame);
    // The symbol shows nothing (an id without a picture).
    void clearImage();
    void setBackground(const std::string& frame);
    void hide();
    void show();
    void setItemColor(const eng::Color3B& colour);

    eng::Sprite* getSymbol() const { return m_symbol.get(); }

private:
    void centreSymbol();

    eng::RefPtr<eng::Sprite> m_symbol;  // a child
};
