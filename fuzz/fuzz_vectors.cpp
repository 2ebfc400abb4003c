// Arbitrary bytes through the four vector kinds: their binary forms, their text forms and the JSON
// readers of the registry. Every outcome must be a value or one of our own errors, never a crash, a
// hang or a foreign exception. A value must print, list and encode; a value read from text prints a
// text that reads back to the same value.
#include "client/serialization/serialization_manager.h"
#include "client/vectors/bit.h"
#include "client/vectors/half_vector.h"
#include "client/vectors/sparse_vector.h"
#include "client/vectors/vector.h"
#include "util/errors.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>
#include <string_view>

using namespace corvane;

namespace {

void check(bool condition) {
    if (!condition) {
        std::abort();
    }
}

bool allFinite(const std::vector<double>& values) {
    return std::all_of(values.begin(), values.end(), [](double v) { return std::isfinite(v); });
}

// What every value must survive, whatever form it came from.
template <class V> void exercise(const V& value) {
    (void)value.toString();
    (void)toJsonValue(value).toCompactString();
}

void checkDense(const Vector& value) {
    exercise(value);
    if (allFinite(value.toList())) {
        check(Vector::fromText(value.toString()) == value);
    }
}

void checkDense(const HalfVector& value) {
    exercise(value);
    if (allFinite(value.toList())) {
        check(HalfVector::fromText(value.toString()) == value);
    }
}

void checkSparse(const SparseVector& value, bool fromBinary) {
    check(value.dimensions() <= SparseVector::maxDimensions);
    check(value.indices().size() == value.values().size());
    // The reader's bound keeps the dense form of the largest vector at a few hundred MB, which takes
    // seconds to list and encode here; smaller ones walk the same code.
    if (value.dimensions() > (1 << 16)) {
        (void)value.toString();
        return;
    }
    exercise(value);
    check(value.toList().size() == static_cast<std::size_t>(value.dimensions()));
    // The binary form may list positions in any order and keep zeros, which the text form does not
    // carry; only values built from text or lists are in the one canonical shape.
    if (!fromBinary && allFinite(value.values())) {
        check(SparseVector::fromText(value.toString()) == value);
    }
}

void checkBit(const Bit& value) {
    exercise(value);
    const std::string text = value.toString();
    check(text.size() == static_cast<std::size_t>(value.length()));
    if (!text.empty()) {
        check(Bit::fromText(text).toString() == text);
    }
}

template <class F> void guarded(F&& body) {
    try {
        body();
    } catch (const Error&) {
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    // The first byte picks the kind; the rest is read in every form.
    const std::span<const std::uint8_t> bytes(data + 1, size - 1);
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    const SerializationManager registry;
    switch (data[0] % 4) {
    case 0:
        guarded([&] { checkDense(Vector::fromBytes(bytes)); });
        guarded([&] { checkDense(Vector::fromText(text)); });
        guarded([&] { checkDense(registry.decode<Vector>(text)); });
        break;
    case 1:
        guarded([&] { checkDense(HalfVector::fromBytes(bytes)); });
        guarded([&] { checkDense(HalfVector::fromText(text)); });
        guarded([&] { checkDense(registry.decode<HalfVector>(text)); });
        break;
    case 2:
        guarded([&] { checkSparse(SparseVector::fromBytes(bytes), true); });
        guarded([&] { checkSparse(SparseVector::fromText(text), false); });
        guarded([&] { checkSparse(registry.decode<SparseVector>(text), false); });
        break;
    default:
        guarded([&] { checkBit(Bit::fromBytes(bytes)); });
        guarded([&] { checkBit(Bit::fromText(text)); });
        guarded([&] { checkBit(registry.decode<Bit>(text)); });
        break;
    }
    return 0;
}
