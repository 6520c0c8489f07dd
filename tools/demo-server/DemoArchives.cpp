/*
 * Builds the demo's zip archives and PNG pictures and hands them back as byte strings. The two
 * archive functions each list their entries, folders ahead of their contents, and pass the list to
 * makeZip, which writes through a temporary file and reads the result back. Pictures come from
 * tinyPng, which packs raw pixels with zlib and wraps them in PNG chunks. Nothing is kept between
 * calls, and a step that fails yields an empty string.
 */
#include "DemoArchives.h"

#include <zip.h>
#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include <unistd.h>

#include "SymbolTiles.h"

namespace demo {

std::string makeZip(const std::vector<ArchiveEntry>& entries) {
    // mkstemp overwrites the X's with the name it picks, so this must be a writable array. It also
    // creates the file, which zipOpen64 then opens by name, so the descriptor itself isn't needed.
    char path[] = "/tmp/demo-archive-XXXXXX";
    const int fd = ::mkstemp(path);
    if (fd < 0) return std::string();
    ::close(fd);
    std::string bytes;
    zipFile zip = zipOpen64(path, APPEND_STATUS_CREATE);
    bool ok = zip != nullptr;
    for (const ArchiveEntry& e : entries) {
        if (!ok) break;
        zip_fileinfo info{};
        info.tmz_date.tm_year = 2026;
        // Days count from 1 but months from 0: the zeroed month already means January, while a
        // zeroed day would be no valid date.
        info.tmz_date.tm_mday = 1;
        // Folders and empty files have nothing to deflate, so they are stored and the write below
        // is skipped.
        const int method = e.data.empty() ? 0 : Z_DEFLATED;
        ok = zipOpenNewFileInZip64(zip, e.name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, method,
                                   Z_DEFAULT_COMPRESSION, 0) == ZIP_OK;
        if (ok && !e.data.empty()) {
            ok = zipWriteInFileInZip(zip, e.data.data(), static_cast<unsigned>(e.data.size())) == ZIP_OK;
        }
        if (ok) ok = zipCloseFileInZip(zip) == ZIP_OK;
    }
    // Closing writes the zip's central directory, so the file can be read back only after this. It
    // also runs when an entry failed, to release the handle; ok then stays false.
    if (zip && zipClose(zip, nullptr) != ZIP_OK) ok = false;
    if (ok) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream out;
        out << in.rdbuf();
        bytes = out.str();
    }
    std::remove(path);
    return ok ? bytes : std::string();
}

