/*
 * Hosts a single Lua state and runs chunks, handlers and module openers through protectedCall,
 * which supplies the traceback handler and counts the nesting depth. That depth decides whether an
 * entry point may clear the whole stack or must leave a running caller's slots alone, and it
 * blocks shutdown and reset while a script runs. Opening a module rebuilds a registry list of
 * tolua++ pointer tables; the destroy hook on Ref walks that list to erase dead addresses. Loading
 * a chunk archive only fills package.preload, so its chunks run when a script requires them.
 */
#include "lua/LuaEngine.h"

#include <tolua++.h>

#include <cstring>

#include "base/Log.h"
#include "base/MainThread.h"
#include "base/Ref.h"
#include "lua/LuaHandler.h"
#include "lua/ScriptBindings.h"
#include "lua/ZipReader.h"
#include "services/FileUtils.h"

namespace eng {
namespace {

LuaEngine* g_instance = nullptr;

// Their addresses are registry keys (plain variables, so never merged into one).
char g_tracebackKey = 0;
// Registry slot of the array that refreshPointerTables builds and forget walks.
char g_pointerTablesKey = 0;

void logLuaError(const char* message) {
    log("[LUA ERROR] %s", message != nullptr ? message : "(no message)");
}

// The message handler of every protected call: the error message followed by
// Lua's stack traceback. Uses the debug.traceback of the state's start, so a
// script that replaces `debug` does not lose its tracebacks.
int addTraceback(lua_State* L) {
    // An error value need not be a string: __tostring gets the first try, then the type name
    // stands in, so error({}) reports "(error object is a table value)".
    if (!lua_isstring(L, 1)) {
        if (!luaL_callmeta(L, 1, "__tostring") || !lua_isstring(L, -1)) {
            lua_pushfstring(L, "(error object is a %s value)", luaL_typename(L, 1));
        }
        lua_replace(L, 1);
    }
    // Drops what a __tostring that returned a non-string may have left above the message.
    lua_settop(L, 1);
    lua_pushlightuserdata(L, &g_tracebackKey);
    lua_rawget(L, LUA_REGISTRYINDEX);
    if (!lua_isfunction(L, -1)) {
        lua_pop(L, 1);
        return 1;
    }
    lua_pushvalue(L, 1);
    // Level 2 leaves traceback itself and this handler out of the listing, so it starts where the
    // error was raised.
    lua_pushinteger(L, 2);
    lua_call(L, 2, 1);
    return 1;
}

// Lua aborts after this; at least the reason reaches the log.
int onPanic(lua_State* L) {
    log("[LUA ERROR] unprotected error: %s", lua_isstring(L, -1) ? lua_tostring(L, -1) : "(no message)");
    return 0;
}

// Called in a protected call with a dotted name at index 1: leaves the value
// it names (or nil) on top. Metamethods may run, hence the protection.
int resolveDottedName(lua_State* L) {
    std::size_t length = 0;
    const char* part = lua_tolstring(L, 1, &length);
    // The end comes from Lua's length and not from a terminating zero, so a name with zero bytes
    // in it is still searched in full.
    const char* end = part + length;
    lua_pushvalue(L, LUA_GLOBALSINDEX);
    for (;;) {
        const char* dot =
            static_cast<const char*>(std::memchr(part, '.', static_cast<std::size_t>(end - part)));
        if (dot == nullptr) dot = end;
        // An empty part, or a container that is not a table, gives nil: "a..b" stops at its second
        // part, and "" stops at once.
        if (dot == part || !lua_istable(L, -1)) {
            lua_pushnil(L);
            return 1;
        }
        lua_pushlstring(L, part, static_cast<std::size_t>(dot - part));
        // Not a raw read, so globals supplied through __index are found too. Removing the
        // container afterwards keeps one value on top for the next round.
        lua_gettable(L, -2);
        lua_remove(L, -2);
        if (dot == end) return 1;
        part = dot + 1;
    }
}

// Archive entries are refused unless every part of the path is a plain name:
// not absolute, no drive letter, no backslash, no empty, "." or ".." parts.
bool isSafeEntryPath(const std::string& name, bool isFolder) {
    if (name.empty() || name[0] == '/' || name.find('\\') != std::string::npos) return false;
    if (name.size() >= 2 && name[1] == ':') return false;
    // A folder's closing slash would otherwise count as an empty last part and get every folder
    // refused.
    std::string body = isFolder ? name.substr(0, name.size() - 1) : name;
    std::size_t start = 0;
    for (;;) {
        std::size_t slash = body.find('/', start);
        std::string part = body.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        // For "a/../b" the parts are "a" and then "..", which refuses the name; "a//b" fails on
        // its empty middle part.
        if (part.empty() || part == "." || part == "..") return false;
        if (slash == std::string::npos) return true;
        start = slash + 1;
    }
}

// "framework/net.lua" -> "framework.net"; empty when nothing is left.
std::string moduleNameFor(const std::string& path) {
    std::size_t slash = path.rfind('/');
    std::size_t dot = path.rfind('.');
    std::string base = path;
    // A dot counts as the start of an extension only after the last slash: "lib.v2/net" keeps its
    // dot and becomes "lib.v2.net".
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) base = path.substr(0, dot);
    // ".lua" leaves nothing and "framework/.lua" leaves "framework/"; neither gives a usable
    // module name.
    if (base.empty() || base.back() == '/') return std::string();
    for (char& c : base) {
        if (c == '/') c = '.';
    }
    return base;
}

// The conversion to void* happens here, so the address looked up later is that of the Ref part.
void onRefDestroyed(Ref* object) {
    LuaEngine::objectDestroyed(object);
}

}  // namespace

