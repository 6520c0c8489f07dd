#include "network/HttpSettings.h"

#include <atomic>
#include <mutex>

namespace {

// Workers of the upload client make handles too, so the setting is read under a lock.
struct State {
    std::mutex mutex;
    std::string caBundlePath;
    std::atomic<long long> maxAnswerBytes{HttpSettings::kDefaultMaxAnswerBytes};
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

void HttpSettings::setMaxAnswerBytes(long long bytes) {
    state().maxAnswerBytes.store(bytes > 0 ? bytes : kDefaultMaxAnswerBytes, std::memory_order_relaxed);
}

long long HttpSettings::maxAnswerBytes() {
    return state().maxAnswerBytes.load(std::memory_order_relaxed);
}
