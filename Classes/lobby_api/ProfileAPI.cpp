/*
 * Three separate jobs meet here: putting a cached avatar picture into a sprite, handing a missing
 * one to the scripts, and renaming the player. The avatar path tries the local cache first and
 * turns to Lua only when no texture comes of it. The script call reports nothing back to the
 * sprite, so a caller calls showAvatar again to see a picture that has since been stored. A rename
 * runs in two halves joined by the request's tag: updateName sends it, and onUpdateNameFinished
 * writes the result to DataCenter before telling listeners.
 */
#include "lobby_api/ProfileAPI.h"

#include <lua.hpp>

#include <json/json.h>

#include "art/Sprite.h"
#include "art/Texture.h"
#include "art/TextureCache.h"
#include "base/Log.h"
#include "download/SafePath.h"
#include "lobby_api/LobbyApiUtil.h"
#include "lua/LuaEngine.h"
#include "network/HttpClient.h"
#include "network/HttpRequest.h"
#include "network/HttpResponse.h"
#include "network/LogRedaction.h"
#include "network/ServerJson.h"
#include "services/FileUtils.h"
#include "services/Notifier.h"
#include "util/DataCenter.h"
#include "util/Singleton.h"
#include "util/Util.h"

namespace {

// Pushes the function at a dotted global name; false (nothing pushed) when a part is missing.
bool pushGlobalFunction(lua_State* L, const std::string& dottedName) {
    // One value stays on the Lua stack between rounds. For "GameAPI.downloadAvatar" the first
    // round pushes the global GameAPI, the second pushes its field downloadAvatar and removes the
    // table beneath it.
    size_t start = 0;
    bool first = true;
    while (true) {
        const size_t dot = dottedName.find('.', start);
        const std::string part =
            dottedName.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
        if (first) {
            lua_getglobal(L, part.c_str());
            first = false;
        } else {
            // Indexing nil raises a Lua error, and this walk runs outside lua_pcall, so the parent
            // is checked before its field is read.
            if (!lua_istable(L, -1)) {
                lua_pop(L, 1);
                return false;
            }
            lua_getfield(L, -1, part.c_str());
            lua_remove(L, -2);
        }
        if (dot == std::string::npos) break;
        start = dot + 1;
    }
    if (lua_isfunction(L, -1)) return true;
    // Popping the value that is no function leaves the stack as it was on entry, as a false result
    // promises.
    lua_pop(L, 1);
    return false;
}

}  // namespace

void ProfileAPI::showAvatar(const std::string& avatarUrl, eng::Sprite* sprite, bool download) {
    if (avatarUrl.empty() || !sprite) return;
    // The profile passes the avatar's address; its picture is cached under the address's file name,
    // which must be one plain segment (getAvatarImage refuses anything else).
    const std::string path = Util::getAvatarImage(SafePath::fileNameOfUrl(avatarUrl));
    eng::Texture* texture = nullptr;
    if (!path.empty() && eng::FileUtils::getInstance()->isFileExist(path)) {
        texture = eng::TextureCache::getInstance()->addImage(path);
        // An unreadable file leaves the texture null, so it is handled like a missing one and can
        // be downloaded again.
        if (!texture) eng::log("ProfileAPI: the cached avatar %s cannot be read", path.c_str());
    }
    if (!texture) {
        if (download) downloadAvatar(avatarUrl);
        return;
    }
    // Size, scale and anchor are read before the texture is swapped, because the scaling below
    // needs the size the sprite had with its old picture.
    const eng::Vec2 anchor = sprite->getAnchorPoint();
    const eng::Size old = sprite->getContentSize();
    const float oldScale = sprite->getScale();
    const eng::Size picture = texture->getContentSize();
    sprite->setTexture(texture);
    sprite->setTextureRect(eng::Rect(0, 0, picture.width, picture.height));
    // The new picture takes the old one's size along its longer side.
    if (picture.width >= picture.height) {
        // A sprite of 100x100 at scale 1 given a 200x150 picture gets scale 0.5 and is drawn at
        // 100x75. A picture of zero width and height also lands in this branch, where the check
        // avoids a division by zero and leaves the scale alone.
        if (picture.width > 0) sprite->setScale(oldScale * (old.width / picture.width));
    } else if (picture.height > 0) {
        sprite->setScale(oldScale * (old.height / picture.height));
    }
    sprite->setAnchorPoint(anchor);
}

void ProfileAPI::downloadAvatar(const std::string& avatarUrl) {
    if (avatarUrl.empty()) return;
    eng::LuaEngine* engine = eng::LuaEngine::current();
    lua_State* L = engine ? engine->getLuaState() : nullptr;
    if (!L) {
        eng::log("ProfileAPI: no script engine to download the avatar");
        return;
    }
    // The stack height is restored on each way out below, which also drops the error value a
    // failed call leaves behind.
    const int top = lua_gettop(L);
    if (!pushGlobalFunction(L, "GameAPI.downloadAvatar")) {
        eng::log("ProfileAPI: the scripts have no GameAPI.downloadAvatar");
        lua_settop(L, top);
        return;
    }
    lua_pushlstring(L, avatarUrl.data(), avatarUrl.size());
    if (lua_pcall(L, 1, 0, 0) != 0) {
        // lua_tostring gives null when the error value is neither a string nor a number, hence the
        // fallback text.
        const char* message = lua_tostring(L, -1);
        eng::log("[LUA ERROR] %s", message ? message : "(no message)");
    }
    lua_settop(L, top);
}

void ProfileAPI::updateName(const std::string& name) {
    DataCenter* dc = Singleton<DataCenter>::getInstance();
    // Token and name are both parts of the path, so each is encoded before it is joined in. The
    // address then holds the token, which is why the log gets the redacted form.
    const std::string url = LobbyApiUtil::lobbyRoot() + "user/updateName/token/" +
                            Util::urlencode(dc->token) + "/name/" + Util::urlencode(name);
    eng::log("%s", LogRedaction::url(url).c_str());
    HttpRequest* request = HttpRequest::create();
    request->setRequestType(HttpRequest::kTypeGet);
    request->setUrl(url);
    request->setTimeout(10);
    // The name asked for travels with the request: an "ok" answer that carries no name means it.
    request->setTag(name);
    request->setResponseCallback(this, &ProfileAPI::onUpdateNameFinished);
    HttpClient::getInstance()->send(request);
}

void ProfileAPI::onUpdateNameFinished(HttpClient*, HttpResponse* response) {
    // A failed rename is silent: the stored name stays and no notification is posted.
    if (!response || response->getResponseCode() != 200) return;
    const std::string body = response->getResponseString();
    eng::log("%s", LogRedaction::json(body).c_str());
    Json::Value answer;
    if (!ServerJson::parse(body, answer) || !answer.isObject()) return;
    if (ServerJson::getString(answer, "status") != "ok") return;
    const HttpRequest* request = response->getHttpRequest();
    std::string name = request ? request->getTag() : std::string();
    // The server's spelling wins: asked for "Bob", an answer naming "Bob1" stores "Bob1".
    if (LobbyApiUtil::hasText(answer, "name")) name = ServerJson::getString(answer, "name");
    Singleton<DataCenter>::getInstance()->name = name;
    // Posted after the name is stored, so a listener that reads DataCenter finds the new one.
    eng::Notifier::getInstance()->postNotification("update_name");
}
