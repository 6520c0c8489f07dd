#include "services/FileIo.h"

#include <fcntl.h>
#include <sys/types.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <mutex>
#include <system_error>

#include "base/Log.h"

namespace eng::detail {
namespace {

namespace fs = std::filesystem;

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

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

bool readWholeFile(const std::string& path, std::string& out) {
    out.clear();
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) return false;
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
    if (!file) return false;
    char buffer[16 * 1024];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, file.get())) > 0) out.append(buffer, n);
    if (std::ferror(file.get())) {
        out.clear();
        return false;
    }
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
