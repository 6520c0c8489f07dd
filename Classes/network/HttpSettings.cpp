#include "network/HttpSettings.h"

#include <mutex>

namespace {

// Workers of the upload client make handles too, so the setting is read under a lock.
struct State {
    std::mutex mutex;
    std::string caBundlePath;
};

State& state() {
    static State* s = new State();  // outlives the detached workers that may still read it
    return *s;
}

}  // namespace

void HttpSettings::setCaBundlePath(const std::string& path) {
    State& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.caBundlePath = path;
}

std::string HttpSettings::caBundlePath() {
    State& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.caBundlePath;
}
