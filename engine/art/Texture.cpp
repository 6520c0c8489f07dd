/*
 * Builds autoreleased textures in two ways: from an image, with a copy of its pixels and a surface
 * when their length fits, or as a bare record with neither, which a placeholder also is.
 */
#include "art/Texture.h"

#include <cmath>

#include "art/Image.h"

namespace eng {

Texture* Texture::createWithImage(const Image& image, const std::string& path) {
    auto* t = new Texture();
    t->m_path = path;
    t->m_pixelsWide = image.getWidth();
    t->m_pixelsHigh = image.getHeight();
    t->m_size = Size(static_cast<float>(image.getWidth()), static_cast<float>(image.getHeight()));
    // PNGs with alpha are premultiplied on load, as the device's renderer does.
    t->m_premultipliedAlpha = image.getFormat() == Image::Format::Png && image.hasAlpha();
    t->m_pixels = image.getData();
    // Four bytes per pixel, so 2x3 needs 24; any other length leaves the surface null. The cast
    // makes the product a size_t, where int could overflow.
    if (t->m_pixels.size() == static_cast<size_t>(t->m_pixelsWide) * t->m_pixelsHigh * 4)
        t->m_surface = makeSurfaceFromRgba(t->m_pixels.data(), t->m_pixelsWide, t->m_pixelsHigh);
    t->autorelease();
    return t;
}

Texture* Texture::createRecord(const std::string& path, const Size& size, bool premultipliedAlpha) {
    auto* t = new Texture();
    t->m_path = path;
    t->m_size = size;
    // Rounded to the nearest pixel: a width of 99.6 gives 100 here while m_size keeps the
    // fraction.
    t->m_pixelsWide = static_cast<int>(std::lround(size.width));
    t->m_pixelsHigh = static_cast<int>(std::lround(size.height));
    t->m_premultipliedAlpha = premultipliedAlpha;
    t->autorelease();
    return t;
}

Texture* Texture::createPlaceholder(const std::string& path, const Size& size) {
    Texture* t = createRecord(path, size, false);
    t->m_placeholder = true;
    return t;
}

}  // namespace eng
