/*
 * Stacks two sprites that are addressed separately: the item itself is the background and its
 * child m_symbol is the picture. Image, visibility and symbol tint calls act on the child, while
 * the inherited setColor, used by SlotsColumn, acts on the background. Sharpening is repeated
 * after each change of frame, since a new frame may come from another texture.
 */
#include "classic_slots/reels/SlotsItem.h"

#include "base/Create.h"

namespace {

// A sprite without a picture may have no texture to set.
void sharpen(eng::Sprite* sprite) {
    if (sprite->getTexture()) sprite->getTexture()->setAliasTexParameters();
}

}  // namespace

SlotsItem* SlotsItem::create(const char* symbol, const char* background, const eng::Size& cell) {
    return eng::create<SlotsItem>(symbol, background, cell);
}

bool SlotsItem::init(const char* symbol, const char* background, const eng::Size& cell) {
    const bool ok = background ? initWithSpriteFrameName(background) : eng::Sprite::init();
    if (!ok) return false;
    setPlaceholderSize(cell);
    sharpen(this);
    m_symbol = symbol ? eng::Sprite::createWithSpriteFrameName(symbol) : eng::Sprite::create();
    m_symbol->setPlaceholderSize(cell);
    sharpen(m_symbol.get());
    addChild(m_symbol.get(), 1);
    centreSymbol();
    return true;
}

void SlotsItem::centreSymbol() {
    const eng::Size& size = getContentSize();
    m_symbol->setPosition(size.width / 2, size.height / 2);
}

void SlotsItem::setImage(const std::string& frame) {
    m_symbol->setSpriteFrame(frame);
    sharpen(m_symbol.get());
}

void SlotsItem::clearImage() {
    // Carried over the fresh init so that a tint given by setItemColor survives.
    const eng::Color3B colour = m_symbol->getColor();
    static_cast<void>(
        m_symbol->initWithTexture(nullptr, eng::Rect(), false));  // an empty picture cannot fail
    m_symbol->setColor(colour);
}

// A background of another size moves the centre, so the symbol is placed again.
void SlotsItem::setBackground(const std::string& frame) {
    setSpriteFrame(frame);
    sharpen(this);
    centreSymbol();
}

void SlotsItem::hide() {
    m_symbol->setVisible(false);
}

void SlotsItem::show() {
    m_symbol->setVisible(true);
}

void SlotsItem::setItemColor(const eng::Color3B& colour) {
    m_symbol->setColor(colour);
}
