/*
 * Keeps one lazily built Mersenne Twister that every draw and reseed shares, so reseeding restarts
 * the sequence for all callers.
 */
#include "base/Random.h"

#include <sys/random.h>

#include <chrono>
#include <random>

namespace eng {
namespace {

std::uint64_t systemSeed() {
    std::uint64_t seed = 0;
    // A failed or short read falls through to random_device mixed with the clock.
    if (::getrandom(&seed, sizeof seed, 0) == static_cast<ssize_t>(sizeof seed)) return seed;
    std::random_device device;
    seed = (static_cast<std::uint64_t>(device()) << 32) ^ device();
    return seed ^ static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
}

std::mt19937& generator() {
    static std::mt19937 engine(static_cast<std::mt19937::result_type>(systemSeed()));
    return engine;
}

}  // namespace

std::uint32_t randomNumber() {
    return static_cast<std::uint32_t>(generator()());
}

void seedRandom(std::uint64_t seed) {
    // Both halves feed the sequence, so seeds differing only above bit 31 still differ.
    std::seed_seq sequence{static_cast<std::uint32_t>(seed), static_cast<std::uint32_t>(seed >> 32)};
    generator().seed(sequence);
}

}  // namespace eng
