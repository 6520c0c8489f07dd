#pragma once
// Unpacks a downloaded zip archive into a folder, all or nothing. Before anything is written, every
// entry name is checked (no absolute path, no "." or ".." component, "/" and "\\" both separators),
// the declared sizes must stay within a bound and no two entries may share stored data (an archive
// whose entries all point at one compressed run unpacks to many times its size). Every folder on the
// way to an entry is opened from the target folder one component at a time and never through a link,
// every entry's CRC is checked as it is closed, and on any failure or stop what was written for the
// archive is removed again. Runs on a download's worker thread; touches nothing but the file system.
#include <cstdint>
#include <functional>
#include <string>

class ZipUnpacker {
public:
    // Entries are copied in reads of this size.
    static constexpr int kReadSize = 8192;
    // Longer entry names are refused rather than cut.
    static constexpr int kMaxNameLength = 511;
    // What an archive may unpack to unless told otherwise.
    static constexpr std::uint64_t kDefaultMaxUnpackedBytes = 1ull << 30;

    enum class Result { Unpacked, Failed, Stopped };

    struct Options {
        // The declared sizes of all entries together may not pass this.
        std::uint64_t maxUnpackedBytes = kDefaultMaxUnpackedBytes;
        // Asked before each entry and each read; once it answers true, the unpacking ends and takes
        // back what it wrote. None: never stopped.
        std::function<bool()> stopped;
    };

    // Unpacked when every entry of `archive` was written under `folder`.
    static Result unpack(const std::string& archive, const std::string& folder, const Options& options);
    static Result unpack(const std::string& archive, const std::string& folder) {
        return unpack(archive, folder, Options());
    }

    ZipUnpacker() = delete;
};
