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
#include "render/Renderer.h"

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
    // The pixels as the renderer draws them, made once when the texture is
    // made; null when there are none (records, placeholders, sizes over
    // Renderer::kMaxTextureSide).
    cairo_surface_t* getSurface() const { return m_surface.get(); }
    // A placeholder standing in for a file that is there but does not decode:
    // nothing is drawn for it.
    void markUndecodable() { m_undecodable = true; }
    bool isUndecodable() const { return m_undecodable; }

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
    bool m_undecodable = false;
    std::vector<std::uint8_t> m_pixels;
    SurfacePtr m_surface;
};

}  // namespace eng
