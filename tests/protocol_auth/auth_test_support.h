#pragma once

// Shared by the account registry tests: requested types from their printed names, envelopes, and
// decoding outcomes as comparable text.

#include "client/serialization/deserialization_type_not_found_exception.h"
#include "client/serialization/serialization_manager.h"
#include "util/errors.h"

#include <QString>

#include <functional>
#include <string>

namespace corvane::testing {

// "UserInfo", "UserInfo?", "List<String>", "List<String>?".
inline RequestedType typeNamed(const QString& name) {
    const bool nullable = name.endsWith('?');
    const QString plain = nullable ? name.chopped(1) : name;
    if (plain.startsWith("List<") && plain.endsWith('>')) {
        return RequestedType::listOf(typeNamed(plain.mid(5, plain.size() - 6)), nullable);
    }
    return RequestedType(plain.toStdString(), nullable);
}

inline std::string envelope(const std::string& className, const std::string& data) {
    return R"({"className":")" + className + R"(","data":)" + data + "}";
}

// The outcome of a decoding step: "absent", the value's JSON text, or the failure as
// "<kind>: <message>".
inline QString outcome(const std::function<DecodedValue()>& step) {
    try {
        const DecodedValue value = step();
        return value.isAbsent() ? QStringLiteral("absent")
                                : QString::fromStdString(SerializationManager::encode(value));
    } catch (const DeserializationTypeNotFoundException& e) {
        return "NotFound: " + QString::fromStdString(e.what());
    } catch (const TypeError& e) {
        return "TypeError: " + QString::fromStdString(e.what());
    } catch (const ArgumentError& e) {
        return "ArgumentError: " + QString::fromStdString(e.what());
    } catch (const FormatError& e) {
        return "FormatError: " + QString::fromStdString(e.what());
    }
}

} // namespace corvane::testing
