#pragma once
// A sprite of a fixed size showing a player's avatar: downloaded once through the game's HTTP client,
// kept in the avatar folder as <id>.avatar (the settings store maps the address to the file), and
// reloaded when another view has fetched a newer copy ("AVATAR_UPDATE") or the scripts have
// ("AVATAR_DOWNLOADED"). An id that is not one plain file name fetches and writes nothing.
#include <string>

#include "art/Sprite.h"
#include "base/Create.h"
#include "base/Geometry.h"
#include "base/Ref.h"

class HttpClient;
class HttpRequest;
class HttpResponse;

class AvatarView : public eng::Sprite {
public:
    using eng::Sprite::init;
    static constexpr const char* kDefaultPicture = "ui/avatar_default.png";

    [[nodiscard]] static AvatarView* create(const eng::Size& size);
    ~AvatarView() override;
    [[nodiscard]] virtual bool init(const eng::Size& size);

    void onEnter() override;
    void onExit() override;

    // Any picture fills exactly this box.
    void setAvatarSize(const eng::Size& size);
    void setAvatarUrl(const std::string& id, const std::string& url);
    // Writes the bytes as the id's cache file (through a temporary file renamed over it, so a failed
    // write keeps the old one) and answers its path; empty when nothing could be written.
    static std::string saveAvatarData(const std::string& id, const std::string& bytes);

    const std::string& getAvatarId() const { return m_id; }
    const std::string& getAvatarAddress() const { return m_url; }
    bool isDownloading() const { return m_pending.get() != nullptr; }

private:
    friend class eng::Creation;
    AvatarView() = default;
    void showPicture(const std::string& file);
    void getImageFinish(HttpClient* client, HttpResponse* response);
    void onAvatarUpdate(eng::Ref* object);

    eng::Size m_size;
    std::string m_url;
    std::string m_id;
    eng::RefPtr<HttpRequest> m_pending;
};