// --- life cycle

LuaEngine* LuaEngine::getInstance() {
    // g_instance is assigned only after the constructor, and with it open(), has returned; code
    // that runs during the first opening gets null from current().
    if (g_instance == nullptr) g_instance = new LuaEngine();
    return g_instance;
}

LuaEngine* LuaEngine::current() {
    return g_instance;
}

void LuaEngine::shutdown() {
    if (g_instance == nullptr) return;
    // A nonzero depth means lua_pcall is still active on this state, and closing it would pull the
    // stack from under that call.
    if (g_instance->m_callDepth > 0) {
        log("LuaEngine: cannot shut down while a script is running");
        return;
    }
    // g_instance still points to the engine while the destructor runs; close() therefore blanks
    // m_state before it closes the state.
    delete g_instance;
    g_instance = nullptr;
}

LuaEngine::LuaEngine() {
    open();
}

LuaEngine::~LuaEngine() {
    close();
}

// The LuaEngine object survives, so pointers to it stay good, but a lua_State* taken from
// getLuaState() before the call does not.
void LuaEngine::reset() {
    if (m_callDepth > 0) {
        log("LuaEngine: cannot reset the state while a script is running");
        return;
    }
    close();
    open();
}

// The order matters: the standard libraries must exist before debug.traceback and package.path are
// read, and the traceback is stored before the binding opens so that an error there is already
// reported with one. When no state can be created, m_state stays null, which the other methods
// test for.
void LuaEngine::open() {
    m_state = luaL_newstate();
    if (m_state == nullptr) {
        log("LuaEngine: cannot create a Lua state");
        return;
    }
    lua_State* L = m_state;
    lua_atpanic(L, onPanic);
    luaL_openlibs(L);
    tolua_open(L);

    lua_pushlightuserdata(L, &g_tracebackKey);
    lua_getglobal(L, "debug");
    if (lua_istable(L, -1)) {
        lua_getfield(L, -1, "traceback");
        lua_remove(L, -2);
    }
    // Takes the key pushed first and the value above it. If no function was found, addTraceback
    // falls back to the bare message.
    lua_rawset(L, LUA_REGISTRYINDEX);

    // Remembers the path as Lua set it up, before any folder is added; addSearchPath recognises
    // this text at the end and inserts ahead of it.
    lua_getglobal(L, "package");
    if (lua_istable(L, -1)) {
        lua_getfield(L, -1, "path");
        if (lua_isstring(L, -1)) m_defaultPath = lua_tostring(L, -1);
        lua_pop(L, 1);
    }
    lua_pop(L, 1);

    openModule("eng_luabinding", tolua_eng_luabinding_open);
    Ref::setDestroyHook(onRefDestroyed);
}

void LuaEngine::close() {
    if (m_state == nullptr) return;
    // The hook comes off first, so a Ref freed by a collector inside lua_close does not reach back
    // into the pointer tables.
    Ref::setDestroyHook(nullptr);
    // Collectors that run while the state closes must not find it.
    lua_State* L = m_state;
    m_state = nullptr;
    lua_close(L);
    m_defaultPath.clear();
}

