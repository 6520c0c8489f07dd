#pragma once
#include "scene/Node.h"

namespace eng {

// The root of what the director shows; window-sized, anchor in the middle.
class Scene : public Node {
public:
    static Scene* create();
    bool init() override;
};

// A window-sized node that screens build on (touch and the back key come with input).
class Layer : public Node {
public:
    static Layer* create();
    bool init() override;
};

// A layer filled with one colour; its opacity is its own.
class ColorLayer : public Layer {
public:
    static ColorLayer* create();
    static ColorLayer* create(const Color4B& color);
    static ColorLayer* create(const Color4B& color, float width, float height);
    bool init() override;
    virtual bool initWithColor(const Color4B& color, float width, float height);
    void changeWidth(float w) { setContentSize(Size(w, getContentSize().height)); }
    void changeHeight(float h) { setContentSize(Size(getContentSize().width, h)); }
    void setBlendFunc(const BlendFunc& f) { m_blend = f; }
    const BlendFunc& getBlendFunc() const { return m_blend; }
    std::string describe() const override;

private:
    BlendFunc m_blend{kBlendSrcAlpha, kBlendOneMinusSrcAlpha};
};

}  // namespace eng
