/*
 * Formats log lines and sends them to a sink, or to stderr when none is set. While a LogCapture
 * exists, lines are also collected, and passed on only if echo is set. All captures share one
 * list, echo flag and mutex, so nested ones see the same lines.
 */
#include "base/Log.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>

namespace eng {
namespace {

struct LogState {
    std::mutex mutex;
    std::function<void(const std::string&)> sink;
    int captures = 0;
    bool echo = true;
    std::vector<std::string> captured;
};

LogState& state() {
    static LogState* s = new LogState();  // outlives every static destructor that may log
    return *s;
}

}  // namespace

void logText(const std::string& line) {
    LogState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    if (s.captures > 0) {
        s.captured.push_back(line);
        if (!s.echo) return;
    }
    // The sink runs with the mutex held, so it must not log or touch a capture itself.
    if (s.sink) {
        s.sink(line);
    } else {
        std::fprintf(stderr, "%s\n", line.c_str());
    }
}

void log(const char* format, ...) {
    char stackBuffer[1024];
    va_list args;
    va_start(args, format);
    va_list copy;
    // The first vsnprintf uses up args; the copy serves a second pass when the text is too long.
    va_copy(copy, args);
    // NOLINTNEXTLINE(clang-analyzer-valist.Uninitialized): started above; the analyzer loses it at va_copy.
    int needed = std::vsnprintf(stackBuffer, sizeof stackBuffer, format, args);
    va_end(args);
    if (needed < 0) {
        va_end(copy);
        return;
    }
    // The terminator needs a byte too: 1023 characters fit the stack buffer, 1024 go to the heap.
    if (static_cast<size_t>(needed) < sizeof stackBuffer) {
        va_end(copy);
        logText(std::string(stackBuffer, static_cast<size_t>(needed)));
        return;
    }
    std::string big(static_cast<size_t>(needed) + 1, '\0');
    std::vsnprintf(big.data(), big.size(), format, copy);
    va_end(copy);
    big.resize(static_cast<size_t>(needed));
    logText(big);
}

void setLogSink(std::function<void(const std::string&)> sink) {
    LogState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.sink = std::move(sink);
}

LogCapture::LogCapture(bool echo) {
    LogState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    // Only the outermost capture starts with an empty list; the echo setting is replaced by each
    // new one.
    if (s.captures++ == 0) s.captured.clear();
    s.echo = echo;
}

LogCapture::~LogCapture() {
    LogState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    if (--s.captures == 0) {
        s.captured.clear();
        s.echo = true;
    }
}

std::vector<std::string> LogCapture::lines() const {
    LogState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.captured;
}

bool LogCapture::contains(const std::string& fragment) const {
    return count(fragment) > 0;
}

size_t LogCapture::count(const std::string& fragment) const {
    size_t n = 0;
    // Counts matching lines, not occurrences, on a copy from lines(), so the mutex is free during
    // the search.
    for (const auto& line : lines()) {
        if (line.find(fragment) != std::string::npos) ++n;
    }
    return n;
}

void LogCapture::clear() {
    LogState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.captured.clear();
}

}  // namespace eng
