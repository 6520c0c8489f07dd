#pragma once
// An explicit picture load. PNG is decoded fully (RGBA, 8 bits a channel, top
// row first); JPEG is checked for its markers and its size read from the frame
// header, without decoding the pixels. Any thread may use an Image.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace eng {

class Image {
public:
    enum class Format { Unknown, Png, Jpeg };
    // Larger pictures are refused rather than allocated.
    static constexpr int kMaxSide = 8192;

    Image() = default;

    // Looks the path up through FileUtils. False (and logged) when the file is
    // missing, truncated, damaged, or neither PNG nor JPEG.
    [[nodiscard]] bool initWithImageFile(const std::string& path);
    // The same for bytes already read; `name` only goes into log lines.
    [[nodiscard]] bool initWithImageData(const void* data, size_t size, const std::string& name = "(data)");

    static Format detectFormat(const void* data, size_t size);

    bool isValid() const { return m_width > 0; }
    int getWidth() const { return m_width; }
    int getHeight() const { return m_height; }
    Format getFormat() const { return m_format; }
    // RGBA pixels of a PNG; empty for a JPEG.
    const std::vector<std::uint8_t>& getData() const { return m_pixels; }
    bool hasPixels() const { return !m_pixels.empty(); }
    bool hasAlpha() const { return m_hasAlpha; }
    // The resolved path of the last file load.
    const std::string& getPath() const { return m_path; }

private:
    void clear();
    bool decodePng(const std::uint8_t* data, size_t size, const std::string& name);
    bool readJpegHeader(const std::uint8_t* data, size_t size, const std::string& name);

    std::string m_path;
    int m_width = 0;
    int m_height = 0;
    Format m_format = Format::Unknown;
    bool m_hasAlpha = false;
    std::vector<std::uint8_t> m_pixels;
};

}  // namespace eng
