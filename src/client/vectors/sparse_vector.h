#pragma once

#include <simdjson.h>

#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace corvane {

// A long vector kept as its non-zero entries: 0-based positions with their values.
class SparseVector {
public:
    // The largest dimension count read from a text or binary form or built from a map: four times the
    // vocabularies sparse embeddings use. The wire carries a sparse vector in its dense form, so without
    // a bound a dozen bytes of binary form could ask for a dense list of billions of reals.
    static constexpr std::int64_t maxDimensions = std::int64_t{1} << 20;

    // Every element that is not 0.0 (not-a-number included) becomes an entry, in list order.
    explicit SparseVector(const std::vector<double>& dense);

    // Keys are 1-based positions. Key 0 is an ArgumentError, as is a key past dimensions or a dimension
    // count that is negative or above maxDimensions; entries whose value is 0.0 are dropped.
    static SparseVector fromMap(const std::map<std::int64_t, double>& entries, std::int64_t dimensions);

    // Binary form: 32-bit dimension count, 32-bit entry count n, 32-bit unused (0), n 32-bit positions,
    // n 32-bit reals; big-endian.
    static SparseVector fromBytes(std::span<const std::uint8_t> bytes);
    // "{1:1.5,3:2.0}/5" (1-based positions), or else a JSON array of reals in dense form.
    static SparseVector fromText(std::string_view text);
    static SparseVector fromList(const std::vector<double>& dense) { return SparseVector(dense); }
    // A JSON text or a JSON array of reals in dense form; any other kind has no reading rule.
    static SparseVector fromJson(const simdjson::dom::element& value);

    std::int64_t dimensions() const { return dimensions_; }
    const std::vector<std::int64_t>& indices() const { return indices_; }
    const std::vector<double>& values() const { return values_; }

    // dimensions() reals, 0.0 except at the entries.
    std::vector<double> toList() const;
    // "{1:1.5,3:2.0}/5"
    std::string toString() const;

    bool operator==(const SparseVector&) const = default;

private:
    SparseVector() = default;
    // Shared by fromMap and the text form, which reports the same faults as FormatErrors.
    static SparseVector fromEntries(const std::map<std::int64_t, double>& entries, std::int64_t dimensions,
                                    bool fromText);
    static SparseVector fromSparseText(std::string_view text);

    std::int64_t dimensions_ = 0;
    std::vector<std::int64_t> indices_;
    std::vector<double> values_;
};

} // namespace corvane
