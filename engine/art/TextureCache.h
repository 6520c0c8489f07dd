#pragma once
// Textures by resolved path. Loads answer null for a picture that is missing or
// cannot be decoded, as on a device; the by-name art classes turn that into a
// placeholder. Main thread only, except the decoding behind addImageAsync.
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "art/Texture.h"
#include "base/Geometry.h"
#include "base/Ref.h"

namespace eng {

class Image;

class TextureCache {
public:
    using AsyncCallback = std::function<void(Texture*)>;

    static TextureCache* getInstance();

    // Decodes now; the cache keeps the texture. Null when the picture is
    // missing or unreadable.
    Texture* addImage(const std::string& path);
    // A texture from a picture decoded elsewhere, kept under `key` as given.
    Texture* addImage(const Image& image, const std::string& key);
    // Decodes on a worker thread and calls back on the main thread, during a
    // later frame, with the texture or null. A picture already cached is
    // handed over in the next frame without a worker.
    void addImageAsync(const std::string& path, AsyncCallback callback);
    size_t pendingAsyncCount() const { return m_pending.size(); }

    // Looked up by the resolved path (or the key given to addImage(image, key)).
    Texture* textureForKey(const std::string& key) const;
    // The same for a key that is already a resolved path: no search of the resource roots.
    Texture* textureForResolvedKey(const std::string& resolvedPath) const;
    void removeTexture(Texture* texture);
    void removeTextureForKey(const std::string& key);
    // Drops the textures nobody but the cache holds.
    void removeUnusedTextures();
    void removeAllTextures();
    size_t getTextureCount() const { return m_textures.size(); }
    std::vector<std::string> getKeys() const;

    // A compressed texture (an atlas's .pvr.ccz) is never decoded here: it is
    // kept as a record of its path and size. Used by the frame cache.
    Texture* addCompressedTexture(const std::string& fullPath, const Size& size);

    // The key of the encrypted compressed textures. Recorded only: nothing is
    // decrypted on this machine, and the key never reaches the log.
    void setPvrEncryptionKey(std::uint32_t k0, std::uint32_t k1, std::uint32_t k2, std::uint32_t k3);
    void setPvrEncryptionKeyPart(int index, std::uint32_t value);
    std::array<std::uint32_t, 4> getPvrEncryptionKey() const { return m_pvrKey; }
    bool hasPvrEncryptionKey() const;
    void setPvrTexturesHavePremultipliedAlpha(bool premultiplied) { m_pvrPremultiplied = premultiplied; }
    bool getPvrTexturesHavePremultipliedAlpha() const { return m_pvrPremultiplied; }

    // Empties the cache, forgets pending async loads (their callbacks never
    // run) and clears the key and flags (tests, shutdown).
    void reset();

private:
    struct Pending {
        std::string key;
        AsyncCallback callback;
    };

    TextureCache() = default;
    std::string keyFor(const std::string& path) const;
    void finishAsync(std::uint64_t id, const std::shared_ptr<Image>& image, bool wasCached);

    std::map<std::string, RefPtr<Texture>> m_textures;
    std::map<std::uint64_t, Pending> m_pending;
    std::uint64_t m_nextAsyncId = 0;
    std::array<std::uint32_t, 4> m_pvrKey{{0, 0, 0, 0}};
    bool m_pvrPremultiplied = false;
};

}  // namespace eng
