/*
 * Turns parsed JSON into spin records and collection state, giving a default for what it cannot
 * use, so one bad member does not stop the rest. readSpins calls readSpin for each element; that
 * finds its members with one lookup through a fixed key index and hands each to the number, win,
 * flag or grid reader, and each line to readCombination. Numbers other than a record's wins end in
 * saturate. The shared state is two key indexes, built on first use and only read afterwards.
 */
#include "classic_slots/records/SpinRecordReader.h"

#include <cmath>
#include <limits>

#include "base/Log.h"
#include "lobby_api/MemberIndex.h"
#include "util/ServerJson.h"

namespace {

// Branches on the stored JSON type and clamps before casting, because casting an out-of-range
// double is undefined. For int, 3000000000 gives 2147483647, -2.9 gives -2 and a text gives 0.
template <typename T>
T saturate(const Json::Value& value) {
    using Limits = std::numeric_limits<T>;
    switch (value.type()) {
        case Json::intValue: {
            const Json::LargestInt v = value.asLargestInt();
            if (v > static_cast<Json::LargestInt>(Limits::max())) return Limits::max();
            if (v < static_cast<Json::LargestInt>(Limits::min())) return Limits::min();
            return static_cast<T>(v);
        }
        case Json::uintValue: {
            const Json::LargestUInt v = value.asLargestUInt();
            if (v > static_cast<Json::LargestUInt>(Limits::max())) return Limits::max();
            return static_cast<T>(v);
        }
        case Json::realValue: {
            const double v = std::trunc(value.asDouble());
            // NaN fails both bound tests below and would reach the cast, so it leaves here.
            if (std::isnan(v)) return 0;
            // The bounds as doubles: max() of 64 bits rounds up, so compare with >=.
            if (v >= static_cast<double>(Limits::max())) return Limits::max();
            if (v <= static_cast<double>(Limits::min())) return Limits::min();
            return static_cast<T>(v);
        }
        case Json::booleanValue:
            return value.asBool() ? 1 : 0;
        default:
            return 0;
    }
}

// The largest win a script, whose numbers are doubles, reads back exactly.
constexpr std::int64_t kMaxWin = std::int64_t{1} << 53;

// The values are positions in the name list of recordKeys(), so a new key goes into both at the
// same place, before kRecordKeys, which counts them and sizes the pointer array in readSpin.
enum RecordKey {
    kWin,
    kTotalWin,
    kMatrix,
    kWildMatrix,
    kChoose,
    kSpecial,
    kScatterMatrix,
    kScatterChoose,
    kCollectionMatrix,
    kIsWinScatter,
    kCombinations,
    kFreeCount,
    kWinFreeCount,
    kCollectionCount,
    kRecordKeys
};

// Built once, on the first call, and never deleted, so it stays usable while static objects are
// destroyed at exit.
const MemberIndex& recordKeys() {
    static const MemberIndex* keys = new MemberIndex{
        "win",          "total_win",      "matrix",         "wild_matrix",       "choose",
        "special",      "scatter_matrix", "scatter_choose", "collection_matrix", "is_win_scatter",
        "combinations", "free_count",     "win_free_count", "collection_count"};
    return *keys;
}

// Paired by position with the names in lineKeys(), as RecordKey is with recordKeys().
enum LineKey { kLineWin, kLineElement, kLineIndex, kWinLine, kLineChoose, kLineKeys };

const MemberIndex& lineKeys() {
    static const MemberIndex* keys = new MemberIndex{"win", "element", "lineIndex", "winLine", "lineChoose"};
    return *keys;
}

}  // namespace

int SpinRecordReader::readInt(const Json::Value& value) {
    return saturate<int>(value);
}

std::int64_t SpinRecordReader::readInt64(const Json::Value& value) {
    return saturate<std::int64_t>(value);
}

// An accepted value returns from its case; a break leads to the log line and 0. Null gives 0
// without logging. 2000.0 gives 2000, while 2000.5 and 9007199254740993 (2^53 + 1) are logged.
std::int64_t SpinRecordReader::readWin(const Json::Value& value, const char* key) {
    switch (value.type()) {
        case Json::nullValue:
            return 0;
        case Json::booleanValue:
            return value.asBool() ? 1 : 0;
        case Json::intValue: {
            const Json::LargestInt v = value.asLargestInt();
            if (v >= 0 && v <= kMaxWin) return v;
            break;
        }
        case Json::uintValue: {
            const Json::LargestUInt v = value.asLargestUInt();
            if (v <= static_cast<Json::LargestUInt>(kMaxWin)) return static_cast<std::int64_t>(v);
            break;
        }
        case Json::realValue: {
            // A real with no fraction ("2e3") is a whole number; NaN fails the first test.
            const double v = value.asDouble();
            // The range test comes before the cast, which is undefined for a double too large for
            // 64 bits.
            if (v >= 0 && v <= static_cast<double>(kMaxWin) && std::trunc(v) == v)
                return static_cast<std::int64_t>(v);
            break;
        }
        default:
            break;
    }
    eng::log("spin record: \"%s\" is not a whole number from 0 to 2^53; the win reads as 0", key);
    return 0;
}

