#pragma once
// A node that draws its sprite children from one texture in one batch. Made
// from a picture by name (placeholder when missing). Main thread only.
#include <string>

#include "art/Texture.h"
#include "base/Ref.h"
#include "scene/Node.h"

namespace eng {

class SpriteBatch : public Node {
public:
    static constexpr unsigned kDefaultCapacity = 29;

    [[nodiscard]] static SpriteBatch* create(const std::string& file, unsigned capacity = kDefaultCapacity);
    [[nodiscard]] static SpriteBatch* createWithTexture(Texture* texture,
                                                        unsigned capacity = kDefaultCapacity);

    SpriteBatch() = default;
    [[nodiscard]] virtual bool initWithFile(const std::string& file, unsigned capacity);
    [[nodiscard]] virtual bool initWithTexture(Texture* texture, unsigned capacity);

    // Only sprites may be children; anything else is refused with an assertion.
    using Node::addChild;
    void addChild(Node* child, int zOrder, int tag) override;

    Texture* getTexture() const { return m_texture.get(); }
    unsigned getCapacity() const { return m_capacity; }
    void setBlendFunc(const BlendFunc& blend) { m_blend = blend; }
    const BlendFunc& getBlendFunc() const { return m_blend; }
    bool isPlaceholder() const { return m_placeholder; }
    const std::string& getResourceName() const { return m_resourceName; }

    std::string describe() const override;

private:
    RefPtr<Texture> m_texture;
    unsigned m_capacity = kDefaultCapacity;
    BlendFunc m_blend;
    bool m_placeholder = false;
    std::string m_resourceName;
};

}  // namespace eng
