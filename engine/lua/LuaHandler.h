#pragma once
// Handler references: a Lua function kept alive on the C++ side as an int.
// The functions live in a table of the state's registry; ids are never reused
// within a process, so a stale id (released, or from a closed state) finds
// nothing instead of someone else's function. 0 means no handler. The header names the Lua state
// only by pointer, so the many headers that keep a handler do not take in Lua's own.
struct lua_State;

namespace eng {

// A new reference to the function at `index`; 0 when the value is not a function.
int refLuaFunction(lua_State* L, int index);
// Forgets the reference; unknown ids and 0 are ignored.
void unrefLuaFunction(lua_State* L, int handler);
// Pushes the referenced function and answers true; pushes nil and answers false
// when there is none.
bool pushLuaFunction(lua_State* L, int handler);

// Owns one handler reference and releases it in the running Lua engine when it
// goes (nothing happens when the engine has been shut down meanwhile). For
// native objects that keep a script's callback.
class LuaHandler {
public:
    explicit LuaHandler(int handler = 0) : m_handler(handler) {}
    ~LuaHandler() { reset(); }
    LuaHandler(const LuaHandler&) = delete;
    LuaHandler& operator=(const LuaHandler&) = delete;
    LuaHandler(LuaHandler&& other) noexcept : m_handler(other.m_handler) { other.m_handler = 0; }
    LuaHandler& operator=(LuaHandler&& other) noexcept;

    int get() const { return m_handler; }
    explicit operator bool() const { return m_handler != 0; }
    // Releases the current reference and takes `handler`.
    void reset(int handler = 0);

private:
    int m_handler = 0;
};

}  // namespace eng
