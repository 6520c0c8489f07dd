#pragma once
// Work in progress on worker threads. A worker holds a token from the moment it
// takes a job until its result is queued for the main thread, so a test can
// wait for real I/O to finish without running game frames.

namespace eng {

// Take the token on the thread that starts the work (before the worker may
// even be scheduled) and move it into the worker.
class InFlightToken {
public:
    InFlightToken();
    ~InFlightToken();
    InFlightToken(InFlightToken&& other) noexcept : m_held(other.m_held) { other.m_held = false; }
    InFlightToken& operator=(InFlightToken&&) = delete;
    InFlightToken(const InFlightToken&) = delete;
    InFlightToken& operator=(const InFlightToken&) = delete;

private:
    bool m_held = true;
};

int inFlightCount();

}  // namespace eng
