#pragma once
// One round of the settings a killed writer test writes: forty keys set to one number, and padding
// that makes a write take a while. A file of one round holds every key at that number, so a file
// mixing two writes, or cut short, shows.
#include <string>

#include "services/SettingsStore.h"

namespace settings_rounds {

constexpr int kKeys = 40;
constexpr size_t kPadding = 64 * 1024;

inline std::string key(int k) {
    return "key_" + std::to_string(k);
}

inline std::string padding(int value) {
    return std::string(kPadding, static_cast<char>('a' + value % 26));
}

inline void writeRound(eng::SettingsStore& store, int value) {
    for (int k = 0; k < kKeys; ++k) store.setIntegerForKey(key(k), value);
    store.setStringForKey("padding", padding(value));
}

}  // namespace settings_rounds
