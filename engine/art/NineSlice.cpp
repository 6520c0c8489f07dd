/*
 * Turns a file, a sprite frame or a frame name into a node that paints its picture as a three by
 * three grid stretched over the content box. The factories run init() and then at most one further
 * initialiser. Given a frame, that initialiser goes through show(), which sets the frame, the cap
 * insets and both sizes together, and then records the resource name. paint() works the grid out
 * afresh on each call from the frame's rect, the insets and the content size, so a change to the
 * insets or the size needs no rebuild step here.
 */
#include "art/NineSlice.h"

#include "art/ArtPolicy.h"
#include "art/FrameCache.h"
#include "base/Assert.h"
#include "base/Create.h"
#include "render/Renderer.h"

namespace eng {
namespace {

// init() has to come first: on their usual path the other initialisers set only the picture state
// and rely on Node::init() having run.
template <class Init>
NineSlice* build(Init init) {
    return createWith<NineSlice>([&](NineSlice& slice) { return slice.init() && init(&slice); });
}

}  // namespace

NineSlice* NineSlice::create() {
    return eng::create<NineSlice>();
}

NineSlice* NineSlice::create(const std::string& file) {
    return create(file, Rect(), Rect());
}

NineSlice* NineSlice::create(const std::string& file, const Rect& rect) {
    return create(file, rect, Rect());
}

NineSlice* NineSlice::create(const std::string& file, const Rect& rect, const Rect& capInsets) {
    return build([&](NineSlice* s) { return s->initWithFile(file, rect, capInsets); });
}

NineSlice* NineSlice::createWithSpriteFrame(SpriteFrame* frame) {
    return createWithSpriteFrame(frame, Rect());
}

NineSlice* NineSlice::createWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets) {
    return build([&](NineSlice* s) { return s->initWithSpriteFrame(frame, capInsets); });
}

NineSlice* NineSlice::createWithSpriteFrameName(const std::string& name) {
    return createWithSpriteFrameName(name, Rect());
}

NineSlice* NineSlice::createWithSpriteFrameName(const std::string& name, const Rect& capInsets) {
    return build([&](NineSlice* s) { return s->initWithSpriteFrameName(name, capInsets); });
}

// Also returns a used slice to the empty state: without a frame paint() returns at once, and the
// zero preferred size is passed on as the content size.
bool NineSlice::init() {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    m_frame.reset();
    m_originalSize = Size();
    m_capInsets = Rect();
    m_placeholder = false;
    m_resourceName.clear();
    setPreferredSize(Size());
    return true;
}

// The frame must not be null, as it is dereferenced here. The resource name is left to the
// callers, which each take it from a different source.
void NineSlice::show(SpriteFrame* frame, const Rect& capInsets) {
    setAnchorPoint(Vec2(0.5f, 0.5f));
    m_frame = frame;
    m_capInsets = capInsets;
    m_originalSize = frame->getOriginalSize();
    m_placeholder = frame->isPlaceholder();
    setPreferredSize(m_originalSize);
}

bool NineSlice::initWithFile(const std::string& file, const Rect& rect, const Rect& capInsets) {
    ArtPicture picture = loadArtPicture(resource_kind::kNineSlice, file);
    const Size& whole = picture.texture->getContentSize();
    // Only a rect with neither width nor height selects the whole picture; a 0x20 rect is passed
    // on as given.
    bool useWhole = rect.size.width <= 0 && rect.size.height <= 0;
    Rect r = useWhole ? Rect(0, 0, whole.width, whole.height) : rect;
    show(SpriteFrame::createWithTexture(picture.texture, r), capInsets);
    // Has to follow show(), which sets the flag from the new frame; for a file the load status
    // decides instead.
    m_placeholder = picture.status != ResourceStatus::Found;
    m_resourceName = file;
    return true;
}

bool NineSlice::initWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets) {
    ENG_ASSERT(frame != nullptr, "NineSlice: null sprite frame");
    if (!frame) {
        // When execution goes on past the assertion, a null frame still succeeds: the slice
        // becomes empty and 0x0, yet reports itself as a placeholder.
        if (!init()) return false;
        m_placeholder = true;
        return true;
    }
    show(frame, capInsets);
    m_resourceName = frame->getName().empty() ? frame->getTextureName() : frame->getName();
    return true;
}

