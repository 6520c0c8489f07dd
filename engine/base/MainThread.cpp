/*
 * Compares the caller's thread id with a stored one, which starts as the thread running static
 * initialisation.
 */
#include "base/MainThread.h"

#include <atomic>
#include <thread>

namespace eng {
namespace {
std::atomic<std::thread::id> g_mainThread{std::this_thread::get_id()};
}

void markMainThread() {
    g_mainThread.store(std::this_thread::get_id());
}
bool isMainThread() {
    return g_mainThread.load() == std::this_thread::get_id();
}

}  // namespace eng
