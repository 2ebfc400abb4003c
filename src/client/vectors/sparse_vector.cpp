/*
 * Holds a vector as a dimension count and two parallel lists, 0-based indices and their values.
 * Maps and the text form "{1:1.5,3:2}/5" count positions from 1, so they are shifted by one on the
 * way in and back on the way out; the binary form is 0-based already. Sparse text goes through
 * fromEntries, JSON arrays through the dense constructor. Both of these leave indices ascending
 * and drop zeros, while the binary form's entries keep the order and values they came with.
 */
#include "client/vectors/sparse_vector.h"

#include "client/vectors/big_endian_reader.h"
#include "client/vectors/vector_support.h"
#include "util/errors.h"

#include <charconv>

namespace corvane {

namespace {

std::string_view trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) {
        return {};
    }
    // A first non-blank was found, so a last one exists too. For " 12 " they are at 1 and 2,
    // giving length 2.
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// from_chars takes no leading "+", which a hand-written text may carry.
std::string_view withoutPlus(std::string_view text) {
    // "+-5" keeps its plus so that from_chars refuses it; without the plus it would read as -5. A
    // lone "+" is refused as well.
    if (text.size() > 1 && text[0] == '+' && text[1] != '-') {
        text.remove_prefix(1);
    }
    return text;
}

std::int64_t parseWhole(std::string_view piece) {
    const std::string_view text = withoutPlus(trimmed(piece));
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars reports no error when it stops early: "12x" gives 12 with end at the "x", so end
    // must be compared too. A number too large for 64 bits sets error.
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
        throw FormatError("Invalid integer: " + std::string(piece));
    }
    return value;
}

double parseReal(std::string_view piece) {
    const std::string_view text = withoutPlus(trimmed(piece));
    double value = 0;
    // from_chars ignores the locale, so the decimal separator is a point everywhere.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
        throw FormatError("Invalid double");
    }
    return value;
}

// Gives at least one piece, which the front and back calls in fromSparseText rely on, and keeps
// empty ones: "1:2," split at the comma gives "1:2" and "". The pieces are views into text and
// must not outlive it.
std::vector<std::string_view> split(std::string_view text, char separator) {
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    for (std::size_t at = text.find(separator); at != std::string_view::npos;
         at = text.find(separator, start)) {
        pieces.push_back(text.substr(start, at - start));
        start = at + 1;
    }
    pieces.push_back(text.substr(start));
    return pieces;
}

std::string tooManyDimensions(std::int64_t dimensions) {
    return "SparseVector dimension count " + std::to_string(dimensions) + " is above the limit of " +
           std::to_string(SparseVector::maxDimensions);
}

// The position is named as the input wrote it: 1-based in maps and texts, 0-based in the binary form.
std::string outOfRange(std::int64_t position, std::int64_t dimensions) {
    return "SparseVector position " + std::to_string(position) + " is out of range for " +
           std::to_string(dimensions) + " dimensions";
}

} // namespace

SparseVector::SparseVector(const std::vector<double>& dense)
    : dimensions_(static_cast<std::int64_t>(dense.size())) {
    for (std::size_t i = 0; i < dense.size(); ++i) {
        // -0.0 equals 0.0 and is dropped too.
        if (dense[i] != 0.0) {
            indices_.push_back(static_cast<std::int64_t>(i));
            values_.push_back(dense[i]);
        }
    }
}

SparseVector SparseVector::fromMap(const std::map<std::int64_t, double>& entries, std::int64_t dimensions) {
    return fromEntries(entries, dimensions, false);
}

SparseVector SparseVector::fromEntries(const std::map<std::int64_t, double>& entries, std::int64_t dimensions,
                                       bool fromText) {
    if (entries.contains(0)) {
        throw ArgumentError("SparseVector map is 1-indexed, but 0 was used.");
    }
    // fromMap and fromSparseText share the checks below; the flag picks ArgumentError for a
    // caller's map and FormatError for a text.
    auto fail = [fromText](const std::string& message) {
        if (fromText) {
            throw FormatError(message);
        }
        throw ArgumentError(message);
    };
    if (dimensions < 0) {
        fail("Invalid SparseVector dimension count: " + std::to_string(dimensions));
    }
    if (dimensions > maxDimensions) {
        fail(tooManyDimensions(dimensions));
    }
    SparseVector vector;
    vector.dimensions_ = dimensions;
    for (const auto& [key, value] : entries) {
        // With 5 dimensions key 5 is the last one allowed and becomes index 4; key 6 fails. This
        // comes before zeros are dropped, so a zero at a bad position fails as well.
        if (key < 1 || key > dimensions) {
            fail(outOfRange(key, dimensions));
        }
        if (value != 0.0) {
            vector.indices_.push_back(key - 1);
            vector.values_.push_back(value);
        }
    }
    return vector;
}

