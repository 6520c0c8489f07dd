/*
 * Answers a request for a picture with a texture, real or placeholder. loadArtPicture tries the
 * texture cache, then the file, and last builds a placeholder of the manifest's size, and it logs
 * the outcome. makePlaceholderFrame goes straight to the placeholder, wraps it in a frame and logs
 * nothing.
 */
#include "art/ArtPolicy.h"

#include "art/ArtManifest.h"
#include "art/SpriteFrame.h"
#include "art/Texture.h"
#include "art/TextureCache.h"
#include "services/FileUtils.h"

namespace eng {

ArtPicture loadArtPicture(const char* kind, const std::string& name) {
    ArtPicture out;
    FileUtils* files = FileUtils::getInstance();
    out.path = files->fullPathForFilename(name);
    TextureCache* cache = TextureCache::getInstance();
    // Resolved once: missing art is the common case here, and each further search is a stat of
    // every resource root.
    Texture* texture = cache->textureForResolvedKey(out.path);
    // A file that exists but gives no texture becomes Undecodable here; a request that fails this
    // test falls through to Missing.
    if (!texture && !name.empty() && files->isRegularFile(out.path)) {
        texture = cache->addImage(out.path);
        if (!texture) out.status = ResourceStatus::Undecodable;
    } else if (!texture) {
        out.status = ResourceStatus::Missing;
    }
    if (!texture) {
        texture = Texture::createPlaceholder(out.path, ArtManifest::getInstance().sizeFor(name, out.path));
        if (out.status == ResourceStatus::Undecodable) texture->markUndecodable();
    }
    out.texture = texture;
    // Recorded last, once the status is settled, so one call makes one record.
    ResourceLog::getInstance().record(kind, name, out.path, out.status);
    return out;
}

SpriteFrame* makePlaceholderFrame(const std::string& name, const std::string& resolvedPath) {
    Size size = ArtManifest::getInstance().sizeFor(name, resolvedPath);
    Texture* texture = Texture::createPlaceholder(resolvedPath, size);
    SpriteFrame* frame = SpriteFrame::createWithTexture(texture, Rect(0, 0, size.width, size.height));
    frame->setName(name);
    frame->setPlaceholder(true);
    return frame;
}

}  // namespace eng
