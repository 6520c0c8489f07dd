#pragma once
// A value handed to a script as a field of a table argument: an int, a number,
// a boolean, a string (bytes, zeros kept) or an engine object under its
// tolua++ type name.
#include <string>
#include <utility>
#include <vector>

namespace eng {

class Ref;

class LuaValue {
public:
    enum class Type { Nil, Int, Number, Boolean, String, Object };

    LuaValue() = default;
    LuaValue(int value) : m_type(Type::Int), m_int(value) {}           // NOLINT(google-explicit-constructor)
    LuaValue(double value) : m_type(Type::Number), m_number(value) {}  // NOLINT(google-explicit-constructor)
    LuaValue(bool value) : m_type(Type::Boolean), m_bool(value) {}     // NOLINT(google-explicit-constructor)
    LuaValue(std::string value) : m_type(Type::String), m_text(std::move(value)) {}  // NOLINT
    LuaValue(const char* value)
        : m_type(value ? Type::String : Type::Nil), m_text(value ? value : "") {}  // NOLINT
    // An object pointer would otherwise become a boolean; objects go through object().
    LuaValue(const Ref*) = delete;
    LuaValue(const void*) = delete;

    // A null object is nil.
    static LuaValue object(Ref* object, std::string typeName) {
        LuaValue v;
        if (object != nullptr) {
            v.m_type = Type::Object;
            v.m_object = object;
            v.m_text = std::move(typeName);
        }
        return v;
    }

    Type type() const { return m_type; }
    int intValue() const { return m_int; }
    double numberValue() const { return m_number; }
    bool boolValue() const { return m_bool; }
    const std::string& stringValue() const { return m_text; }
    Ref* objectValue() const { return m_object; }
    const std::string& typeName() const { return m_text; }

private:
    Type m_type = Type::Nil;
    int m_int = 0;
    double m_number = 0;
    bool m_bool = false;
    std::string m_text;
    Ref* m_object = nullptr;
};

struct LuaField {
    std::string name;
    LuaValue value;
};
using LuaTable = std::vector<LuaField>;

}  // namespace eng
