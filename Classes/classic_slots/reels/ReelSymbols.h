#pragma once
// A reel's symbols: the pictures by id, the ids random fill draws from (those of the creation map,
// in ascending order) and the ids already reported as missing. Shared by the reel and the spare
// wheel, so both fill and report alike.
#include <map>
#include <set>
#include <vector>

#include "classic_slots/records/WheelImageData.h"

class SlotsItem;

class ReelSymbols {
public:
    // Stands for "no symbol" (random fill with no ids to draw from).
    static constexpr int kNone = -2147483647 - 1;

    ReelSymbols() = default;
    // `owner` names the reel kind in the log.
    ReelSymbols(std::map<int, WheelImageData> map, const char* owner);

    // Every id of the creation map equally likely, from the game's generator; kNone without ids.
    int randomId() const;
    // Shows the id's picture on the cell, or nothing for an id without one (logged once per id);
    // answers the id's priority (0 without a picture).
    int show(SlotsItem* item, int id);
    // Later pictures; the ids random fill draws from stay those of the creation map.
    void setMap(std::map<int, WheelImageData> map) { m_map = std::move(map); }

private:
    std::map<int, WheelImageData> m_map;
    std::vector<int> m_ids;
    std::set<int> m_missing;
    const char* m_owner = "";
};
