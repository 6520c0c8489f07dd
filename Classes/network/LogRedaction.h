#pragma once
// Log lines keep addresses but never the login token, the signature or purchase data: their values
// are replaced with "***" before a line is written.
#include <cstddef>
#include <string>

class LogRedaction {
public:
    // True for the names whose values are secret ("token", "key", "at", "data", "signature", ...),
    // compared without regard to case.
    static bool isSecretName(const std::string& name);

    // The address with the values of secret query fields masked ("token=***"), and the path segment
    // after a "token" or "key" segment masked ("/token/***/"). A fragment counts as part of the query.
    static std::string url(const std::string& address);

    // JSON text with the string values of secret members masked ("token":"***"). The text need not
    // be valid JSON; anything that is not a secret member's string is left as it is. A text longer
    // than kMaxLoggedBytes gives only its first kMaxLoggedBytes bytes, then "... (N bytes)" with its
    // whole length: a log line shows what an answer looks like, never a whole large one.
    static constexpr size_t kMaxLoggedBytes = 4096;
    static std::string json(const std::string& text);

    LogRedaction() = delete;
};
