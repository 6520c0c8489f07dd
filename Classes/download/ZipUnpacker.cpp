#include "download/ZipUnpacker.h"

#include <sys/stat.h>
#include <unistd.h>
#include <unzip.h>

#include <cerrno>
#include <cstdio>
#include <memory>
#include <vector>

#include "base/Log.h"
#include "util/SafePath.h"

namespace {

struct ZipCloser {
    void operator()(void* zip) const { unzClose(static_cast<unzFile>(zip)); }
};
using ZipHandle = std::unique_ptr<void, ZipCloser>;

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

// What one unpacking made, so a failure can take it back: files written, folders created.
class Written {
public:
    ~Written() {
        if (m_keep) return;
        for (auto it = m_files.rbegin(); it != m_files.rend(); ++it) std::remove(it->c_str());
        for (auto it = m_folders.rbegin(); it != m_folders.rend(); ++it) ::rmdir(it->c_str());
    }
    void file(const std::string& path) { m_files.push_back(path); }
    void folder(const std::string& path) { m_folders.push_back(path); }
    void keep() { m_keep = true; }

    // Creates `relative` (and the folders above it) inside `root`; "" is the root itself.
    bool makeFolders(const std::string& root, const std::string& relative) {
        std::string path = root;
        size_t start = 0;
        while (start < relative.size()) {
            size_t end = relative.find('/', start);
            if (end == std::string::npos) end = relative.size();
            if (end > start) {
                path += relative.substr(start, end - start);
                path += '/';
                if (::mkdir(path.c_str(), 0777) == 0) {
                    folder(path);
                } else if (errno != EEXIST || !isFolder(path)) {
                    return false;
                }
            }
            start = end + 1;
        }
        return true;
    }

    static bool isFolder(const std::string& path) {
        struct stat st {};
        // lstat: a link planted in the storage folder must not lead the files elsewhere.
        return ::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
    }

private:
    std::vector<std::string> m_files;
    std::vector<std::string> m_folders;
    bool m_keep = false;
};

// The current entry's name; false when it cannot be read or is longer than the limit.
bool entryName(unzFile zip, std::string& name, unz_file_info64& info) {
    char buffer[ZipUnpacker::kMaxNameLength + 1] = {0};
    if (unzGetCurrentFileInfo64(zip, &info, buffer, sizeof buffer, nullptr, 0, nullptr, 0) != UNZ_OK)
        return false;
    if (info.size_filename > static_cast<uLong>(ZipUnpacker::kMaxNameLength)) return false;
    name.assign(buffer, info.size_filename);
    return true;
}

std::string withSlashes(std::string name) {
    for (char& c : name) {
        if (c == '\\') c = '/';
    }
    return name;
}

// Every entry name, checked before the first byte is written.
bool checkEntries(unzFile zip, const std::string& archive) {
    int status = unzGoToFirstFile(zip);
    while (status == UNZ_OK) {
        std::string name;
        unz_file_info64 info{};
        if (!entryName(zip, name, info)) {
            eng::log("can not read an entry name of %s", archive.c_str());
            return false;
        }
        if (!SafePath::isSafeEntryName(name)) {
            eng::log("unsafe entry \"%s\" in %s; nothing is unpacked", name.c_str(), archive.c_str());
            return false;
        }
        status = unzGoToNextFile(zip);
    }
    if (status != UNZ_END_OF_LIST_OF_FILE) {
        eng::log("can not read next file");
        return false;
    }
    return true;
}

bool copyEntry(unzFile zip, const std::string& name, const std::string& target, Written& written) {
    if (unzOpenCurrentFile(zip) != UNZ_OK) {
        eng::log("can not open file %s", name.c_str());
        return false;
    }
    // A link in the target's place would take the bytes elsewhere: the link goes, the file is written.
    struct stat st {};
    if (::lstat(target.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) ::unlink(target.c_str());
    std::unique_ptr<std::FILE, FileCloser> out(std::fopen(target.c_str(), "wb"));
    if (!out) {
        eng::log("can not open destination file %s", target.c_str());
        unzCloseCurrentFile(zip);
        return false;
    }
    written.file(target);
    char buffer[ZipUnpacker::kReadSize];
    for (;;) {
        const int n = unzReadCurrentFile(zip, buffer, sizeof buffer);
        if (n < 0) {
            eng::log("can not read zip file %s, error code is %d", name.c_str(), n);
            unzCloseCurrentFile(zip);
            return false;
        }
        if (n == 0) break;
        if (std::fwrite(buffer, 1, static_cast<size_t>(n), out.get()) != static_cast<size_t>(n)) {
            eng::log("can not write destination file %s", target.c_str());
            unzCloseCurrentFile(zip);
            return false;
        }
    }
    // minizip compares the CRC when the entry is closed.
    const int closed = unzCloseCurrentFile(zip);
    if (closed != UNZ_OK) {
        eng::log("can not read zip file %s, error code is %d", name.c_str(), closed);
        return false;
    }
    if (std::fclose(out.release()) != 0) {
        eng::log("can not write destination file %s", target.c_str());
        return false;
    }
    return true;
}

}  // namespace

bool ZipUnpacker::unpack(const std::string& archive, const std::string& folder) {
    ZipHandle handle(unzOpen64(archive.c_str()));
    unzFile zip = static_cast<unzFile>(handle.get());
    if (!zip) {
        eng::log("can not open downloaded zip file %s", archive.c_str());
        return false;
    }
    unz_global_info64 global{};
    if (unzGetGlobalInfo64(zip, &global) != UNZ_OK) {
        eng::log("can not read file global info of %s", archive.c_str());
        return false;
    }
    if (!checkEntries(zip, archive)) return false;

    const std::string root = folder.empty() || folder.back() == '/' ? folder : folder + "/";
    Written written;
    eng::log("start uncompressing");
    int status = unzGoToFirstFile(zip);
    while (status == UNZ_OK) {
        std::string name;
        unz_file_info64 info{};
        if (!entryName(zip, name, info)) return false;
        const std::string relative = withSlashes(name);
        const size_t slash = relative.find_last_of('/');
        if (relative.back() == '/') {
            if (!written.makeFolders(root, relative)) {
                eng::log("can not create directory %s", (root + relative).c_str());
                return false;
            }
        } else {
            if (slash != std::string::npos && !written.makeFolders(root, relative.substr(0, slash + 1))) {
                eng::log("can not create directory %s", (root + relative.substr(0, slash + 1)).c_str());
                return false;
            }
            if (!copyEntry(zip, name, root + relative, written)) return false;
        }
        status = unzGoToNextFile(zip);
    }
    if (status != UNZ_END_OF_LIST_OF_FILE) {
        eng::log("can not read next file");
        return false;
    }
    eng::log("end uncompressing");
    written.keep();
    return true;
}
