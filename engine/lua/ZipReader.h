#pragma once
// Reads the entries of a zip archive in archive order (minizip). Holds the
// archive open for its lifetime.
#include <cstddef>
#include <functional>
#include <memory>
#include <string>

namespace eng {

struct ZipEntry {
    std::string name;          // as stored; a folder entry ends in "/"
    bool nameHasZero = false;  // the stored name holds a zero byte (it is cut there)
    bool isFolder = false;
    bool readOk = false;  // data is the whole, CRC-checked content
    std::string error;    // why it could not be read
    std::string data;
};

class ZipReader {
public:
    // Entries larger than this are refused instead of read.
    static constexpr std::size_t kMaxEntrySize = std::size_t{64} * 1024 * 1024;

    explicit ZipReader(const std::string& path);
    ~ZipReader();
    ZipReader(const ZipReader&) = delete;
    ZipReader& operator=(const ZipReader&) = delete;

    bool isOpen() const { return m_zip != nullptr; }

    // Calls `visit` for every entry, folders included (their data is not read).
    // False when the archive's directory turns out damaged part-way (the
    // entries before were visited) or the archive is not open.
    bool forEachEntry(const std::function<void(const ZipEntry&)>& visit);

private:
    struct Closer {
        void operator()(void* zip) const;
    };
    void readCurrent(ZipEntry& entry, unsigned long long declaredSize);

    std::unique_ptr<void, Closer> m_zip;
};

}  // namespace eng
