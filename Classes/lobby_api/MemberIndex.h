#pragma once
// Several members of a JSON object found in one walk over it. jsoncpp keeps an object's members in a
// sorted map, so reading thirty keys of a record one by one costs thirty tree searches; walking the
// members once against the sorted key list costs one pass. Used for the records of large answers
// (the lobby configuration's machines and offers).
#include <json/json.h>

#include <cstddef>
#include <initializer_list>
#include <string_view>
#include <vector>

class MemberIndex {
public:
    // The keys, in the order the caller numbers them (an enum of the caller's).
    MemberIndex(std::initializer_list<const char*> keys);

    size_t size() const { return m_keys.size(); }

    // out[i] points at the member named by key i, or at a null value when the object lacks it (or is
    // not an object). `out` holds size() pointers.
    void find(const Json::Value& object, const Json::Value** out) const;

private:
    struct Key {
        std::string_view name;
        size_t slot;
    };
    std::vector<Key> m_keys;  // sorted by name, as jsoncpp orders members
};