bool NineSlice::initWithSpriteFrameName(const std::string& name, const Rect& capInsets) {
    if (!initWithSpriteFrame(FrameCache::getInstance()->getSpriteFrame(name, resource_kind::kNineSlice),
                             capInsets)) {
        return false;
    }
    // Set last because initWithSpriteFrame() writes or clears the name; the requested name then
    // stands whichever frame the cache returned.
    m_resourceName = name;
    return true;
}

// This and setContentSize() hand the same value to both sizes, which keeps them in step. The
// qualified call skips virtual dispatch, so a subclass override of setContentSize() does not run
// from here.
void NineSlice::setPreferredSize(const Size& size) {
    m_preferredSize = size;
    Node::setContentSize(size);
}

void NineSlice::setContentSize(const Size& size) {
    m_preferredSize = size;
    Node::setContentSize(size);
}

void NineSlice::setOpacity(std::uint8_t opacity) {
    Node::setOpacity(opacity);
}

void NineSlice::setColor(const Color3B& color) {
    Node::setColor(color);
}

std::string NineSlice::describe() const {
    std::string out = Node::describe();
    if (!m_resourceName.empty()) out += " res=" + m_resourceName;
    if (m_placeholder) out += " placeholder";
    return out;
}

void NineSlice::paint(Renderer& renderer) {
    if (!m_frame) return;
    Texture* texture = m_frame->getTexture();
    const float alpha = getOpacity() / 255.0f;
    const Size& box = getContentSize();
    if (!texture->getSurface()) {
        if (texture->isUndecodable())
            renderer.logOnce("undecodable:" + texture->getPath(),
                             "Renderer: " + texture->getPath() + " does not decode, not drawn");
        else
            renderer.drawPlaceholder(m_resourceName.empty() ? texture->getPath() : m_resourceName, box,
                                     alpha);
        return;
    }
    const Rect& rect = m_frame->getRect();
    // The default thirds go into a local copy, so getCapInsets() still returns what was set. One
    // missing dimension is enough to replace the whole inset rect.
    Rect insets = m_capInsets;
    if (insets.size.width <= 0 || insets.size.height <= 0)
        insets = Rect(rect.size.width / 3, rect.size.height / 3, rect.size.width / 3, rect.size.height / 3);
    // Columns and rows of the picture (rows top down) and of the box; the
    // corners keep their size, the edges and the middle stretch.
    const float sx[4] = {0, insets.origin.x, insets.origin.x + insets.size.width, rect.size.width};
    const float sy[4] = {0, insets.origin.y, insets.origin.y + insets.size.height, rect.size.height};
    // A picture 30 wide with default insets has sx = 0, 10, 20, 30; in a box 100 wide dx = 0, 10,
    // 90, 100, so the middle column grows from 10 to 80.
    const float dx[4] = {0, sx[1], box.width - (sx[3] - sx[2]), box.width};
    const float dy[4] = {0, sy[1], box.height - (sy[3] - sy[2]), box.height};
    ImageDraw image;
    image.surface = texture->getSurface();
    image.smooth = texture->isAntiAliased();
    image.isolated = true;
    image.tint = getColor();
    image.alpha = alpha;
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            const float sw = sx[col + 1] - sx[col], sh = sy[row + 1] - sy[row];
            const float dw = dx[col + 1] - dx[col], dh = dy[row + 1] - dy[row];
            // Insets touching an edge leave an empty row or column. A box 15 wide with two corners
            // of 10 gives dx = 0, 10, 5, 15; the middle, -5 wide, is dropped.
            if (sw <= 0 || sh <= 0 || dw <= 0 || dh <= 0) continue;
            image.source = Rect(rect.origin.x + sx[col], rect.origin.y + sy[row], sw, sh);
            // dy runs down from the top but the destination is measured from the bottom: in a box
            // 100 high, a top row 10 high starts at y = 90.
            image.destination = Rect(dx[col], box.height - dy[row + 1], dw, dh);
            renderer.drawImage(image);
        }
    }
}

}  // namespace eng
