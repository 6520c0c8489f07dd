#pragma once
// The engine's Lua host: one Lua 5.1 state with the standard libraries,
// tolua++ and the engine's own binding (module "eng_luabinding") opened.
// Main thread only.
//
// Errors never escape: a chunk that does not compile, or a call that raises,
// is logged as "[LUA ERROR] <message>" (with Lua's stack traceback for
// runtime errors) and the caller gets false; the state stays usable.
//
// Object lifetime: an engine object pushed to Lua (by the binding or by
// pushObject) is NOT retained by Lua. A script that keeps an object beyond
// the current frame retains it (obj:retain()) and releases it later, or keeps
// it in the node tree; a `create()`d object nobody retained is freed when the
// frame's release pool drains. When an object is destroyed its address is
// removed from tolua++'s pointer tables, so a later object at the same
// address gets a fresh userdata of its own type, and every userdata scripts
// hold for it is cleared: a later call or field access on it raises tolua++'s
// "invalid 'self'" error in the script, and handed on as an argument it is
// null, as nil would be.
// The address removed is that of the object's Ref part: bound classes keep
// Ref (through Node and the like) as their first base, as the engine's do.
#include <lua.hpp>

#include <cstddef>
#include <string>

#include "lua/LuaValue.h"

namespace eng {

class Ref;

class LuaEngine {
public:
    // Creates the engine (and its state) on first use.
    static LuaEngine* getInstance();
    // The engine when there is one, else null; never creates one.
    static LuaEngine* current();
    // Closes the state and drops the engine; the next getInstance() starts afresh.
    static void shutdown();

    LuaEngine(const LuaEngine&) = delete;
    LuaEngine& operator=(const LuaEngine&) = delete;

    // Closes the state and opens a new one: handlers, search paths, globals and
    // loaded chunks are gone.
    void reset();

    lua_State* getLuaState() const { return m_state; }

    // Runs Lua source text.
    bool executeString(const std::string& code);
    // Runs a file (source or bytecode) found through FileUtils; the chunk is
    // named "@<full path>", so errors and tracebacks point at the file.
    bool executeScriptFile(const std::string& path);
    // `require` looks in <path>/?.lua, after the folders added before and
    // ahead of Lua's default places. Adding a folder twice changes nothing.
    void addSearchPath(const std::string& path);
    // Opens a tolua++ module (its tolua_<name>_open function) on the state and
    // takes note of its pointer tables; modules are opened through here so
    // that destroyed objects leave every table.
    bool openModule(const char* name, int (*open)(lua_State*));

    // --- handler references: a Lua function kept in the registry as an int; 0 = none.
    // A reference to the function at `index` of `L` (the state or one of its
    // threads); 0 when that value is not a function.
    int retainHandler(lua_State* L, int index);
    void releaseHandler(int handler);

    // --- typed pushes onto the state's stack, for executeHandler.
    void pushNil();
    void pushInt(int value);
    void pushBoolean(bool value);
    void pushNumber(double value);
    void pushString(const char* data, std::size_t length);  // zeros kept
    void pushString(const std::string& value) { pushString(value.data(), value.size()); }
    // An engine object under its tolua++ type name ("Ref" when none is given);
    // nil for null, or (logged) for a type the state does not know.
    void pushObject(Ref* object, const char* typeName = nullptr);
    void pushValue(const LuaValue& value);

    // Calls the handler with the `numArgs` values pushed last (protected; the
    // results are dropped, and so are the arguments). False when the handler
    // is unknown or raised (logged with a traceback).
    bool executeHandler(int handler, int numArgs);
    // Calls the handler with one table argument built from `fields`. The stack
    // is cleared first (when no Lua code is running further up; inside a call
    // from Lua, the caller's part of the stack is left alone).
    bool callHandlerWithTable(int handler, const LuaTable& fields);
    // Calls the function at a dotted global name ("a.b.c") without arguments
    // when there is one; false when any part is missing or not a function.
    // An error the function raises is logged; it still counts as called.
    bool callGlobalFunction(const std::string& dottedName);

    // Loads every entry of a zip archive (found through FileUtils) into
    // package.preload, named by its path with "/" turned into "." and the
    // extension dropped ("framework/net.lua" -> "framework.net"); an entry may
    // be Lua source or bytecode. Entries that do not compile, cannot be read
    // or have an unsafe path (absolute, "..", backslashes) are logged and
    // skipped; folder entries are ignored. Answers how many chunks were loaded;
    // a missing or damaged archive is logged and loads nothing.
    [[nodiscard]] int loadChunksFromZip(const std::string& zipPath);

    // Removes `object` from tolua++'s tables keyed by address (every class
    // hierarchy's "tolua_ubox", the registry's own, and "tolua_gc", so a
    // collector never runs for it later) and clears the userdata they held
    // for it. Ref's destructor calls this through the hook the engine
    // installs while a state is open. Does nothing without a state, or off
    // the main thread (the state is main-thread only, so such an object was
    // never seen by Lua).
    static void objectDestroyed(void* object);

private:
    LuaEngine();
    ~LuaEngine();

    void open();
    void close();
    // Collects the distinct tolua++ pointer tables ("tolua_ubox" of every class
    // metatable and the registry's own) into one list objectDestroyed walks.
    void refreshPointerTables();
    void forget(void* object);
    // Calls the function below the top `numArgs` values, traceback handler
    // in place; errors are logged. Leaves the stack as it was below the function.
    bool protectedCall(int numArgs);
    bool runChunk(const char* data, std::size_t size, const std::string& chunkName);
    int stackBase() const;

    lua_State* m_state = nullptr;
    int m_callDepth = 0;
    std::string m_defaultPath;
};

}  // namespace eng
