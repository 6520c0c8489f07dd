/*
 * Turns integer handler references from Lua into native callbacks on notifiers, call actions,
 * controls and layers. A function that takes a handler wraps it in a shared LuaHandler which its
 * callback captures, so the reference lives as long as some copy of the callback. When a callback
 * fires, it asks for the current LuaEngine, pushes its arguments and runs the handler with their
 * count; with no engine it does nothing.
 */
#include "lua/ScriptBindings.h"

#include <memory>

#include "base/Log.h"
#include "lua/LuaEngine.h"
#include "lua/LuaHandler.h"
#include "scene/Scene.h"
#include "scene/actions/InstantActions.h"
#include "services/Notifier.h"
#include "ui/Control.h"

namespace eng {

void scriptLog(const std::string& text) {
    logText(text);
}

void scriptAddObserver(Notifier* notifier, Ref* target, const std::string& name, int handler) {
    // Shared: the notifier copies its handlers; the reference goes with the last copy.
    auto owned = std::make_shared<LuaHandler>(handler);
    // The wrap above comes before this check, so a reference passed along with a null notifier is
    // still owned and is let go on return.
    if (notifier == nullptr || handler == 0) return;
    notifier->addObserver(
        target, "lua-handler-" + std::to_string(handler),
        [owned](Ref* object) {
            LuaEngine* engine = LuaEngine::current();
            if (engine == nullptr) return;
            engine->pushObject(object);
            engine->executeHandler(owned->get(), 1);
        },
        name);
}

namespace {
// The script handlers of a control go under this key, apart from its native listeners.
const char* const kControlHandlerKey = "lua-control-handler";
}  // namespace

CallFunc* scriptCreateCallFunc(int handler) {
    if (handler == 0) return CallFunc::create(std::function<void()>());
    auto owned = std::make_shared<LuaHandler>(handler);
    return CallFunc::create([owned] {
        if (LuaEngine* engine = LuaEngine::current()) engine->executeHandler(owned->get(), 0);
    });
}

void scriptAddControlHandler(Control* control, int handler, unsigned events) {
    auto owned = std::make_shared<LuaHandler>(handler);
    // As in scriptAddObserver, the reference is already owned here, so leaving early does not leak
    // it.
    if (control == nullptr || handler == 0) return;
    // One script handler per event: a new one replaces the one before.
    control->removeHandler(control, kControlHandlerKey, events);
    control->addHandler(
        control, kControlHandlerKey,
        [owned](Ref* sender, unsigned event) {
            LuaEngine* engine = LuaEngine::current();
            if (engine == nullptr) return;
            // The order of the pushes is the order of the script's arguments, and the count given
            // to executeHandler has to match them: two here.
            engine->pushObject(sender, "Control");
            engine->pushInt(static_cast<int>(event));
            engine->executeHandler(owned->get(), 2);
        },
        events);
}

void scriptRemoveControlHandlers(Control* control, unsigned events) {
    if (control == nullptr) return;
    control->removeHandler(control, kControlHandlerKey, events);
}

void scriptSetAnchorPoint(Node* node, float x, float y) {
    if (node != nullptr) node->setAnchorPoint(Vec2(x, y));
}

void scriptSetBackKeyHandler(Layer* layer, int handler) {
    if (layer == nullptr) return;
    if (handler == 0) {
        layer->setBackKeyListener(nullptr);
        layer->setKeypadEnabled(false);
        return;
    }
    auto owned = std::make_shared<LuaHandler>(handler);
    layer->setBackKeyListener([owned] {
        LuaEngine* engine = LuaEngine::current();
        if (engine != nullptr) engine->executeHandler(owned->get(), 0);
    });
    layer->setKeypadEnabled(true);
}

}  // namespace eng
