#include "services/MessageBox.h"

#include <mutex>

#include "base/Log.h"

namespace eng {
namespace {

// Guarded although callers are on the main thread: platform callbacks that
// report a purchase are an easy place to call it from the wrong one.
struct Shown {
    std::mutex mutex;
    std::vector<MessageBoxRecord> records;
};

Shown& shown() {
    static Shown s;
    return s;
}

}  // namespace

void messageBox(const std::string& text, const std::string& title) {
    log("MessageBox [%s] %s", title.c_str(), text.c_str());
    Shown& s = shown();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.records.push_back({text, title});
}

std::vector<MessageBoxRecord> shownMessageBoxes() {
    Shown& s = shown();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.records;
}

void clearMessageBoxes() {
    Shown& s = shown();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.records.clear();
}

}  // namespace eng