// Does not go through readInt, which would cut 0.5 to 0 and make it false. A text counts by its
// length alone, so "0" and "false" are true.
bool SpinRecordReader::readFlag(const Json::Value& value) {
    switch (value.type()) {
        case Json::nullValue:
            return false;
        case Json::intValue:
            return value.asLargestInt() != 0;
        case Json::uintValue:
            return value.asLargestUInt() != 0;
        case Json::realValue:
            return value.asDouble() != 0.0;
        case Json::booleanValue:
            return value.asBool();
        case Json::stringValue: {
            const char* begin = nullptr;
            const char* end = nullptr;
            return value.getString(&begin, &end) && end != begin;
        }
        default:
            return value.size() > 0;
    }
}

// Elements that are not numbers keep their place as 0, so the positions hold: [1, "x", 2.7] gives
// 1, 0, 2.
std::vector<int> SpinRecordReader::readInts(const Json::Value& array) {
    std::vector<int> out;
    if (!array.isArray()) return out;
    out.reserve(array.size());
    for (const Json::Value& v : array) out.push_back(readInt(v));
    return out;
}

std::vector<std::vector<int> > SpinRecordReader::readGrid(const Json::Value& array) {
    std::vector<std::vector<int> > out;
    if (!array.isArray()) return out;
    out.reserve(array.size());
    for (const Json::Value& v : array) out.push_back(readInts(v));
    return out;
}

// A line's win goes through readInt, not readWin, so it is held to the range of int, may be
// negative and is not logged.
Combination SpinRecordReader::readCombination(const Json::Value& object) {
    const Json::Value* m[kLineKeys];
    lineKeys().find(object, m);
    Combination c;
    c.win = readInt(*m[kLineWin]);
    c.element = readInt(*m[kLineElement]);
    c.lineNumber = readInt(*m[kLineIndex]);
    c.winLine = readInts(*m[kWinLine]);
    c.lineChoose = readInts(*m[kLineChoose]);
    return c;
}

SpinData SpinRecordReader::readSpin(const Json::Value& object) {
    const Json::Value* m[kRecordKeys];
    // Fills one pointer per key, in enum order. They are dereferenced below without a test, so
    // each must be set, even for a member the record lacks.
    recordKeys().find(object, m);
    SpinData s;
    s.win = readWin(*m[kWin], "win");
    s.totalWin = readWin(*m[kTotalWin], "total_win");
    s.matrix = readGrid(*m[kMatrix]);
    s.wildMatrix = readGrid(*m[kWildMatrix]);
    s.choose = readGrid(*m[kChoose]);
    s.specialMatrix = readGrid(*m[kSpecial]);
    s.scatterMatrix = readGrid(*m[kScatterMatrix]);
    s.scatterChoose = readGrid(*m[kScatterChoose]);
    s.collectionMatrix = readGrid(*m[kCollectionMatrix]);
    s.isWinScatter = readFlag(*m[kIsWinScatter]);
    const Json::Value& lines = *m[kCombinations];
    // Iterating a JSON object would visit its member values as if they were lines, so only an
    // array is taken.
    if (lines.isArray()) {
        s.combinations.reserve(lines.size());
        for (const Json::Value& line : lines) s.combinations.push_back(readCombination(line));
    }
    s.freeCount = readInt(*m[kFreeCount]);
    s.winFreeCount = readInt(*m[kWinFreeCount]);
    s.collectionCount = readInt(*m[kCollectionCount]);
    return s;
}

std::vector<SpinData> SpinRecordReader::readSpins(const Json::Value& array) {
    std::vector<SpinData> out;
    if (!array.isArray()) return out;
    out.reserve(array.size());
    for (const Json::Value& v : array) out.push_back(readSpin(v));
    return out;
}

// Looks up each key by itself, without an index. The times go through readInt too, so a larger
// value stops at 2147483647.
CollectionInfo SpinRecordReader::readCollectionState(const Json::Value& c) {
    CollectionInfo info;
    info.count = readInt(ServerJson::member(c, "count"));
    info.max = readInt(ServerJson::member(c, "max"));
    info.beginTime = readInt(ServerJson::member(c, "begin_time"));
    info.endTime = readInt(ServerJson::member(c, "end_time"));
    info.currentTime = readInt(ServerJson::member(c, "current_time"));
    info.ticket = readInt(ServerJson::member(c, "ticket"));
    info.isBegin = readFlag(ServerJson::member(c, "is_begin"));
    info.isFinished = readFlag(ServerJson::member(c, "is_finish"));
    info.isTimeOver = readFlag(ServerJson::member(c, "time_over"));
    info.canUseGem = readFlag(ServerJson::member(c, "can_use_gem"));
    return info;
}
