#pragma once
// Checks for names that come from outside (server answers, download addresses, archive entries)
// before they become files or folders under the storage folder. Any thread.
#include <string>

class SafePath {
public:
    // One plain path segment: not empty, not "." or "..", no "/", "\\" or NUL.
    static bool isPlainSegment(const std::string& name);

    // An archive entry that stays inside the folder it is unpacked into: not empty, not absolute
    // ("/x", "\\x", "C:..."), no NUL, and no "." or ".." component with either "/" or "\\" taken
    // as a separator. A trailing "/" (a folder entry) is allowed.
    static bool isSafeEntryName(const std::string& name);

    // The last segment of an address's path, without its query or fragment ("" when the path
    // ends in "/").
    static std::string fileNameOfUrl(const std::string& url);

    // The host of an absolute address, lower-cased, without port or brackets ("" when there is none).
    static std::string hostOfUrl(const std::string& url);
    // 127.0.0.0/8, "localhost" and ::1.
    static bool isLoopbackHost(const std::string& host);
    // "https://..." (any case), or any scheme on a loopback host.
    static bool isHttpsOrLoopback(const std::string& url);

    SafePath() = delete;
};
