/*
 * Gives scripts ready-made records, number conversions, parsed lists and app constants. The create
 * methods return fresh records by value. The make methods log their text, parse it through
 * ServerJson and build a container. All but makeVector1 go through rootArray, which turns bad text
 * or a missing "root" into a null value with no elements, so the result is simply empty.
 */
#include "scripting/createCTypeForLua.h"

#include <json/json.h>

#include "base/Log.h"
#include "classic_slots/records/SpinRecordReader.h"
#include "util/AppConfig.h"
#include "util/BuildConstants.h"
#include "util/ServerAddress.h"
#include "util/ServerJson.h"
#include "util/Singleton.h"

namespace {

// makeVector1 keeps its strict reads: only an int that fits is a number there.
std::vector<int> readInts(const Json::Value& array) {
    // An element that is not a fitting int still takes its place, as 0, so positions match the
    // array: [3,"x",2] gives 3, 0, 2.
    std::vector<int> out;
    const Json::ArrayIndex n = ServerJson::size(array);
    out.reserve(n);
    for (Json::ArrayIndex i = 0; i < n; ++i) out.push_back(ServerJson::asInt(ServerJson::element(array, i)));
    return out;
}

// The array under "root" of a parsed object; a null value (no elements) otherwise.
Json::Value rootArray(const std::string& json) {
    Json::Value parsed;
    if (!ServerJson::parse(json, parsed)) return Json::Value();
    const Json::Value& root = ServerJson::member(parsed, "root");
    // Returned by value, because root refers into parsed, which dies here.
    return root.isArray() ? root : Json::Value();
}

}  // namespace

Glong createCTypeForLua::LuaNum2Glong(double value) {
    return tbx::numberToGlong(value);
}

double createCTypeForLua::Glong2LuaNum(Glong value) {
    // Beyond 2^53 neighbouring integers can merge: 9007199254740993 becomes 9007199254740992.
    return static_cast<double>(value);
}

float createCTypeForLua::GlongDiv(Glong dividend, Glong divisor) {
    // A zero divisor would otherwise hand the script an infinity or a NaN. Dividing as doubles
    // keeps the fraction, so 1 by 4 gives 0.25.
    if (divisor == 0) return 0.0f;
    return static_cast<float>(static_cast<double>(dividend) / static_cast<double>(divisor));
}

Combination createCTypeForLua::createCombination() {
    return Combination();
}

Element createCTypeForLua::createElement() {
    return Element();
}

SpinData createCTypeForLua::createSpinData() {
    return SpinData();
}

CollectionInfo createCTypeForLua::createCollectionInfo() {
    return CollectionInfo();
}

Collection3MInfo createCTypeForLua::createCollection3MInfo() {
    return Collection3MInfo();
}

SlotsSceneData createCTypeForLua::createSlotsSceneData() {
    return SlotsSceneData();
}

SlotsPayInfo createCTypeForLua::createSlotsPayInfo() {
    return SlotsPayInfo();
}

GameInfo createCTypeForLua::createGameInfo() {
    return GameInfo();
}

WheelImageData createCTypeForLua::createWheelImageData() {
    return WheelImageData();
}

std::map<int, WheelImageData> createCTypeForLua::makeMap1(const std::string& json) {
    eng::log("makeMap1\n%s", json.c_str());
    std::map<int, WheelImageData> out;
    const Json::Value root = rootArray(json);
    const Json::ArrayIndex n = ServerJson::size(root);
    for (Json::ArrayIndex i = 0; i < n; ++i) {
        const Json::Value& item = ServerJson::element(root, i);
        // operator[] reuses the entry of a repeated key and both fields are then overwritten: key
        // 5 with a.png and priority 1, followed by key 5 with b.png and no priority, ends as b.png
        // with 0. Elements without a key share entry 0.
        WheelImageData& entry = out[ServerJson::getInt(item, "key")];
        entry.imgName = ServerJson::getString(item, "value");
        entry.priority = ServerJson::getInt(item, "priority");
    }
    return out;
}

std::vector<int> createCTypeForLua::makeVector1(const std::string& json) {
    eng::log("makeVector1\n%s", json.c_str());
    Json::Value parsed;
    if (!ServerJson::parse(json, parsed)) return std::vector<int>();
    return readInts(parsed);
}

std::vector<SpinData> createCTypeForLua::makeVector2(const std::string& json) {
    eng::log("makeVector2\n%s", json.c_str());
    return SpinRecordReader::readSpins(rootArray(json));
}

std::vector<eng::Vec2> createCTypeForLua::makeVector3(const std::string& json) {
    eng::log("makeVector3\n%s", json.c_str());
    std::vector<eng::Vec2> out;
    const Json::Value root = rootArray(json);
    const Json::ArrayIndex n = ServerJson::size(root);
    out.reserve(n);
    for (Json::ArrayIndex i = 0; i < n; ++i) {
        const Json::Value& item = ServerJson::element(root, i);
        // A missing side reads as 0, so the point is kept and the count matches the array.
        out.emplace_back(static_cast<float>(ServerJson::getDouble(item, "width")),
                         static_cast<float>(ServerJson::getDouble(item, "height")));
    }
    return out;
}

std::string createCTypeForLua::getURL_prefix() {
    return ServerAddress::lobbyRoot();
}

int createCTypeForLua::getDeviceCode() {
    return build::kDeviceCode;
}

int createCTypeForLua::getVersionCode() {
    return build::kAppVersion;
}

std::string createCTypeForLua::getGameKey() {
    return Singleton<AppConfig>::getInstance()->signingSecret();
}
