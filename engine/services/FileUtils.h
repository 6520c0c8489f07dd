#pragma once
// File access for the engine and the core: resource lookup through search
// paths, whole-file reads, crash-safe writes and the writable folder.
// Reads (lookup, exists, read, list, getWritablePath) may be called from worker
// threads; changes to the search paths and writes belong to the main thread.
#include <mutex>
#include <string>
#include <vector>

namespace eng {

class FileUtils {
public:
    static FileUtils* getInstance();

    FileUtils() = default;
    FileUtils(const FileUtils&) = delete;
    FileUtils& operator=(const FileUtils&) = delete;

    // Resource roots, searched in order; each is kept with a trailing "/"
    // ("" stays "", meaning the current folder).
    void setSearchPaths(const std::vector<std::string>& paths);
    void addSearchPath(const std::string& path, bool front = false);
    std::vector<std::string> getSearchPaths() const;

    // An absolute path is kept; otherwise the first search path under which the
    // name exists (file or folder) wins; a name found nowhere comes back unchanged.
    std::string fullPathForFilename(const std::string& name) const;

    // These resolve relative names as fullPathForFilename does.
    bool isFileExist(const std::string& path) const;
    bool isDirectoryExist(const std::string& path) const;
    // A regular file at exactly this path (relative to the current folder when relative), for a path
    // fullPathForFilename has already resolved: the search is not walked a second time.
    bool isRegularFile(const std::string& resolvedPath) const;
    // The file's bytes; empty and logged when it cannot be read (`ok` tells an
    // empty file from a failure).
    std::string getFileData(const std::string& path, bool* ok = nullptr) const;
    std::string getStringFromFile(const std::string& path) const;
    // Full paths of the folder's entries, sorted; folders end in "/".
    std::vector<std::string> listFiles(const std::string& folder) const;

    // Always ends in "/"; the folder is created on first use. Default: a folder
    // under $HOME, or under /tmp when there is no usable home.
    std::string getWritablePath() const;
    void setWritablePath(const std::string& path);

    // Writes use paths as given. writeStringToFile replaces the file atomically
    // (temporary file, sync, rename); the folder must exist.
    bool writeStringToFile(const std::string& data, const std::string& path);
    [[nodiscard]] bool createDirectory(
        const std::string& path);                   // with parents; true when it exists afterwards
    bool removeDirectory(const std::string& path);  // recursive; true when it is gone afterwards
    bool removeFile(const std::string& path);       // regular files only
    bool renameFile(const std::string& from, const std::string& to);

    // Back to no search paths and the default writable folder (tests).
    void reset();

private:
    std::string resolve(const std::string& name) const;

    mutable std::mutex m_mutex;
    std::vector<std::string> m_searchPaths;
    // Empty until set or first asked for; the default is filled in then.
    mutable std::string m_writablePath;
    mutable bool m_writableChecked = false;
};

}  // namespace eng
