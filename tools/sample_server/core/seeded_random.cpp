/*
 * Turns raw 64-bit draws into ranged integers and reals with fixed arithmetic, and mixes numbers
 * into seeds. Each draw moves the engine on, so the order of calls decides the values.
 */
#include "sample_server/core/seeded_random.h"

namespace corvane::sample {

std::int64_t SeededRandom::uniformInt(std::int64_t low, std::int64_t high) {
    // Unsigned subtraction cannot overflow: -5 to 5 gives 10. The full 64-bit range is returned
    // directly below because range + 1 would wrap to zero.
    const std::uint64_t range = static_cast<std::uint64_t>(high) - static_cast<std::uint64_t>(low);
    if (range == ~std::uint64_t{0}) {
        return static_cast<std::int64_t>(next());
    }
    const std::uint64_t span = range + 1;
    // Reject the top partial block so that every value is equally likely.
    const std::uint64_t limit = ~std::uint64_t{0} - (~std::uint64_t{0} % span);
    std::uint64_t draw = next();
    while (draw >= limit) {
        draw = next();
    }
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(low) + draw % span);
}

double SeededRandom::unit() {
    // The largest draw gives (2^53 - 1) / 2^53, still below 1.
    return static_cast<double>(next() >> 11) * 0x1.0p-53;
}

double SeededRandom::skewedLow(double low, double high) {
    const double a = unit();
    const double b = unit();
    return low + (high - low) * (a < b ? a : b);
}

std::uint64_t mixSeed(std::uint64_t a, std::uint64_t b, std::uint64_t c) {
    std::uint64_t z = a;
    for (const std::uint64_t part : {b, c}) {
        z += 0x9e3779b97f4a7c15ULL + part;
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
        z ^= z >> 31;
    }
    return z;
}

} // namespace corvane::sample
