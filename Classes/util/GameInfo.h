#pragma once
// One machine of the lobby: where its server and archives are, its lobby tags
// and its tournament. Copied by value from the lobby to the loading scene, the
// machine scene and its requests.
#include <cstdint>
#include <string>

#include "util/Champion.h"
#include "util/Tournament.h"

class GameInfo {
public:
    std::string gameUrl;
    int gameId = 0;
    std::string name;
    int level_restriction = 0;
    int player_owned = 0;
    std::string zipUrl;
    int zipVersion = 0;
    bool isTour = false;
    bool isSatellite = false;
    bool maintenance = false;
    // Seconds left of the machine's ticket-collection event.
    int collectionTime = 0;
    bool isDisable = false;
    bool isNew = false;
    bool isFeature = false;
    bool isHighRoller = false;
    std::int64_t jackpot = 0;
    std::string displayName;
    bool isLua = false;
    int availableVersion = 0;
    std::string luaUrl;
    int luaVersion = 0;
    std::string iconName;
    bool downIconLuaEnd = false;
    bool hasTournament = false;
    Tournament tournament;
    bool hasChampion = false;
    Champion champion;
};
