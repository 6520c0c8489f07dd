#include "art/SpriteBatch.h"

#include "art/ArtPolicy.h"
#include "art/Sprite.h"
#include "base/Assert.h"

namespace eng {

SpriteBatch* SpriteBatch::create(const std::string& file, unsigned capacity) {
    auto* batch = new SpriteBatch();
    if (!batch->Node::init() || !batch->initWithFile(file, capacity)) {
        delete batch;
        return nullptr;
    }
    batch->autorelease();
    return batch;
}

SpriteBatch* SpriteBatch::createWithTexture(Texture* texture, unsigned capacity) {
    auto* batch = new SpriteBatch();
    if (!batch->Node::init() || !batch->initWithTexture(texture, capacity)) {
        delete batch;
        return nullptr;
    }
    batch->autorelease();
    return batch;
}

bool SpriteBatch::initWithFile(const std::string& file, unsigned capacity) {
    ArtPicture picture = loadArtPicture(resource_kind::kSpriteBatch, file);
    if (!initWithTexture(picture.texture, capacity)) return false;
    m_placeholder = picture.status != ResourceStatus::Found;
    m_resourceName = file;
    return true;
}

bool SpriteBatch::initWithTexture(Texture* texture, unsigned capacity) {
    ENG_ASSERT(texture != nullptr, "SpriteBatch: null texture");
    m_texture = texture;
    m_capacity = capacity;
    m_placeholder = !texture || texture->isPlaceholder();
    m_resourceName = texture ? texture->getPath() : std::string();
    if (texture && texture->hasPremultipliedAlpha()) {
        m_blend = BlendFunc{kBlendOne, kBlendOneMinusSrcAlpha};
    } else {
        m_blend = BlendFunc{kBlendSrcAlpha, kBlendOneMinusSrcAlpha};
    }
    return true;
}

void SpriteBatch::addChild(Node* child, int zOrder, int tag) {
    bool isSprite = dynamic_cast<Sprite*>(child) != nullptr;
    ENG_FAIL_IF_VOID(child != nullptr && !isSprite, "SpriteBatch: children must be sprites");
    Node::addChild(child, zOrder, tag);
}

std::string SpriteBatch::describe() const {
    std::string out = Node::describe();
    if (!m_resourceName.empty()) out += " res=" + m_resourceName;
    if (m_placeholder) out += " placeholder";
    return out;
}

}  // namespace eng
