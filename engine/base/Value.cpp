/*
 * Wraps plain values and containers as reference-counted objects that the create() functions hand
 * to the release pool. Containers take a reference for each stored slot and give it back on
 * removal or destruction. They finish changing their own storage before releasing, since a release
 * can run a destructor that calls back into them.
 */
#include "base/Value.h"

#include <algorithm>

namespace eng {

Integer* Integer::create(std::int64_t value) {
    auto* p = new Integer(value);
    p->autorelease();
    return p;
}

Bool* Bool::create(bool value) {
    auto* p = new Bool(value);
    p->autorelease();
    return p;
}

String* String::create(std::string value) {
    auto* p = new String(std::move(value));
    p->autorelease();
    return p;
}

Array* Array::create() {
    auto* p = new Array();
    p->autorelease();
    return p;
}

Array::~Array() {
    clear();
}

void Array::add(Ref* object) {
    if (!object) return;
    // The same object may be added twice; each slot then holds its own reference.
    object->retain();
    m_items.push_back(object);
}

void Array::insert(size_t index, Ref* object) {
    if (!object) return;
    object->retain();
    // An index past the end appends.
    m_items.insert(m_items.begin() + static_cast<std::ptrdiff_t>(std::min(index, m_items.size())), object);
}

void Array::removeAt(size_t index) {
    if (index >= m_items.size()) return;
    Ref* object = m_items[index];
    m_items.erase(m_items.begin() + static_cast<std::ptrdiff_t>(index));
    object->release();
}

// Removes only the first match, so duplicates remain.
void Array::remove(Ref* object) {
    auto it = std::find(m_items.begin(), m_items.end(), object);
    if (it != m_items.end()) removeAt(static_cast<size_t>(it - m_items.begin()));
}

void Array::clear() {
    std::vector<Ref*> items;
    // The array is already empty when the releases run, so a destructor that reaches it cannot
    // disturb the loop.
    items.swap(m_items);
    for (Ref* object : items) object->release();
}

bool Array::contains(Ref* object) const {
    return std::find(m_items.begin(), m_items.end(), object) != m_items.end();
}

Dictionary* Dictionary::create() {
    auto* p = new Dictionary();
    p->autorelease();
    return p;
}

Dictionary::~Dictionary() {
    std::map<std::string, Ref*> items;
    items.swap(m_items);
    for (auto& entry : items) entry.second->release();
}

void Dictionary::set(const std::string& key, Ref* object) {
    // Storing null removes the key, so a stored value is never null and get() returns null only
    // for an absent key.
    if (!object) {
        remove(key);
        return;
    }
    // Retained before the old value is released: storing the same object again takes its count
    // from 1 to 2 and back, not to zero.
    object->retain();
    auto it = m_items.find(key);
    if (it != m_items.end()) {
        Ref* old = it->second;
        it->second = object;
        old->release();
    } else {
        m_items.emplace(key, object);
    }
}

void Dictionary::remove(const std::string& key) {
    auto it = m_items.find(key);
    if (it == m_items.end()) return;
    Ref* old = it->second;
    m_items.erase(it);
    old->release();
}

Ref* Dictionary::get(const std::string& key) const {
    auto it = m_items.find(key);
    return it == m_items.end() ? nullptr : it->second;
}

std::vector<std::string> Dictionary::keys() const {
    std::vector<std::string> out;
    out.reserve(m_items.size());
    // Keys come out in the map's sorted order, not in insertion order.
    for (const auto& entry : m_items) out.push_back(entry.first);
    return out;
}

}  // namespace eng
