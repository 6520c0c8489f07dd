#pragma once
// Small reference-counted value holders, for notification objects, call
// actions with a data object, and containers of engine objects.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "base/Ref.h"

namespace eng {

class Integer : public Ref {
public:
    static Integer* create(std::int64_t value);
    std::int64_t value() const { return m_value; }
    int intValue() const { return static_cast<int>(m_value); }

private:
    explicit Integer(std::int64_t v) : m_value(v) {}
    std::int64_t m_value;
};

// A boolean that a call action with a data object can carry to its target (a flag set after a delay).
class Bool : public Ref {
public:
    static Bool* create(bool value);
    bool value() const { return m_value; }

private:
    explicit Bool(bool v) : m_value(v) {}
    bool m_value;
};

class String : public Ref {
public:
    static String* create(std::string value);
    const std::string& value() const { return m_value; }
    const char* c_str() const { return m_value.c_str(); }

private:
    explicit String(std::string v) : m_value(std::move(v)) {}
    std::string m_value;
};

// An ordered list that retains what it holds.
class Array : public Ref {
public:
    static Array* create();
    ~Array() override;
    void add(Ref* object);
    void insert(size_t index, Ref* object);
    void removeAt(size_t index);
    void remove(Ref* object);
    void clear();
    bool contains(Ref* object) const;
    size_t count() const { return m_items.size(); }
    Ref* at(size_t index) const { return index < m_items.size() ? m_items[index] : nullptr; }
    const std::vector<Ref*>& items() const { return m_items; }

private:
    Array() = default;
    std::vector<Ref*> m_items;
};

// A map from text keys to retained objects.
class Dictionary : public Ref {
public:
    static Dictionary* create();
    ~Dictionary() override;
    void set(const std::string& key, Ref* object);
    void remove(const std::string& key);
    Ref* get(const std::string& key) const;
    size_t count() const { return m_items.size(); }
    std::vector<std::string> keys() const;

private:
    Dictionary() = default;
    std::map<std::string, Ref*> m_items;
};

}  // namespace eng