bool LuaEngine::openModule(const char* name, int (*open)(lua_State*)) {
    if (m_state == nullptr || open == nullptr) return false;
    lua_State* L = m_state;
    int base = stackBase();
    lua_settop(L, base);
    lua_pushcfunction(L, open);
    bool ok = protectedCall(0);
    if (!ok) log("LuaEngine: cannot open the module %s", name != nullptr ? name : "(unnamed)");
    lua_settop(L, base);
    // Done after a failure too, because a module that raised midway may already have registered
    // types with pointer tables of their own.
    refreshPointerTables();
    return ok;
}

// --- running code

int LuaEngine::stackBase() const {
    // At depth 0 nothing on the stack belongs to a running script, so callers may clear it all.
    // Inside a call the current top is the floor: with three values in use, the base is 3 and
    // those slots survive. Arguments pushed for executeHandler at depth 0 are lost if a method
    // that clears to this base runs before it.
    return m_callDepth > 0 ? lua_gettop(m_state) : 0;
}

bool LuaEngine::protectedCall(int numArgs) {
    lua_State* L = m_state;
    // With five values on the stack and two arguments the function is at 5 - 2 = 3. The message
    // handler is inserted there, moving the function to 4, and index 3 is what lua_pcall receives
    // as its handler.
    int function = lua_gettop(L) - numArgs;
    lua_pushcfunction(L, addTraceback);
    lua_insert(L, function);
    // Entry points called back from the script see the raised depth. A Lua error returns as a
    // status, so the decrement is reached after a failure as well.
    ++m_callDepth;
    int status = lua_pcall(L, numArgs, 0, function);
    --m_callDepth;
    // A failure leaves one value, the message; a success leaves none, as zero results are
    // requested. After the pop the handler is the top slot in both cases.
    if (status != 0) {
        logLuaError(lua_tostring(L, -1));
        lua_pop(L, 1);
    }
    lua_remove(L, function);
    return status == 0;
}

bool LuaEngine::runChunk(const char* data, std::size_t size, const std::string& chunkName) {
    if (m_state == nullptr) return false;
    lua_State* L = m_state;
    int base = stackBase();
    lua_settop(L, base);
    bool ok = false;
    // A chunk that does not compile leaves its message where the function would be. Nothing has
    // run yet, so there is no traceback.
    if (luaL_loadbuffer(L, data, size, chunkName.c_str()) != 0) {
        logLuaError(lua_tostring(L, -1));
    } else {
        ok = protectedCall(0);
    }
    lua_settop(L, base);
    return ok;
}

bool LuaEngine::executeString(const std::string& code) {
    // The source doubles as the chunk name, so Lua's messages quote its beginning as [string
    // "..."].
    return runChunk(code.data(), code.size(), code);
}

bool LuaEngine::executeScriptFile(const std::string& path) {
    if (m_state == nullptr) return false;
    FileUtils* files = FileUtils::getInstance();
    std::string fullPath = files->fullPathForFilename(path);
    bool readOk = false;
    std::string data = files->getFileData(fullPath, &readOk);
    // The flag decides, not the size: an empty file that was read properly runs as an empty chunk.
    if (!readOk) {
        log("[LUA ERROR] cannot read the script file %s", fullPath.c_str());
        return false;
    }
    // As Lua's own file loader does: skip a UTF-8 byte-order mark, and turn a
    // first "#" line into a comment (line numbers stay as they are).
    std::size_t start = data.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    // After a byte-order mark start is 3, and "#!lua" turns into "--#!lua" at that offset. The
    // insert may move the buffer, so data.data() is taken only afterwards.
    if (data.size() > start && data[start] == '#') data.insert(start, "--");
    return runChunk(data.data() + start, data.size() - start, "@" + fullPath);
}

void LuaEngine::addSearchPath(const std::string& path) {
    if (m_state == nullptr || path.empty()) return;
    lua_State* L = m_state;
    std::string entry = path + (path.back() == '/' ? "" : "/") + "?.lua";
    int base = stackBase();
    lua_settop(L, base);
    lua_getglobal(L, "package");
    if (!lua_istable(L, -1)) {
        log("LuaEngine: no package table; search path %s not added", path.c_str());
        lua_settop(L, base);
        return;
    }
    lua_getfield(L, -1, "path");
    std::string current = lua_isstring(L, -1) ? lua_tostring(L, -1) : "";
    lua_pop(L, 1);
    // The semicolons on both sides make only whole entries match: "src/?.lua" is not found inside
    // "lib/src/?.lua". The comparison is textual, so "src" and "./src" count as different folders.
    if ((";" + current + ";").find(";" + entry + ";") == std::string::npos) {
        // Our folders stay in the order they came, all ahead of Lua's defaults.
        const std::string& tail = m_defaultPath;
        std::string updated;
        // With "a/?.lua;" ahead of the default tail, adding "b" gives "a/?.lua;b/?.lua;" and then
        // the tail. If a script has replaced package.path so that the tail is gone, the entry goes
        // to the end.
        if (!tail.empty() && current.size() >= tail.size() &&
            current.compare(current.size() - tail.size(), tail.size(), tail) == 0) {
            updated = current.substr(0, current.size() - tail.size()) + entry + ";" + tail;
        } else {
            updated = current.empty() ? entry : current + ";" + entry;
        }
        lua_pushlstring(L, updated.data(), updated.size());
        lua_setfield(L, -2, "path");
    }
    lua_settop(L, base);
}

