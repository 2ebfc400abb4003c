#include "client/serialization/serialization_manager.h"

#include "client/serialization/json_extensions.h"
#include "client/serialization/json_read.h"
#include "client/serialization/out_of_range_numbers.h"
#include "util/errors.h"

#include <algorithm>
#include <utility>

namespace corvane {

namespace {

using KindReader = DecodedValue (*)(simdjson::dom::element);

struct ValueKind {
    std::string_view name;
    KindReader read;
};

// The base value kinds in matching order.
constexpr ValueKind valueKinds[] = {
    {"int", [](simdjson::dom::element v) { return DecodedValue(readJsonInt(v)); }},
    {"double", [](simdjson::dom::element v) { return DecodedValue(readJsonDouble(v)); }},
    {"String", [](simdjson::dom::element v) { return DecodedValue(std::string(readJsonString(v))); }},
    {"bool", [](simdjson::dom::element v) { return DecodedValue(readJsonBool(v)); }},
    {"DateTime", [](simdjson::dom::element v) { return DecodedValue(DateTimeJsonExtension::fromJson(v)); }},
    {"ByteData", [](simdjson::dom::element v) { return DecodedValue(ByteDataJsonExtension::fromJson(v)); }},
    {"Duration", [](simdjson::dom::element v) { return DecodedValue(DurationJsonExtension::fromJson(v)); }},
    {"UuidValue", [](simdjson::dom::element v) { return DecodedValue(UuidValueJsonExtension::fromJson(v)); }},
    {"Vector", [](simdjson::dom::element v) { return DecodedValue(Vector::fromJson(v)); }},
    {"HalfVector", [](simdjson::dom::element v) { return DecodedValue(HalfVector::fromJson(v)); }},
    {"SparseVector", [](simdjson::dom::element v) { return DecodedValue(SparseVector::fromJson(v)); }},
    {"Bit", [](simdjson::dom::element v) { return DecodedValue(Bit::fromJson(v)); }},
    {"Uri", [](simdjson::dom::element v) { return DecodedValue(UriJsonExtension::fromJson(v)); }},
    {"BigInt", [](simdjson::dom::element v) { return DecodedValue(BigIntJsonExtension::fromJson(v)); }},
};

const ValueKind* findValueKind(std::string_view name) {
    for (const ValueKind& kind : valueKinds) {
        if (kind.name == name) {
            return &kind;
        }
    }
    return nullptr;
}

void checkParse(simdjson::error_code error) {
    if (error != simdjson::SUCCESS) {
        throw FormatError(std::string("Invalid JSON: ") + simdjson::error_message(error));
    }
}

// A parser and a padded copy of the text, kept per thread and reused: a fresh parser and buffer for
// every answer would fault in tens of megabytes of new pages each time. A decode started while
// another is running on the same thread (a reader that decodes again) gets its own.
struct DecodeScratch {
    simdjson::dom::parser parser;
    std::string buffer;
    bool busy = false;
};

thread_local DecodeScratch scratch;

// Parses text (padded when `padded`); a document refused only for a number out of range is parsed
// again with such numbers rewritten (see rewriteOutOfRangeNumbers).
simdjson::dom::element parseOrThrow(simdjson::dom::parser& parser, std::string_view text, bool padded,
                                    simdjson::padded_string& rewritten) {
    simdjson::dom::element root;
    simdjson::error_code error = parser.parse(text.data(), text.size(), !padded).get(root);
    if (error == simdjson::NUMBER_ERROR || error == simdjson::NUMBER_OUT_OF_RANGE) {
        if (std::optional<std::string> fixed = rewriteOutOfRangeNumbers(text)) {
            rewritten = simdjson::padded_string(*fixed);
            error = parser.parse(rewritten).get(root);
        }
    }
    checkParse(error);
    return root;
}

// Parses json, calls parsed() (the text is no longer needed from then on), then use(root).
template <class F, class Parsed> auto withParsed(JsonText json, F&& use, Parsed&& parsed) {
    const std::string_view text = json.text();
    simdjson::padded_string rewritten;
    if (scratch.busy) {
        simdjson::dom::parser parser;
        const simdjson::dom::element root = parseOrThrow(parser, text, json.isPadded(), rewritten);
        parsed();
        return use(root);
    }
    struct Busy {
        Busy() { scratch.busy = true; }
        ~Busy() { scratch.busy = false; }
    } busy;
    simdjson::dom::element root;
    if (json.isPadded()) {
        root = parseOrThrow(scratch.parser, text, true, rewritten);
    } else {
        if (scratch.buffer.size() < text.size() + simdjson::SIMDJSON_PADDING) {
            scratch.buffer.resize(text.size() + simdjson::SIMDJSON_PADDING);
        }
        std::copy(text.begin(), text.end(), scratch.buffer.begin());
        root = parseOrThrow(scratch.parser, std::string_view(scratch.buffer.data(), text.size()), true,
                            rewritten);
    }
    parsed();
    return use(root);
}

template <class F> auto withParsed(JsonText json, F&& use) {
    return withParsed(json, std::forward<F>(use), [] {});
}

} // namespace

DecodedValue SerializationManager::decode(JsonText text, const RequestedType& type) const {
    return withParsed(text, [&](simdjson::dom::element root) { return deserialize(root, type); });
}

DecodedValue SerializationManager::decodeTaking(std::string&& text, const RequestedType& type) const {
    std::string owned = std::move(text);
    return withParsed(
        JsonText(owned), [&](simdjson::dom::element root) { return deserialize(root, type); },
        [&owned] { std::string().swap(owned); });
}

DecodedValue SerializationManager::decodeWithType(JsonText text) const {
    return withParsed(text, [&](simdjson::dom::element root) {
        return deserializeByClassName(ClassNameEnvelope(readJsonObject(root)));
    });
}

DecodedValue SerializationManager::deserialize(simdjson::dom::element value,
                                               const RequestedType& type) const {
    const ValueKind* kind = type.arguments().empty() ? findValueKind(type.name()) : nullptr;
    if (kind == nullptr) {
        throwTypeNotFound(type);
    }
    if (value.is_null()) {
        if (type.isNullable()) {
            return {};
        }
        throwTypeMismatch("Null", type.toString());
    }
    return kind->read(value);
}

DecodedValue SerializationManager::deserializeByClassName(const ClassNameEnvelope& envelope) const {
    const auto name = envelope.className();
    if (name == "null") {
        return {};
    }
    if (name && findValueKind(*name) != nullptr) {
        return deserialize(envelope.data(), RequestedType(std::string(*name)));
    }
    throwClassNameNotFound(envelope);
}

DecodedValue SerializationManager::deserializeList(simdjson::dom::element value,
                                                   const RequestedType& listType) const {
    if (value.is_null() && listType.isNullable()) {
        return {};
    }
    simdjson::dom::array array;
    if (value.get_array().get(array) != simdjson::SUCCESS) {
        throwTypeMismatch(value, listType.asNonNullable().toString());
    }
    const RequestedType& elementType = listType.elementType();
    DecodedValue::List out;
    out.reserve(array.size());
    for (simdjson::dom::element element : array) {
        out.push_back(deserialize(element, elementType));
    }
    return DecodedValue(std::move(out));
}

DecodedValue SerializationManager::deserializeTextMap(simdjson::dom::element value,
                                                      const RequestedType& mapType) {
    if (value.is_null() && mapType.isNullable()) {
        return {};
    }
    if (!value.is_object()) {
        throwTypeMismatch(value, mapType.asNonNullable().toString());
    }
    DecodedValue::TextMap map;
    FieldCodec<DecodedValue::TextMap>::read(value, map, FieldContext{});
    return DecodedValue(std::move(map));
}

void SerializationManager::throwTypeNotFound(const RequestedType& type) {
    throw DeserializationTypeNotFoundException("No deserialization found for type " + type.toString());
}

void SerializationManager::throwClassNameNotFound(const ClassNameEnvelope& envelope) {
    throw FormatError("No deserialization found for type named " + envelope.classNameForMessage());
}

} // namespace corvane
