#include "lua/ScriptBindings.h"

#include <memory>

#include "base/Log.h"
#include "lua/LuaEngine.h"
#include "lua/LuaHandler.h"
#include "services/Notifier.h"

namespace eng {

void scriptLog(const std::string& text) {
    logText(text);
}

void scriptAddObserver(Notifier* notifier, Ref* target, const std::string& name, int handler) {
    // Shared: the notifier copies its handlers; the reference goes with the last copy.
    auto owned = std::make_shared<LuaHandler>(handler);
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

}  // namespace eng
