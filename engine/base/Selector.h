#pragma once
// Member-function callbacks identified by (target, function), so the same pair
// can be found again to cancel or replace it.
#include <cstring>
#include <string>
#include <typeinfo>

namespace eng {

// A comparable key for a pointer to member function of any class.
template <class F>
std::string selectorKey(F fn) {
    std::string key(typeid(F).name());
    key.push_back('#');
    char bytes[sizeof(F)];
    std::memcpy(bytes, &fn, sizeof(F));
    key.append(bytes, sizeof(F));
    return key;
}

}  // namespace eng
