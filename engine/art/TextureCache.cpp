/*
 * Keeps textures in a map under their resolved path or the caller's key, so that repeated requests
 * share one. A synchronous load looks the key up, decodes on a miss and stores the result; a
 * failed load stores nothing, so the next request tries again. An async load records its key and
 * callback under a fresh id, decodes on a detached worker and queues finishAsync for the main
 * thread. The worker leaves both maps alone: the id is its only link to the request, and
 * finishAsync ignores an id that is no longer pending.
 */
#include "art/TextureCache.h"

#include <system_error>
#include <thread>
#include <utility>

#include "art/Image.h"
#include "base/InFlight.h"
#include "base/Log.h"
#include "base/MainThread.h"
#include "base/Scheduler.h"
#include "services/FileUtils.h"

namespace eng {

TextureCache* TextureCache::getInstance() {
    static TextureCache* instance = new TextureCache();  // workers may still hand results over at exit
    return instance;
}

std::string TextureCache::keyFor(const std::string& path) const {
    return FileUtils::getInstance()->fullPathForFilename(path);
}

Texture* TextureCache::addImage(const std::string& path) {
    ENG_CHECK_MAIN_THREAD();
    std::string key = keyFor(path);
    auto it = m_textures.find(key);
    if (it != m_textures.end()) return it->second.get();
    Image image;
    if (!image.initWithImageFile(key)) return nullptr;
    Texture* texture = Texture::createWithImage(image, key);
    m_textures[key] = texture;
    return texture;
}

// A key already taken wins: its texture is returned and the image is not looked at.
Texture* TextureCache::addImage(const Image& image, const std::string& key) {
    ENG_CHECK_MAIN_THREAD();
    auto it = m_textures.find(key);
    if (it != m_textures.end()) return it->second.get();
    if (!image.isValid()) return nullptr;
    Texture* texture = Texture::createWithImage(image, key);
    m_textures[key] = texture;
    return texture;
}

// Size and alpha flag count only when the record is made; a later call for the same path gets the
// first record, whatever it passes.
Texture* TextureCache::addCompressedTexture(const std::string& fullPath, const Size& size) {
    ENG_CHECK_MAIN_THREAD();
    auto it = m_textures.find(fullPath);
    if (it != m_textures.end()) return it->second.get();
    Texture* texture = Texture::createRecord(fullPath, size, m_pvrPremultiplied);
    m_textures[fullPath] = texture;
    return texture;
}

void TextureCache::addImageAsync(const std::string& path, AsyncCallback callback) {
    ENG_CHECK_MAIN_THREAD();
    std::string key = keyFor(path);
    std::uint64_t id = ++m_nextAsyncId;
    m_pending[id] = Pending{key, std::move(callback)};
    Scheduler* scheduler = mainScheduler();
    if (m_textures.count(key)) {
        // Even a hit takes the queue, so the order is the same either way: addImageAsync returns,
        // then the callback runs.
        scheduler->performInMainThread([this, id]() { finishAsync(id, nullptr, true); });
        return;
    }
    // Decodes the picture and hands it (or nothing) back to the main thread.
    auto decode = [this, id, key, scheduler]() {
        // Shared so that the picture lives until finishAsync has run; a null pointer carries a
        // failed decode.
        auto image = std::make_shared<Image>();
        if (!image->initWithImageFile(key)) image.reset();
        scheduler->performInMainThread([this, id, image]() { finishAsync(id, image, false); });
    };
    try {
        // The token is taken here, before the worker may even start, so a test
        // waiting for workers cannot miss this one.
        std::thread worker([decode, token = InFlightToken()]() mutable {
            // Held as a local, the token is released when this body ends, after decode() has
            // queued its result.
            InFlightToken held(std::move(token));
            decode();
        });
        worker.detach();
    } catch (const std::system_error& e) {
        log("TextureCache: no worker thread for %s (%s); decoding now", key.c_str(), e.what());
        decode();
    }
}

void TextureCache::finishAsync(std::uint64_t id, const std::shared_ptr<Image>& image, bool wasCached) {
    auto it = m_pending.find(id);
    if (it == m_pending.end()) return;  // forgotten by reset()
    Pending pending = std::move(it->second);
    // Erased before the callback runs, since that may start new loads or call reset().
    m_pending.erase(it);
    // Two requests for one key made before either finishes both decode; the second finds the
    // first's texture here and its own image is dropped.
    Texture* texture = textureForKey(pending.key);
    if (!texture && image) texture = addImage(*image, pending.key);
    // Removed from the cache since the request: load it again, as a fresh request would.
    if (!texture && wasCached) texture = addImage(pending.key);
    if (pending.callback) pending.callback(texture);
}

Texture* TextureCache::textureForResolvedKey(const std::string& resolvedPath) const {
    auto it = m_textures.find(resolvedPath);
    return it == m_textures.end() ? nullptr : it->second.get();
}

Texture* TextureCache::textureForKey(const std::string& key) const {
    auto it = m_textures.find(key);
    // The key is tried as given first, because addImage(image, key) stores keys that need not be
    // paths.
    if (it == m_textures.end()) it = m_textures.find(keyFor(key));
    return it == m_textures.end() ? nullptr : it->second.get();
}

void TextureCache::removeTexture(Texture* texture) {
    ENG_CHECK_MAIN_THREAD();
    if (!texture) return;
    for (auto it = m_textures.begin(); it != m_textures.end(); ++it) {
        if (it->second.get() == texture) {
            m_textures.erase(it);
            return;
        }
    }
}

void TextureCache::removeTextureForKey(const std::string& key) {
    ENG_CHECK_MAIN_THREAD();
    if (m_textures.erase(key) == 0) m_textures.erase(keyFor(key));
}

void TextureCache::removeUnusedTextures() {
    ENG_CHECK_MAIN_THREAD();
    for (auto it = m_textures.begin(); it != m_textures.end();) {
        // The one remaining reference is the cache's own.
        if (it->second->referenceCount() == 1) {
            it = m_textures.erase(it);
        } else {
            ++it;
        }
    }
}

void TextureCache::removeAllTextures() {
    ENG_CHECK_MAIN_THREAD();
    // Swapped out first, so the textures are released when m_textures is already empty.
    std::map<std::string, RefPtr<Texture>> old;
    old.swap(m_textures);
}

std::vector<std::string> TextureCache::getKeys() const {
    std::vector<std::string> keys;
    for (const auto& entry : m_textures) keys.push_back(entry.first);
    return keys;
}

void TextureCache::setPvrEncryptionKey(std::uint32_t k0, std::uint32_t k1, std::uint32_t k2,
                                       std::uint32_t k3) {
    m_pvrKey = {{k0, k1, k2, k3}};
}

void TextureCache::setPvrEncryptionKeyPart(int index, std::uint32_t value) {
    ENG_FAIL_IF_VOID(index < 0 || index >= 4, "setPvrEncryptionKeyPart: index out of range");
    m_pvrKey[static_cast<size_t>(index)] = value;
}

bool TextureCache::hasPvrEncryptionKey() const {
    for (std::uint32_t part : m_pvrKey) {
        if (part != 0) return true;
    }
    return false;
}

// m_nextAsyncId is left counting: if request 7 is dropped here the next one is 8, so a late result
// for 7 cannot reach a newer callback.
void TextureCache::reset() {
    ENG_CHECK_MAIN_THREAD();
    removeAllTextures();
    std::map<std::uint64_t, Pending> pending;
    pending.swap(m_pending);
    m_pvrKey = {{0, 0, 0, 0}};
    m_pvrPremultiplied = false;
}

}  // namespace eng
