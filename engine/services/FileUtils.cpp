/*
 * Finds files through search paths, reads, writes and lists them, and picks the writable folder.
 * Lookups go through resolve(), which tries the search roots in order; writing, creating, removing
 * and renaming take paths as given. m_mutex guards the search paths and the writable-folder state,
 * so threads can share them. Filesystem calls use the error_code overloads, so their failures come
 * back as return values rather than exceptions.
 */
#include "services/FileUtils.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "base/Log.h"
#include "services/FileIo.h"

namespace eng {
namespace {

namespace fs = std::filesystem;

std::string withTrailingSlash(std::string path) {
    if (!path.empty() && path.back() != '/') path.push_back('/');
    return path;
}

// Judged by what exists afterwards, because create_directories() returns false for a folder that
// is already there.
bool makeFolder(const std::string& path) {
    std::error_code ec;
    fs::create_directories(path, ec);
    return fs::is_directory(path, ec);
}

std::string defaultWritablePath() {
    const char* home = std::getenv("HOME");
    if (home && *home) {
        std::string path = withTrailingSlash(home) + ".quillhaven/";
        if (makeFolder(path)) return path;
        log("FileUtils: cannot create %s, using /tmp", path.c_str());
    }
    // The user id gives each user a fallback folder of their own name. It is not created here;
    // getWritablePath() does that.
    return "/tmp/quillhaven-" + std::to_string(::getuid()) + "/";
}

}  // namespace

FileUtils* FileUtils::getInstance() {
    static FileUtils* instance = new FileUtils();  // workers may still read while statics go away
    return instance;
}

void FileUtils::setSearchPaths(const std::vector<std::string>& paths) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_searchPaths.clear();
    for (const auto& path : paths) m_searchPaths.push_back(withTrailingSlash(path));
}

// Compared with the slash added, so "res" and "res/" count as one. A path already listed keeps its
// position, even when front is true.
void FileUtils::addSearchPath(const std::string& path, bool front) {
    std::lock_guard<std::mutex> lock(m_mutex);
    std::string entry = withTrailingSlash(path);
    if (std::find(m_searchPaths.begin(), m_searchPaths.end(), entry) != m_searchPaths.end()) return;
    m_searchPaths.insert(front ? m_searchPaths.begin() : m_searchPaths.end(), entry);
}

std::vector<std::string> FileUtils::getSearchPaths() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_searchPaths;
}

// With roots "a/" and "b/", "x.png" is tried as "a/x.png", then "b/x.png", and comes back
// unchanged if neither exists. getSearchPaths() returns a copy, so the mutex is not held during
// the disk checks.
std::string FileUtils::fullPathForFilename(const std::string& name) const {
    if (name.empty() || name.front() == '/') return name;
    std::error_code ec;
    for (const auto& root : getSearchPaths()) {
        std::string candidate = root + name;
        if (fs::exists(candidate, ec)) return candidate;
    }
    return name;
}

std::string FileUtils::resolve(const std::string& name) const {
    return fullPathForFilename(name);
}

bool FileUtils::isFileExist(const std::string& path) const {
    std::error_code ec;
    return !path.empty() && fs::is_regular_file(resolve(path), ec);
}

bool FileUtils::isRegularFile(const std::string& resolvedPath) const {
    std::error_code ec;
    return !resolvedPath.empty() && fs::is_regular_file(resolvedPath, ec);
}

bool FileUtils::isDirectoryExist(const std::string& path) const {
    std::error_code ec;
    return !path.empty() && fs::is_directory(resolve(path), ec);
}

// An empty result can also mean an empty file; only ok tells that apart from a failed read.
std::string FileUtils::getFileData(const std::string& path, bool* ok) const {
    std::string data;
    const std::string full = resolve(path);
    detail::ReadFailure failure;
    bool read = !full.empty() && detail::readWholeFile(full, data, &failure);
    if (!read) {
        log("FileUtils: cannot read file %s (%s)", full.c_str(),
            full.empty() ? "no name" : failure.reason.c_str());
    }
    if (ok) *ok = read;
    return data;
}

std::string FileUtils::getStringFromFile(const std::string& path) const {
    return getFileData(path);
}

// Each entry is the folder's resolved path plus its name, with a slash ending folders. Sorted
// because directory_iterator gives no fixed order; an error midway ends the loop and keeps what
// was gathered.
std::vector<std::string> FileUtils::listFiles(const std::string& folder) const {
    std::vector<std::string> entries;
    const std::string full = withTrailingSlash(resolve(folder));
    std::error_code ec;
    if (full.empty() || !fs::is_directory(full, ec)) {
        log("FileUtils: cannot list folder %s", full.c_str());
        return entries;
    }
    for (fs::directory_iterator it(full, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code typeEc;
        std::string entry = it->path().string();
        if (it->is_directory(typeEc)) entry.push_back('/');
        entries.push_back(std::move(entry));
    }
    std::sort(entries.begin(), entries.end());
    return entries;
}

std::string FileUtils::getWritablePath() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_writableChecked) {
        // Checked once per setting, so a folder that cannot be made is logged once, not every frame.
        m_writableChecked = true;
        if (m_writablePath.empty()) m_writablePath = defaultWritablePath();
        if (!makeFolder(m_writablePath))
            log("FileUtils: cannot create writable folder %s", m_writablePath.c_str());
    }
    return m_writablePath;
}

// An empty path selects the default on the next getWritablePath(). Clearing the flag makes that
// call create and check the folder again.
void FileUtils::setWritablePath(const std::string& path) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_writablePath = withTrailingSlash(path);
    m_writableChecked = false;
}

// No folders are created on the way, so the parent must exist; writeFileAtomically() logs its own
// failures.
bool FileUtils::writeStringToFile(const std::string& data, const std::string& path) {
    if (path.empty()) {
        log("FileUtils: cannot write a file without a name");
        return false;
    }
    return detail::writeFileAtomically(path, data);
}

bool FileUtils::createDirectory(const std::string& path) {
    if (path.empty()) return false;
    if (makeFolder(path)) return true;
    log("FileUtils: cannot create folder %s", path.c_str());
    return false;
}

bool FileUtils::removeDirectory(const std::string& path) {
    // A path computed from empty parts must never turn into "remove everything".
    if (path.empty() || fs::path(path).lexically_normal() == "/") {
        log("FileUtils: refusing to remove folder \"%s\"", path.c_str());
        return false;
    }
    std::error_code ec;
    fs::remove_all(path, ec);
    // remove_all() reports no error for a missing folder, so removing one that is already gone
    // returns true.
    if (ec || fs::exists(path, ec)) {
        log("FileUtils: cannot remove folder %s", path.c_str());
        return false;
    }
    return true;
}

bool FileUtils::removeFile(const std::string& path) {
    std::error_code ec;
    // fs::remove() would also delete an empty folder, hence the check before it. It returns false
    // for a missing file, which counts as a failure here.
    if (path.empty() || fs::is_directory(path, ec) || !fs::remove(path, ec)) {
        log("FileUtils: cannot remove file %s", path.c_str());
        return false;
    }
    return true;
}

// An existing file at the target is replaced, as POSIX rename does.
bool FileUtils::renameFile(const std::string& from, const std::string& to) {
    std::error_code ec;
    fs::rename(from, to, ec);
    if (ec) {
        log("FileUtils: cannot rename %s to %s (%s)", from.c_str(), to.c_str(), ec.message().c_str());
        return false;
    }
    return true;
}

void FileUtils::reset() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_searchPaths.clear();
    m_writablePath.clear();
    m_writableChecked = false;
}

}  // namespace eng
