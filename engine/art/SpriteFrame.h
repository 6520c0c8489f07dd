#pragma once
// A rectangle of a texture shown by a sprite: where it lies in the texture,
// whether it is stored rotated, its trim offset and its untrimmed size.
// Main thread only.
#include <string>

#include "art/Texture.h"
#include "base/Geometry.h"
#include "base/Ref.h"

namespace eng {

class SpriteFrame : public Ref {
public:
    // Autoreleased; null (and an assertion logged) for a null texture.
    [[nodiscard]] static SpriteFrame* createWithTexture(Texture* texture, const Rect& rect);
    [[nodiscard]] static SpriteFrame* createWithTexture(Texture* texture, const Rect& rect, bool rotated,
                                                        const Vec2& offset, const Size& originalSize);
    // The picture is loaded by name (placeholder when missing); never null.
    static SpriteFrame* create(const std::string& file, const Rect& rect);

    SpriteFrame* clone() const;

    // The frame's name in its atlas; empty for a frame made from a file.
    const std::string& getName() const { return m_name; }
    void setName(const std::string& name) { m_name = name; }
    Texture* getTexture() const { return m_texture.get(); }
    const std::string& getTextureName() const { return m_texture->getPath(); }
    // In texture pixels, with the size as displayed (before the atlas's rotation).
    const Rect& getRect() const { return m_rect; }
    bool isRotated() const { return m_rotated; }
    const Vec2& getOffset() const { return m_offset; }
    const Size& getOriginalSize() const { return m_originalSize; }
    // True for a frame standing in for one that was never loaded.
    bool isPlaceholder() const { return m_placeholder; }
    void setPlaceholder(bool placeholder) { m_placeholder = placeholder; }

private:
    SpriteFrame() = default;

    std::string m_name;
    RefPtr<Texture> m_texture;
    Rect m_rect;
    bool m_rotated = false;
    Vec2 m_offset;
    Size m_originalSize;
    bool m_placeholder = false;
};

}  // namespace eng
