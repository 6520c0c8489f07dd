#pragma once
// Fixture writers for the art tests: real PNGs, damaged copies, atlas
// descriptions and art-size manifests, in a temporary folder of their own.
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "TempDir.h"

namespace testing_support::art {

// A fresh folder, removed with its content when the object goes.
class ArtTempFolder {
public:
    const std::string& path() const { return m_dir.path(); }
    // The full path of `name` inside the folder (sub-folders are created).
    std::string file(const std::string& name) const;

private:
    TempDir m_dir;
};

struct Rgba {
    std::uint8_t r = 255, g = 0, b = 0, a = 255;
};

// A real PNG (8-bit RGBA, every pixel `fill`), written with libpng.
bool writePng(const std::string& path, int width, int height, Rgba fill = Rgba());
// The same with each pixel given (x right, y down from the top row).
bool writePng(const std::string& path, int width, int height, const std::function<Rgba(int x, int y)>& pixel);
// The first `keepBytes` bytes of `source` (default: half of it).
bool writeTruncatedCopy(const std::string& source, const std::string& target, long keepBytes = -1);
bool writeTextFile(const std::string& path, const std::string& text);
// The markers of a baseline JPEG of the given size (no real image data); with
// `withEnd` false the end-of-image marker is left out.
bool writeJpegSkeleton(const std::string& path, int width, int height, bool withEnd = true);

struct AtlasFrame {
    std::string name;
    int x = 0, y = 0, width = 0, height = 0;
    bool rotated = false;
    int offsetX = 0, offsetY = 0;
    int sourceWidth = 0, sourceHeight = 0;  // 0: the frame's own size
};

// An atlas description in the texture packer's format 2; `textureFileName`
// goes into the metadata when not empty.
bool writePlistAtlas(const std::string& path, const std::vector<AtlasFrame>& frames,
                     const std::string& textureFileName = "");
// {"name": [w, h], ...}
bool writeManifest(const std::string& path,
                   const std::vector<std::pair<std::string, std::pair<float, float>>>& sizes);

}  // namespace testing_support::art
