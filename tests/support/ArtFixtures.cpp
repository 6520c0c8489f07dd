/*
 * Writes small art files for tests: PNG pictures, cut-off copies, JPEG marker skeletons, plist
 * atlases and size manifests. The text formats and the JPEG are built in memory and handed to
 * writeTextFile, while PNG pixels go through libpng. Both routes create the parent folder first,
 * and the writers report failure by returning false.
 */
#include "ArtFixtures.h"

#include <png.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <system_error>

namespace testing_support::art {
namespace {

namespace fs = std::filesystem;

// Lets unique_ptr own a C file handle, so that each return path closes it.
struct FileCloser {
    void operator()(FILE* f) const {
        if (f) std::fclose(f);
    }
};

// A bare file name has an empty parent and needs no folder. The error_code form keeps a failed
// creation from throwing; opening the file then fails instead.
void makeParent(const std::string& path) {
    std::error_code ec;
    fs::path parent = fs::path(path).parent_path();
    if (!parent.empty()) fs::create_directories(parent, ec);
}

// libpng's error path; the writer below owns nothing that needs unwinding.
bool writePngRows(FILE* file, int width, int height, const std::vector<png_bytep>& rows) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    // On an error libpng jumps back here with a nonzero value, and both structures are freed. They
    // are created before this point and not reassigned until then, so their values are still valid
    // after the jump.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, file);
    // Eight bits in each of four channels makes 4 bytes per pixel, which must match the buffer
    // laid out by writePng.
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_write_image(png, const_cast<png_bytepp>(rows.data()));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace

// Makes folders for nested names too, so the caller can open the returned path directly.
std::string ArtTempFolder::file(const std::string& name) const {
    std::string full = m_dir.file(name);
    makeParent(full);
    return full;
}

bool writePng(const std::string& path, int width, int height, Rgba fill) {
    return writePng(path, width, height, [fill](int, int) { return fill; });
}

bool writePng(const std::string& path, int width, int height,
              const std::function<Rgba(int x, int y)>& pixel) {
    // Rejected before any folder or file is made.
    if (width <= 0 || height <= 0) return false;
    makeParent(path);
    std::unique_ptr<FILE, FileCloser> file(std::fopen(path.c_str(), "wb"));
    if (!file) return false;
    std::vector<png_byte> pixels(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const Rgba c = pixel(x, y);
            // Rows follow each other without padding. At width 120, pixel x 1, y 2 starts at byte
            // (2 x 120 + 1) x 4 = 964.
            png_byte* p = &pixels[(static_cast<size_t>(y) * width + x) * 4];
            p[0] = c.r;
            p[1] = c.g;
            p[2] = c.b;
            p[3] = c.a;
        }
    }
    // These point into pixels, which must not be resized until the rows are written.
    std::vector<png_bytep> rows(static_cast<size_t>(height));
    for (int y = 0; y < height; ++y)
        rows[static_cast<size_t>(y)] = &pixels[static_cast<size_t>(y) * width * 4];
    return writePngRows(file.get(), width, height, rows);
}

bool writeTextFile(const std::string& path, const std::string& text) {
    makeParent(path);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    return static_cast<bool>(out);
}

bool writeTruncatedCopy(const std::string& source, const std::string& target, long keepBytes) {
    std::ifstream in(source, std::ios::binary);
    if (!in) return false;
    std::stringstream buffer;
    buffer << in.rdbuf();
    std::string bytes = buffer.str();
    // A negative count keeps half, rounded down: 101 bytes become 50. A count beyond the end keeps
    // everything.
    size_t keep = keepBytes < 0 ? bytes.size() / 2 : static_cast<size_t>(keepBytes);
    if (keep > bytes.size()) keep = bytes.size();
    return writeTextFile(target, bytes.substr(0, keep));
}

// Holds markers and sizes but no quantisation or Huffman tables, so it suits code that walks the
// markers, not a decoder. Leaving out the end marker imitates a file that was cut off.
bool writeJpegSkeleton(const std::string& path, int width, int height, bool withEnd) {
    std::string b;
    auto put = [&](std::initializer_list<int> bytes) {
        for (int v : bytes) b.push_back(static_cast<char>(v));
    };
    put({0xFF, 0xD8});                                                                // SOI
    put({0xFF, 0xE0, 0x00, 0x10, 'J', 'F', 'I', 'F', 0, 1, 1, 0, 0, 1, 0, 1, 0, 0});  // APP0
    // Height comes before width, each as two bytes with the high one first: 300 becomes 0x01,
    // 0x2C.
    put({0xFF, 0xC0, 0x00, 0x0B, 0x08, (height >> 8) & 0xFF, height & 0xFF, (width >> 8) & 0xFF, width & 0xFF,
         0x01, 0x01, 0x11, 0x00});                                      // SOF0, one component
    put({0xFF, 0xDA, 0x00, 0x08, 0x01, 0x01, 0x00, 0x00, 0x3F, 0x00});  // SOS
    // A marker search must pass over both FF 00 and FF D0, since neither ends the scan.
    put({0x12, 0x34, 0xFF, 0x00, 0x56, 0xFF, 0xD0, 0x78});  // scan data, a stuffed byte, a restart
    if (withEnd) put({0xFF, 0xD9});                         // EOI
    return writeTextFile(path, b);
}

bool writePlistAtlas(const std::string& path, const std::vector<AtlasFrame>& frames,
                     const std::string& textureFileName) {
    std::ostringstream out;
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        << "<!DOCTYPE plist PUBLIC \"-//Apple Computer//DTD PLIST 1.0//EN\" "
           "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
        << "<plist version=\"1.0\">\n<dict>\n    <key>frames</key>\n    <dict>\n";
    for (const auto& f : frames) {
        // A source size of zero means an untrimmed frame: width 40 with no source width gives 40.
        int sw = f.sourceWidth > 0 ? f.sourceWidth : f.width;
        int sh = f.sourceHeight > 0 ? f.sourceHeight : f.height;
        out << "        <key>" << f.name << "</key>\n        <dict>\n"
            << "            <key>frame</key>\n            <string>{{" << f.x << "," << f.y << "},{" << f.width
            << "," << f.height << "}}</string>\n"
            << "            <key>offset</key>\n            <string>{" << f.offsetX << "," << f.offsetY
            << "}</string>\n"
            << "            <key>rotated</key>\n            <" << (f.rotated ? "true" : "false") << "/>\n"
            << "            <key>sourceColorRect</key>\n            <string>{{0,0},{" << f.width << ","
            << f.height << "}}</string>\n"
            << "            <key>sourceSize</key>\n            <string>{" << sw << "," << sh << "}</string>\n"
            << "        </dict>\n";
    }
    out << "    </dict>\n    <key>metadata</key>\n    <dict>\n"
        << "        <key>format</key>\n        <integer>2</integer>\n";
    // With no name the key is left out altogether, not written empty.
    if (!textureFileName.empty()) {
        out << "        <key>textureFileName</key>\n        <string>" << textureFileName << "</string>\n";
    }
    out << "    </dict>\n</dict>\n</plist>\n";
    return writeTextFile(path, out.str());
}

bool writeManifest(const std::string& path,
                   const std::vector<std::pair<std::string, std::pair<float, float>>>& sizes) {
    std::ostringstream out;
    out << "{";
    // The comma goes before every entry but the first, as JSON allows none after the last. An
    // empty list still gives a valid empty object.
    for (size_t i = 0; i < sizes.size(); ++i) {
        out << (i ? ",\n " : "\n ") << "\"" << sizes[i].first << "\": [" << sizes[i].second.first << ", "
            << sizes[i].second.second << "]";
    }
    out << "\n}\n";
    return writeTextFile(path, out.str());
}

}  // namespace testing_support::art
