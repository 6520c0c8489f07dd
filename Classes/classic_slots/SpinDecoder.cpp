/*
 * Turns the server's JSON spin records into SpinData. spinList parses the text and hands each
 * element of "root" to spin, which reads single values directly, boards through readMatrix and
 * wins through readCombination; both helpers end in ints. Fields are read through ServerJson, so
 * what a bad value turns into is settled there. No state is kept between calls.
 */
#include "classic_slots/SpinDecoder.h"

#include <json/json.h>

#include "util/ServerJson.h"

namespace {

// An array of arrays of ints; an inner value that is not an array keeps its place as an empty list.
std::vector<std::vector<int> > readMatrix(const Json::Value& array) {
    // [[1,2],5,[3]] becomes {{1,2},{},{3}}, so later lists keep their outer index. Inner lists may
    // differ in length; nothing is padded here.
    std::vector<std::vector<int> > out;
    const Json::ArrayIndex n = ServerJson::size(array);
    out.reserve(n);
    for (Json::ArrayIndex i = 0; i < n; ++i) out.push_back(SpinDecoder::ints(ServerJson::element(array, i)));
    return out;
}

Combination readCombination(const Json::Value& object) {
    Combination c;
    c.win = ServerJson::getInt(object, "win");
    c.element = ServerJson::getInt(object, "element");
    // The key differs from the field's name; the number is stored as sent, with no shift.
    c.lineNumber = ServerJson::getInt(object, "lineIndex");
    c.winLine = SpinDecoder::ints(ServerJson::member(object, "winLine"));
    c.lineChoose = SpinDecoder::ints(ServerJson::member(object, "lineChoose"));
    return c;
}

}  // namespace

std::vector<int> SpinDecoder::ints(const Json::Value& array) {
    std::vector<int> out;
    const Json::ArrayIndex n = ServerJson::size(array);
    out.reserve(n);
    // A bad element still takes its slot: [4,"x",6] gives {4,0,6}, so positions stay true.
    for (Json::ArrayIndex i = 0; i < n; ++i) out.push_back(ServerJson::asInt(ServerJson::element(array, i)));
    return out;
}

SpinData SpinDecoder::spin(const Json::Value& object) {
    SpinData s;
    s.win = ServerJson::getInt(object, "win");
    s.totalWin = ServerJson::getInt(object, "total_win");
    // No matrix is checked against a board size here. ThemedSlotsAPI::decode later tests this one,
    // for the first and last spin only, so code indexing the others must check its bounds.
    s.matrix = readMatrix(ServerJson::member(object, "matrix"));
    s.wildMatrix = readMatrix(ServerJson::member(object, "wild_matrix"));
    s.choose = readMatrix(ServerJson::member(object, "choose"));
    s.specialMatrix = readMatrix(ServerJson::member(object, "special"));
    s.scatterMatrix = readMatrix(ServerJson::member(object, "scatter_matrix"));
    s.scatterChoose = readMatrix(ServerJson::member(object, "scatter_choose"));
    s.collectionMatrix = readMatrix(ServerJson::member(object, "collection_matrix"));
    s.isWinScatter = ServerJson::getBool(object, "is_win_scatter");
    const Json::Value& combinations = ServerJson::member(object, "combinations");
    const Json::ArrayIndex n = ServerJson::size(combinations);
    for (Json::ArrayIndex i = 0; i < n; ++i) {
        s.combinations.push_back(readCombination(ServerJson::element(combinations, i)));
    }
    s.freeCount = ServerJson::getInt(object, "free_count");
    s.winFreeCount = ServerJson::getInt(object, "win_free_count");
    s.collectionCount = ServerJson::getInt(object, "collection_count");
    return s;
}

std::vector<SpinData> SpinDecoder::spinList(const std::string& json) {
    std::vector<SpinData> out;
    Json::Value parsed;
    if (!ServerJson::parse(json, parsed)) return out;
    const Json::Value& root = ServerJson::member(parsed, "root");
    // Unparsable text, a "root" that is no array and an empty "root" all give the same empty list.
    if (!root.isArray()) return out;
    const Json::ArrayIndex n = ServerJson::size(root);
    out.reserve(n);
    for (Json::ArrayIndex i = 0; i < n; ++i) out.push_back(spin(ServerJson::element(root, i)));
    return out;
}