// --- handlers and pushes

int LuaEngine::retainHandler(lua_State* L, int index) {
    return refLuaFunction(L, index);
}

void LuaEngine::releaseHandler(int handler) {
    // A state and its threads share one registry, so a reference taken on a coroutine can be
    // released through the main state.
    unrefLuaFunction(m_state, handler);
}

void LuaEngine::pushNil() {
    if (m_state != nullptr) lua_pushnil(m_state);
}

void LuaEngine::pushInt(int value) {
    if (m_state != nullptr) lua_pushinteger(m_state, value);
}

void LuaEngine::pushBoolean(bool value) {
    if (m_state != nullptr) lua_pushboolean(m_state, value ? 1 : 0);
}

void LuaEngine::pushNumber(double value) {
    if (m_state != nullptr) lua_pushnumber(m_state, value);
}

void LuaEngine::pushString(const char* data, std::size_t length) {
    if (m_state == nullptr) return;
    // A null pointer becomes an empty string, whatever length came with it.
    if (data == nullptr) length = 0;
    lua_pushlstring(m_state, data != nullptr ? data : "", length);
}

void LuaEngine::pushObject(Ref* object, const char* typeName) {
    if (m_state == nullptr) return;
    lua_State* L = m_state;
    if (object == nullptr) {
        lua_pushnil(L);
        return;
    }
    const char* type = (typeName != nullptr && *typeName != '\0') ? typeName : "Ref";
    luaL_getmetatable(L, type);
    // A type's metatable is stored in the registry under its name, so a missing one means no
    // opened module has registered that type.
    bool known = lua_istable(L, -1);
    lua_pop(L, 1);
    if (!known) {
        log("LuaEngine: cannot push an object as %s: no such type", type);
        // A nil still fills the slot, so the argument count later given to executeHandler stays
        // right.
        lua_pushnil(L);
        return;
    }
    tolua_pushusertype(L, object, type);
}

// While a state is open each type pushes exactly one value; the rawset in callHandlerWithTable
// depends on that.
void LuaEngine::pushValue(const LuaValue& value) {
    switch (value.type()) {
        case LuaValue::Type::Nil:
            pushNil();
            break;
        case LuaValue::Type::Int:
            pushInt(value.intValue());
            break;
        case LuaValue::Type::Number:
            pushNumber(value.numberValue());
            break;
        case LuaValue::Type::Boolean:
            pushBoolean(value.boolValue());
            break;
        case LuaValue::Type::String:
            pushString(value.stringValue());
            break;
        case LuaValue::Type::Object:
            pushObject(value.objectValue(), value.typeName().c_str());
            break;
    }
}

bool LuaEngine::executeHandler(int handler, int numArgs) {
    if (m_state == nullptr) return false;
    lua_State* L = m_state;
    int top = lua_gettop(L);
    if (numArgs < 0) numArgs = 0;
    if (numArgs > top) numArgs = top;
    // With a top of 5 and two arguments argsBase is 3: the function is inserted at 4 and the
    // arguments move to 5 and 6. The clamps above keep argsBase between 0 and top.
    int argsBase = top - numArgs;
    bool ok = false;
    if (!lua_checkstack(L, 3) || !pushLuaFunction(L, handler)) {
        log("LuaEngine: no function for handler %d", handler);
    } else {
        lua_insert(L, argsBase + 1);
        ok = protectedCall(numArgs);
    }
    // Runs on failure too, so arguments for an unknown handler do not pile up, and it also removes
    // the nil pushLuaFunction leaves. Inside a script call only this call's part goes.
    lua_settop(L, m_callDepth > 0 ? argsBase : 0);
    return ok;
}

