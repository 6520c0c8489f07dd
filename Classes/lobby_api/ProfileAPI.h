#pragma once
// The player's profile services: showing a cached avatar picture in a sprite, asking the scripts to
// fetch a missing one, and changing the player's name on the lobby server. One object, reached
// through Singleton<ProfileAPI>; main thread only.
#include <string>

#include "base/Ref.h"

namespace eng {
class Sprite;
}
class HttpClient;
class HttpResponse;

template <class T>
class Singleton;

class ProfileAPI : public eng::Ref {
public:
    // Shows the cached picture of `avatarUrl` (the avatar folder, the file name of the address and
    // ".avatar") in the sprite, at the sprite's size along the picture's longer side; without a cached
    // picture, asks for it when `download` is set.
    void showAvatar(const std::string& avatarUrl, eng::Sprite* sprite, bool download);
    // Hands the address to the scripts' GameAPI.downloadAvatar, which fetches and stores the picture.
    void downloadAvatar(const std::string& avatarUrl);
    // Sends the new name; an "ok" answer with HTTP 200 stores the name it carries (the name asked
    // for when it carries none) and posts "update_name".
    void updateName(const std::string& name);

    // The name-change answer, on the main thread.
    void onUpdateNameFinished(HttpClient* client, HttpResponse* response);

private:
    friend class Singleton<ProfileAPI>;
    ProfileAPI() = default;
};
