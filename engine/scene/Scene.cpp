/*
 * Builds window-sized scenes and layers, ties a layer's touch and key input to its time on stage,
 * and paints a layer as one flat colour. Touch and keypad setters record their value at once but
 * reach the dispatchers only while the layer is running. Otherwise onEnter() reads the recorded
 * flags and registers then, and onExit() undoes it. A subclass overriding either must therefore
 * call the Layer version.
 */
#include "scene/Scene.h"

#include <cstdio>

#include "base/Create.h"
#include "render/Renderer.h"
#include "scene/Director.h"

namespace eng {

Scene* Scene::create() {
    return eng::create<Scene>();
}

bool Scene::init() {
    ignoreAnchorPointForPosition(true);
    setAnchorPoint(Vec2(0.5f, 0.5f));
    // The window size is read once, here; nothing in init() makes the scene follow a later change.
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

Layer* Layer::create() {
    return eng::create<Layer>();
}

bool Layer::init() {
    ignoreAnchorPointForPosition(true);
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

Layer::~Layer() {
    // Done whatever the flags say, so a layer destroyed without a matching onExit() still gives up
    // its registrations.
    TouchDispatcher::getInstance()->removeHandler(this);
    Keypad::getInstance()->removeHandler(this);
}

void Layer::registerWithTouchDispatcher() {
    if (m_touchMode == TouchMode::AllAtOnce) {
        TouchDispatcher::getInstance()->addStandardHandler(this, m_touchPriority);
    } else {
        TouchDispatcher::getInstance()->addTargetedHandler(this, m_touchPriority, m_swallows);
    }
}

void Layer::reregister() {
    // Mode, priority and swallowing are handed over as arguments at registration, so a change
    // needs a removal and a fresh add. When off or not running, the new value waits for the next
    // registration.
    if (!m_touchEnabled || !isRunning()) return;
    TouchDispatcher::getInstance()->removeHandler(this);
    registerWithTouchDispatcher();
}

void Layer::setTouchEnabled(bool enabled) {
    // An unchanged value stops here, so enabling twice does not register twice.
    if (m_touchEnabled == enabled) return;
    m_touchEnabled = enabled;
    if (!isRunning()) return;
    if (enabled) {
        registerWithTouchDispatcher();
    } else {
        TouchDispatcher::getInstance()->removeHandler(this);
    }
}

void Layer::setTouchMode(TouchMode mode) {
    if (m_touchMode == mode) return;
    m_touchMode = mode;
    reregister();
}

void Layer::setTouchPriority(int priority) {
    if (m_touchPriority == priority) return;
    m_touchPriority = priority;
    reregister();
}

void Layer::setSwallowsTouches(bool swallows) {
    if (m_swallows == swallows) return;
    m_swallows = swallows;
    // Only one-by-one registration passes this flag; under AllAtOnce the handler is re-added with
    // the same arguments.
    reregister();
}

void Layer::setKeypadEnabled(bool enabled) {
    if (m_keypadEnabled == enabled) return;
    m_keypadEnabled = enabled;
    if (!isRunning()) return;
    if (enabled) {
        Keypad::getInstance()->addHandler(this);
    } else {
        Keypad::getInstance()->removeHandler(this);
    }
}

void Layer::onEnter() {
    if (m_touchEnabled) registerWithTouchDispatcher();
    if (m_keypadEnabled) Keypad::getInstance()->addHandler(this);
    Node::onEnter();
}

void Layer::onExit() {
    if (m_touchEnabled) TouchDispatcher::getInstance()->removeHandler(this);
    if (m_keypadEnabled) Keypad::getInstance()->removeHandler(this);
    Node::onExit();
}

ColorLayer* ColorLayer::create() {
    return eng::create<ColorLayer>();
}

ColorLayer* ColorLayer::create(const Color4B& color) {
    Size win = Director::getInstance()->getWinSize();
    return create(color, win.width, win.height);
}

ColorLayer* ColorLayer::create(const Color4B& color, float width, float height) {
    // Runs initWithColor() in place of init(), so the given size is used.
    return eng::createWith<ColorLayer>(&ColorLayer::initWithColor, color, width, height);
}

bool ColorLayer::init() {
    Size win = Director::getInstance()->getWinSize();
    return initWithColor(Color4B(0, 0, 0, 0), win.width, win.height);
}

bool ColorLayer::initWithColor(const Color4B& color, float width, float height) {
    // Must come first: Layer::init() sets the window size, which setContentSize() below replaces.
    if (!Layer::init()) return false;
    setColor(Color3B(color.r, color.g, color.b));
    setOpacity(color.a);
    setContentSize(Size(width, height));
    return true;
}

std::string ColorLayer::describe() const {
    char buf[96];
    const Color3B& c = getColor();
    // The longest text, with four values of 255, is 25 characters, well within the buffer.
    std::snprintf(buf, sizeof buf, " colour=(%d,%d,%d,%d)", c.r, c.g, c.b, getOpacity());
    return Layer::describe() + buf;
}

void ColorLayer::paint(Renderer& renderer) {
    const Color3B& c = getColor();
    const Size& size = getContentSize();
    // The box starts at the node's own origin, as the renderer already holds its world transform.
    // Bytes become fractions: opacity 51 gives 51 / 255 = 0.2.
    renderer.fillRect(Rect(0, 0, size.width, size.height),
                      Color4F(c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, getOpacity() / 255.0f));
}

}  // namespace eng
