/*
 * Walks a zip archive through minizip and hands each entry, its content already in memory, to a
 * caller's function. forEachEntry moves minizip's cursor, and readCurrent works on whichever entry
 * the cursor is at. An entry that cannot be read carries its own error text and the walk goes on,
 * while trouble in the directory ends the walk with false.
 */
#include "lua/ZipReader.h"

#include <unzip.h>

#include <utility>
#include <vector>

namespace eng {
namespace {

// Closes the entry opened in the archive unless its end has been checked.
class CurrentEntry {
public:
    explicit CurrentEntry(unzFile zip) : m_zip(zip), m_open(unzOpenCurrentFile(zip) == UNZ_OK) {}
    ~CurrentEntry() {
        if (m_open) unzCloseCurrentFile(m_zip);
    }
    CurrentEntry(const CurrentEntry&) = delete;
    CurrentEntry& operator=(const CurrentEntry&) = delete;

    bool isOpen() const { return m_open; }
    // Closes the entry; UNZ_CRCERROR when the content does not match its CRC.
    int close() {
        // Cleared first, so the destructor does not close the same entry again.
        m_open = false;
        return unzCloseCurrentFile(m_zip);
    }

private:
    unzFile m_zip;
    bool m_open;
};

}  // namespace

void ZipReader::Closer::operator()(void* zip) const {
    unzClose(static_cast<unzFile>(zip));
}

ZipReader::ZipReader(const std::string& path) : m_zip(unzOpen64(path.c_str())) {}

ZipReader::~ZipReader() = default;

bool ZipReader::forEachEntry(const std::function<void(const ZipEntry&)>& visit) {
    if (!m_zip) return false;
    unzFile zip = static_cast<unzFile>(m_zip.get());
    int status = unzGoToFirstFile(zip);
    std::vector<char> nameBuffer;
    while (status == UNZ_OK) {
        unz_file_info64 info{};
        // Asked twice: the first call gives the length of the name, the second fills a buffer of
        // that length plus one byte for the closing zero.
        status = unzGetCurrentFileInfo64(zip, &info, nullptr, 0, nullptr, 0, nullptr, 0);
        if (status != UNZ_OK) return false;
        nameBuffer.assign(info.size_filename + 1, '\0');
        status = unzGetCurrentFileInfo64(zip, &info, nameBuffer.data(), static_cast<uLong>(nameBuffer.size()),
                                         nullptr, 0, nullptr, 0);
        if (status != UNZ_OK) return false;

        ZipEntry entry;
        entry.name.assign(nameBuffer.data(), info.size_filename);
        std::size_t zero = entry.name.find('\0');
        if (zero != std::string::npos) {
            entry.nameHasZero = true;
            entry.name.resize(zero);
        }
        // Tested on the cut name, so "a/" followed by a zero byte and more counts as a folder.
        entry.isFolder = !entry.name.empty() && entry.name.back() == '/';
        if (!entry.isFolder) readCurrent(entry, info.uncompressed_size);
        visit(entry);

        status = unzGoToNextFile(zip);
    }
    return status == UNZ_END_OF_LIST_OF_FILE;
}

void ZipReader::readCurrent(ZipEntry& entry, unsigned long long declaredSize) {
    if (declaredSize > kMaxEntrySize) {
        entry.error = "too large";
        return;
    }
    unzFile zip = static_cast<unzFile>(m_zip.get());
    CurrentEntry current(zip);
    if (!current.isOpen()) {
        entry.error = "cannot open the entry";
        return;
    }
    std::string data;
    data.reserve(static_cast<std::size_t>(declaredSize));
    char buffer[16384];
    for (;;) {
        int n = unzReadCurrentFile(zip, buffer, sizeof buffer);
        if (n < 0) {
            entry.error = "damaged data";
            return;
        }
        if (n == 0) break;
        // The declared size was checked before the reserve, but the content can unpack to more
        // than it declares, so the running total is held to the same limit.
        if (data.size() + static_cast<std::size_t>(n) > kMaxEntrySize) {
            entry.error = "too large";
            return;
        }
        data.append(buffer, static_cast<std::size_t>(n));
    }
    // The CRC result comes with the close, so the data is handed to the entry only after it.
    int closed = current.close();
    if (closed == UNZ_CRCERROR) {
        entry.error = "CRC mismatch";
        return;
    }
    if (closed != UNZ_OK) {
        entry.error = "damaged data";
        return;
    }
    entry.data = std::move(data);
    entry.readOk = true;
}

}  // namespace eng
