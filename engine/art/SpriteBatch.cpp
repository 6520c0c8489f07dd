/*
 * Sets up a node that carries one texture, its blend function and a capacity, and admits only
 * sprites as children. initWithFile loads the picture by name, lets initWithTexture fill the
 * fields, then overwrites the placeholder flag and resource name. The capacity is stored for
 * getCapacity; addChild does not compare against it.
 */
#include "art/SpriteBatch.h"

#include "art/ArtPolicy.h"
#include "art/Sprite.h"
#include "base/Assert.h"
#include "base/Create.h"

namespace eng {

SpriteBatch* SpriteBatch::create(const std::string& file, unsigned capacity) {
    return eng::createWith<SpriteBatch>(&SpriteBatch::initWithFile, file, capacity);
}

SpriteBatch* SpriteBatch::createWithTexture(Texture* texture, unsigned capacity) {
    return eng::createWith<SpriteBatch>(&SpriteBatch::initWithTexture, texture, capacity);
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
    // Unlike an empty Sprite, a batch given no texture counts as a placeholder.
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
    // dynamic_cast of null gives null, so the extra null test lets a null child through to
    // Node::addChild instead of reporting it as the wrong type.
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
