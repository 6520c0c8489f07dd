#pragma once
// The by-name policy shared by the art classes: a picture asked for by name is
// always answered, with a placeholder when the file is missing or cannot be
// decoded, and the request goes into the resource log.
#include <string>

#include "art/ResourceLog.h"
#include "base/Geometry.h"

namespace eng {

class Texture;
class SpriteFrame;

struct ArtPicture {
    Texture* texture = nullptr;  // never null: cached, or an autoreleased placeholder
    ResourceStatus status = ResourceStatus::Found;
    std::string path;  // resolved
};

// Loads through the texture cache and records (kind, name, path, status).
ArtPicture loadArtPicture(const char* kind, const std::string& name);

// An autoreleased placeholder frame for a name, sized from the art manifest.
SpriteFrame* makePlaceholderFrame(const std::string& name, const std::string& resolvedPath);

}  // namespace eng
