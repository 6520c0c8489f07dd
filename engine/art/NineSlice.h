#pragma once
// A picture stretched to a preferred size with fixed corners (the cap insets).
// Made by name it is never null: missing art gives a placeholder. An empty
// nine-slice (create()) shows nothing and is 0x0; buttons use it as "no
// background". The content size follows the preferred size and back.
// Opacity and colour are its own. Main thread only.
#include <string>

#include "art/SpriteFrame.h"
#include "art/Texture.h"
#include "base/Geometry.h"
#include "base/Ref.h"
#include "scene/Node.h"

namespace eng {

class NineSlice : public Node {
public:
    static NineSlice* create();
    static NineSlice* create(const std::string& file);
    static NineSlice* create(const std::string& file, const Rect& rect);
    static NineSlice* create(const std::string& file, const Rect& rect, const Rect& capInsets);
    static NineSlice* createWithSpriteFrame(SpriteFrame* frame);
    static NineSlice* createWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets);
    static NineSlice* createWithSpriteFrameName(const std::string& name);
    static NineSlice* createWithSpriteFrameName(const std::string& name, const Rect& capInsets);

    NineSlice() = default;
    [[nodiscard]] bool init() override;
    // Each (re)initialiser resets the preferred size to the picture's size.
    // A zero rect means the whole picture. Cap insets are kept as given.
    [[nodiscard]] virtual bool initWithFile(const std::string& file, const Rect& rect = Rect(),
                                            const Rect& capInsets = Rect());
    [[nodiscard]] virtual bool initWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets = Rect());
    [[nodiscard]] virtual bool initWithSpriteFrameName(const std::string& name,
                                                       const Rect& capInsets = Rect());

    void setPreferredSize(const Size& size);
    const Size& getPreferredSize() const { return m_preferredSize; }
    void setContentSize(const Size& size) override;
    // The size of the picture (or the part of it) before stretching.
    const Size& getOriginalSize() const { return m_originalSize; }

    void setCapInsets(const Rect& insets) { m_capInsets = insets; }
    const Rect& getCapInsets() const { return m_capInsets; }

    void setOpacity(std::uint8_t opacity) override;
    void setColor(const Color3B& color) override;

    Texture* getTexture() const { return m_frame ? m_frame->getTexture() : nullptr; }
    SpriteFrame* getSpriteFrame() const { return m_frame.get(); }
    bool isEmpty() const { return !m_frame; }
    bool isPlaceholder() const { return m_placeholder; }
    const std::string& getResourceName() const { return m_resourceName; }

    void paint(Renderer& renderer) override;
    std::string describe() const override;

private:
    void show(SpriteFrame* frame, const Rect& capInsets);

    RefPtr<SpriteFrame> m_frame;
    Size m_originalSize;
    Size m_preferredSize;
    Rect m_capInsets;
    bool m_placeholder = false;
    std::string m_resourceName;
};

}  // namespace eng
