#pragma once
// The one decoder of the server's spin records, shared by the slot framework and the scripts. It
// never fails: a value of the wrong type reads as 0, false or an empty list, and text that does not
// parse gives no spins.
#include <string>
#include <vector>

#include "classic_slots/SpinData.h"

namespace Json {
class Value;
}

class SpinDecoder {
public:
    // One spin in the server's spin format.
    static SpinData spin(const Json::Value& object);
    // An array of ints, as the records hold them; a value that is not an int reads as 0.
    static std::vector<int> ints(const Json::Value& array);
    // {"root":[spin, ...]}: the spins in order.
    static std::vector<SpinData> spinList(const std::string& json);

    SpinDecoder() = delete;
};
