#pragma once
// A node showing a texture rectangle, from a picture file or a sprite frame.
// Made by name it is never null: missing art gives a placeholder (see
// ArtPolicy.h). Its content size is the frame's untrimmed size. Opacity and
// colour are its own and are not passed to its children. Main thread only.
#include <string>

#include "art/SpriteFrame.h"
#include "art/Texture.h"
#include "base/Geometry.h"
#include "base/Ref.h"
#include "scene/Node.h"

namespace eng {

class Sprite : public Node {
public:
    // An empty sprite: no texture, size 0x0.
    static Sprite* create();
    static Sprite* create(const std::string& file);
    static Sprite* create(const std::string& file, const Rect& rect);
    static Sprite* createWithTexture(Texture* texture);
    static Sprite* createWithTexture(Texture* texture, const Rect& rect, bool rotated = false);
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    static Sprite* createWithSpriteFrameName(const std::string& name);
    // The same for a picture that must fill a known space: see setPlaceholderSize.
    static Sprite* createWithSpriteFrameName(const std::string& name, const Size& placeholderSize);

    Sprite() = default;
    [[nodiscard]] bool init() override;
    // Re-initialising an existing sprite replaces its picture and resets its
    // flips, colour, opacity, blend function and anchor (0.5, 0.5); children,
    // position and actions stay. All of these answer true.
    [[nodiscard]] virtual bool initWithFile(const std::string& file);
    [[nodiscard]] virtual bool initWithFile(const std::string& file, const Rect& rect);
    [[nodiscard]] virtual bool initWithTexture(Texture* texture);
    [[nodiscard]] virtual bool initWithTexture(Texture* texture, const Rect& rect, bool rotated = false);
    [[nodiscard]] virtual bool initWithSpriteFrame(SpriteFrame* frame);
    [[nodiscard]] virtual bool initWithSpriteFrameName(const std::string& name);

    // Shows another frame (its texture, rectangle, offset and size); the
    // sprite's flags and colour stay.
    virtual void setDisplayFrame(SpriteFrame* frame);
    void setSpriteFrame(SpriteFrame* frame) { setDisplayFrame(frame); }
    // Looks the frame up in the frame cache (placeholder when not loaded).
    void setSpriteFrame(const std::string& frameName);
    bool isFrameDisplayed(SpriteFrame* frame) const;
    // The frame shown now: the one set, or one describing the current texture
    // rectangle (autoreleased). Null for an empty sprite.
    SpriteFrame* displayFrame() const;

    Texture* getTexture() const { return m_texture.get(); }
    // Shows the whole of another texture when the sprite had none.
    virtual void setTexture(Texture* texture);
    void setTextureRect(const Rect& rect);
    void setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize);
    const Rect& getTextureRect() const { return m_rect; }
    bool isTextureRectRotated() const { return m_rectRotated; }
    // Where the texture rectangle sits inside the content box.
    Vec2 getOffsetPosition() const;

    void setFlipX(bool flip) { m_flipX = flip; }
    void setFlipY(bool flip) { m_flipY = flip; }
    bool isFlipX() const { return m_flipX; }
    bool isFlipY() const { return m_flipY; }

    void setBlendFunc(const BlendFunc& blend) { m_blend = blend; }
    const BlendFunc& getBlendFunc() const { return m_blend; }

    void setOpacity(std::uint8_t opacity) override;
    void setColor(const Color3B& color) override;

    // True while the picture shown stands in for missing or unreadable art.
    bool isPlaceholder() const { return m_placeholder; }
    // The size a placeholder takes in this sprite, now and for every later picture it shows, for a
    // caller that knows the space the picture must fill (a reel cell). 0x0 (the default): the art
    // manifest's size, else 100x100. A real picture always keeps its own size.
    void setPlaceholderSize(const Size& size);
    const Size& getPlaceholderSize() const { return m_placeholderSize; }
    // The file or frame name the picture came from (test finders use it).
    const std::string& getResourceName() const { return m_resourceName; }

    void paint(Renderer& renderer) override;
    std::string describe() const override;

protected:
    void resetLook();

private:
    void showFrame(SpriteFrame* frame);
    // A placeholder shown takes the placeholder size, when one is set.
    void fitPlaceholder();

    RefPtr<Texture> m_texture;
    RefPtr<SpriteFrame> m_frame;
    Rect m_rect;
    bool m_rectRotated = false;
    Vec2 m_frameOffset;
    bool m_flipX = false;
    bool m_flipY = false;
    BlendFunc m_blend;
    bool m_placeholder = false;
    Size m_placeholderSize;
    std::string m_resourceName;
};

}  // namespace eng
