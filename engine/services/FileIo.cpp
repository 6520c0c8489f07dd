#include "services/FileIo.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <mutex>
#include <system_error>

#include "base/Log.h"

namespace eng::detail {
namespace {

namespace fs = std::filesystem;

class FdGuard {
public:
    explicit FdGuard(int fd) : m_fd(fd) {}
    ~FdGuard() {
        if (m_fd >= 0) ::close(m_fd);
    }
    FdGuard(const FdGuard&) = delete;
    FdGuard& operator=(const FdGuard&) = delete;
    int get() const { return m_fd; }
    // Closes now, so a failed close (data not written) can be reported.
    bool close() {
        int fd = m_fd;
        m_fd = -1;
        return ::close(fd) == 0;
    }

private:
    int m_fd;
};

std::string errnoText() {
    return std::error_code(errno, std::generic_category()).message();
}

bool writeAll(int fd, const std::string& data) {
    const char* p = data.data();
    size_t left = data.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    return true;
}

// Makes the rename itself durable; a failure here loses nothing already written.
void syncFolderOf(const std::string& path) {
    std::string folder = fs::path(path).parent_path().string();
    if (folder.empty()) folder = ".";
    FdGuard fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.get() >= 0) ::fsync(fd.get());
}

// One writer at a time: the temporary name is fixed per target, and a leftover
// from a crash is simply overwritten by the next write.
std::mutex& writeMutex() {
    static std::mutex m;
    return m;
}

}  // namespace

std::string temporaryPathFor(const std::string& path) {
    return path + ".tmp";
}

bool readWholeFile(const std::string& path, std::string& out, ReadFailure* failure) {
    out.clear();
    auto fail = [&](int error, const char* reason) {
        if (failure) {
            failure->missing = error == ENOENT;
            failure->reason =
                reason ? std::string(reason) : std::error_code(error, std::generic_category()).message();
        }
        out.clear();
        return false;
    };
    // O_NONBLOCK so that a FIFO in the file's place cannot hang the open; the type is checked on the
    // opened file itself, so nothing can be swapped in between.
    FdGuard fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (fd.get() < 0) return fail(errno, nullptr);
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0) return fail(errno, nullptr);
    if (S_ISDIR(info.st_mode)) return fail(EISDIR, nullptr);
    if (!S_ISREG(info.st_mode)) return fail(EINVAL, "not a regular file");
    char buffer[16 * 1024];
    while (true) {
        const ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            return fail(errno, nullptr);
        }
        if (n == 0) break;
        out.append(buffer, static_cast<size_t>(n));
    }
    if (failure) *failure = ReadFailure();
    return true;
}

bool writeFileAtomically(const std::string& path, const std::string& data,
                         const std::function<bool()>& beforeRename) {
    std::lock_guard<std::mutex> lock(writeMutex());
    const std::string temp = temporaryPathFor(path);
    FdGuard fd(::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
    if (fd.get() < 0) {
        log("write failed: cannot create %s (%s)", temp.c_str(), errnoText().c_str());
        return false;
    }
    if (!writeAll(fd.get(), data) || ::fsync(fd.get()) != 0 || !fd.close()) {
        log("write failed: %s (%s)", temp.c_str(), errnoText().c_str());
        ::unlink(temp.c_str());
        return false;
    }
    if (beforeRename && !beforeRename()) return false;
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        log("write failed: cannot rename %s to %s (%s)", temp.c_str(), path.c_str(), errnoText().c_str());
        ::unlink(temp.c_str());
        return false;
    }
    syncFolderOf(path);
    return true;
}

}  // namespace eng::detail
