/*
 * Turns a file, a texture or a cached frame into a node that draws one rectangle of a texture. The
 * init routes meet in the three-argument initWithTexture, which resets the look and stores
 * texture, rectangle and blend; the by-name ones then overwrite the placeholder flag and resource
 * name it took from the texture. Later frame changes go through setDisplayFrame to showFrame,
 * which leaves flips, colour and blend alone. Both paths end in fitPlaceholder, and paint chooses
 * what to draw from the state they leave.
 */
#include "art/Sprite.h"

#include "art/ArtPolicy.h"
#include "art/FrameCache.h"
#include "base/Assert.h"
#include "base/Create.h"
#include "render/Renderer.h"

namespace eng {
namespace {

template <class Init>
Sprite* build(Init init) {
    // Node::init is named explicitly because Sprite::init would first set up an empty picture,
    // only for init to replace it.
    return createWith<Sprite>([&](Sprite& sprite) { return sprite.Node::init() && init(&sprite); });
}

Rect wholeOf(const Texture* texture) {
    if (!texture) return Rect();
    return Rect(0, 0, texture->getContentSize().width, texture->getContentSize().height);
}

}  // namespace

Sprite* Sprite::create() {
    return eng::create<Sprite>();
}

Sprite* Sprite::create(const std::string& file) {
    return build([&](Sprite* s) { return s->initWithFile(file); });
}

Sprite* Sprite::create(const std::string& file, const Rect& rect) {
    return build([&](Sprite* s) { return s->initWithFile(file, rect); });
}

Sprite* Sprite::createWithTexture(Texture* texture) {
    return build([&](Sprite* s) { return s->initWithTexture(texture); });
}

Sprite* Sprite::createWithTexture(Texture* texture, const Rect& rect, bool rotated) {
    return build([&](Sprite* s) { return s->initWithTexture(texture, rect, rotated); });
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    return build([&](Sprite* s) { return s->initWithSpriteFrame(frame); });
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& name) {
    return build([&](Sprite* s) { return s->initWithSpriteFrameName(name); });
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& name, const Size& placeholderSize) {
    Sprite* sprite = createWithSpriteFrameName(name);
    if (sprite) sprite->setPlaceholderSize(placeholderSize);
    return sprite;
}

bool Sprite::init() {
    if (!Node::init()) return false;
    return initWithTexture(nullptr, Rect(), false);
}

void Sprite::resetLook() {
    setAnchorPoint(Vec2(0.5f, 0.5f));
    m_flipX = m_flipY = false;
    // Not through the virtual setters: a subclass's override must not run half-built.
    Node::setOpacity(255);
    Node::setColor(Color3B(255, 255, 255));
}

bool Sprite::initWithTexture(Texture* texture) {
    return initWithTexture(texture, wholeOf(texture), false);
}

bool Sprite::initWithTexture(Texture* texture, const Rect& rect, bool rotated) {
    resetLook();
    m_texture = texture;
    m_frame.reset();
    m_frameOffset = Vec2();
    m_placeholder = texture && texture->isPlaceholder();
    m_resourceName = texture ? texture->getPath() : std::string();
    // Premultiplied colours already carry their alpha, so their source factor is one. White at
    // alpha 0.5 is stored as 0.5; multiplying by the source alpha again would give 0.25 and darken
    // soft edges.
    if (texture && texture->hasPremultipliedAlpha()) {
        m_blend = BlendFunc{kBlendOne, kBlendOneMinusSrcAlpha};
    } else {
        m_blend = BlendFunc{kBlendSrcAlpha, kBlendOneMinusSrcAlpha};
    }
    setTextureRect(rect, rotated, rect.size);
    fitPlaceholder();
    return true;
}

bool Sprite::initWithFile(const std::string& file) {
    return initWithFile(file, Rect());
}

bool Sprite::initWithFile(const std::string& file, const Rect& rect) {
    ArtPicture picture = loadArtPicture(resource_kind::kSprite, file);
    // A rectangle with neither side positive means the whole picture. One of 0x50 does not count
    // as such and is passed on as it stands.
    bool whole = rect.size.width <= 0 && rect.size.height <= 0;
    if (!initWithTexture(picture.texture, whole ? wholeOf(picture.texture) : rect, false)) return false;
    // initWithTexture took both fields from the texture; the look-up's status and the name asked
    // for replace them. As the flag may have changed, the placeholder size has to be applied
    // again.
    m_placeholder = picture.status != ResourceStatus::Found;
    m_resourceName = file;
    fitPlaceholder();
    return true;
}

bool Sprite::initWithSpriteFrame(SpriteFrame* frame) {
    ENG_ASSERT(frame != nullptr, "Sprite: null sprite frame");
    if (!frame) {
        if (!initWithTexture(nullptr, Rect(), false)) return false;
        // With no texture, fitPlaceholder and paint return early, so the flag shows only through
        // isPlaceholder and describe.
        m_placeholder = true;
        return true;
    }
    // This call resets the look and picks the blend for the frame's texture; setDisplayFrame then
    // adds what a bare rectangle lacks: trim offset, untrimmed size, name and the frame's own
    // placeholder flag.
    if (!initWithTexture(frame->getTexture(), frame->getRect(), frame->isRotated())) return false;
    setDisplayFrame(frame);
    return true;
}

bool Sprite::initWithSpriteFrameName(const std::string& name) {
    if (!initWithSpriteFrame(FrameCache::getInstance()->getSpriteFrame(name))) return false;
    m_resourceName = name;
    return true;
}

void Sprite::showFrame(SpriteFrame* frame) {
    m_frame = frame;
    m_texture = frame->getTexture();
    m_frameOffset = frame->getOffset();
    m_placeholder = frame->isPlaceholder();
    m_resourceName = frame->getName().empty() ? frame->getTextureName() : frame->getName();
    setTextureRect(frame->getRect(), frame->isRotated(), frame->getOriginalSize());
    fitPlaceholder();
}

void Sprite::setPlaceholderSize(const Size& size) {
    m_placeholderSize = size;
    fitPlaceholder();
}

void Sprite::fitPlaceholder() {
    // Only a picture that stands in for missing art: an empty sprite shows nothing, and an atlas
    // frame whose pixels are not decoded here still has its real rectangle.
    if (!m_placeholder || !m_texture || m_texture->getSurface()) return;
    // Written as !(x > 0) so that a NaN side is refused along with zero and negative ones; both
    // sides must be positive.
    if (!(m_placeholderSize.width > 0) || !(m_placeholderSize.height > 0)) return;
    // The new rectangle fills the content box, so a trim offset left from the frame would shift
    // it.
    m_frameOffset = Vec2();
    setTextureRect(Rect(0, 0, m_placeholderSize.width, m_placeholderSize.height), false, m_placeholderSize);
}

void Sprite::setDisplayFrame(SpriteFrame* frame) {
    ENG_FAIL_IF_VOID(frame == nullptr, "Sprite: setDisplayFrame with a null frame");
    showFrame(frame);
}

void Sprite::setSpriteFrame(const std::string& frameName) {
    setDisplayFrame(FrameCache::getInstance()->getSpriteFrame(frameName));
}

bool Sprite::isFrameDisplayed(SpriteFrame* frame) const {
    if (!frame || !m_texture || !frame->getTexture()) return false;
    // Textures are compared by path, not by pointer, so another texture object with the same path
    // still matches. The null checks must come first, since getTextureName dereferences the
    // frame's texture.
    return frame->getTextureName() == m_texture->getPath() && frame->getRect() == m_rect &&
           frame->isRotated() == m_rectRotated;
}

SpriteFrame* Sprite::displayFrame() const {
    if (!m_texture) return nullptr;
    // setTexture, setTextureRect and fitPlaceholder can change the picture without touching
    // m_frame, so it is returned only while it still matches.
    if (m_frame && isFrameDisplayed(m_frame.get())) return m_frame.get();
    SpriteFrame* frame = SpriteFrame::createWithTexture(m_texture.get(), m_rect, m_rectRotated, m_frameOffset,
                                                        getContentSize());
    frame->setName(m_resourceName);
    frame->setPlaceholder(m_placeholder);
    return frame;
}

void Sprite::setTexture(Texture* texture) {
    bool hadNone = !m_texture;
    m_texture = texture;
    // Only a sprite with neither a texture nor a rectangle takes the whole picture; otherwise
    // rectangle and content size stay, so swapping textures keeps the same region. hadNone has to
    // be read before the assignment.
    if (texture && hadNone && m_rect.size.width <= 0 && m_rect.size.height <= 0)
        setTextureRect(wholeOf(texture));
}

void Sprite::setTextureRect(const Rect& rect) {
    setTextureRect(rect, false, rect.size);
}

void Sprite::setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize) {
    m_rect = rect;
    m_rectRotated = rotated;
    setContentSize(untrimmedSize);
}

