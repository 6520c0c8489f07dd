/*
 * Looks up a fixed set of keys in a JSON object by walking the sorted keys and the sorted members
 * side by side. The constructor sorts once, and find() can then serve many records.
 */
#include "lobby_api/MemberIndex.h"

#include <algorithm>

namespace {

const Json::Value& nullValue() {
    static const Json::Value* null = new Json::Value();
    return *null;
}

}  // namespace

MemberIndex::MemberIndex(std::initializer_list<const char*> keys) {
    size_t slot = 0;
    // The names are views, so the key strings must outlive the index. For {"sku", "id"} the sorted
    // order is "id", "sku", but "id" keeps slot 1.
    for (const char* key : keys) m_keys.push_back({std::string_view(key), slot++});
    // Byte order, a prefix before the longer name: the order of jsoncpp's member map.
    std::sort(m_keys.begin(), m_keys.end(), [](const Key& a, const Key& b) { return a.name < b.name; });
}

void MemberIndex::find(const Json::Value& object, const Json::Value** out) const {
    for (size_t i = 0; i < m_keys.size(); ++i) out[i] = &nullValue();
    if (!object.isObject()) return;
    size_t k = 0;
    const auto last = object.end();
    for (auto it = object.begin(); it != last && k < m_keys.size(); ++it) {
        const char* end = nullptr;
        const char* begin = it.memberName(&end);
        if (!begin || !end) continue;
        const std::string_view name(begin, static_cast<size_t>(end - begin));
        while (k < m_keys.size() && m_keys[k].name < name) ++k;
        if (k < m_keys.size() && m_keys[k].name == name) {
            // Points into the object itself, so the results last only as long as it does.
            out[m_keys[k].slot] = &*it;
            ++k;
        }
    }
}
