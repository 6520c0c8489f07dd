#include "art/NineSlice.h"

#include "art/ArtPolicy.h"
#include "art/FrameCache.h"
#include "base/Assert.h"

namespace eng {
namespace {

template <class Init>
NineSlice* build(Init init) {
    auto* slice = new NineSlice();
    if (!slice->init() || !init(slice)) {
        delete slice;
        return nullptr;
    }
    slice->autorelease();
    return slice;
}

}  // namespace

NineSlice* NineSlice::create() {
    return createNode<NineSlice>();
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
    bool useWhole = rect.size.width <= 0 && rect.size.height <= 0;
    Rect r = useWhole ? Rect(0, 0, whole.width, whole.height) : rect;
    show(SpriteFrame::createWithTexture(picture.texture, r), capInsets);
    m_placeholder = picture.status != ResourceStatus::Found;
    m_resourceName = file;
    return true;
}

bool NineSlice::initWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets) {
    ENG_ASSERT(frame != nullptr, "NineSlice: null sprite frame");
    if (!frame) {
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
    m_resourceName = name;
    return true;
}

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

}  // namespace eng