bool LuaEngine::callHandlerWithTable(int handler, const LuaTable& fields) {
    if (m_state == nullptr) return false;
    lua_State* L = m_state;
    int base = stackBase();
    lua_settop(L, base);
    if (!lua_checkstack(L, 6) || !pushLuaFunction(L, handler)) {
        log("LuaEngine: no function for handler %d", handler);
        lua_settop(L, base);
        return false;
    }
    lua_createtable(L, 0, static_cast<int>(fields.size()));
    // With duplicate names the later field wins, and a field whose value is nil is simply absent
    // from the table.
    for (const LuaField& field : fields) {
        lua_pushlstring(L, field.name.data(), field.name.size());
        pushValue(field.value);
        lua_rawset(L, -3);
    }
    bool ok = protectedCall(1);
    lua_settop(L, base);
    return ok;
}

bool LuaEngine::callGlobalFunction(const std::string& dottedName) {
    if (m_state == nullptr) return false;
    lua_State* L = m_state;
    int base = stackBase();
    lua_settop(L, base);
    lua_pushcfunction(L, resolveDottedName);
    lua_pushlstring(L, dottedName.data(), dottedName.size());
    bool called = false;
    // The lookup has a protected call of its own, because an __index metamethod may raise; such an
    // error is logged and the answer is false.
    if (lua_pcall(L, 1, 1, 0) != 0) {
        logLuaError(lua_tostring(L, -1));
    } else if (lua_isfunction(L, -1)) {
        protectedCall(0);
        called = true;
    }
    lua_settop(L, base);
    return called;
}

// --- chunk archives

int LuaEngine::loadChunksFromZip(const std::string& zipPath) {
    if (m_state == nullptr) return 0;
    lua_State* L = m_state;
    std::string fullPath = FileUtils::getInstance()->fullPathForFilename(zipPath);
    ZipReader zip(fullPath);
    if (!zip.isOpen()) {
        log("LuaEngine: cannot open the chunk archive %s (missing or not a zip archive)", fullPath.c_str());
        return 0;
    }
    int base = stackBase();
    lua_settop(L, base);
    lua_getglobal(L, "package");
    if (lua_istable(L, -1)) lua_getfield(L, -1, "preload");
    // One test covers both failures: a package that is not a table is still on top itself, and a
    // missing preload has left nil there.
    if (!lua_istable(L, -1)) {
        log("LuaEngine: no package.preload; nothing loaded from %s", fullPath.c_str());
        lua_settop(L, base);
        return 0;
    }
    int preload = lua_gettop(L);
    int loaded = 0;
    bool complete = zip.forEachEntry([&](const ZipEntry& entry) {
        // The path is checked before folders are ignored, so a folder entry with a bad path is
        // logged as well.
        if (entry.nameHasZero || !isSafeEntryPath(entry.name, entry.isFolder)) {
            log("LuaEngine: refused the entry \"%s\" of %s: unsafe path", entry.name.c_str(),
                fullPath.c_str());
            return;
        }
        if (entry.isFolder) return;
        std::string module = moduleNameFor(entry.name);
        if (module.empty()) {
            log("LuaEngine: refused the entry \"%s\" of %s: no module name", entry.name.c_str(),
                fullPath.c_str());
            return;
        }
        if (!entry.readOk) {
            log("LuaEngine: cannot read the entry %s of %s: %s", entry.name.c_str(), fullPath.c_str(),
                entry.error.c_str());
            return;
        }
        // The leading "@" makes Lua treat the name as a file, so errors show the archive's path
        // followed by the entry's.
        std::string chunkName = "@" + fullPath + "/" + entry.name;
        if (luaL_loadbuffer(L, entry.data.data(), entry.data.size(), chunkName.c_str()) != 0) {
            logLuaError(lua_tostring(L, -1));
            log("LuaEngine: skipped the entry %s of %s: it does not compile", entry.name.c_str(),
                fullPath.c_str());
            // Drops the compile message so that the preload table is on top again for the next
            // entry.
            lua_settop(L, preload);
            return;
        }
        lua_pushlstring(L, module.data(), module.size());
        // Puts the key below the compiled chunk, the order rawset expects.
        lua_insert(L, -2);
        // require looks in package.preload before package.path, so an archived module hides a file
        // of the same name; one already in package.loaded is unaffected. "a/b.lua" and "a.b.lua"
        // both become "a.b": the later entry replaces the earlier, and both are counted.
        lua_rawset(L, preload);
        ++loaded;
    });
    // Chunks stored before the damage stay in package.preload and in the returned count.
    if (!complete) {
        log("LuaEngine: the chunk archive %s is damaged; %d chunks loaded before the damage",
            fullPath.c_str(), loaded);
    }
    lua_settop(L, base);
    return loaded;
}

