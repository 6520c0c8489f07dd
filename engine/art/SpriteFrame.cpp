/*
 * Makes autoreleased frames, all through the five-argument createWithTexture, which requires a
 * texture; getTextureName and clone rely on that, as they do not test for null.
 */
#include "art/SpriteFrame.h"

#include "art/ArtPolicy.h"
#include "base/Assert.h"

namespace eng {

SpriteFrame* SpriteFrame::createWithTexture(Texture* texture, const Rect& rect) {
    return createWithTexture(texture, rect, false, Vec2(), rect.size);
}

SpriteFrame* SpriteFrame::createWithTexture(Texture* texture, const Rect& rect, bool rotated,
                                            const Vec2& offset, const Size& originalSize) {
    ENG_FAIL_IF(texture == nullptr, "SpriteFrame: null texture", nullptr);
    auto* frame = new SpriteFrame();
    frame->m_texture = texture;
    frame->m_rect = rect;
    frame->m_rotated = rotated;
    frame->m_offset = offset;
    frame->m_originalSize = originalSize;
    frame->m_placeholder = texture->isPlaceholder();
    frame->autorelease();
    return frame;
}

SpriteFrame* SpriteFrame::create(const std::string& file, const Rect& rect) {
    ArtPicture picture = loadArtPicture(resource_kind::kSpriteFrame, file);
    Rect r = rect;
    if (picture.status != ResourceStatus::Found)
        r = Rect(0, 0, picture.texture->getContentSize().width, picture.texture->getContentSize().height);
    return createWithTexture(picture.texture, r);
}

SpriteFrame* SpriteFrame::clone() const {
    SpriteFrame* copy = createWithTexture(m_texture.get(), m_rect, m_rotated, m_offset, m_originalSize);
    copy->m_name = m_name;
    // Copied separately because setPlaceholder may have made the flag differ from the texture's,
    // which createWithTexture uses.
    copy->m_placeholder = m_placeholder;
    return copy;
}

}  // namespace eng
