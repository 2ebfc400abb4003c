/*
 * Builds and prints the nested type descriptions that decoding is driven by. The text from
 * toString is also what the hash of a type is computed from, so a part left out of it would make
 * different types collide.
 */
#include "client/serialization/requested_type.h"

#include "util/errors.h"

namespace corvane {

RequestedType RequestedType::listOf(RequestedType element, bool nullable) {
    RequestedType type("List", nullable);
    type.arguments_.push_back(std::move(element));
    return type;
}

RequestedType RequestedType::mapOf(RequestedType key, RequestedType value, bool nullable) {
    RequestedType type("Map", nullable);
    type.arguments_.push_back(std::move(key));
    type.arguments_.push_back(std::move(value));
    return type;
}

// A map has two arguments and a plain type none, so both throw here before front() is reached.
const RequestedType& RequestedType::elementType() const {
    if (!isList()) {
        throw StateError("Type " + toString() + " has no element type");
    }
    return arguments_.front();
}

// Only the outermost type changes: List<int?> becomes List<int?>?.
RequestedType RequestedType::asNullable() const {
    RequestedType copy = *this;
    copy.nullable_ = true;
    return copy;
}

RequestedType RequestedType::asNonNullable() const {
    RequestedType copy = *this;
    copy.nullable_ = false;
    return copy;
}

// Arguments print themselves recursively, each with its own mark, as in "Map<String,
// List<int?>>?".
std::string RequestedType::toString() const {
    std::string out = name_;
    if (!arguments_.empty()) {
        out += '<';
        for (std::size_t i = 0; i < arguments_.size(); ++i) {
            if (i > 0) {
                out += ", ";
            }
            out += arguments_[i].toString();
        }
        out += '>';
    }
    if (nullable_) {
        out += '?';
    }
    return out;
}

} // namespace corvane
