/*
 * Shows one picture per avatar id, scaled to a fixed box, and fetches it over HTTP when the
 * settings store knows no existing file for its address. setAvatarUrl() picks between the default
 * picture, a known file and a download; getImageFinish() then writes the file, records it under
 * the address and tells other views. Those views reload from disk in onAvatarUpdate(). m_id ties
 * an answer or a notice to the view, and m_pending holds the latest request until it is answered
 * or replaced.
 */
#include "widgets/AvatarView.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "art/TextureCache.h"
#include "base/Create.h"
#include "base/Log.h"
#include "base/Value.h"
#include "network/HttpClient.h"
#include "network/HttpRequest.h"
#include "network/HttpResponse.h"
#include "services/FileUtils.h"
#include "services/Notifier.h"
#include "services/SettingsStore.h"
#include "util/Util.h"

namespace {

constexpr const char* kAvatarUpdate = "AVATAR_UPDATE";
constexpr const char* kAvatarDownloaded = "AVATAR_DOWNLOADED";

// A cache file is rewritten under the same name, so a cached texture would keep showing the old
// picture. Both the resolved and the plain path are dropped because either may be the key.
void forgetTexture(const std::string& path) {
    if (path.empty()) return;
    eng::TextureCache* cache = eng::TextureCache::getInstance();
    cache->removeTextureForKey(eng::FileUtils::getInstance()->fullPathForFilename(path));
    cache->removeTextureForKey(path);
}

// The error_code overload turns a file system error into false instead of an exception.
bool fileExists(const std::string& path) {
    std::error_code error;
    return !path.empty() && std::filesystem::is_regular_file(path, error);
}

}  // namespace

AvatarView* AvatarView::create(const eng::Size& size) {
    return eng::create<AvatarView>(size);
}

AvatarView::~AvatarView() {
    // A late answer must reach nobody.
    if (m_pending) m_pending->setResponseCallback<AvatarView>(nullptr, nullptr);
}

bool AvatarView::init(const eng::Size& size) {
    if (!eng::Sprite::init()) return false;
    // Must be set before showPicture(), which scales the picture to m_size.
    m_size = size;
    showPicture(kDefaultPicture);
    return true;
}

void AvatarView::onEnter() {
    eng::Sprite::onEnter();
    eng::Notifier* notifier = eng::Notifier::getInstance();
    notifier->addObserver(this, &AvatarView::onAvatarUpdate, kAvatarUpdate);
    notifier->addObserver(this, &AvatarView::onAvatarUpdate, kAvatarDownloaded);
}

void AvatarView::onExit() {
    eng::Notifier::getInstance()->removeAllObservers(this);
    eng::Sprite::onExit();
}

// The scale comes from the picture's own size: a 50 wide picture in a 100 wide box gets a scale of
// 2. The axes are scaled separately, so proportions may change.
void AvatarView::setAvatarSize(const eng::Size& size) {
    m_size = size;
    const eng::Size& picture = getContentSize();
    // A picture without a size is not stretched (no division by zero).
    if (picture.width > 0) setScaleX(size.width / picture.width);
    if (picture.height > 0) setScaleY(size.height / picture.height);
}

void AvatarView::showPicture(const std::string& file) {
    static_cast<void>(initWithFile(file));  // an unreadable picture shows as a placeholder
    // The new picture may have another size, so the scale is worked out again for the same box.
    setAvatarSize(m_size);
}

void AvatarView::setAvatarUrl(const std::string& id, const std::string& url) {
    m_url = url;
    // Only a change of id drops the former picture's texture; its file stays on disk.
    if (!m_id.empty() && m_id != id) forgetTexture(Util::getAvatarImage(m_id));
    m_id = id;
    if (url.empty()) {
        showPicture(kDefaultPicture);
        return;
    }
    const std::string cacheFile = Util::getAvatarImage(id);
    if (cacheFile.empty()) {
        eng::log("AvatarView: no picture for avatar id \"%s\"", id.c_str());
        showPicture(kDefaultPicture);
        return;
    }
    // The store maps an address to the path saved by an earlier download; an unknown address gives
    // an empty string, which fileExists() rejects.
    const std::string known = eng::SettingsStore::getInstance()->getStringForKey(url, "");
    if (fileExists(known)) {
        showPicture(known);
        return;
    }
    eng::log("avatar = %s", url.c_str());
    showPicture(kDefaultPicture);
    HttpRequest* request = HttpRequest::create();
    request->setRequestType(HttpRequest::kTypeGet);
    request->setUrl(url);
    // The tag carries the id with the request, so the answer is filed under the right name even if
    // the view has moved on.
    request->setTag(id);
    request->setResponseCallback(this, &AvatarView::getImageFinish);
    // The replaced request loses its callback, so its late answer does not reach this view.
    if (m_pending) m_pending->setResponseCallback<AvatarView>(nullptr, nullptr);
    m_pending = request;
    HttpClient::getInstance()->send(request);
}

std::string AvatarView::saveAvatarData(const std::string& id, const std::string& bytes) {
    std::string path = Util::getAvatarImage(id);
    if (path.empty()) return std::string();
    const std::string temporary = path + ".part";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // Closing flushes the buffer, so a write that fails only at that point still shows in the
        // stream state tested next.
        out.close();
        if (!out) {
            eng::log("AvatarView: could not write %s", temporary.c_str());
            std::remove(temporary.c_str());
            return std::string();
        }
    }
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        eng::log("AvatarView: could not replace %s", path.c_str());
        std::remove(temporary.c_str());
        return std::string();
    }
    return path;
}

void AvatarView::getImageFinish(HttpClient*, HttpResponse* response) {
    // Keeps the request alive while the answer is read, whatever m_pending becomes.
    eng::RefPtr<HttpRequest> finished = response ? response->getHttpRequest() : nullptr;
    HttpRequest* request = response ? response->getHttpRequest() : nullptr;
    // Compared by identity, so an answer to another request does not clear the one still awaited.
    if (request && request == m_pending.get()) m_pending.reset();
    if (!response || !response->isSucceed() || !request) return;
    const std::string& url = request->getUrl();
    const std::string& tag = request->getTag();
    if (url.empty() || tag.empty()) return;

    const std::string path = saveAvatarData(tag, response->getResponseString());
    if (path.empty()) return;
    eng::SettingsStore* store = eng::SettingsStore::getInstance();
    // Recorded only once the file is in place, so a failed write leaves the mapping as it was.
    store->setStringForKey(url, path);
    store->save();
    if (m_id != tag) return;  // the view shows someone else now; the cache is filled all the same
    // Observers of the notification may drop the last reference to this view; the extra one keeps
    // it alive until the release() below.
    retain();
    forgetTexture(path);
    eng::Notifier::getInstance()->postNotification(kAvatarUpdate, eng::String::create(m_id));
    // The view observes the notice only while on stage, so this call also covers a view that is
    // off stage.
    showPicture(path);
    eng::log("AvatarView::getImageFinish");
    release();
}

void AvatarView::onAvatarUpdate(eng::Ref* object) {
    auto* id = dynamic_cast<eng::String*>(object);
    // The notice carries the id as a string. An empty m_id is ruled out first, so a view without
    // an avatar does not react to an empty id.
    if (!id || m_id.empty() || id->value() != m_id) return;
    const std::string path = Util::getAvatarImage(m_id);
    forgetTexture(path);
    if (fileExists(path)) showPicture(path);
}
