#pragma once
#include <functional>
#include <utility>

#include "input/Keypad.h"
#include "scene/Node.h"
#include "scene/TouchDispatcher.h"

namespace eng {

// The root of what the director shows; window-sized, anchor in the middle.
class Scene : public Node {
public:
    [[nodiscard]] static Scene* create();
    [[nodiscard]] bool init() override;
};

// A window-sized node that screens build on; it can take touches and the back key.
class Layer : public Node, public TouchHandler, public KeypadHandler {
public:
    enum class TouchMode { OneByOne, AllAtOnce };

    [[nodiscard]] static Layer* create();
    ~Layer() override;
    [[nodiscard]] bool init() override;

    // Touches reach the layer only while it is on stage and enabled.
    virtual void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return m_touchEnabled; }
    // One by one: targeted (claim, swallow); all at once: standard.
    void setTouchMode(TouchMode mode);
    TouchMode getTouchMode() const { return m_touchMode; }
    void setTouchPriority(int priority);
    int getTouchPriority() const { return m_touchPriority; }
    void setSwallowsTouches(bool swallows);
    bool isSwallowsTouches() const { return m_swallows; }
    // Registers with the touch dispatcher; subclasses may register differently.
    virtual void registerWithTouchDispatcher();

    virtual void setKeypadEnabled(bool enabled);
    bool isKeypadEnabled() const { return m_keypadEnabled; }
    // What the back key does for a layer without a class of its own (scripts).
    void setBackKeyListener(std::function<void()> listener) { m_backListener = std::move(listener); }
    void keyBackClicked() override {
        if (m_backListener) m_backListener();
    }

    void onEnter() override;
    void onExit() override;
    Node* touchNode() override { return this; }

private:
    void reregister();
    std::function<void()> m_backListener;
    bool m_touchEnabled = false;
    TouchMode m_touchMode = TouchMode::OneByOne;
    int m_touchPriority = 0;
    bool m_swallows = true;
    bool m_keypadEnabled = false;
};

// A layer filled with one colour; its opacity is its own.
class ColorLayer : public Layer {
public:
    [[nodiscard]] static ColorLayer* create();
    [[nodiscard]] static ColorLayer* create(const Color4B& color);
    [[nodiscard]] static ColorLayer* create(const Color4B& color, float width, float height);
    [[nodiscard]] bool init() override;
    [[nodiscard]] virtual bool initWithColor(const Color4B& color, float width, float height);
    void changeWidth(float w) { setContentSize(Size(w, getContentSize().height)); }
    void changeHeight(float h) { setContentSize(Size(getContentSize().width, h)); }
    void setBlendFunc(const BlendFunc& f) { m_blend = f; }
    const BlendFunc& getBlendFunc() const { return m_blend; }
    void paint(Renderer& renderer) override;
    std::string describe() const override;

private:
    BlendFunc m_blend{kBlendSrcAlpha, kBlendOneMinusSrcAlpha};
};

}  // namespace eng