// The layout is dimension count, entry count and a field that must be 0, 32 bits each, then the
// indices and after them the values.
SparseVector SparseVector::fromBytes(std::span<const std::uint8_t> bytes) {
    BigEndianReader reader(bytes, "SparseVector");
    const std::int32_t dimensions = reader.readInt32();
    if (dimensions < 0) {
        throw FormatError("Invalid SparseVector dimension count: " + std::to_string(dimensions));
    }
    if (dimensions > maxDimensions) {
        throw FormatError(tooManyDimensions(dimensions));
    }
    const std::int32_t count = reader.readInt32();
    if (count < 0) {
        throw FormatError("Invalid SparseVector entry count: " + std::to_string(count));
    }
    if (reader.readUint32() != 0) {
        throw FormatError("Expected unused to be 0.");
    }
    // An entry takes 4 bytes of index and 4 of value. Checking the total first keeps a huge count
    // in a short array from reserving memory.
    reader.require(8 * static_cast<std::size_t>(count));
    SparseVector vector;
    vector.dimensions_ = dimensions;
    vector.indices_.reserve(static_cast<std::size_t>(count));
    vector.values_.reserve(static_cast<std::size_t>(count));
    for (std::int32_t i = 0; i < count; ++i) {
        const std::int32_t position = reader.readInt32();
        // Positions count from 0 here, so dimensions itself is out of range. toList writes at
        // these indices without a check of its own.
        if (position < 0 || position >= dimensions) {
            throw FormatError(outOfRange(position, dimensions));
        }
        vector.indices_.push_back(position);
    }
    // The values start after the last index, so they need a second loop.
    for (std::int32_t i = 0; i < count; ++i) {
        vector.values_.push_back(reader.readFloat32());
    }
    return vector;
}

SparseVector SparseVector::fromSparseText(std::string_view text) {
    // The caller has seen the leading "{" and a "}/". Anything around them but one entry list and one
    // count ("{1:2}/x/3", "{1:2x/}/3") would otherwise be read as some other vector.
    const std::vector<std::string_view> pieces = split(text, '/');
    const std::string_view first = pieces.front();
    if (pieces.size() != 2 || first.back() != '}') {
        throw FormatError("Invalid sparse vector string: " + std::string(text));
    }
    // first begins with "{" and ends with "}", so it has at least two characters and the
    // subtraction cannot wrap.
    const std::string_view entryList = first.substr(1, first.size() - 2);
    const std::int64_t dimensions = parseWhole(pieces.back());
    std::map<std::int64_t, double> entries;
    // split would give one empty piece for an empty list, which fails the colon test; skipping it
    // lets "{}/3" mean three zeros.
    if (!entryList.empty()) {
        for (std::string_view part : split(entryList, ',')) {
            const std::vector<std::string_view> halves = split(part, ':');
            if (halves.size() != 2) {
                throw FormatError("Invalid sparse vector string: " + std::string(text));
            }
            // The map sorts the positions, and a repeated one keeps its last value: "{1:2,1:3}/4"
            // holds 3 at position 1.
            entries.insert_or_assign(parseWhole(halves[0]), parseReal(halves[1]));
        }
    }
    return fromEntries(entries, dimensions, true);
}

SparseVector SparseVector::fromText(std::string_view text) {
    if (text.starts_with('{') && text.find("}/") != std::string_view::npos) {
        return fromSparseText(text);
    }
    simdjson::dom::parser parser;
    // The array is taken as dense: "[0,1.5]" gives 2 dimensions and one entry at index 1.
    return SparseVector(vector_support::realsFromJsonArray(vector_support::parseJsonArray(parser, text)));
}

SparseVector SparseVector::fromJson(const simdjson::dom::element& value) {
    if (value.is_string()) {
        return fromText(value.get_string().value_unsafe());
    }
    if (value.is_array()) {
        return SparseVector(vector_support::realsFromJsonArray(value.get_array().value_unsafe()));
    }
    vector_support::throwNoDeserialization(value);
}

std::vector<double> SparseVector::toList() const {
    // This takes one double per dimension however few entries there are; positions without an
    // entry stay 0.
    std::vector<double> dense(static_cast<std::size_t>(dimensions_), 0.0);
    for (std::size_t i = 0; i < indices_.size(); ++i) {
        dense[static_cast<std::size_t>(indices_[i])] = values_[i];
    }
    return dense;
}

std::string SparseVector::toString() const {
    std::string text = "{";
    for (std::size_t i = 0; i < indices_.size(); ++i) {
        if (i > 0) {
            text += ",";
        }
        // Indices 0 and 2 are written as positions 1 and 3, the form fromText reads. With no
        // entries the text is "{}/" and the dimension count.
        text += std::to_string(indices_[i] + 1) + ":" + vector_support::realText(values_[i]);
    }
    return text + "}/" + std::to_string(dimensions_);
}

} // namespace corvane