namespace {

bool endsWith(const std::string& text, const std::string& end) {
    // The length test comes first because the unsigned subtraction would wrap for a text shorter
    // than the ending.
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// A sprite atlas naming one frame of 4x4 pixels, the file name's stem + "_0.png".
std::string oneFrameAtlas(const std::string& plistName) {
    // The name must end in ".plist", which listedFile checks before calling. Folders stay in the
    // stem: "ui/a.plist" gives the frame "ui/a_0.png" and the texture "ui/a.pvr.ccz".
    const std::string stem = plistName.substr(0, plistName.size() - std::string(".plist").size());
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<plist version=\"1.0\">\n<dict>\n"
           "    <key>frames</key>\n    <dict>\n"
           "        <key>" +
           stem +
           "_0.png</key>\n        <dict>\n"
           "            <key>frame</key>\n            <string>{{0,0},{4,4}}</string>\n"
           "            <key>offset</key>\n            <string>{0,0}</string>\n"
           "            <key>rotated</key>\n            <false/>\n"
           "            <key>sourceColorRect</key>\n            <string>{{0,0},{4,4}}</string>\n"
           "            <key>sourceSize</key>\n            <string>{4,4}</string>\n"
           "        </dict>\n    </dict>\n"
           "    <key>metadata</key>\n    <dict>\n"
           "        <key>format</key>\n        <integer>2</integer>\n"
           "        <key>textureFileName</key>\n        <string>" +
           stem + ".pvr.ccz</string>\n    </dict>\n</dict>\n</plist>\n";
}

// The demo's stand-in for a listed file: pictures are real (tiny) PNGs, whatever their extension;
// a packed texture is only looked for, never drawn, so a few bytes do.
std::string listedFile(const std::string& file) {
    if (endsWith(file, ".plist")) return oneFrameAtlas(file);
    if (endsWith(file, ".pvr.ccz")) return "CCZ!demo";
    if (endsWith(file, ".fnt")) return "info face=\"demo\" size=32\n";
    return tinyPng(4, 4, 90, 60, 140);
}

}  // namespace

std::string machineArchive(const std::string& name, int version, const std::vector<std::string>& files) {
    const std::string root = name + "/";
    std::vector<ArchiveEntry> entries{
        {root, ""},
        {root + std::to_string(version), std::to_string(version) + "\n"},
        {root + "ui/", ""},
        {root + "ui/bg.png", tinyPng(4, 4, 20, 90, 40)},
        {root + "ui/readme.txt", "Demo art of the " + name + " machine.\n"},
        {root + "sound/", ""},
        {root + "sound/spin.txt", "no sound in the demo\n"},
    };
    // The symbols the machine's reels name, as tiles the demo can tell apart.
    for (auto& tile : machineSymbolTiles(name))
        entries.push_back({root + tile.first, std::move(tile.second)});
    // Every file the lobby looks for before it opens the machine.
    for (const std::string& file : files) entries.push_back({root + file, listedFile(file)});
    return makeZip(entries);
}

std::string scriptMachineArchive(const std::string& name, int version, const std::string& code) {
    const std::string root = name + "lua/";
    // The inner archive is finished first and its bytes become one entry's data; each makeZip call
    // has its own temporary file, so the two don't collide.
    return makeZip({
        {root, ""},
        {root + std::to_string(version), std::to_string(version) + "\n"},
        {root + "main.lua", "-- demo script machine\nreturn { name = \"" + name + "\" }\n"},
        {root + "slots_icon_" + name + ".png", tinyPng(8, 8, 200, 160, 20)},
        // The machine's own code, which the lobby loads into the scripts before it opens it.
        {root + name + ".zip", makeZip({{name + ".lua", code}})},
    });
}

namespace {

// Appends the low 32 bits, highest byte first as PNG requires: 258 becomes 00 00 01 02.
void put32(std::string& out, unsigned long v) {
    out += static_cast<char>((v >> 24) & 0xff);
    out += static_cast<char>((v >> 16) & 0xff);
    out += static_cast<char>((v >> 8) & 0xff);
    out += static_cast<char>(v & 0xff);
}

void chunk(std::string& out, const char* type, const std::string& data) {
    // The length counts the data alone, while the checksum below covers the type as well, hence
    // the joined body.
    put32(out, data.size());
    const std::string body = std::string(type, 4) + data;
    out += body;
    put32(out, crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size())));
}

}  // namespace

std::string tinyPng(int width, int height, unsigned char r, unsigned char g, unsigned char b) {
    std::string raw;
    for (int y = 0; y < height; ++y) {
        // Each row is this byte plus three per pixel, so a 4x4 picture has 4 * 13 = 52 raw bytes.
        raw += '\0';  // no filter
        for (int x = 0; x < width; ++x) {
            raw += static_cast<char>(r);
            raw += static_cast<char>(g);
            raw += static_cast<char>(b);
        }
    }
    // The buffer starts at zlib's worst case; compress then sets packedSize to the length really
    // used, and the resize cuts off the rest.
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    std::string packed(packedSize, '\0');
    if (compress(reinterpret_cast<Bytef*>(&packed[0]), &packedSize,
                 reinterpret_cast<const Bytef*>(raw.data()), static_cast<uLong>(raw.size())) != Z_OK) {
        return std::string();
    }
    packed.resize(packedSize);
    std::string header;
    put32(header, static_cast<unsigned long>(width));
    put32(header, static_cast<unsigned long>(height));
    header += static_cast<char>(8);  // bit depth
    header += static_cast<char>(2);  // truecolour
    // Compression, filter and interlace methods, all zero, bring the header to its required 13
    // bytes.
    header += std::string(3, '\0');
    std::string png = "\x89PNG\r\n\x1a\n";
    chunk(png, "IHDR", header);
    chunk(png, "IDAT", packed);
    chunk(png, "IEND", std::string());
    return png;
}

}  // namespace demo
