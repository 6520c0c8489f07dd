#pragma once
// Unpacks a downloaded zip archive into a folder, all or nothing: every entry name is checked before
// anything is written (no absolute path, no "." or ".." component, "/" and "\\" both separators), every
// entry's CRC is checked as it is closed, and on any failure what was written for the archive is
// removed again. Runs on a download's worker thread; touches nothing but the file system.
#include <string>

class ZipUnpacker {
public:
    // Entries are copied in reads of this size.
    static constexpr int kReadSize = 8192;
    // Longer entry names are refused rather than cut.
    static constexpr int kMaxNameLength = 511;

    // True when every entry of `archive` was written under `folder`.
    static bool unpack(const std::string& archive, const std::string& folder);

    ZipUnpacker() = delete;
};
