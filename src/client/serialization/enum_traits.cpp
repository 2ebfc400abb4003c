/*
 * Builds the error shared by enumFromIndex and enumFromName, which passes a rejected index as
 * decimal text.
 */
#include "client/serialization/enum_traits.h"

#include "util/errors.h"

namespace corvane {

void throwEnumConversionError(std::string_view value, std::string_view enumName) {
    throw ArgumentError("Value \"" + std::string(value) + "\" cannot be converted to \"" +
                        std::string(enumName) + "\"");
}

} // namespace corvane
