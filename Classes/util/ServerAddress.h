#pragma once
// The one way a server address is built: a root and a path, then the query fields in order, each
// value percent-encoded ("?" before the first field, "&" before the others). Values from outside
// that go into the path are percent-encoded too, so a "/" in them cannot move the path.
#include <string>

class ServerAddress {
public:
    // The lobby root of the app's settings (it ends in "/") followed by `path`.
    static ServerAddress lobby(const char* path);
    // The lobby root alone.
    static std::string lobbyRoot();

    // `start` as it is: another server's root and path, or an address already built (fields added
    // to one that has a query join it with "&").
    explicit ServerAddress(std::string start);

    // "name=value", the value percent-encoded.
    ServerAddress& field(const char* name, const std::string& value);
    // A path segment from outside, percent-encoded.
    ServerAddress& segment(const std::string& value);
    // Fixed text of the caller's own, as it is.
    ServerAddress& text(const char* fixed);

    const std::string& str() const { return m_address; }

private:
    std::string m_address;
    bool m_hasQuery;
};
