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

    // How an unpacking learns that its task was stopped; the stop may come from any thread.
    class Stop {
    public:
        virtual bool isStopped() = 0;
        // Runs `make`, which creates one file or folder, unless the task was stopped first (false
        // then), so that nothing new appears once a stop has returned to whoever asked for it.
        virtual bool unlessStopped(const std::function<void()>& make) = 0;

    protected:
        ~Stop() = default;
    };

    struct Options {
        // The declared sizes of all entries together may not pass this.
        std::uint64_t maxUnpackedBytes = kDefaultMaxUnpackedBytes;
        // Asked before each entry and each read and around each file or folder made; once stopped,
        // the unpacking ends and takes back what it wrote. None: never stopped.
        Stop* stop = nullptr;
    };

    // Unpacked when every entry of `archive` was written under `folder`.
    static Result unpack(const std::string& archive, const std::string& folder, const Options& options);
    static Result unpack(const std::string& archive, const std::string& folder) {
        return unpack(archive, folder, Options());
    }

    ZipUnpacker() = delete;
};
