#pragma once
// The process's one source of game randomness: a fast generator seeded from the
// system on first use. Tests seed it (the harness does, with its own seed), so a
// run repeats draw for draw. Main thread only.
#include <cstdint>

namespace eng {

// The next 32-bit draw.
std::uint32_t randomNumber();
// Starts the sequence again from `seed`.
void seedRandom(std::uint64_t seed);

}  // namespace eng