Vec2 Sprite::getOffsetPosition() const {
    // The trim offset is measured from the centre of the untrimmed box, and the result is the
    // rectangle's corner in it. For a 100x80 box, a 60x40 rectangle and offset (5, -3), x is 5 +
    // 20 = 25 and y is -3 + 20 = 17; with flipX set, x becomes -5 + 20 = 15.
    Vec2 offset = m_frameOffset;
    if (m_flipX) offset.x = -offset.x;
    if (m_flipY) offset.y = -offset.y;
    const Size& size = getContentSize();
    return Vec2(offset.x + (size.width - m_rect.size.width) / 2,
                offset.y + (size.height - m_rect.size.height) / 2);
}

void Sprite::setOpacity(std::uint8_t opacity) {
    Node::setOpacity(opacity);
}

void Sprite::setColor(const Color3B& color) {
    Node::setColor(color);
}

std::string Sprite::describe() const {
    std::string out = Node::describe();
    if (!m_resourceName.empty()) out += " res=" + m_resourceName;
    if (m_placeholder) out += " placeholder";
    return out;
}

void Sprite::paint(Renderer& renderer) {
    Texture* texture = m_texture.get();
    if (!texture) return;
    const float alpha = getOpacity() / 255.0f;
    // A surface wins over the flags. The undecodable test must precede the last branch, or such a
    // texture would be drawn as a placeholder.
    if (texture->getSurface()) {
        ImageDraw image;
        image.surface = texture->getSurface();
        image.source = m_rect;
        const Vec2 at = getOffsetPosition();
        image.destination = Rect(at.x, at.y, m_rect.size.width, m_rect.size.height);
        image.rotated = m_rectRotated;
        image.flipX = m_flipX;
        image.flipY = m_flipY;
        image.smooth = texture->isAntiAliased();
        image.tint = getColor();
        image.alpha = alpha;
        renderer.drawImage(image);
    } else if (texture->isUndecodable()) {
        renderer.logOnce("undecodable:" + texture->getPath(),
                         "Renderer: " + texture->getPath() + " does not decode, not drawn");
    } else {
        // Missing art, or an atlas whose pixels are never decoded here.
        renderer.drawPlaceholder(m_resourceName.empty() ? texture->getPath() : m_resourceName,
                                 getContentSize(), alpha);
    }
}

}  // namespace eng
