#pragma once
// Native helpers behind the engine's Lua binding (eng_luabinding.pkg), and
// the binding's generated open function.
#include <string>

struct lua_State;

// Generated from eng_luabinding.pkg in the build tree.
int tolua_eng_luabinding_open(lua_State* tolua_S);

namespace eng {

class CallFunc;
class Control;
class Layer;
class Node;
class Notifier;
class Ref;

// eng.log(text): the text becomes one log line as it is (never a format).
void scriptLog(const std::string& text);

// Notifier:addObserver(target, name, handler): the handler is called with the
// posted object (or nil) on every post of `name`. The observer owns the
// handler reference and lets it go when it is removed. A nil target is
// allowed: each such observer is then told apart by its handler, and
// Notifier:removeObserver(nil, name) removes them all.
void scriptAddObserver(Notifier* notifier, Ref* target, const std::string& name, int handler);

// CallFunc:create(fn): a call action that calls the handler without arguments; 0 (nil) makes a call
// that does nothing. The action owns the reference.
CallFunc* scriptCreateCallFunc(int handler);

// control:addEventHandler(fn, events): fn(control, event) for each of the events, replacing the
// script handler those events had; the control owns the reference. removeEventHandlers(events)
// drops the script handlers of those events.
void scriptAddControlHandler(Control* control, int handler, unsigned events);
void scriptRemoveControlHandlers(Control* control, unsigned events);
// layer:setBackKeyHandler(fn): turns the layer's back key on and calls fn() on each back key; the
// layer owns the reference, and nil turns the key off again.
void scriptSetBackKeyHandler(Layer* layer, int handler);
// The node's anchor, from two numbers (scripts make no points).
void scriptSetAnchorPoint(Node* node, float x, float y);

}  // namespace eng
