#pragma once
// Hand-written glue of tbx_luabinding: what tolua++ cannot say by itself, bound from the
// .pkg files with tolua_outside (the names are the Lua names, so tolua++'s messages name them right).
#include <tolua++.h>

#include <string>
#include <vector>

class DataCenter;
class Util;
class ZQHTTPRequest;

// The shared single objects, which the classes hand out through Singleton<>.
DataCenter* dataCenterInstance();
Util* utilInstance();

// The body bytes as one Lua string, zero bytes kept; answers the string's stack index, which the
// generated wrapper pushes as its result (an empty string when the body cannot be read).
int getResponseDataLua(ZQHTTPRequest* self, lua_State* L);
// The body as text up to its first zero byte, as a C string of it reads.
std::string getResponseData(ZQHTTPRequest* self);

namespace tbx {

// Lists are indexed from 0. An index outside the list raises a Lua error in place of reading or
// writing past the end; the generated glue calls this before it touches the element.
template <class T>
void checkListIndex(lua_State* L, const std::vector<T>* list, int index) {
    if (list == nullptr) return;  // the glue reports a missing self itself
    if (index < 0 || static_cast<std::size_t>(index) >= list->size()) {
        // Nothing here has a destructor: the error leaves through longjmp.
        luaL_error(L, "list index %d out of range (size %d)", index, static_cast<int>(list->size()));
    }
}

}  // namespace tbx
