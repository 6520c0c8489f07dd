#include "lua/Shutdown.h"

#include "art/FrameCache.h"
#include "art/TextureCache.h"
#include "base/ReleasePool.h"
#include "input/Keyboard.h"
#include "input/Keypad.h"
#include "lua/LuaEngine.h"
#include "scene/Director.h"
#include "scene/TouchDispatcher.h"
#include "services/Notifier.h"
#include "services/SettingsStore.h"

namespace eng {

void shutdown() {
    Director::getInstance()->reset();
    TouchDispatcher::getInstance()->reset();
    Keypad::getInstance()->reset();
    Keyboard::getInstance()->reset();
    Notifier::getInstance()->reset();
    LuaEngine::shutdown();
    ReleasePool::current().drain();
    // Whatever the leaving scenes saved is on disk, and the writer's thread gone, before the process ends.
    SettingsStore::getInstance()->stopWriter();
    TextureCache::getInstance()->reset();
    FrameCache::getInstance()->reset();
    ReleasePool::current().drain();
}

}  // namespace eng
