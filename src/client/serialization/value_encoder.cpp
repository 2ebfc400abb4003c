/*
 * Encodes the vector kinds as JSON arrays by way of their dense lists, so a sparse vector of 1000
 * dimensions with two entries still gives 1000 numbers.
 */
#include "client/serialization/value_encoder.h"

namespace corvane {

namespace {

JsonValue realsToJson(const std::vector<double>& values) {
    JsonArray out;
    out.reserve(values.size());
    for (double v : values) {
        out.emplace_back(v);
    }
    return JsonValue(std::move(out));
}

} // namespace

JsonValue toJsonValue(const Vector& value) {
    return realsToJson(value.toList());
}
JsonValue toJsonValue(const HalfVector& value) {
    return realsToJson(value.toList());
}
JsonValue toJsonValue(const SparseVector& value) {
    return realsToJson(value.toList());
}

JsonValue toJsonValue(const Bit& value) {
    JsonArray out;
    const std::vector<bool> bits = value.toList();
    out.reserve(bits.size());
    for (bool bit : bits) {
        // Bits go out as true or false, not 1 or 0; Bit::fromJson reads both forms.
        out.emplace_back(bit);
    }
    return JsonValue(std::move(out));
}

} // namespace corvane
