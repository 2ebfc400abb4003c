#pragma once

#include <cstddef>
#include <cstdint>
#include <random>
#include <utility>
#include <vector>

namespace corvane::sample {

// A seeded generator whose every derived value is computed here, not by the standard library's
// distributions: those are implementation-defined, and the sample data must be byte-identical
// whichever compiler and library built the server. std::mt19937_64 itself is fully specified.
class SeededRandom {
public:
    explicit SeededRandom(std::uint64_t seed)
        : engine_(seed) {}

    std::uint64_t next() { return engine_(); }

    // A whole number in [low, high], without modulo bias. Requires low <= high.
    std::int64_t uniformInt(std::int64_t low, std::int64_t high);
    // A real in [0, 1) from the top 53 bits.
    double unit();
    // A real in [low, high).
    double uniformReal(double low, double high) { return low + (high - low) * unit(); }
    // True with the given probability.
    bool chance(double probability) { return unit() < probability; }
    // A real in [low, high) that leans towards low: the smaller of two uniform draws.
    double skewedLow(double low, double high);

    template <class T> const T& pick(const std::vector<T>& items) {
        return items[static_cast<std::size_t>(uniformInt(0, static_cast<std::int64_t>(items.size()) - 1))];
    }

    // Fisher-Yates, driven by uniformInt.
    template <class T> void shuffle(std::vector<T>& items) {
        for (std::size_t i = items.size(); i > 1; --i) {
            const auto j = static_cast<std::size_t>(uniformInt(0, static_cast<std::int64_t>(i) - 1));
            std::swap(items[i - 1], items[j]);
        }
    }

private:
    std::mt19937_64 engine_;
};

// Mixes several numbers into one seed (splitmix64 finaliser), so that independent streams can be
// derived from the user's seed and a position, such as one stream per health timestamp.
std::uint64_t mixSeed(std::uint64_t a, std::uint64_t b, std::uint64_t c = 0);

} // namespace corvane::sample
