#pragma once

#include "client/serialization/class_name_envelope.h"
#include "client/serialization/decoded_value.h"
#include "client/serialization/deserialization_type_not_found_exception.h"
#include "client/serialization/json_text.h"
#include "client/serialization/requested_type.h"
#include "client/serialization/value_encoder.h"

#include <simdjson.h>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace corvane {

class ListPieces;

// Turns values into compact JSON text and JSON text back into values of a requested type. The
// protocol registries derive from it and override deserialize and deserializeByClassName; decode
// and decodeWithType always reach the most derived override.
class SerializationManager {
public:
    SerializationManager() = default;
    SerializationManager(const SerializationManager&) = delete;
    SerializationManager& operator=(const SerializationManager&) = delete;
    virtual ~SerializationManager() = default;

    // The compact JSON text of any wire value (see value_encoder.h). Throws ArgumentError for a
    // non-finite real.
    template <class T> static std::string encode(const T& value) {
        return toJsonValue(value).toCompactString();
    }

    // Parses text (FormatError when it is no JSON) and deserializes it as type.
    DecodedValue decode(JsonText text, const RequestedType& type) const;
    // The same for an answer handed over whole: the text is released as soon as it is parsed (the
    // parsed document holds its own copy of every string), so a 20 MB answer is not kept in memory
    // beside the records made from it. Reserve simdjson::SIMDJSON_PADDING spare bytes in it to spare
    // a padded copy as well.
    DecodedValue decodeTaking(std::string&& text, const RequestedType& type) const;
    // The typed front-end: the requested type is requestedTypeOf<T>().
    //   auto result = registry.decode<std::shared_ptr<SessionLogResult>>(body);
    template <class T> T decode(JsonText text) const {
        return decode(text, requestedTypeOf<T>()).template as<T>();
    }

    // Parses text as a class-name envelope: a JSON object (TypeError otherwise) handed to
    // deserializeByClassName.
    DecodedValue decodeWithType(JsonText text) const;

    // The value kinds: int, double, String, bool, DateTime, ByteData, Duration, UuidValue, Vector,
    // HalfVector, SparseVector, Bit, Uri, BigInt, each plain or nullable. Any other type:
    // DeserializationTypeNotFoundException.
    virtual DecodedValue deserialize(simdjson::dom::element value, const RequestedType& type) const;

    // "null" gives absent; the value-kind names read "data" as that kind; any other class name is a
    // FormatError "No deserialization found for type named <name>".
    virtual DecodedValue deserializeByClassName(const ClassNameEnvelope& envelope) const;

protected:
    // A record type whose answers can be long because of one list in it: the list's key and a
    // reader of the record from those pieces (readRecordInPieces), which gives nothing when the text
    // is to be read whole. Such an answer of longAnswerBytes or more is read one list element at a
    // time (see ListPieces).
    struct LongAnswer {
        std::string_view key;
        std::optional<DecodedValue> (*read)(ListPieces& pieces);
    };
    static constexpr std::size_t longAnswerBytes = std::size_t{1} << 20;
    // None in the base: no record type is known here.
    virtual std::optional<LongAnswer> longAnswerOf(const RequestedType& type) const;

    // For registries: a list type reads a JSON array (or null when nullable), each element through
    // the most derived deserialize with the element type.
    DecodedValue deserializeList(simdjson::dom::element value, const RequestedType& listType) const;
    // For registries: Map<String, String>(?) from a JSON object whose values are all texts.
    static DecodedValue deserializeTextMap(simdjson::dom::element value, const RequestedType& mapType);
    // The failure of a requested type that nothing knows.
    [[noreturn]] static void throwTypeNotFound(const RequestedType& type);
    [[noreturn]] static void throwClassNameNotFound(const ClassNameEnvelope& envelope);

private:
    // The value read in pieces, or nothing when text is short, type has no long form or the text is
    // not shaped for it. owner: see ListPieces::find.
    std::optional<DecodedValue> decodeInPieces(JsonText text, const RequestedType& type,
                                               std::string* owner) const;
};

// The typed front-end as a free function: decode<std::shared_ptr<SessionLogResult>>(registry, body).
template <class T> T decode(const SerializationManager& manager, JsonText text) {
    return manager.decode<T>(text);
}

} // namespace corvane
