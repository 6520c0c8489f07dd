/*
 * Checks names and URLs purely as text, without touching the file system or the network. The name
 * checks refuse anything that could step out of a folder. The URL check matches the scheme itself
 * and, for plain http, passes the host from hostOfUrl to isLoopbackHost.
 */
#include "util/SafePath.h"

#include <cctype>

namespace {

std::string lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// The prefix must be given in lower case, since only the text's side is lowered.
bool startsWithNoCase(const std::string& text, const char* prefix) {
    size_t i = 0;
    for (; prefix[i] != '\0'; ++i) {
        if (i >= text.size()) return false;
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    }
    return true;
}

}  // namespace

bool SafePath::isPlainSegment(const std::string& name) {
    if (name.empty() || name == "." || name == "..") return false;
    for (char c : name) {
        // A zero byte would end the name early once it is used as a C string, so the name checked
        // and the name opened could differ.
        if (c == '/' || c == '\\' || c == '\0') return false;
    }
    return true;
}

bool SafePath::isSafeEntryName(const std::string& name) {
    if (name.empty()) return false;
    if (name[0] == '/' || name[0] == '\\') return false;
    // A drive letter is absolute on the systems that made the archive.
    if (name.size() >= 2 && name[1] == ':') return false;
    size_t start = 0;
    // The bound includes size() so that the empty part after a final separator is visited too:
    // "a/b/" passes, while "a//b" fails on its middle part.
    while (start <= name.size()) {
        size_t end = start;
        while (end < name.size() && name[end] != '/' && name[end] != '\\') ++end;
        const std::string part = name.substr(start, end - start);
        if (part.find('\0') != std::string::npos) return false;
        if (part == "." || part == "..") return false;
        // Only a folder entry's final separator may leave an empty component.
        if (part.empty() && end < name.size()) return false;
        if (end >= name.size()) break;
        start = end + 1;
    }
    return true;
}

std::string SafePath::fileNameOfUrl(const std::string& url) {
    // The query and fragment go first because they may hold slashes: "a/b.zip?v=c/d" gives
    // "b.zip". A path ending in a slash gives an empty name.
    size_t end = url.find_first_of("?#");
    if (end == std::string::npos) end = url.size();
    const std::string path = url.substr(0, end);
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string SafePath::hostOfUrl(const std::string& url) {
    const size_t scheme = url.find("://");
    if (scheme == std::string::npos) return std::string();
    size_t start = scheme + 3;
    size_t end = url.find_first_of("/?#", start);
    if (end == std::string::npos) end = url.size();
    std::string authority = url.substr(start, end - start);
    // User information ends at the last @, so "user@Host:80" is reduced to "Host:80" before the
    // port is cut.
    const size_t at = authority.rfind('@');
    if (at != std::string::npos) authority = authority.substr(at + 1);
    // Handled before the port, because a bracketed IPv6 host holds colons itself: "[::1]:80" gives
    // "::1".
    if (!authority.empty() && authority[0] == '[') {
        const size_t close = authority.find(']');
        return close == std::string::npos ? std::string() : lower(authority.substr(1, close - 1));
    }
    const size_t colon = authority.find(':');
    if (colon != std::string::npos) authority = authority.substr(0, colon);
    return lower(authority);
}

// Compares in lower case only, the form hostOfUrl answers.
bool SafePath::isLoopbackHost(const std::string& host) {
    if (host == "localhost" || host == "::1") return true;
    // 127.a.b.c, digits and dots only.
    if (host.compare(0, 4, "127.") != 0) return false;
    int dots = 0;
    for (char c : host) {
        if (c == '.') {
            ++dots;
        } else if (!std::isdigit(static_cast<unsigned char>(c))) {
            return false;
        }
    }
    // Short forms such as "127.1" are refused.
    return dots == 3;
}

bool SafePath::isHttpsOrLoopback(const std::string& url) {
    // Any https address with a host (the host's name does not matter here).
    if (startsWithNoCase(url, "https://")) return url.size() > 8 && url.find_first_of("/?#@:", 8) != 8;
    // Schemes other than https and http end here. A URL without a host yields an empty string
    // below, which is not a loopback host.
    if (!startsWithNoCase(url, "http://")) return false;
    return isLoopbackHost(hostOfUrl(url));
}
