#pragma once
// A small, tolerant reader of XML property lists (the atlas and particle
// description files): dict, key, string, integer, real, true, false, array,
// date and data. It skips the XML declaration, the doctype and comments,
// accepts a missing <plist> wrapper, self-closing empty elements, CDATA and the
// usual character references, and refuses what it cannot make sense of.
#include <cstddef>
#include <string>
#include <vector>

namespace eng {

class PlistValue {
public:
    enum class Type { Null, String, Integer, Real, Bool, Array, Dict, Date, Data };
    static constexpr int kMaxDepth = 64;

    Type type() const { return m_type; }
    bool isNull() const { return m_type == Type::Null; }
    bool isString() const { return m_type == Type::String; }
    bool isNumber() const { return m_type == Type::Integer || m_type == Type::Real; }
    bool isBool() const { return m_type == Type::Bool; }
    bool isArray() const { return m_type == Type::Array; }
    bool isDict() const { return m_type == Type::Dict; }

    // Typed reads with defaults. Numbers and booleans written as strings are
    // read too ("12.5", "true"), as some exporters write them.
    std::string asString(const std::string& fallback = "") const;
    double asNumber(double fallback = 0) const;
    bool asBool(bool fallback = false) const;

    // Arrays.
    size_t size() const { return m_items.size(); }
    const PlistValue& at(size_t index) const;
    // Dicts, in file order; a repeated key keeps its last value on lookup.
    const std::vector<std::string>& keys() const { return m_keys; }
    const PlistValue* get(const std::string& key) const;
    const PlistValue& valueAt(size_t index) const { return at(index); }

    // Building (the parser and tests).
    static PlistValue makeString(Type type, std::string text);
    static PlistValue makeNumber(Type type, double number, std::string text);
    static PlistValue makeBool(bool value);
    static PlistValue makeArray();
    static PlistValue makeDict();
    void append(PlistValue value);
    void insert(std::string key, PlistValue value);

private:
    Type m_type = Type::Null;
    std::string m_text;
    double m_number = 0;
    bool m_bool = false;
    std::vector<std::string> m_keys;  // dict only
    std::vector<PlistValue> m_items;  // array items, or dict values beside m_keys
};

// False, with `error` telling where, when the text is not a property list.
bool parsePlist(const std::string& xml, PlistValue& out, std::string* error = nullptr);

}  // namespace eng