// --- the pointer tables

void LuaEngine::objectDestroyed(void* object) {
    // The state belongs to the main thread; an object that lived elsewhere was never pushed.
    if (object == nullptr || !isMainThread()) return;
    // Reads the pointer directly, because getInstance() would create a whole engine just to forget
    // an object.
    LuaEngine* engine = g_instance;
    if (engine == nullptr || engine->m_state == nullptr) return;
    engine->forget(object);
}

void LuaEngine::forget(void* object) {
    // Runs inside destructors, possibly in the middle of a Lua call or a
    // collection: raw reads and writes of existing keys only, nothing that
    // allocates or can raise.
    lua_State* L = m_state;
    // Four slots are the deepest use: the list, one pointer table, a key and a nil.
    if (!lua_checkstack(L, 4)) return;
    int top = lua_gettop(L);
    lua_pushlightuserdata(L, &g_pointerTablesKey);
    lua_rawget(L, LUA_REGISTRYINDEX);
    if (lua_istable(L, -1)) {
        int count = static_cast<int>(lua_objlen(L, -1));
        for (int i = 1; i <= count; ++i) {
            lua_rawgeti(L, -1, i);
            lua_pushlightuserdata(L, object);
            lua_rawget(L, -2);
            bool present = !lua_isnil(L, -1);
            // A pointer table's value is the userdata scripts hold for the
            // object (tolua_gc's is a metatable): its block is the pointer
            // the glue reads as `self`. Cleared, every later use finds no
            // object and raises "invalid 'self'" in the script.
            if (lua_type(L, -1) == LUA_TUSERDATA) {
                auto* block = static_cast<void**>(lua_touserdata(L, -1));
                if (*block == object) *block = nullptr;
            }
            lua_pop(L, 1);
            // In Lua 5.1 a raw write creates a missing key even when the value is nil, which could
            // grow the table; hence the test.
            if (present) {
                lua_pushlightuserdata(L, object);
                lua_pushnil(L);
                lua_rawset(L, -3);
            }
            lua_pop(L, 1);
        }
    }
    lua_settop(L, top);
}

void LuaEngine::refreshPointerTables() {
    if (m_state == nullptr) return;
    lua_State* L = m_state;
    int top = lua_gettop(L);
    lua_newtable(L);
    int list = lua_gettop(L);
    lua_newtable(L);
    int seen = lua_gettop(L);
    int count = 0;
    // Takes the value on top (a candidate table) into the list once; pops it.
    auto take = [&]() {
        if (lua_istable(L, -1)) {
            lua_pushvalue(L, -1);
            // The table itself is the key, so several metatables that share one pointer table add
            // it to the list once.
            lua_rawget(L, seen);
            bool known = !lua_isnil(L, -1);
            lua_pop(L, 1);
            if (!known) {
                lua_pushvalue(L, -1);
                lua_pushboolean(L, 1);
                lua_rawset(L, seen);
                lua_pushvalue(L, -1);
                // Indexes run from 1 without gaps, which lets forget use lua_objlen as the count.
                lua_rawseti(L, list, ++count);
            }
        }
        lua_pop(L, 1);
    };
    // The shared tables: tolua++'s fallback pointer table and its table of
    // objects Lua owns (both keyed by address).
    lua_getfield(L, LUA_REGISTRYINDEX, "tolua_ubox");
    take();
    lua_getfield(L, LUA_REGISTRYINDEX, "tolua_gc");
    take();
    // Every class hierarchy keeps its own pointer table in its metatables.
    lua_pushnil(L);
    while (lua_next(L, LUA_REGISTRYINDEX) != 0) {
        if (lua_istable(L, -1)) {
            lua_pushliteral(L, "tolua_ubox");
            lua_rawget(L, -2);
            take();
        }
        // Removes the value but leaves the key, which lua_next needs to go on.
        lua_pop(L, 1);
    }
    // Stored only after the walk, since adding a key to the registry during lua_next is not
    // allowed. The new list replaces the previous one whole.
    lua_pushlightuserdata(L, &g_pointerTablesKey);
    lua_pushvalue(L, list);
    lua_rawset(L, LUA_REGISTRYINDEX);
    lua_settop(L, top);
}

}  // namespace eng
