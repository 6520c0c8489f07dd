/*
 * Pools and twin flags are read only from an "ok" answer with a result object; each has-flag tells
 * the scene whether its value came at all.
 */
#include "classic_slots/wolf/WolfAPI.h"

#include <json/json.h>

#include "base/Log.h"
#include "util/ServerJson.h"

WolfAPI::~WolfAPI() = default;

void WolfAPI::decode(const Json::Value& answer) {
    ThemedSlotsAPI<WolfTheme, WolfAPI>::decode(answer);
    if (!answeredOk()) return;
    const Json::Value& result = ServerJson::member(answer, "result");
    if (!result.isObject()) return;
    if (result.isMember("collection")) {
        m_pools = decodeCollection3MInfo(ServerJson::member(result, "collection"));
        m_hasPools = true;
    }
    // Set before the list is checked, so a malformed "twins" still counts as delivered and
    // replaces earlier flags with an empty list.
    if (!result.isMember("twins")) return;
    m_hasTwins = true;
    m_twins.clear();
    const Json::Value& twins = ServerJson::member(result, "twins");
    if (!twins.isArray()) {
        eng::log("wolf: \"twins\" is not a list; no twin reels");
        return;
    }
    for (const Json::Value& flag : twins) {
        if (!flag.isInt()) {
            eng::log("wolf: \"twins\" holds a value that is not an integer; no twin reels");
            // [1, 1, "x"] must end empty, not as two flags.
            m_twins.clear();
            return;
        }
        m_twins.push_back(flag.asInt());
    }
}
