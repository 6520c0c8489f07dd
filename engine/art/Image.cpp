/*
 * Reads a picture from a file or from memory. A PNG is decoded into pixels of four bytes, red,
 * green, blue and alpha, while for a JPEG only the size is read and the pixel buffer stays empty.
 * initWithImageFile loads the bytes and passes them to initWithImageData, which picks the reader
 * by the leading bytes, not by the file extension. Both clear the old picture first, so a failed
 * call leaves no earlier pixels behind.
 */
#include "art/Image.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <new>

#include "base/Log.h"
#include "services/FileUtils.h"

namespace eng {
namespace {

const std::uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// A read position over bytes owned by the caller; pos stays at or below size.
struct PngSource {
    const std::uint8_t* data;
    size_t size;
    size_t pos;
};

struct PngError {
    char message[200];
};

// What the decoder fills; owned by the caller so nothing with a destructor
// lives in the frame that libpng may longjmp into.
struct PngResult {
    std::vector<std::uint8_t> pixels;
    std::vector<png_bytep> rows;
    int width = 0;
    int height = 0;
    bool hasAlpha = false;
};

void pngRead(png_structp png, png_bytep out, png_size_t n) {
    auto* src = static_cast<PngSource*>(png_get_io_ptr(png));
    // Compares with what is left instead of adding n to pos, so a huge n cannot wrap around.
    // png_error does not return, so the copy below runs only when enough bytes remain.
    if (src->size - src->pos < n) png_error(png, "unexpected end of data");
    std::memcpy(out, src->data + src->pos, n);
    src->pos += n;
}

void pngFail(png_structp png, png_const_charp message) {
    auto* error = static_cast<PngError*>(png_get_error_ptr(png));
    if (error) std::snprintf(error->message, sizeof error->message, "%s", message ? message : "error");
    // libpng does not allow an error handler to return. The jump lands at the setjmp in
    // decodePngInto, and the message is copied before it because the decoder is destroyed there.
    png_longjmp(png, 1);
}

// Warnings are dropped; without a handler of its own libpng would print them to stderr.
void pngWarn(png_structp, png_const_charp) {}

// Everything after the error point is set up; failures inside libpng come back
// through longjmp to decodePngInto.
bool readPngBody(png_structp png, png_infop info, PngResult* out, PngError* error) {
    png_read_info(png, info);
    png_uint_32 width = png_get_image_width(png, info);
    png_uint_32 height = png_get_image_height(png, info);
    int depth = png_get_bit_depth(png, info);
    int type = png_get_color_type(png, info);
    bool trns = png_get_valid(png, info, PNG_INFO_tRNS) != 0;

    // These steps bring the possible inputs to one layout of 8-bit RGBA: palettes and grays become
    // RGB, 16-bit samples are cut to 8, and transparency data becomes an alpha channel. A picture
    // with neither gets an opaque 0xFF in the fourth byte.
    if (type == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
    if (type == PNG_COLOR_TYPE_GRAY && depth < 8) png_set_expand_gray_1_2_4_to_8(png);
    if (trns) png_set_tRNS_to_alpha(png);
    if (depth == 16) png_set_strip_16(png);
    if (type == PNG_COLOR_TYPE_GRAY || type == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
    bool alpha = (type & PNG_COLOR_MASK_ALPHA) != 0 || trns;
    if (!alpha) png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    // Must follow the transformations above, so that the row size asked for next describes the
    // converted rows, not those in the file.
    png_read_update_info(png, info);

    size_t rowBytes = png_get_rowbytes(png, info);
    // Confirms the four bytes per pixel that the rest relies on: a width of 200 must give rows of
    // 800 bytes.
    if (width == 0 || height == 0 || rowBytes != static_cast<size_t>(width) * 4) {
        std::snprintf(error->message, sizeof error->message, "unexpected layout");
        return false;
    }
    // Caught here so that running out of memory comes back as false and decodePngInto can still
    // destroy the decoder.
    try {
        out->pixels.resize(rowBytes * height);
        out->rows.resize(height);
    } catch (const std::bad_alloc&) {
        std::snprintf(error->message, sizeof error->message, "out of memory");
        return false;
    }
    // The row pointers lead into pixels, so they are taken after the resize, and pixels must not
    // be resized again before the read is done.
    for (png_uint_32 y = 0; y < height; ++y) out->rows[y] = out->pixels.data() + rowBytes * y;
    png_read_image(png, out->rows.data());
    // A picture cut short after its pixel data still lacks its end chunk.
    png_read_end(png, nullptr);
    out->width = static_cast<int>(width);
    out->height = static_cast<int>(height);
    out->hasAlpha = alpha;
    return true;
}

// Owns the libpng objects and frees them on each way out. png and info are set before setjmp and
// left unchanged until a jump can no longer come, so their values are still good after one.
bool decodePngInto(const std::uint8_t* data, size_t size, PngResult* out, PngError* error) {
    PngSource src{data, size, 0};
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, error, pngFail, pngWarn);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return false;
    }
    // Nonzero means that pngFail jumped here. It has to be set up before the calls below, since
    // they may report errors.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    // Set before the header is read, so an oversized picture is refused before memory for its
    // pixels is requested.
    png_set_user_limits(png, Image::kMaxSide, Image::kMaxSide);
    png_set_read_fn(png, &src, pngRead);
    bool ok = readPngBody(png, info, out, error);
    png_destroy_read_struct(&png, &info, nullptr);
    return ok;
}

bool isSofMarker(std::uint8_t m) {
    // Start-of-frame markers; C4 (huffman tables), C8 (reserved) and CC (arithmetic) are not.
    return m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC;
}

}  // namespace

Image::Format Image::detectFormat(const void* data, size_t size) {
    const auto* d = static_cast<const std::uint8_t*>(data);
    if (!d) return Format::Unknown;
    if (size >= sizeof kPngSignature && std::memcmp(d, kPngSignature, sizeof kPngSignature) == 0) {
        return Format::Png;
    }
    if (size >= 3 && d[0] == 0xFF && d[1] == 0xD8 && d[2] == 0xFF) return Format::Jpeg;
    return Format::Unknown;
}

// Leaves m_path alone on purpose of its callers: initWithImageFile passes m_path by reference as
// the name, and initWithImageData clears again before it uses that name in the log.
void Image::clear() {
    m_width = m_height = 0;
    m_format = Format::Unknown;
    m_hasAlpha = false;
    m_pixels.clear();
    m_pixels.shrink_to_fit();
}

bool Image::initWithImageFile(const std::string& path) {
    clear();
    FileUtils* files = FileUtils::getInstance();
    m_path = files->fullPathForFilename(path);
    if (!files->isFileExist(m_path)) {
        log("Image: no picture at %s", m_path.c_str());
        return false;
    }
    bool ok = false;
    std::string bytes = files->getFileData(m_path, &ok);
    if (!ok) return false;
    return initWithImageData(bytes.data(), bytes.size(), m_path);
}

bool Image::initWithImageData(const void* data, size_t size, const std::string& name) {
    clear();
    const auto* d = static_cast<const std::uint8_t*>(data);
    switch (detectFormat(d, size)) {
        case Format::Png:
            return decodePng(d, size, name);
        case Format::Jpeg:
            return readJpegHeader(d, size, name);
        case Format::Unknown:
            break;
    }
    log("Image: %s is neither a PNG nor a JPEG", name.c_str());
    return false;
}

bool Image::decodePng(const std::uint8_t* data, size_t size, const std::string& name) {
    PngResult result;
    PngError error{};
    if (!decodePngInto(data, size, &result, &error)) {
        log("Image: cannot decode PNG %s: %s", name.c_str(), error.message[0] ? error.message : "error");
        return false;
    }
    // The members are filled only after a full decode, and the swap hands the pixels over without
    // copying them.
    m_width = result.width;
    m_height = result.height;
    m_hasAlpha = result.hasAlpha;
    m_pixels.swap(result.pixels);
    m_format = Format::Png;
    return true;
}

// Walks from marker to marker, noting the size at the frame header, and succeeds only on reaching
// the end marker D9. A file cut short is therefore refused even when its size has already been
// read.
bool Image::readJpegHeader(const std::uint8_t* d, size_t size, const std::string& name) {
    auto fail = [&](const char* why) {
        log("Image: cannot read JPEG %s: %s", name.c_str(), why);
        m_width = m_height = 0;
        return false;
    };
    size_t pos = 2;  // after SOI
    int width = 0, height = 0;
    bool sof = false;
    while (pos < size) {
        if (d[pos] != 0xFF) return fail("marker expected");
        while (pos < size && d[pos] == 0xFF) ++pos;  // fill bytes
        if (pos >= size) break;
        std::uint8_t marker = d[pos++];
        if (marker == 0xD9) {
            if (!sof || width <= 0 || height <= 0) return fail("no frame header");
            if (width > kMaxSide || height > kMaxSide) return fail("too large");
            m_width = width;
            m_height = height;
            m_format = Format::Jpeg;
            return true;
        }
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) continue;  // no length
        if (size - pos < 2) return fail("truncated segment");
        // The length has its high byte first and counts its own two bytes, so 2 is the smallest
        // valid value: 00 11 means 17, of which 15 are content.
        size_t length = (static_cast<size_t>(d[pos]) << 8) | d[pos + 1];
        if (length < 2 || size - pos < length) return fail("truncated segment");
        if (isSofMarker(marker)) {
            // The eight bytes are length (2), sample precision (1), height (2), width (2) and
            // component count (1). Height bytes 02 80 give 2 * 256 + 128 = 640.
            if (length < 8) return fail("short frame header");
            height = (d[pos + 3] << 8) | d[pos + 4];
            width = (d[pos + 5] << 8) | d[pos + 6];
            sof = true;
        }
        pos += length;
        // DA starts a scan: compressed data without a length follows its header, so it has to be
        // searched for the next marker.
        if (marker == 0xDA) {
            // Entropy-coded data runs to the next marker that is not a stuffed
            // zero or a restart.
            while (pos < size) {
                if (d[pos] == 0xFF && pos + 1 < size) {
                    std::uint8_t next = d[pos + 1];
                    if (next == 0x00 || (next >= 0xD0 && next <= 0xD7)) {
                        pos += 2;
                        continue;
                    }
                    if (next == 0xFF) {
                        // Steps a single byte, because the second FF may itself be the one that
                        // starts a marker.
                        ++pos;
                        continue;
                    }
                    break;
                }
                ++pos;
            }
            // A marker needs two bytes, so with fewer left the picture has no end marker and the
            // failure below applies.
            if (pos + 1 >= size) break;
        }
    }
    return fail("no end-of-image marker");
}

}  // namespace eng
