#pragma once
// Plain whole-file reads and crash-safe writes, shared by FileUtils, SettingsStore
// and the app's start-up settings. No path lookup here: paths are used as given.
#include <functional>
#include <string>

namespace eng::detail {

// Why a read failed, for the caller's log.
struct ReadFailure {
    bool missing = false;  // nothing at the path (or a link to nothing): not yet written
    std::string reason;    // otherwise what stood in the way ("Is a directory", "Permission denied", ...)
};

// Reads a whole regular file. False, with `out` empty, when it cannot; `failure`, when given, says why.
// Never blocks on a FIFO or a device: only a regular file is read.
bool readWholeFile(const std::string& path, std::string& out, ReadFailure* failure = nullptr);

// Writes `data` to a temporary file beside `path`, syncs it and renames it over
// `path`, so a reader (or the next start after a crash) sees either the old
// content or the new, never a mix. `beforeRename`, when set, runs once the
// temporary file is synced; returning false stops there and leaves the
// temporary file behind, as a crash at that moment would. Failures are logged.
bool writeFileAtomically(const std::string& path, const std::string& data,
                         const std::function<bool()>& beforeRename = {});

// Where writeFileAtomically puts the new content before the rename.
std::string temporaryPathFor(const std::string& path);

}  // namespace eng::detail
