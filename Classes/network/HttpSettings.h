#pragma once
// Settings of the network layer that start-up fills from the app's configuration.
#include <string>

class HttpSettings {
public:
    // The CA bundle every handle verifies servers against; empty means the system bundle.
    // Handles read it when they are made, so a change applies to the next request.
    static void setCaBundlePath(const std::string& path);
    static std::string caBundlePath();

    HttpSettings() = delete;
};
