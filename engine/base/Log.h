#pragma once
// The engine's printf-style log. Lines go to standard error by default; tests
// capture them. Safe to call from any thread.
#include <functional>
#include <string>
#include <vector>

namespace eng {

#if defined(__GNUC__)
#define ENG_PRINTF_LIKE(fmt, args) __attribute__((format(printf, fmt, args)))
#else
#define ENG_PRINTF_LIKE(fmt, args)
#endif

void log(const char* format, ...) ENG_PRINTF_LIKE(1, 2);
void logText(const std::string& line);

// Capture for tests: while a capture is active every line is kept (and still
// echoed to stderr when `echo` is true).
class LogCapture {
public:
    explicit LogCapture(bool echo = false);
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<std::string> lines() const;
    bool contains(const std::string& fragment) const;
    size_t count(const std::string& fragment) const;
    void clear();
};

// Sets where lines go when nothing captures them (the host writes to stderr).
void setLogSink(std::function<void(const std::string&)> sink);

}  // namespace eng
