#pragma once
// One player as a quick-match answer describes them ("player_info"). Plain value; an empty record
// (nothing sent, or not an object) has isExist false, empty texts and zero numbers.
#include <cstdint>
#include <string>

namespace Json {
class Value;
}

class ParticipantInfo {
public:
    // The record of a "player_info" object; the credits sit under `creditsKey` (the ranking answer
    // says "credits", the last-win answer "credit"). Anything but an object gives an empty record.
    static ParticipantInfo fromJson(const Json::Value& value, const char* creditsKey);

    bool isExist = false;
    int level = 0;
    std::string playerId;
    // "secure_avatar" when sent, else "avatar".
    std::string avatar;
    int device = 0;
    std::string name;
    std::int64_t credits = 0;
};
