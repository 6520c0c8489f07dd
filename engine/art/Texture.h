#pragma once
// A picture as the renderer would hold it: where it came from, its pixel size
// and the sampling and alpha flags. Textures made from a PNG keep its pixels; a
// compressed atlas is only a record (it is never decoded here); a placeholder
// stands in for missing art. Main thread only.
#include <cstdint>
#include <string>
#include <vector>

#include "base/Geometry.h"
#include "base/Ref.h"

namespace eng {

class Image;

class Texture : public Ref {
public:
    // Autoreleased. The pixels are copied from the image.
    static Texture* createWithImage(const Image& image, const std::string& path);
    // A texture that is known by its file only (a compressed atlas).
    static Texture* createRecord(const std::string& path, const Size& size, bool premultipliedAlpha);
    // Stands in for a picture that is missing or cannot be read.
    static Texture* createPlaceholder(const std::string& path, const Size& size);

    const std::string& getPath() const { return m_path; }
    int getPixelsWide() const { return m_pixelsWide; }
    int getPixelsHigh() const { return m_pixelsHigh; }
    const Size& getContentSize() const { return m_size; }
    bool isPlaceholder() const { return m_placeholder; }
    // True when the pixels are here (decoded from a PNG).
    bool isDecoded() const { return !m_pixels.empty(); }
    const std::vector<std::uint8_t>& getPixels() const { return m_pixels; }
    bool hasPremultipliedAlpha() const { return m_premultipliedAlpha; }

    // Sampling: nearest pixel (alias) or smoothed (the default).
    void setAliasTexParameters() { m_antiAlias = false; }
    void setAntiAliasTexParameters() { m_antiAlias = true; }
    bool isAntiAliased() const { return m_antiAlias; }

private:
    Texture() = default;

    std::string m_path;
    int m_pixelsWide = 0;
    int m_pixelsHigh = 0;
    Size m_size;
    bool m_placeholder = false;
    bool m_premultipliedAlpha = false;
    bool m_antiAlias = true;
    std::vector<std::uint8_t> m_pixels;
};

}  // namespace eng
