#pragma once
// Settings of the network layer that start-up fills from the app's configuration.
#include <string>

class HttpSettings {
public:
    // The CA bundle every handle verifies servers against; empty means the system bundle.
    // Handles read it when they are made, so a change applies to the next request.
    static void setCaBundlePath(const std::string& path);
    static std::string caBundlePath();

    // The most bytes of answer body a transfer keeps; one that sends more fails. A lobby answer is
    // kilobytes and an avatar picture tens of kilobytes, so the default leaves room for any real
    // answer while a server that never stops sending cannot take the memory. A transfer reads it when
    // it starts. A value below 1 restores the default.
    static constexpr long long kDefaultMaxAnswerBytes = 16LL * 1024 * 1024;
    static void setMaxAnswerBytes(long long bytes);
    static long long maxAnswerBytes();

    HttpSettings() = delete;
};
