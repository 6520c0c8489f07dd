#pragma once
// Services written for the scripts: records made with their start values, 64-bit number conversions,
// JSON parsers for spin results, points and reel picture maps, and the build's constants. All static.
// The parsers never fail: text that does not parse, or does not have the expected shape, gives empty
// results, and a missing or mistyped value reads as 0, false or empty.
#include <map>
#include <string>
#include <vector>

#include "base/Geometry.h"
#include "classic_slots/records/Collection3MInfo.h"
#include "classic_slots/records/CollectionInfo.h"
#include "classic_slots/records/Combination.h"
#include "classic_slots/records/SlotsSceneData.h"
#include "classic_slots/records/SpinData.h"
#include "classic_slots/records/WheelImageData.h"
#include "scripting/Element.h"
#include "scripting/LuaNumbers.h"
#include "scripting/SlotsPayInfo.h"
#include "util/GameInfo.h"

class createCTypeForLua {
public:
    // The integer part (toward zero); NaN and the infinities give 0, values beyond the range saturate.
    static Glong LuaNum2Glong(double value);
    // The nearest double.
    static double Glong2LuaNum(Glong value);
    // The quotient as a float; 0 when the divisor is 0.
    static float GlongDiv(Glong dividend, Glong divisor);

    static Combination createCombination();
    static Element createElement();
    static SpinData createSpinData();
    static CollectionInfo createCollectionInfo();
    static Collection3MInfo createCollection3MInfo();
    static SlotsSceneData createSlotsSceneData();
    static SlotsPayInfo createSlotsPayInfo();
    static GameInfo createGameInfo();
    static WheelImageData createWheelImageData();

    // {"root":[{"key":5,"value":"a.png","priority":1}, ...]}: one entry per key, the last element of
    // a key winning; a missing "priority" is 0.
    static std::map<int, WheelImageData> makeMap1(const std::string& json);
    // [3,1,2]: the ints in order. The top level is the array itself.
    static std::vector<int> makeVector1(const std::string& json);
    // {"root":[spin, ...]} with each spin in the server's spin format.
    static std::vector<SpinData> makeVector2(const std::string& json);
    // {"root":[{"width":w,"height":h}, ...]}: one point (w, h) each.
    static std::vector<eng::Vec2> makeVector3(const std::string& json);

    // The lobby-server root and the request-signing secret of the app's settings, so that scripts can
    // reach the server and sign their own requests.
    static std::string getURL_prefix();
    static int getDeviceCode();
    static int getVersionCode();
    static std::string getGameKey();

    createCTypeForLua() = delete;
};
