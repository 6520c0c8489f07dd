/*
 * Counts held tokens in one atomic, so threads can start and end work without a lock; a moved-from
 * token subtracts nothing.
 */
#include "base/InFlight.h"

#include <atomic>

namespace eng {
namespace {
std::atomic<int> g_inFlight{0};
}

InFlightToken::InFlightToken() {
    g_inFlight.fetch_add(1, std::memory_order_acq_rel);
}
InFlightToken::~InFlightToken() {
    if (m_held) g_inFlight.fetch_sub(1, std::memory_order_acq_rel);
}
int inFlightCount() {
    return g_inFlight.load(std::memory_order_acquire);
}

}  // namespace eng
