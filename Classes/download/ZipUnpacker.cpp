#include "download/ZipUnpacker.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <unzip.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "base/Log.h"
#include "download/SafePath.h"

namespace {

using Result = ZipUnpacker::Result;

struct ZipCloser {
    void operator()(void* zip) const { unzClose(static_cast<unzFile>(zip)); }
};
using ZipHandle = std::unique_ptr<void, ZipCloser>;

// A file descriptor that is closed when it goes.
class Fd {
public:
    Fd() = default;
    explicit Fd(int fd) : m_fd(fd) {}
    ~Fd() { reset(); }
    Fd(Fd&& other) noexcept : m_fd(std::exchange(other.m_fd, -1)) {}
    Fd& operator=(Fd&& other) noexcept {
        if (this != &other) reset(std::exchange(other.m_fd, -1));
        return *this;
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;

    int get() const { return m_fd; }
    explicit operator bool() const { return m_fd >= 0; }
    void reset(int fd = -1) {
        if (m_fd >= 0) ::close(m_fd);
        m_fd = fd;
    }
    // Closes now and tells whether the last writes reached the file.
    bool close() {
        const int fd = std::exchange(m_fd, -1);
        return fd < 0 || ::close(fd) == 0;
    }

private:
    int m_fd = -1;
};

const char* reason(int error) {
    return error == ELOOP ? "a link is in the way" : std::strerror(error);
}

// Opens the folder `relative` ("a/b/", "" for the root itself) below `root`, one component at a time
// and never through a link, so a link planted in the storage folder makes the walk fail instead of
// leading the files elsewhere. With `made`, missing folders are created and noted there ("a", "a/b").
// An empty Fd with errno set when a component is missing, not a folder, or a link.
Fd openFolder(int root, const std::string& relative, std::vector<std::string>* made) {
    Fd current(::fcntl(root, F_DUPFD_CLOEXEC, 0));
    size_t start = 0;
    while (current && start < relative.size()) {
        size_t end = relative.find('/', start);
        if (end == std::string::npos) end = relative.size();
        const std::string part = relative.substr(start, end - start);
        if (made) {
            if (::mkdirat(current.get(), part.c_str(), 0777) == 0) {
                made->push_back(relative.substr(0, end));
            } else if (errno != EEXIST) {
                return Fd();
            }
        }
        Fd next(::openat(current.get(), part.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (!next && errno == ENOTDIR) {
            // Linux answers "not a folder" for a link too; the log should say which it was.
            struct stat st {};
            if (::fstatat(current.get(), part.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(st.st_mode))
                errno = ELOOP;
        }
        current = std::move(next);
        start = end + 1;
    }
    return current;
}

// What one unpacking made, so a failure or a stop can take it back: files written, folders created,
// as paths relative to the root. They are removed the way they were made, never through a link.
class Written {
public:
    explicit Written(int root) : m_root(root) {}
    ~Written() {
        if (m_keep) return;
        for (auto it = m_files.rbegin(); it != m_files.rend(); ++it) remove(*it, 0);
        for (auto it = m_folders.rbegin(); it != m_folders.rend(); ++it) remove(*it, AT_REMOVEDIR);
    }
    Written(const Written&) = delete;
    Written& operator=(const Written&) = delete;

    void file(const std::string& relative) { m_files.push_back(relative); }
    std::vector<std::string>* folders() { return &m_folders; }
    void keep() { m_keep = true; }

private:
    void remove(const std::string& relative, int flags) const {
        const size_t slash = relative.find_last_of('/');
        const std::string parent = slash == std::string::npos ? std::string() : relative.substr(0, slash + 1);
        Fd folder = openFolder(m_root, parent, nullptr);
        // Gone already (the lobby may delete a machine's folder while it is being unpacked): fine.
        if (folder) ::unlinkat(folder.get(), relative.c_str() + parent.size(), flags);
    }

    int m_root;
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

// Every entry, checked before the first byte is written: its name, the declared sizes together, and
// where its stored data lies (no two entries may share any of it).
bool checkEntries(unzFile zip, const std::string& archive, std::uint64_t maxUnpackedBytes) {
    std::vector<std::pair<std::uint64_t, std::uint64_t>> runs;
    std::uint64_t declared = 0;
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
        if (info.uncompressed_size > maxUnpackedBytes - declared) {
            eng::log("%s would unpack to more than %llu bytes; nothing is unpacked", archive.c_str(),
                     static_cast<unsigned long long>(maxUnpackedBytes));
            return false;
        }
        declared += info.uncompressed_size;
        status = unzGoToNextFile(zip);
    }
    if (status != UNZ_END_OF_LIST_OF_FILE) {
        eng::log("can not read next file");
        return false;
    }
    // Only then each entry is opened: that reads its local header, which tells where its data starts.
    for (status = unzGoToFirstFile(zip); status == UNZ_OK; status = unzGoToNextFile(zip)) {
        unz_file_info64 info{};
        if (unzGetCurrentFileInfo64(zip, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK) return false;
        if (info.compressed_size == 0) continue;
        if (unzOpenCurrentFile(zip) != UNZ_OK) {
            eng::log("can not open an entry of %s", archive.c_str());
            return false;
        }
        const std::uint64_t start = unzGetCurrentFileZStreamPos64(zip);
        unzCloseCurrentFile(zip);
        runs.emplace_back(start, start + std::min<std::uint64_t>(info.compressed_size, UINT64_MAX - start));
    }
    if (status != UNZ_END_OF_LIST_OF_FILE) {
        eng::log("can not read next file");
        return false;
    }
    std::sort(runs.begin(), runs.end());
    std::uint64_t reached = 0;
    for (const auto& run : runs) {
        if (run.first < reached) {
            eng::log("entries of %s share their stored data; nothing is unpacked", archive.c_str());
            return false;
        }
        reached = std::max(reached, run.second);
    }
    return true;
}

bool writeAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

class Unpacking {
public:
    Unpacking(unzFile zip, int root, const ZipUnpacker::Options& options)
        : m_zip(zip), m_root(root), m_options(options), m_written(root) {}

    bool stopped() const { return m_options.stop && m_options.stop->isStopped(); }
    void keep() { m_written.keep(); }

    // Makes the folder `relative` ("a/b/") and those above it; the folder stays open for the entries
    // in it, and `fd` is its descriptor.
    Result folder(const std::string& relative, int& fd) {
        if (!m_open || relative != m_openFolder) {
            int error = 0;
            if (!unlessStopped([&] {
                    m_open = openFolder(m_root, relative, m_written.folders());
                    error = errno;
                })) {
                return Result::Stopped;
            }
            if (!m_open) {
                m_openFolder.clear();
                eng::log("can not create directory %s: %s", relative.c_str(), reason(error));
                return Result::Failed;
            }
            m_openFolder = relative;
        }
        fd = m_open.get();
        return Result::Unpacked;
    }

    Result file(const std::string& name, const std::string& relative, std::uint64_t declared) {
        const size_t slash = relative.find_last_of('/');
        const std::string parent = slash == std::string::npos ? std::string() : relative.substr(0, slash + 1);
        int dir = -1;
        const Result opened = folder(parent, dir);
        if (opened != Result::Unpacked) return opened;
        const char* leaf = relative.c_str() + parent.size();
        // Whatever is in the target's place goes first: a link (or a second name of a file elsewhere)
        // would take the bytes out of the folder. The file is always a new one.
        Fd out;
        int error = 0;
        if (!unlessStopped([&] {
                if (::unlinkat(dir, leaf, 0) == 0 || errno == ENOENT) {
                    out = Fd(::openat(dir, leaf, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
                }
                error = errno;
            })) {
            return Result::Stopped;
        }
        if (!out) {
            eng::log("can not open destination file %s: %s", relative.c_str(), reason(error));
            return Result::Failed;
        }
        m_written.file(relative);
        if (unzOpenCurrentFile(m_zip) != UNZ_OK) {
            eng::log("can not open file %s", name.c_str());
            return Result::Failed;
        }
        const Result copied = copy(name, relative, declared, out.get());
        if (copied != Result::Unpacked) {
            unzCloseCurrentFile(m_zip);
            return copied;
        }
        // minizip compares the CRC when the entry is closed.
        const int closed = unzCloseCurrentFile(m_zip);
        if (closed != UNZ_OK) {
            eng::log("can not read zip file %s, error code is %d", name.c_str(), closed);
            return Result::Failed;
        }
        if (!out.close()) {
            eng::log("can not write destination file %s", relative.c_str());
            return Result::Failed;
        }
        return Result::Unpacked;
    }

private:
    bool unlessStopped(const std::function<void()>& make) const {
        if (!m_options.stop) {
            make();
            return true;
        }
        return m_options.stop->unlessStopped(make);
    }

    Result copy(const std::string& name, const std::string& relative, std::uint64_t declared, int out) {
        char buffer[ZipUnpacker::kReadSize];
        std::uint64_t total = 0;
        for (;;) {
            if (stopped()) return Result::Stopped;
            const int n = unzReadCurrentFile(m_zip, buffer, sizeof buffer);
            if (n < 0) {
                eng::log("can not read zip file %s, error code is %d", name.c_str(), n);
                return Result::Failed;
            }
            if (n == 0) return Result::Unpacked;
            total += static_cast<std::uint64_t>(n);
            // The bound was checked against the declared sizes; an entry may not bring more.
            if (total > declared) {
                eng::log("zip file %s holds more than the %llu bytes it declares", name.c_str(),
                         static_cast<unsigned long long>(declared));
                return Result::Failed;
            }
            if (!writeAll(out, buffer, static_cast<size_t>(n))) {
                eng::log("can not write destination file %s", relative.c_str());
                return Result::Failed;
            }
        }
    }

    unzFile m_zip;
    int m_root;
    const ZipUnpacker::Options& m_options;
    Written m_written;
    std::string m_openFolder;
    Fd m_open;
};

}  // namespace

ZipUnpacker::Result ZipUnpacker::unpack(const std::string& archive, const std::string& folder,
                                        const Options& options) {
    ZipHandle handle(unzOpen64(archive.c_str()));
    unzFile zip = static_cast<unzFile>(handle.get());
    if (!zip) {
        eng::log("can not open downloaded zip file %s", archive.c_str());
        return Result::Failed;
    }
    unz_global_info64 global{};
    if (unzGetGlobalInfo64(zip, &global) != UNZ_OK) {
        eng::log("can not read file global info of %s", archive.c_str());
        return Result::Failed;
    }
    if (!checkEntries(zip, archive, options.maxUnpackedBytes)) return Result::Failed;

    // The folder itself is the platform's and may be reached through a link; nothing below it is.
    Fd root(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!root) {
        eng::log("can not open directory %s: %s", folder.c_str(), std::strerror(errno));
        return Result::Failed;
    }
    Unpacking unpacking(zip, root.get(), options);
    eng::log("start uncompressing");
    int status = unzGoToFirstFile(zip);
    while (status == UNZ_OK) {
        if (unpacking.stopped()) break;
        std::string name;
        unz_file_info64 info{};
        if (!entryName(zip, name, info)) return Result::Failed;
        const std::string relative = withSlashes(name);
        int fd = -1;
        const Result written = relative.back() == '/'
                                   ? unpacking.folder(relative, fd)
                                   : unpacking.file(name, relative, info.uncompressed_size);
        if (written == Result::Stopped) break;
        if (written != Result::Unpacked) return written;
        status = unzGoToNextFile(zip);
    }
    // A stop that comes once the last entry is written still takes the archive's files back: the
    // task was let go, and whoever stopped it may be deleting its folder.
    if (unpacking.stopped()) {
        eng::log("stopped while uncompressing %s; what was unpacked is removed", archive.c_str());
        return Result::Stopped;
    }
    if (status != UNZ_END_OF_LIST_OF_FILE) {
        eng::log("can not read next file");
        return Result::Failed;
    }
    eng::log("end uncompressing");
    unpacking.keep();
    return Result::Unpacked;
}
