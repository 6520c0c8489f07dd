#pragma once
// The one reader of spin records in the machine servers' format, for the spin and history answers and
// for the scripts' makeVector2. The machine servers are loose about types: counts come as reals,
// flags as 0/1, texts or lists. So a number read here takes a boolean as 0 or 1 and cuts a real
// toward zero, saturating at the stored width; a text, array or object read as a number is 0; a flag
// is true for a non-zero number, a non-empty text and a non-empty array or object. A missing member
// or null reads as 0, false or empty.
//
// A record's wins ("win", "total_win") are coins, 64 bits wide, but held to what a script reads back
// exactly: a whole number from 0 to 2^53 (a boolean as 0 or 1). Anything else (a negative, a larger
// number, a fraction, a text, a list) is no win: it reads as 0, the reader's value for a number it
// cannot read, and a line naming the key is logged.
#include <json/json.h>

#include <cstdint>
#include <vector>

#include "classic_slots/records/CollectionInfo.h"
#include "classic_slots/records/Combination.h"
#include "classic_slots/records/SpinData.h"

class SpinRecordReader {
public:
    static int readInt(const Json::Value& value);
    static std::int64_t readInt64(const Json::Value& value);
    // `key` names the member in the log line of a value that is no win.
    static std::int64_t readWin(const Json::Value& value, const char* key);
    static bool readFlag(const Json::Value& value);

    // The numbers of an array, in order; anything else gives an empty list.
    static std::vector<int> readInts(const Json::Value& array);
    // One inner list per element of the outer array; an element that is not an array keeps its place
    // as an empty list.
    static std::vector<std::vector<int> > readGrid(const Json::Value& array);

    static Combination readCombination(const Json::Value& object);
    static SpinData readSpin(const Json::Value& object);
    // One record per element of an array, in order; anything else gives none.
    static std::vector<SpinData> readSpins(const Json::Value& array);

    // The state every answer of the collection event carries: counts, times, ticket and flags. The
    // price, the extra time and the total time come only with the spin answer; they stay 0 here.
    static CollectionInfo readCollectionState(const Json::Value& object);

    SpinRecordReader() = delete;
};
