/*
 * Turns the player object of a quick-match answer into a plain record, field by field through the
 * JSON helpers.
 */
#include "match/ParticipantInfo.h"

#include "lobby_api/LobbyApiUtil.h"
#include "util/ServerJson.h"

ParticipantInfo ParticipantInfo::fromJson(const Json::Value& value, const char* creditsKey) {
    ParticipantInfo info;
    if (!value.isObject()) return info;
    info.isExist = true;
    info.level = ServerJson::getInt(value, "level");
    info.playerId = LobbyApiUtil::readId(value, "playerId");
    // The key's presence decides, not its content: a "secure_avatar" sent empty still wins over
    // "avatar".
    info.avatar = value.isMember("secure_avatar") ? ServerJson::getString(value, "secure_avatar")
                                                  : ServerJson::getString(value, "avatar");
    info.device = ServerJson::getInt(value, "device");
    info.name = ServerJson::getString(value, "name", "unknown");
    info.credits = ServerJson::getInt64(value, creditsKey);
    return info;
}
